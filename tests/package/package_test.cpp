// The Debian package as the package target makes it: what it holds and where, with which
// permissions, its dependencies, lintian's verdict, the hardening of its programs and the
// compressed files' headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/x_server.h"
#include "unpacked.h"

namespace package_test {
namespace {

using namespace glim::testing;

// Every entry with its permissions and owner; links with what they point to. Made under
// umask 002 (see CMakeLists.txt), the directories must still be writable by root alone.
TEST(Package, HoldsEachFileInItsPlaceOwnedByRoot) {
    RunResult listed = Shell("dpkg-deb -c " + Quoted(kPackage));
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    const std::string program = "-rwxr-xr-x", data = "-rw-r--r--", link = "lrwxrwxrwx";
    std::map<std::string, std::string> entries;
    for (const std::string& line : Lines(listed.out)) {
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path, arrow, target;
        fields >> mode >> owner >> size >> date >> time >> path >> arrow >> target;
        EXPECT_EQ(owner, "root/root") << line;
        if (mode[0] == 'd') {
            EXPECT_EQ(mode, "drwxr-xr-x") << line;
            continue;
        }
        entries[path] = mode + (target.empty() ? "" : " -> " + target);
    }
    const std::map<std::string, std::string> wanted = {
        {"./usr/bin/glimview", program},
        {"./usr/libexec/xscreensaver/glimview", link + " -> ../../bin/glimview"},
        {"./usr/libexec/glimmerframes/glimsetup", program},
        {"./usr/libexec/glimmerframes/glimview.scr", link + " -> ../../bin/glimview"},
        {"./usr/libexec/glimmerframes/glimhelp.hlp", link + " -> ../../share/glimmerframes/glimhelp.hlp"},
        {"./usr/libexec/glimmerframes/dirig.txt", link + " -> ../../share/glimmerframes/dirig.txt"},
        {"./usr/share/glimmerframes/glimhelp.hlp", data},
        {"./usr/share/glimmerframes/dirig.txt", data},
        {"./usr/share/xscreensaver/config/glimview.xml", data},
        {"./usr/share/applications/glimmerframes-settings.desktop", data},
        {"./usr/share/applications/screensavers/glimmerframes.desktop", data},
        {"./usr/share/icons/hicolor/48x48/apps/glimmerframes.png", data},
        {"./usr/share/icons/hicolor/64x64/apps/glimmerframes.png", data},
        {"./usr/share/icons/hicolor/128x128/apps/glimmerframes.png", data},
        {"./usr/share/icons/hicolor/256x256/apps/glimmerframes.png", data},
        {"./usr/share/man/man1/glimview.1.gz", data},
        {"./usr/share/man/man1/glimsetup.1.gz", data},
        {"./usr/share/doc/glimmerframes/copyright", data},
        {"./usr/share/doc/glimmerframes/changelog.gz", data},
        {"./usr/share/lintian/overrides/glimmerframes", data},
    };
    EXPECT_EQ(entries, wanted) << listed.out;
}

// dpkg-shlibdeps writes each library's package with the lowest version the binaries need;
// the other relations are those of debian/control.
TEST(Package, DependsOnTheLibrariesTheProgramsLinkAndSuggestsTheSavers) {
    RunResult fields = Shell("dpkg-deb -f " + Quoted(kPackage) + " Depends Recommends Suggests Section");
    ASSERT_EQ(fields.exit_code, 0) << fields.err;
    for (const char* wanted : {"libc6 (>= ", "libjpeg62-turbo (>= ", "libsdl2-2.0-0 (>= ", "libcrypt1 (>= ",
                               "libpng16-16 (>= ", "libfreetype6 (>= ", "libfontconfig1 (>= ", "libx11-6",
                               "Recommends: fonts-liberation2\n", "Suggests: xscreensaver | mate-screensaver\n",
                               "Section: x11\n"})
        EXPECT_NE(fields.out.find(wanted), std::string::npos) << wanted << " in " << fields.out;
}

// Every tag at every level, pedantic and informational ones too; the package's overrides
// say why each of the few it carries is not a fault.
TEST(Package, LintianFindsNothingAtAnyLevel) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer build's package is no release package: it is neither hardened nor lean";
#endif
    if (find_on_path("lintian").empty()) FAIL() << "lintian is missing (tools/install-deps.sh installs it)";
    RunResult checked = Shell("lintian -i -I -E --pedantic " + Quoted(kPackage) + " 2>&1", 280);
    ASSERT_FALSE(checked.timed_out);
    for (const std::string& line : Lines(checked.out)) {
        if (line.rfind("N:", 0) == 0 || line.find("running with root privileges") != std::string::npos) continue;
        ADD_FAILURE() << line;
    }
    EXPECT_EQ(checked.exit_code, 0) << checked.out;
}

// Stack protector, fortified calls, PIE, RELRO and immediate binding. Control-flow
// protection needs a C library built with it, which Debian 12's is not.
TEST_F(Unpacked, ProgramsCarryEveryHardeningFeature) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build does not fortify: its calls are checked by the sanitizer instead";
#endif
    if (find_on_path("hardening-check").empty())
        FAIL() << "hardening-check is missing (tools/install-deps.sh installs devscripts)";
    for (const char* program : {"/usr/bin/glimview", "/usr/libexec/glimmerframes/glimsetup"}) {
        RunResult checked = Shell("hardening-check --nocfprotection " + Quoted(Path(program)) + " 2>&1");
        EXPECT_EQ(checked.exit_code, 0) << checked.out;
    }
}

// gzip -n: no file name and no time in the header, so that a rebuild gives the same bytes.
TEST_F(Unpacked, CompressedFilesCarryNoNameOrTime) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        if (entry.path().extension() != ".gz") continue;
        std::string header = ReadFile(entry.path()).substr(0, 10);
        ASSERT_EQ(header.size(), 10u) << entry.path();
        const uint8_t flags = header[3];
        EXPECT_EQ(flags & 0x08, 0) << entry.path() << " keeps its file name";
        EXPECT_EQ(header.substr(4, 4), std::string(4, '\0')) << entry.path() << " keeps a time";
        ++checked;
    }
    EXPECT_EQ(checked, 3);  // the two manual pages and the changelog
}

}  // namespace
}  // namespace package_test
