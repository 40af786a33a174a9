// A bare window of the wizard's size, ending at its first paint: the yardstick
// of the start-up benchmark.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <unistd.h>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            ::_exit(0);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    FirstPaint watcher;
    application.installEventFilter(&watcher);
    QWidget window;
    window.setWindowTitle(QStringLiteral("tavrin"));
    window.setGeometry(248, 114, 548, 340);
    window.show();
    return QApplication::exec();
}
