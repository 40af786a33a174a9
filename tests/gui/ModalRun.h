#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

namespace tavrin::testing {

// Opens `dialog` modally through `open` (its exec(), or a call of the window
// that runs it) and runs `action` inside its event loop. A window that does
// not close is closed by force after a long guard time, so that a fault fails
// the test instead of hanging it. Returns whether it closed by itself.
inline bool runModal(QDialog& dialog, const std::function<void()>& open,
                     const std::function<void()>& action) {
    bool forced = false;
    QTimer::singleShot(0, &dialog, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] {
        forced = true;
        dialog.QDialog::done(QDialog::Rejected);
    });
    guard.start(10000);
    open();
    return !forced;
}

} // namespace tavrin::testing
