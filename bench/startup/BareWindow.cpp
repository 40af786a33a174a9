// A bare window of the wizard's size, ending at its first paint: the yardstick
// of the start-up benchmark, for information.
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrin::bench::watchForFirstPaint();
    QWidget window;
    tavrin::bench::placeLikeTheWizard(window);
    window.show();
    return QApplication::exec();
}
