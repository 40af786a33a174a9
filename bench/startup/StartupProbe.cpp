// The wizard as it starts for a user, ending as soon as its main window has
// painted for the first time: the start-up benchmark times this process.
#include "FirstPaint.h"
#include "app/Application.h"

namespace {

void watchForFirstPaint() {
    tavrin::bench::watchForFirstPaint();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)

int main(int argc, char* argv[]) {
    return tavrin::runApplication(argc, argv);
}
