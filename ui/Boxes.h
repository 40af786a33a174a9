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
// A question with the buttons "Sí" and "No"; true for "Sí". Esc or closing
// the box answer "No"; Enter answers "Sí" unless `yesIsDefault` is false.
bool askYesNo(const QString& text, bool yesIsDefault = true);

// Tests record the boxes instead of showing them.
struct BoxLog {
    QStringList messages;
    QStringList errors;
    QStringList questions;
    // The answers the next questions get, in order; a question with none
    // left is answered "No".
    QList<bool> answers;
};
// nullptr shows real boxes again.
void captureBoxes(BoxLog* log);

} // namespace tavrin
