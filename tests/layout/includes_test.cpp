// The rooms of the tree and who may include whom: a display backend never includes another
// backend's files (only the backend table names them all), and the program's lower layers
// never reach up into the setup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// The quoted includes of every source file under `folder`, as "file: include".
std::vector<std::string> quoted_includes(const std::string& folder) {
    std::vector<std::string> found;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(glim::testing::source_path(folder))) {
        if (!entry.is_regular_file()) continue;
        std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h" && extension != ".c") continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, include)) found.push_back(entry.path().string() + ": " + match[1].str());
        }
    }
    return found;
}

TEST(Layout, NoFileIncludesWhatLiesAboveItOrBesideItsBackend) {
    struct Rule {
        const char* folder;
        std::vector<std::string> forbidden;  // include paths starting so are not allowed
    } rules[] = {
        {"platform/display/x11", {"display/wayland/", "display/headless/", "wayland/", "headless/"}},
        {"platform/display/wayland", {"display/x11/", "display/headless/", "x11/", "headless/"}},
        {"platform/display/headless", {"display/x11/", "display/wayland/", "x11/", "wayland/"}},
        {"pictures", {"setup/", "password/"}},
        {"engine", {"setup/", "password/"}},
        {"password", {"setup/", "engine/", "pictures/"}},
        {"messages", {"setup/", "engine/", "password/", "pictures/"}},
    };
    for (const Rule& rule : rules) {
        std::vector<std::string> includes = quoted_includes(rule.folder);
        EXPECT_FALSE(includes.empty()) << "no sources found under " << rule.folder;
        for (const std::string& line : includes) {
            std::string included = line.substr(line.rfind(": ") + 2);
            for (const std::string& prefix : rule.forbidden)
                EXPECT_NE(included.rfind(prefix, 0), 0u) << line << " reaches " << prefix;
        }
    }
    // Outside the table, no file of the display layer names a backend's folder.
    for (const std::string& line : quoted_includes("platform")) {
        if (line.find("platform/display/backend.cpp:") != std::string::npos) continue;
        std::string file = line.substr(0, line.rfind(": "));
        std::string included = line.substr(line.rfind(": ") + 2);
        for (const char* backend : {"x11/", "wayland/", "headless/"}) {
            bool inside = file.find(std::string("platform/display/") + backend) != std::string::npos;
            if (!inside) EXPECT_EQ(included.find(std::string("display/") + backend), std::string::npos) << line;
        }
    }
}

}  // namespace
