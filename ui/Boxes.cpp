#include "ui/Boxes.h"

#include "app/IoFailureText.h"
#include "platform/IoFailure.h"

#ifdef Q_OS_WIN
#include "platform/FileDialog.h"
#endif

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

namespace tavrin {

namespace {
BoxLog* capture = nullptr;

QWidget* activeParent() {
    return QApplication::activeWindow();
}

// A message box. On Windows, one shown while the system's file dialog waits
// for our check of the file it confirmed belongs to that dialog, which Qt does
// not know: it is not modal in Qt's terms, for Qt would give the main window
// input back when it closes, with the dialog still open, and the main window
// would come up over the dialog. The dialog's own modality keeps the main
// window from input meanwhile.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void run() {
#ifdef Q_OS_WIN
        overDialog_ = platform::isHandingOnConfirmation();
        if (overDialog_) {
            setWindowModality(Qt::NonModal);
            QEventLoop loop;
            connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
            show();
            loop.exec(QEventLoop::DialogExec);
            return;
        }
#endif
        exec();
    }

    void setVisible(bool visible) override {
#ifdef Q_OS_WIN
        if (overDialog_ && !visible)
            platform::hidingOverDialog(static_cast<std::uintptr_t>(winId()));
        QMessageBox::setVisible(visible);
        if (overDialog_ && visible)
            platform::showingOverDialog(static_cast<std::uintptr_t>(winId()));
#else
        QMessageBox::setVisible(visible);
#endif
    }

private:
    bool overDialog_ = false;
};
} // namespace

void captureBoxes(BoxLog* log) {
    capture = log;
}

void showMessage(const QString& text) {
    if (capture != nullptr) {
        capture->messages.append(text);
        return;
    }
    Box box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
            activeParent());
    box.run();
}

void showIoFailure(const platform::IoFailure& failure) {
    const QString text = QString::fromStdString(ioFailureText(failure));
    if (capture != nullptr) {
        capture->errors.append(text);
        return;
    }
    Box box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
            activeParent());
    box.run();
}

bool askYesNo(const QString& text, bool yesIsDefault) {
    if (capture != nullptr) {
        capture->questions.append(text);
        return !capture->answers.isEmpty() && capture->answers.takeFirst();
    }
    Box box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
            activeParent());
    QPushButton* const yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    QPushButton* const no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(yesIsDefault ? yes : no);
    box.setEscapeButton(no);
    box.run();
    return box.clickedButton() == yes;
}

} // namespace tavrin
