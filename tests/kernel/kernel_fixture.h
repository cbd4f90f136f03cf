// A fresh prefix in a temporary directory for every test, with helpers to put files on
// drive C: and read them back byte for byte.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/api.h"
#include "platform/core/handles.h"
#include "platform/kernel/paths.h"

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/glim-kernel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        prefix_ = pattern;
        glim::kernel::set_prefix(prefix_);
        glim::core::handles().reset_for_test();
    }
    void TearDown() override {
        glim::core::handles().reset_for_test();
        // Z: is a link to the host root: take the link away before removing the tree.
        std::error_code ignored;
        std::filesystem::remove(prefix_ + "/dosdevices/z:", ignored);
        std::filesystem::remove_all(prefix_, ignored);
    }

    // Host path of a place on drive C:, given with '/' separators.
    std::string on_c(const std::string& relative) const { return prefix_ + "/drive_c/" + relative; }

    void put(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path path = on_c(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string get(const std::string& relative) const {
        std::ifstream in(on_c(relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Makes sure the default layout exists (it is created on first use).
    void touch_layout() const { glim::kernel::windows_directory_host(); }

    const std::vector<std::string>& problems() const { return glim::core::handles().problems(); }

    std::string prefix_;
};
