#pragma once

#include <filesystem>
#include <string>

namespace tavrin::testing {

// A fresh folder for one test or benchmark, removed afterwards, with the
// working directory put back as it was.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& rest) const { return path_ / rest; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace tavrin::testing
