/*
 * Gives each procedure back unchanged as its own instance and counts how often it was made, so
 * that a free without a matching make is reported. A procedure made twice and freed once is still
 * listed once.
 */
#include "proc_instances.h"

#include <map>

#include "core/handles.h"

namespace glim::kernel {

namespace {
// One count per procedure: the same procedure may be made into several instances.
std::map<FARPROC, int>& live_instances() {
    static std::map<FARPROC, int> instances;
    return instances;
}
}  // namespace

std::vector<FARPROC> live_proc_instances() {
    std::vector<FARPROC> result;
    for (const auto& [procedure, count] : live_instances()) {
        for (int i = 0; i < count; ++i) result.push_back(procedure);
    }
    return result;
}

}  // namespace glim::kernel

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance) {
    if (!procedure) return nullptr;
    ++glim::kernel::live_instances()[procedure];
    return procedure;
}

void FreeProcInstance(FARPROC procedure) {
    auto& instances = glim::kernel::live_instances();
    auto found = instances.find(procedure);
    if (found == instances.end()) {
        glim::core::handles().report("FreeProcInstance: procedure instance is not live");
        return;
    }
    // Erasing at zero keeps every stored count at one or more, so the next free finds no entry and
    // is reported.
    if (--found->second == 0) instances.erase(found);
}
