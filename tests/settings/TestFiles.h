/*
 * Gives the tests scratch folders, whole-file byte access, fixture paths and a cap on file size. A
 * test builds a TempFolder, forms paths under it with operator/, and compares what ReadBytes and
 * Listing return with what it expects. Both classes act in the constructor and undo it in the
 * destructor, so scope decides how long a folder or a cap lasts. FileSizeLimit exists only where
 * the resource header is found, so code using it must check KW_HAVE_FILE_SIZE_LIMIT.
 */
#pragma once

#include <gtest/gtest.h>

#include "Utf16Bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#include <csignal>
#define KW_HAVE_FILE_SIZE_LIMIT 1
#endif

namespace kw::test {

using kw::Utf16Be;
using kw::Utf16Le;

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    // GoogleTest knows the current test only while one runs, so this must not be built as a
    // global.
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kw_settings_") + info->test_suite_name() + "_" + info->name();
        // Parameterised names contain '/', which would nest folders: "Read/0" becomes "Read_0".
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code form does not throw on a failed removal; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path Fixture(std::string_view name) {
    return std::filesystem::path(KW_TEST_DATA_DIR) / "fixtures" / name;
}

// Names in the folder, to show that nothing (a temporary file) was left behind.
inline std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The iteration order is unspecified; sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef KW_HAVE_FILE_SIZE_LIMIT
// Caps the size of files this process may write, as a full disk would: a write beyond the cap fails
// (SIGXFSZ is ignored meanwhile). Works for root too, unlike folder permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered: raising it again up to the hard limit needs no
        // privilege.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};
#endif

}  // namespace kw::test
