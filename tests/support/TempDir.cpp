#include "tests/support/TempDir.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace tavrin::testing {

TempDir::TempDir() : previous_(std::filesystem::current_path()) {
    // A random name, taken only if it is new: create_directory says whether
    // this call made the folder, so two tests never share one.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = temp / ("tavrin-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no new temporary folder in " + temp.string());
}

TempDir::~TempDir() {
    // Back out of the folder first: Windows removes no folder in use.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tavrin::testing
