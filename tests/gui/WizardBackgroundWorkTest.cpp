// Long work off the window's thread: the window's events go on meanwhile,
// its result comes back, and "Cancelar" gives the window back at once while
// the work is told to stop.
#include "wizard/BackgroundWork.h"
#include "wording/PictureText.h"

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <new>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// Waits, at most a generous while, for `condition` on the work's thread.
bool waitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(BackgroundWork, GivesTheResultWhileTheWindowsEventsGoOn) {
    BackgroundWork work;
    QWidget window;
    // A timer of the window's thread fires while the work waits for it: the
    // window's thread is not blocked by the work.
    std::atomic<bool> fired{false};
    QTimer::singleShot(0, &window, [&] { fired = true; });
    const std::optional<int> result =
        work.run<int>(&window, QStringLiteral("trabajando"), [&](const Cancellation&) {
            return waitFor([&] { return fired.load(); }) ? 42 : -1;
        });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 42);
    EXPECT_TRUE(work.showing().isEmpty());
}

TEST(BackgroundWork, MemoryRunningOutIsToldNotThrown) {
    BackgroundWork work;
    QWidget window;
    const std::optional<int> result =
        work.run<int>(&window, QStringLiteral("trabajando"),
                      [](const Cancellation&) -> int { throw std::bad_alloc(); });
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(work.ranOutOfMemory());
    EXPECT_EQ(
        work.run<int>(&window, QStringLiteral("trabajando"), [](const Cancellation&) { return 7; }),
        std::optional<int>(7));
    EXPECT_FALSE(work.ranOutOfMemory());
}

TEST(BackgroundWork, CancelGivesTheWindowBackAndTellsTheWork) {
    std::atomic<bool> toldToStop{false};
    std::atomic<bool> release{false};
    QString shown;
    {
        BackgroundWork work(0ms);
        QWidget window;
        // The box shows at once here; its "Cancelar" is pressed as soon as
        // it does.
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, &window, [&] {
            if (work.showing().isEmpty())
                return;
            shown = work.showing();
            work.cancel();
        });
        press.start(1);
        const std::optional<int> result = work.run<int>(
            &window, QString::fromStdString(pictureReadingText()), [&](const Cancellation& cancel) {
                // Work that cannot stop before it is let go.
                waitFor([&] { return release.load(); });
                toldToStop = cancel.load();
                return 1;
            });
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(shown, QStringLiteral("Leyendo la imagen..."));
        // The abandoned work still runs; it ends when let go, and the
        // runner waits for it before it goes.
        release = true;
    }
    EXPECT_TRUE(toldToStop.load());
}

} // namespace
