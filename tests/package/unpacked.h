// What the package tests share: the package file, a shell to ask the Debian tools, and a
// fixture that unpacks the package into a fresh directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace package_test {

extern const std::string kPackage;

glim::testing::RunResult Shell(const std::string& command, int timeout_seconds = 120);
std::string Quoted(const std::string& text);
std::vector<std::string> Lines(const std::string& text);
std::string ReadFile(const std::string& path);

// The package unpacked into a fresh directory, removed again with the test.
class Unpacked : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& installed) const { return root_ + installed; }

    std::string root_;
};

}  // namespace package_test
