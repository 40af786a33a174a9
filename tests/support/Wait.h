#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tavrin::testing {

// Polls `condition` until it holds; false once `patience` has passed without
// it holding.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds patience = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace tavrin::testing
