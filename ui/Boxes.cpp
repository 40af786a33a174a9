#include "ui/Boxes.h"

#include "platform/IoFailure.h"
#include "wording/Captions.h"
#include "wording/IoFailureText.h"

#include <QApplication>
#include <QPushButton>

namespace tavrin {

std::unique_ptr<QMessageBox> ScreenBoxes::newBox(QMessageBox::Icon icon, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    return makeBox(icon, QApplication::applicationName(), text, buttons,
                   QApplication::activeWindow());
}

std::unique_ptr<QMessageBox> ScreenBoxes::makeBox(QMessageBox::Icon icon, const QString& caption,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QWidget* parent) {
    return std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
}

void ScreenBoxes::run(QMessageBox& box) {
    box.exec();
}

void ScreenBoxes::showMessage(const QString& text) {
    const std::unique_ptr<QMessageBox> box = newBox(QMessageBox::NoIcon, text, QMessageBox::Ok);
    run(*box);
}

void ScreenBoxes::showIoFailure(const platform::IoFailure& failure) {
    const std::unique_ptr<QMessageBox> box = newBox(
        QMessageBox::Critical, QString::fromStdString(ioFailureText(failure)), QMessageBox::Ok);
    run(*box);
}

bool ScreenBoxes::askYesNo(const QString& text, bool yesIsDefault) {
    const std::unique_ptr<QMessageBox> box =
        newBox(QMessageBox::Question, text, QMessageBox::NoButton);
    QPushButton* const yes =
        box->addButton(QString::fromUtf8(buttonCaption(WizardButton::Yes)), QMessageBox::YesRole);
    QPushButton* const no =
        box->addButton(QString::fromUtf8(buttonCaption(WizardButton::No)), QMessageBox::NoRole);
    box->setDefaultButton(yesIsDefault ? yes : no);
    box->setEscapeButton(no);
    run(*box);
    return box->clickedButton() == yes;
}

} // namespace tavrin
