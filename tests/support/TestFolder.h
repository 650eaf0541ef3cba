#pragma once
// A folder of its own for each test, made empty before and removed after, and the lines of a
// text: the fixture of the tests that hand files to molvex-cli.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace molvex::test {

class TestFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Tests of a table have a "/" in their names; ctest runs each in a process of its
        // own, at once, so each needs a folder no other test clears.
        std::string name = std::string("molvex-") + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

  public:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The file `name` in the folder holding exactly `text`; its path.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    std::filesystem::path dir_;
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace molvex::test
