#pragma once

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

} // namespace tavrin::theme
