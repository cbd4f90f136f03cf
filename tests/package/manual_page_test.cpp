// The manual pages of the package: they render without a warning, carry the version, and
// name every option and environment variable their program reads, as found in the sources,
// so that a new one the page misses fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/x_server.h"
#include "unpacked.h"

namespace package_test {
namespace {

using namespace glim::testing;

// The folders whose code each program runs.
const std::vector<std::string> kGlimviewFolders = {"platform", "shell",    "engine",    "pictures",
                                                   "setup",    "password", "resources", "formats"};
const std::vector<std::string> kGlimsetupFolders = {"platform", "installer", "formats"};

// Each first group of `pattern` over every source file in `folders`.
std::set<std::string> FoundInSources(const std::vector<std::string>& folders, const std::regex& pattern) {
    std::set<std::string> found;
    for (const std::string& folder : folders) {
        const std::string root = source_path(folder);
        if (!std::filesystem::is_directory(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            std::string extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            std::string text = ReadFile(entry.path());
            for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match)
                found.insert((*match)[1]);
        }
    }
    return found;
}

// The environment variables of ours and of xscreensaver that a program reads.
std::set<std::string> VariablesRead(const std::vector<std::string>& folders) {
    return FoundInSources(folders, std::regex(R"re(getenv\("((GLIM|XSCREENSAVER)_[A-Z_]+)"\))re"));
}

// The words the argument parser compares a command-line argument with.
std::set<std::string> OptionsParsed(const std::vector<std::string>& folders) {
    std::set<std::string> options =
        FoundInSources(folders, std::regex(R"re(==\s*"(-{1,2}[a-z][a-z0-9-]*)")re"));
    for (const std::string& option : FoundInSources(folders, std::regex(R"re(strcmp\([^,()]+,\s*"(-{1,2}[a-z][a-z0-9-]*)"\))re")))
        options.insert(option);
    return options;
}

// The page's source as a reader sees its words: \- is a dash, font changes are dropped.
std::string PageText(const std::string& gz_path) {
    RunResult text = Shell("gzip -dc " + Quoted(gz_path));
    std::string page = text.out;
    page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    return page;
}

// The text of the section headed `.SH NAME` up to the next heading.
std::string Section(const std::string& page, const std::string& name) {
    size_t start = page.find(".SH " + name + "\n");
    if (start == std::string::npos) return "";
    size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool HasWord(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("(^|[^A-Za-z0-9_-])" + word + "($|[^A-Za-z0-9_-])"));
}

TEST_F(Unpacked, ManualPagesNameEveryOptionAndVariableTheirProgramReads) {
    struct Page {
        const char* name;
        std::set<std::string> variables, options;
    };
    const Page pages[] = {
        {"glimview", VariablesRead(kGlimviewFolders), OptionsParsed(kGlimviewFolders)},
        {"glimsetup", VariablesRead(kGlimsetupFolders), OptionsParsed(kGlimsetupFolders)},
    };
    // The sources are read at all: the variables every program reads are among them.
    ASSERT_TRUE(pages[0].variables.count("GLIM_DISPLAY") && pages[0].variables.count("GLIM_PREFIX"));
    ASSERT_TRUE(pages[0].options.count("--root"));
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const std::string text = PageText(Path(std::string("/usr/share/man/man1/") + page.name + ".1.gz"));
        const std::string environment = Section(text, "ENVIRONMENT");
        ASSERT_FALSE(environment.empty()) << text;
        for (const std::string& variable : page.variables) {
            bool documented = variable.rfind("GLIM_", 0) == 0 ? HasWord(environment, variable) : HasWord(text, variable);
            EXPECT_TRUE(documented) << variable << " is read but not in the page";
        }
        const std::string options = Section(text, "OPTIONS");
        for (const std::string& option : page.options) EXPECT_TRUE(HasWord(options, option)) << option << " is not in OPTIONS";
    }
}

// man -l renders them (through groff, all warnings on), and mandoc's checker has nothing to
// say; the footer names the version.
TEST_F(Unpacked, ManualPagesRenderWithoutWarningsAndCarryTheVersion) {
    for (const char* tool : {"mandoc", "groff", "man"})
        if (find_on_path(tool).empty()) FAIL() << tool << " is missing (tools/install-deps.sh installs it)";
    for (const char* page : {"glimview", "glimsetup"}) {
        SCOPED_TRACE(page);
        std::string path = Quoted(Path(std::string("/usr/share/man/man1/") + page + ".1.gz"));
        RunResult lint = Shell("mandoc -T lint -W warning " + path + " 2>&1");
        EXPECT_EQ(lint.exit_code, 0) << lint.out;
        EXPECT_EQ(lint.out, "");
        RunResult shown = Shell("MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man --warnings=w -l " + path + " 2>&1 >/dev/null");
        EXPECT_EQ(shown.exit_code, 0) << shown.out;
        EXPECT_EQ(shown.out, "");
        RunResult text = Shell("MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man -l " + path + " 2>/dev/null");
        for (const char* section : {"SYNOPSIS", "ENVIRONMENT", "FILES", "EXIT STATUS"})
            EXPECT_NE(text.out.find(section), std::string::npos) << "lacks " << section;
        std::vector<std::string> lines = Lines(text.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("Glimmerframes " GLIM_VERSION " "), std::string::npos) << lines.back();
    }
}

}  // namespace
}  // namespace package_test
