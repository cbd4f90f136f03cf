// DOS find first / find next. A search is a directory, a wildcard and an attribute mask;
// its entries come in byte order of their names as programs see them (host names in the
// programs' code page where it holds them), so a restarted search returns the
// same entries in the same order while the directory does not change. The state the
// program keeps names the entry where the search stands; find next goes on from that
// name, so after the last entry it keeps failing and the state keeps the last match.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "api.h"
#include "core/code_page.h"
#include "dos_time.h"
#include "host_directory.h"
#include "paths.h"
#include "wildcard.h"

namespace glim::kernel {

namespace {

// Searches are never closed by the programs; the oldest ones are forgotten past this.
constexpr size_t kMaxSearches = 256;

struct Search {
    std::string directory;  // host path
    std::string pattern;
    int attributes = 0;
    struct Entry {
        std::string name;  // as programs see it
        std::string host;  // as the host spells it
    };
    std::vector<Entry> entries;  // the listing, in byte order of `name`
    // What the listing was taken from; a change of the directory means listing again.
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {};
    bool listed = false;
    uint64_t last_use = 0;
};

struct Searches {
    std::map<uint32_t, Search> by_id;
    std::map<std::tuple<std::string, std::string, int>, uint32_t> by_key;
    uint32_t next_id = 1;
    uint64_t uses = 0;
};

Searches& searches() {
    static Searches all;
    return all;
}

std::string folded(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = fold_case(c);
    return result;
}

uint32_t search_for(const std::string& directory, std::string_view pattern, int attributes) {
    Searches& all = searches();
    auto key = std::make_tuple(directory, folded(pattern), attributes);
    auto known = all.by_key.find(key);
    if (known != all.by_key.end()) return known->second;
    if (all.by_id.size() >= kMaxSearches) {
        auto oldest = std::min_element(all.by_id.begin(), all.by_id.end(), [](auto& a, auto& b) {
            return a.second.last_use < b.second.last_use;
        });
        all.by_key.erase(std::make_tuple(oldest->second.directory, folded(oldest->second.pattern),
                                         oldest->second.attributes));
        all.by_id.erase(oldest);
    }
    uint32_t id = all.next_id++;
    if (all.next_id == 0) all.next_id = 1;
    Search& search = all.by_id[id];
    search.directory = directory;
    search.pattern = pattern;
    search.attributes = attributes;
    all.by_key[key] = id;
    return id;
}

bool refresh(Search& search) {
    struct stat info;
    if (stat(search.directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        search.entries.clear();
        search.listed = false;
        return false;
    }
    if (!search.listed || info.st_dev != search.device || info.st_ino != search.inode ||
        info.st_mtim.tv_sec != search.modified.tv_sec || info.st_mtim.tv_nsec != search.modified.tv_nsec) {
        std::vector<std::string> names;
        if (!list_directory(search.directory, names)) return false;
        search.entries.clear();
        for (std::string& host : names) search.entries.push_back({core::code_page_name(host), std::move(host)});
        std::sort(search.entries.begin(), search.entries.end(),
                  [](const Search::Entry& a, const Search::Entry& b) { return a.name < b.name; });
        search.device = info.st_dev;
        search.inode = info.st_ino;
        search.modified = info.st_mtim;
        search.listed = true;
    }
    return true;
}

// Fills the state when the entry is one the search asks for.
bool take_entry(const Search& search, const Search::Entry& entry, FindData* state) {
    const std::string& name = entry.name;
    if (name.size() >= sizeof state->name || !matches_wildcard(search.pattern, name)) return false;
    struct stat info;
    if (stat((search.directory + "/" + entry.host).c_str(), &info) != 0) return false;
    BYTE attributes = 0;
    if (S_ISREG(info.st_mode)) {
        attributes = FA_ARCH | ((info.st_mode & S_IWUSR) ? 0 : FA_RDONLY);
    } else if (S_ISDIR(info.st_mode) && (search.attributes & FA_DIREC)) {
        attributes = FA_DIREC;
    } else {
        return false;  // sockets, devices, pipes are never files here
    }
    if (name[0] == '.') {
        if (!(search.attributes & FA_HIDDEN)) return false;
        attributes |= FA_HIDDEN;
    }
    state->attrib = attributes;
    to_dos_time(info.st_mtime, state->wr_time, state->wr_date);
    state->size = info.st_size > off_t(0xFFFFFFFF) ? 0xFFFFFFFFu : DWORD(info.st_size);
    std::memcpy(state->name, name.c_str(), name.size() + 1);
    return true;
}

int find_from(Search& search, FindData* state, bool restart) {
    search.last_use = ++searches().uses;
    if (!refresh(search)) return DOS_NO_MORE_FILES;
    const std::string last(state->name, strnlen(state->name, sizeof state->name));
    auto at = restart ? search.entries.begin()
                      : std::upper_bound(search.entries.begin(), search.entries.end(), last,
                                         [](const std::string& name, const Search::Entry& entry) {
                                             return name < entry.name;
                                         });
    for (; at != search.entries.end(); ++at) {
        if (take_entry(search, *at, state)) return DOS_OK;
    }
    return DOS_NO_MORE_FILES;
}

}  // namespace

}  // namespace glim::kernel

using namespace glim::kernel;

int DosFindFirst(LPCSTR pattern, int attributes, FindData* state) {
    if (!pattern || !state) return DOS_PATH_NOT_FOUND;
    std::string text(pattern);
    size_t split = text.find_last_of("\\/");
    std::string directory, name;
    if (split != std::string::npos) {
        directory = text.substr(0, split + 1);
        name = text.substr(split + 1);
    } else if (text.size() >= 2 && text[1] == ':') {
        directory = text.substr(0, 2);
        name = text.substr(2);
    } else {
        directory = ".";
        name = text;
    }
    ResolvedPath resolved;
    struct stat info;
    if (!resolve_dos_path(directory.c_str(), resolved, true) || stat(resolved.host_path.c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
        return DOS_PATH_NOT_FOUND;
    }
    if (name.empty()) return DOS_FILE_NOT_FOUND;
    uint32_t id = search_for(resolved.host_path, name, attributes);
    state->search_id = id;
    return find_from(searches().by_id[id], state, true);
}

int DosFindNext(FindData* state) {
    if (!state) return DOS_NO_MORE_FILES;
    auto found = searches().by_id.find(state->search_id);
    if (found == searches().by_id.end()) return DOS_NO_MORE_FILES;
    return find_from(found->second, state, false);
}
