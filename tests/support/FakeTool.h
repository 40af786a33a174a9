#pragma once

#include "build/GameTool.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavrin::testing {

// A clock that only moves when told, so that waits are checked without
// depending on how busy the machine is.
class FakeClock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    time_point now() const { return now_; }
    void advance(std::chrono::steady_clock::duration by) { now_ += by; }
    std::chrono::milliseconds sinceStart() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - time_point{});
    }
    std::function<time_point()> function() {
        return [this] { return now_; };
    }

private:
    time_point now_{};
};

// A game tool that ends or writes its file on cue. With a fake clock, waiting
// on it moves the clock on (to its end at the soonest, as a real wait is cut
// short); without one it lives in real time and its waits really sleep.
class FakeTool : public build::Tool {
public:
    using ms = std::chrono::milliseconds;

    explicit FakeTool(FakeClock* clock = nullptr) : clock_(clock) {}

    // Cues, measured from the start; an empty one never happens.
    bool refuseStart = false;
    std::optional<ms> endAfter;
    std::optional<ms> writeAfter;
    std::filesystem::path writePath;
    std::string writeBytes;
    // Runs when started, before the cues; sees the files as the tool would.
    std::function<void(const std::vector<std::string>&)> onStart;

    std::vector<std::vector<std::string>> starts;
    int waits = 0;
    int stops = 0;

    bool start(const std::vector<std::string>& arguments) override {
        starts.push_back(arguments);
        if (onStart)
            onStart(arguments);
        if (refuseStart)
            return false;
        running_ = true;
        written_ = false;
        startedAt_ = now();
        update();
        return true;
    }

    bool hasEnded() override {
        update();
        return !running_;
    }

    void stop() override {
        ++stops;
        running_ = false;
    }

    std::optional<int> exitCode() override {
        update();
        if (running_ || starts.empty() || refuseStart || stops > 0)
            return std::nullopt;
        return 0;
    }

    bool waitForEnd(ms timeout) override {
        ++waits;
        update();
        if (!running_)
            return true;
        auto span = std::chrono::steady_clock::duration(timeout);
        if (endAfter)
            span = std::min(span, startedAt_ + *endAfter - now());
        if (clock_ != nullptr)
            clock_->advance(span);
        else
            std::this_thread::sleep_for(span);
        update();
        return !running_;
    }

private:
    std::chrono::steady_clock::time_point now() const {
        return clock_ != nullptr ? clock_->now() : std::chrono::steady_clock::now();
    }

    void update() {
        if (!running_)
            return;
        const auto elapsed = now() - startedAt_;
        if (writeAfter && !written_ && elapsed >= *writeAfter) {
            writeFile(writePath, writeBytes);
            written_ = true;
        }
        if (endAfter && elapsed >= *endAfter)
            running_ = false;
    }

    FakeClock* clock_;
    bool running_ = false;
    bool written_ = false;
    std::chrono::steady_clock::time_point startedAt_{};
};

} // namespace tavrin::testing
