#include "desktop/EventWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#ifdef _WIN32
#include <QWinEventNotifier>
#include <windows.h>
#else
#include <QSocketNotifier>
#endif

namespace tavrin::desktop {

void waitForEvents(std::intptr_t endSignal, std::optional<std::chrono::milliseconds> timeout) {
    // The notifier and the timer need no receiver: their going off is an
    // event, and any event ends the wait below.
#ifdef _WIN32
    QWinEventNotifier ended(reinterpret_cast<HANDLE>(endSignal));
#else
    QSocketNotifier ended(static_cast<qintptr>(endSignal), QSocketNotifier::Read);
#endif
    QTimer limit;
    if (timeout) {
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        limit.start(*timeout);
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace tavrin::desktop
