/*
 * Gives tests a folder named after the suite and the process id, so that test processes running
 * side by side do not share one.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kw::test {

// A fresh folder of the test's own for the files it writes, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    // A derived class with its own SetUp has to call this one first.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("kw-") + test->test_suite_name() + "-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left; a missing folder is
        // no error.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // An unreadable file gives an empty string, not a failure.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir;
};

}  // namespace kw::test
