/*
 * Gives io tests a throwaway folder, byte-exact file access, the path of the test data and a
 * polling loop with a time limit.
 */
#pragma once

#include "engine/io/IoResult.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace iotest {

// A fresh folder under the system temp folder, removed at the end of the test.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random numbers in the name keep test processes running side by side out of each
        // other's folders.
        path_ = std::filesystem::temp_directory_path() /
                ("lh-io-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would be a second owner, and the first to go would delete the folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode stops line ends being translated, so the file holds exactly the given bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path DataDir() {
    return std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "io";
}

// Calls `step` until `done` holds or `seconds` of real time passed.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      double seconds = 5.0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds returns true without a
    // step. The limit is checked only between steps: a step that blocks can overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        step();
    }
    return true;
}

}  // namespace iotest
