#pragma once

// What the start-up probes share: they end as soon as a window has painted
// for the first time, and the reference windows stand where the wizard does.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace tavrin::bench {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            std::fflush(nullptr);
            ::_exit(0);
        }
        return false;
    }
};

// Ends the process at the first paint of any window.
inline void watchForFirstPaint() {
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

// The wizard's main window's title, place and size.
inline void placeLikeTheWizard(QWidget& window) {
    window.setWindowTitle(QStringLiteral("tavrin"));
    window.setGeometry(248, 114, 548, 340);
}

} // namespace tavrin::bench
