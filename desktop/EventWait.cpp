#include "desktop/EventWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#ifdef _WIN32
#include <QWinEventNotifier>
#include <windows.h>
#else
#include <QSocketNotifier>
#endif

namespace tavrin::desktop {

void waitForEvents(const std::vector<std::intptr_t>& signals,
                   std::optional<std::chrono::milliseconds> timeout) {
    // The notifiers and the timer need no receiver: their going off is an
    // event, and any event ends the wait below.
#ifdef _WIN32
    using Notifier = QWinEventNotifier;
#else
    using Notifier = QSocketNotifier;
#endif
    std::vector<std::unique_ptr<Notifier>> notifiers;
    for (const std::intptr_t signal : signals) {
#ifdef _WIN32
        notifiers.push_back(std::make_unique<Notifier>(reinterpret_cast<HANDLE>(signal)));
#else
        notifiers.push_back(
            std::make_unique<Notifier>(static_cast<qintptr>(signal), QSocketNotifier::Read));
#endif
    }
    QTimer limit;
    if (timeout) {
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        limit.start(*timeout);
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace tavrin::desktop
