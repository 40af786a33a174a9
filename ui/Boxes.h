#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

namespace tavrin::platform {
class IoFailure;
}

namespace tavrin {

// The boxes the windows show: the message box (a fixed text, an OK button,
// the application title as caption), the default error box of a failed file
// operation and a question. A window is handed the boxes it shows.
class Boxes {
public:
    virtual ~Boxes() = default;

    virtual void showMessage(const QString& text) = 0;
    virtual void showIoFailure(const platform::IoFailure& failure) = 0;
    // A question with the buttons "Sí" and "No"; true for "Sí". Esc or closing
    // the box answer "No"; Enter answers "Sí" unless `yesIsDefault` is false.
    virtual bool askYesNo(const QString& text, bool yesIsDefault = true) = 0;

protected:
    Boxes() = default;
    Boxes(const Boxes&) = default;
    Boxes& operator=(const Boxes&) = default;
};

// The boxes on the screen: modal, over the window that is active.
class ScreenBoxes : public Boxes {
public:
    void showMessage(const QString& text) override;
    void showIoFailure(const platform::IoFailure& failure) override;
    bool askYesNo(const QString& text, bool yesIsDefault = true) override;

protected:
    // A box with these contents over `parent`, not yet shown; boxes that
    // belong to a window Qt does not know make one of their own.
    virtual std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString& caption,
                                                 const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QWidget* parent);
    // Shows a box `makeBox` made and returns once it has been answered.
    virtual void run(QMessageBox& box);

private:
    // A box of this kind over the active window, with the application
    // title as caption.
    std::unique_ptr<QMessageBox> newBox(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons);
};

} // namespace tavrin
