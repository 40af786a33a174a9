// The wizard as it starts for a user, ending as soon as its main window has
// painted for the first time: the start-up benchmark times this process.
#include "app/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            std::fflush(nullptr);
            ::_exit(0);
        }
        return false;
    }
};

void watchForFirstPaint() {
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)

int main(int argc, char* argv[]) {
    return tavrin::runApplication(argc, argv);
}
