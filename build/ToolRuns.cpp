#include "build/ToolRuns.h"

#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Waiting.h"

#include <algorithm>

namespace tavrin::build {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kStep = 300ms;
constexpr int kHold = 90;
// How often a tool that offers nothing to sleep on is looked at: the end of
// the tool is seen at once, and the processor still stays idle.
constexpr std::chrono::milliseconds kSlice = 15ms;
// Often enough for a progress line's count of seconds.
constexpr std::chrono::milliseconds kKeepAliveEvery = 1s;

// The folder the file at `path` is in.
std::string folderOf(const std::string& path) {
    const auto separator = path.find_last_of("/\\");
    if (separator == std::string::npos)
        return ".";
    return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

class Waiting {
public:
    explicit Waiting(const WaitHooks& hooks) : hooks_(hooks) {}

    Clock::time_point now() const { return hooks_.now ? hooks_.now() : Clock::now(); }

    bool stopRequested() const { return hooks_.stopRequested && hooks_.stopRequested(); }

    void setProgress(int position) const {
        if (hooks_.setProgress)
            hooks_.setProgress(position);
    }

    // Sleeps until the tool ends, `alsoOn` goes off, `until` comes (empty:
    // never) or the user does something.
    void sleep(Tool& tool, std::optional<Clock::time_point> until,
               std::optional<std::intptr_t> alsoOn = std::nullopt) const {
        std::optional<std::chrono::milliseconds> left;
        if (until)
            left = std::max(std::chrono::ceil<std::chrono::milliseconds>(*until - now()), 1ms);
        const std::optional<std::intptr_t> end = tool.endSignal();
        if (!end) {
            tool.waitForEnd(std::min(left.value_or(kSlice), kSlice));
            if (hooks_.waitForEvents)
                hooks_.waitForEvents({}, 0ms);
            else if (hooks_.keepAlive)
                hooks_.keepAlive();
            return;
        }
        std::vector<std::intptr_t> signals{*end};
        if (alsoOn)
            signals.push_back(*alsoOn);
        if (hooks_.waitForEvents) {
            hooks_.waitForEvents(signals, left);
            return;
        }
        // Once a stop has been requested it stays signalled: it wakes the
        // wait only for a caller that looks at it, and only once.
        if (const std::optional<std::intptr_t> stop = platform::stopRequestSignal();
            stop && hooks_.stopRequested && !platform::stopRequested())
            signals.push_back(*stop);
        if (hooks_.keepAlive)
            left = std::min(left.value_or(kKeepAliveEvery), kKeepAliveEvery);
        platform::waitForSignals(signals, left);
        if (hooks_.keepAlive)
            hooks_.keepAlive();
    }

private:
    const WaitHooks& hooks_;
};

} // namespace

bool waitForToolEnd(Tool& tool, const WaitHooks& hooks) {
    const Waiting waiting(hooks);
    while (!tool.hasEnded()) {
        if (waiting.stopRequested()) {
            tool.stop();
            return false;
        }
        waiting.sleep(tool, std::nullopt);
    }
    return true;
}

bool ensureConfiguration(Tool& tool, const Configuration& configuration, const WaitHooks& hooks) {
    if (configuration.exists())
        return true;

    // The tool writes a default configuration when it finds none.
    tool.start({});
    return waitForToolEnd(tool, hooks);
}

MakeRun runMake(Tool& tool, const std::string& compiled, const WaitHooks& hooks) {
    const Waiting waiting(hooks);
    // Watched from before the tool starts, so that the package cannot appear
    // unnoticed; only until the bar holds, after which it changes nothing.
    std::optional<platform::FolderWatch> watch;
    if (hooks.setProgress)
        watch.emplace(folderOf(compiled));
    MakeRun run;
    run.started = tool.start({"make", "all"});
    // With no bar to show, as on the command line, neither its steps nor
    // the package's appearing are worth a wake: only the tool's end is.
    int position = hooks.setProgress ? 0 : kHold;
    waiting.setProgress(position);
    // Measured on the clock, so that time the window spends painting counts,
    // and from the last advance, so that a late wake never advances twice.
    auto nextStep = waiting.now() + kStep;
    while (!tool.hasEnded()) {
        if (waiting.stopRequested()) {
            tool.stop();
            run.stopped = true;
            break;
        }
        if (watch) {
            watch->rearm();
            if (platform::fileExists(compiled)) {
                // The package is being written: only the tool's end says it is done.
                position = kHold;
                waiting.setProgress(position);
            }
        }
        if (position < kHold) {
            const auto now = waiting.now();
            if (now >= nextStep) {
                waiting.setProgress(++position);
                nextStep = now + kStep;
            }
        }
        if (position < kHold) {
            waiting.sleep(tool, nextStep, watch->signal());
        } else {
            watch.reset();
            waiting.sleep(tool, std::nullopt);
        }
    }
    waiting.setProgress(100);
    run.built = !run.stopped && platform::fileSize(compiled).value_or(0) > 0;
    return run;
}

} // namespace tavrin::build
