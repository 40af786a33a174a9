#include "app/Boxes.h"

#include "app/IoFailureText.h"
#include "platform/FileDialog.h"
#include "platform/IoFailure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tavrin {

namespace {
BoxLog* capture = nullptr;

QWidget* activeParent() {
    return QApplication::activeWindow();
}

// Shows `box` until it is closed. On Windows a box shown while the system's
// file dialog checks a file belongs to that dialog, so it stays over it.
void run(QMessageBox& box) {
#ifdef Q_OS_WIN
    box.show();
    platform::ownByConfirmingDialog(static_cast<std::uintptr_t>(box.winId()));
#endif
    box.exec();
}
} // namespace

void captureBoxes(BoxLog* log) {
    capture = log;
}

void showMessage(const QString& text) {
    if (capture != nullptr) {
        capture->messages.append(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    activeParent());
    run(box);
}

void showIoFailure(const platform::IoFailure& failure) {
    const QString text = QString::fromStdString(ioFailureText(failure));
    if (capture != nullptr) {
        capture->errors.append(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    activeParent());
    run(box);
}

bool askYesNo(const QString& text, bool yesIsDefault) {
    if (capture != nullptr) {
        capture->questions.append(text);
        return !capture->answers.isEmpty() && capture->answers.takeFirst();
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::NoButton, activeParent());
    QPushButton* const yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    QPushButton* const no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(yesIsDefault ? yes : no);
    box.setEscapeButton(no);
    run(box);
    return box.clickedButton() == yes;
}

} // namespace tavrin
