#pragma once

class QColor;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The look of the wizard's window: the classic desktop's fonts and colours,
// with the nearest fonts this system has.
namespace tavrin::theme {

void applyWindow(QWidget* window);
void applyGroup(QGroupBox* group);
void applyEdit(QLineEdit* edit);
void applyButton(QPushButton* button);
void applyCompileButton(QPushButton* button);
void applyMemo(QPlainTextEdit* memo);
// A frame of the focus colour around `control` whenever it has the focus,
// however it got it: the keyboard user always sees where Enter and Space go.
// applyEdit(), applyButton() and applyMemo() give it already.
void applyFocusFrame(QWidget* control);
// The colour of that frame.
QColor focusColor();

} // namespace tavrin::theme
