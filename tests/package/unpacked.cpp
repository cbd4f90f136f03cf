#include "unpacked.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace package_test {

using namespace glim::testing;

const std::string kPackage = GLIM_PACKAGE_FILE;

RunResult Shell(const std::string& command, int timeout_seconds) {
    RunOptions options;
    options.arguments = {"-c", command};
    options.timeout_seconds = timeout_seconds;
    return run_program("/bin/sh", options);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void Unpacked::SetUp() {
    root_ = make_temp_dir("package-root");
    RunResult unpacked = Shell("dpkg-deb -x " + Quoted(kPackage) + " " + Quoted(root_));
    ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
}

void Unpacked::TearDown() {
    if (!HasFailure()) remove_tree(root_);
}

}  // namespace package_test
