// The compiled-in resources of the modules of this process. An instance handle is a small
// number of its own (1 for the first module registered), not a handle-table entry; found
// resources get small numbers too, while a loaded resource is a handle-table object that
// FreeResource releases once.
#include "module.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/handles.h"
#include "paths.h"

namespace glim::kernel {

namespace {

constexpr size_t kMaxModules = 1000;

// An HRSRC is the position in the list of these plus one. Entries are not removed, so a number
// once given out keeps its meaning.
struct FoundResource {
    HINSTANCE instance;
    const BinaryResource* resource;
};

// Points at the compiled-in bytes without owning them; releasing this object leaves the data in
// place.
struct LoadedResource : core::Object {
    const unsigned char* data = nullptr;
    DWORD size = 0;
};

// Holds the callers' pointers, not copies, so a registered table must live as long as its handle
// is used. The list only grows, which keeps instance handles stable.
std::vector<const ModuleResources*>& modules() {
    static std::vector<const ModuleResources*> registered;
    return registered;
}

std::vector<FoundResource>& found_resources() {
    static std::vector<FoundResource> found;
    return found;
}

// A resource name as the programs pass it: MAKEINTRESOURCE(n), "#n", or a name.
struct RequestedName {
    WORD id = 0;
    const char* name = nullptr;
};

// "#12" asks for id 12, while "#", "#0", "#12a" and "#70000" stay ordinary names.
RequestedName parse_name(LPCSTR name) {
    RequestedName request;
    // Must come first: an integer resource is a number in pointer form, and reading name[0] from
    // it would touch an invalid address.
    if (IS_INTRESOURCE(name)) {
        request.id = WORD(uintptr_t(name));
        return request;
    }
    if (name[0] == '#' && name[1]) {
        // The loop stops as soon as value passes 0xFFFF, so it reaches 655359 at most and cannot
        // overflow however many digits follow.
        unsigned value = 0;
        const char* at = name + 1;
        while (*at >= '0' && *at <= '9' && value <= 0xFFFF) value = value * 10 + unsigned(*at++ - '0');
        if (*at == 0 && value > 0 && value <= 0xFFFF) {
            request.id = WORD(value);
            return request;
        }
    }
    request.name = name;
    return request;
}

// A name matches only entries with a name, and an id only by number; id 0 matches nothing.
bool same_resource_name(const ResourceName& have, const RequestedName& wanted) {
    if (wanted.name) return have.name && same_name(have.name, wanted.name);
    return wanted.id != 0 && have.id == wanted.id;
}

// Serves the dialog, bitmap and icon tables alike, as it needs only a name member in the entry.
// The first match wins if a table holds duplicates.
template <class Entry>
const Entry* find_in(const Entry* entries, int count, LPCSTR name) {
    if (!entries || !name) return nullptr;
    const RequestedName wanted = parse_name(name);
    for (int i = 0; i < count; ++i) {
        if (same_resource_name(entries[i].name, wanted)) return &entries[i];
    }
    return nullptr;
}

// The pointer leads into a vector that FindResource may grow, so use it at once and do not keep it
// across such a call.
const FoundResource* found_of(HRSRC resource) {
    auto& found = found_resources();
    return resource >= 1 && resource <= found.size() ? &found[resource - 1] : nullptr;
}

}  // namespace

// Instance 1 is registered[0]; 0 and numbers past the end give null, which the find functions
// below pass on as not found.
const ModuleResources* module_resources(HINSTANCE instance) {
    auto& registered = modules();
    return instance >= 1 && instance <= registered.size() ? registered[instance - 1] : nullptr;
}

const DialogTemplate* find_dialog(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = module_resources(instance);
    if (!module) return nullptr;
    const DialogResource* found = find_in(module->dialogs, module->dialogCount, name);
    return found ? found->dialog : nullptr;
}

const BinaryResource* find_bitmap(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = module_resources(instance);
    return module ? find_in(module->bitmaps, module->bitmapCount, name) : nullptr;
}

const BinaryResource* find_icon(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = module_resources(instance);
    return module ? find_in(module->icons, module->iconCount, name) : nullptr;
}

const char* find_string(HINSTANCE instance, UINT id) {
    const ModuleResources* module = module_resources(instance);
    if (!module || !module->strings) return nullptr;
    for (int i = 0; i < module->stringCount; ++i) {
        if (module->strings[i].id == id) return module->strings[i].text;
    }
    return nullptr;
}

}  // namespace glim::kernel

using namespace glim::kernel;
using glim::core::handles;
using glim::core::Kind;

// Registering the same table again returns its first number. 0 means a null table or a full list.
HINSTANCE RegisterModuleResources(const ModuleResources* resources) {
    if (!resources) return 0;
    auto& registered = modules();
    for (size_t i = 0; i < registered.size(); ++i) {
        if (registered[i] == resources) return HINSTANCE(i + 1);
    }
    if (registered.size() >= kMaxModules) return 0;
    registered.push_back(resources);
    return HINSTANCE(registered.size());
}

// Only bitmaps and icons can be found this way, and both icon types search the same table. A type
// given as a string yields 0.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    if (!type || !IS_INTRESOURCE(type)) return 0;
    const BinaryResource* resource = nullptr;
    if (type == RT_BITMAP) {
        resource = find_bitmap(instance, name);
    } else if (type == RT_GROUP_ICON || type == RT_ICON) {
        resource = find_icon(instance, name);
    }
    if (!resource) return 0;
    auto& found = found_resources();
    // A repeated search gets its earlier number back, so programs that look up the same resource
    // again and again do not use up the numbers.
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i].instance == instance && found[i].resource == resource) return HRSRC(i + 1);
    }
    if (found.size() >= 0xFFFF) return 0;
    found.push_back({instance, resource});
    return HRSRC(found.size());
}

// The instance must be the one the resource was found with. Every call adds a new object, so each
// load needs its own FreeResource.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    const FoundResource* found = found_of(resource);
    if (!found || found->instance != instance) return 0;
    auto loaded = std::make_unique<LoadedResource>();
    loaded->data = found->resource->data;
    loaded->size = found->resource->size;
    return handles().add(Kind::Resource, std::move(loaded), "LoadResource");
}

// The cast only suits the return type: the bytes are the module's own const data, shared by all
// loads, and must not be written.
void* LockResource(HGLOBAL resource) {
    auto* loaded = handles().get<LoadedResource>(resource, Kind::Resource, "LockResource");
    return loaded ? const_cast<unsigned char*>(loaded->data) : nullptr;
}

// The result is reversed, as in Windows: FALSE reports success.
BOOL FreeResource(HGLOBAL resource) {
    return handles().remove(resource, Kind::Resource, "FreeResource") ? FALSE : TRUE;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    const FoundResource* found = found_of(resource);
    return found && found->instance == instance ? found->resource->size : 0;
}

// size includes the closing nul: "Hello" into a buffer of 4 stores "Hel" and returns 3. An unknown
// id stores an empty string and returns 0.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const char* text = find_string(instance, id);
    if (!text) text = "";
    const size_t length = std::min(std::strlen(text), size_t(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return int(length);
}
