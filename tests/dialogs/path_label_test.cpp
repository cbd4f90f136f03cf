// The current directory's label of the Open File dialog: a path too long for it keeps its
// drive and as much of its end as fits, with "..." where it was cut.
#include <gtest/gtest.h>

#include "user/commdlg/path_label.h"

namespace {

using glim::user::commdlg::shortened_path;

TEST(PathLabel, ATooLongPathShowsItsEnd) {
    const struct {
        const char* path;
        size_t room;  // characters that fit
        const char* shown;
    } cases[] = {
        {"z:\\home\\me\\pictures\\holiday", 40, "z:\\home\\me\\pictures\\holiday"},
        {"z:\\home\\me\\pictures\\holiday", 26, "z:\\...\\me\\pictures\\holiday"},
        {"z:\\home\\me\\pictures\\holiday", 23, "z:\\...\\pictures\\holiday"},
        {"z:\\home\\me\\pictures\\holiday", 14, "z:\\...\\holiday"},
        {"z:\\home\\me\\pictures\\holiday", 9, "...oliday"},
        {"c:\\averyveryverylongname", 12, "...ylongname"},
        {"z:\\home", 2, "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + std::to_string(c.room));
        EXPECT_EQ(shortened_path(c.path, [&](const std::string& text) { return text.size() <= c.room; }), c.shown);
    }
}

}  // namespace
