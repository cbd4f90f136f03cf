// Other programs that read and write picture files (ImageMagick, giflib's and libjpeg's
// tools), for tests that compare our readers with theirs. A test skips when a tool is
// missing.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "samples/scenes.h"
#include "support/headless.h"

// The tool's path on PATH, or "" when it is not installed.
inline std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        std::string candidate = directory + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// ImageMagick's convert, not a stand-in of the same name.
inline std::string FindImageMagick() {
    std::string convert = FindTool("convert");
    if (convert.empty()) return "";
    glim::testing::RunOptions options;
    options.arguments = {"-version"};
    glim::testing::RunResult run = glim::testing::run_program(convert, options);
    return run.exit_code == 0 && run.out.find("ImageMagick") != std::string::npos ? convert : "";
}

// Runs a tool to its end; "" on success, else what it said.
inline std::string RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
    glim::testing::RunOptions options;
    options.arguments = arguments;
    glim::testing::RunResult run = glim::testing::run_program(tool, options);
    if (run.exit_code == 0) return "";
    return tool + " exited with " + std::to_string(run.exit_code) + ": " + run.err;
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline bool WritePpm(const std::string& path, const samples::Image& image) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (const samples::Rgb& p : image.pixels) file.put(char(p.red)).put(char(p.green)).put(char(p.blue));
    return bool(file);
}
