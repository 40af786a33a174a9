#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace tavrin::platform {
class IoFailure;
}

namespace tavrin {

// The two boxes every window uses: the message box (a fixed text, an OK
// button, the application title as caption) and the default error box of a
// failed file operation.
void showMessage(const QString& text);
void showIoFailure(const platform::IoFailure& failure);
// A question with "Sí" and "No" buttons; true for Sí. Closing it is No.
bool askYesNo(const QString& question);

// Tests record the boxes instead of showing them.
struct BoxLog {
    QStringList messages;
    QStringList errors;
    QStringList questions;
    // The answers to the questions, taken in turn; with none left: No.
    QList<bool> answers;
};
// nullptr shows real boxes again.
void captureBoxes(BoxLog* log);

} // namespace tavrin
