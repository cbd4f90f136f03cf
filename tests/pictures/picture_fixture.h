// A fresh prefix for every test with C:\PICS as the current directory, the shared records
// back at their start values, and a check that every object and block was released.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/presentation.h"
#include "messages/error_state.h"
#include "pictures/file_list.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/core/handles.h"
#include "platform/kernel/paths.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/support/temp_prefix.h"

using Bytes = std::vector<uint8_t>;

// Tests share global records and one handle table, so each starts from a reset and must release
// what it loads. A derived fixture that sets globals has to do so after calling this SetUp.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix comes first: the directory is created under it, and C:\PICS must exist before
        // it can become the current directory.
        prefix_ = glim::testing::use_fresh_prefix("pictures");
        ASSERT_FALSE(prefix_.empty());
        glim::core::handles().reset_for_test();
        glim::core::handles().clear_problems();
        std::filesystem::create_directories(prefix_ + "/drive_c/pics");
        ASSERT_EQ(DosChangeDirectory("C:\\PICS"), DOS_OK);
        ErrorState = kErrorNone;
        gErrorFileName[0] = '\0';
        gPicture = Picture{};
        gFileList = PictureFileList{};
        gSettings = SaverSettings{};
        gShell = ShellState{};
        gPresentation = PresentationState{};
    }
    void TearDown() override {
        // The checks must come before the reset, which would clear what they look for.
        EXPECT_TRUE(live().empty()) << LiveList();
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(glim::core::handles().problems().empty()) << glim::core::handles().problems().front();
        glim::core::handles().reset_for_test();
        glim::testing::remove_prefix(prefix_);
    }

    void Put(const std::string& name, const Bytes& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load opens it. An existing file of that name is replaced.
        std::ofstream(prefix_ + "/drive_c/pics/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // The file, loaded as `name`, fails as unreadable with nothing left allocated.
    void ExpectLoadFails(const char* name, const Bytes& file) {
        Put(name, file);
        ErrorState = kErrorNone;
        EXPECT_EQ(LoadPicture(&gPicture, name, 0), 0);
        EXPECT_EQ(gPicture.block, 0);
        EXPECT_EQ(ErrorState, kErrorPictureUnreadable);
        EXPECT_STREQ(gErrorFileName, name);
        EXPECT_TRUE(live().empty()) << LiveList();
    }
    // A file that does not exist is no error here.
    void Remove(const std::string& name) const { std::filesystem::remove(prefix_ + "/drive_c/pics/" + name); }

    static std::vector<glim::core::LiveObject> live() { return glim::core::handles().live(); }
    static std::string LiveList() {
        std::string text = "still alive:";
        for (const auto& object : live()) text += " " + std::to_string(object.handle) + " " + object.label;
        return text;
    }

    std::string prefix_;
};

// Low byte first. The buffer must already reach past the written bytes; it is not grown.
inline void Put16(Bytes& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8);
}
inline void Put32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> 8 * i);
}
// The top byte is widened before the shift, since 0x80 or more shifted by 24 would not fit a
// signed int.
inline uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
