// A bare window of the wizard's size with one line of text in the wizard's
// font, ending at its first paint: the fair yardstick of the start-up
// benchmark, since any window that shows text pays for starting the font
// system, which the bare window never does.
#include "FirstPaint.h"
#include "ui/WindowFonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrin::bench::watchForFirstPaint();
    QWidget window;
    tavrin::bench::placeLikeTheWizard(window);
    // Set on the window as the wizard sets it, so the label inherits it.
    window.setFont(tavrin::classicFont());
    auto* label = new QLabel(QStringLiteral("Creación del logo para Unreal Tournament"), &window);
    // Sized to its text, as a layout would size it: the text is measured
    // before the first paint, which is what starts the font system; the
    // wizard's windows measure theirs before that paint too.
    label->move(16, 16);
    label->adjustSize();
    window.show();
    return QApplication::exec();
}
