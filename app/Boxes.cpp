#include "app/Boxes.h"

#include "app/IoFailureText.h"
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
    box.exec();
}

void showIoFailure(const platform::IoFailure& failure) {
    const QString text = QString::fromStdString(ioFailureText(failure));
    if (capture != nullptr) {
        capture->errors.append(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    activeParent());
    box.exec();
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
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace tavrin
