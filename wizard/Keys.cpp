// The keyboard and the window's close: Enter, Esc and a close asked for
// while a build waits on the tool.
#include "ui/Boxes.h"
#include "wizard/Unit1.h"
#include "wording/WizardText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace tavrin {

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter reaches the window when no button took it (see
    // EnterPressesTheButton): it is Next's, as long as Next can be used. Esc
    // is Cancel wherever the focus is; Space presses the focused button by
    // itself.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (botonsig->isVisible() && botonsig->isEnabled())
            botonsig->click();
        return;
    }
    if (key == Qt::Key_Escape) {
        // In step 4 Cancel is "Nuevo", which puts the built package's lines
        // away: a key pressed to close a box must not do that unasked.
        if (botoncancel->isVisible() && botoncancel->isEnabled() &&
            (state_.paso != 4 || busy_ ||
             boxes().askYesNo(QString::fromStdString(newLogoQuestion(packageName().toStdString())),
                              false)))
            botoncancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // While the build waits on the tool, closing means stopping it first: the
    // window closes once the configuration is back.
    if (busy_) {
        if (askToStop())
            closePending_ = true;
        event->ignore();
        return;
    }
    closePending_ = false;
    QWidget::closeEvent(event);
}

} // namespace tavrin
