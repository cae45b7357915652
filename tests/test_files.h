// Scratch files for tests that drive the game binary: names kept apart per process (other
// checkouts may run the same tests at the same time), and whole files written or read as lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A path in the test's temporary folder: `prefix`, this process's id, then `name`.
inline std::string scratch_file(const std::string& prefix, const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / (prefix + std::to_string(getpid()) + "_" + name))
        .string();
}

inline void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

inline std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
}
