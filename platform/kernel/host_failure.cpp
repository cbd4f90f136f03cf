#include "host_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace glim::kernel {

void report_host_failure(const std::string& action, const std::string& host_path, int error_number) {
    // Help writes WIN.INI twice a call and the layout is looked at often: once is enough.
    static std::set<std::string> reported;
    if (!reported.insert(action + '\n' + host_path).second) return;
    std::fprintf(stderr, "%s: cannot %s %s: %s\n", program_invocation_short_name, action.c_str(),
                 host_path.c_str(), std::strerror(error_number));
}

}  // namespace glim::kernel
