// A fresh prefix in a temporary directory for every test, with helpers to put files on
// drive C: and read them back byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/api.h"
#include "platform/core/handles.h"
#include "platform/kernel/paths.h"
#include "tests/support/temp_prefix.h"

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::use_fresh_prefix("kernel");
        ASSERT_FALSE(prefix_.empty());
        glim::core::handles().reset_for_test();
    }
    void TearDown() override {
        glim::core::handles().reset_for_test();
        glim::testing::remove_prefix(prefix_);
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
