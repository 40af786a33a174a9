#include "app/Application.h"

#include "wizard/Unit1.h"

#include <QApplication>

namespace tavrin {

int runApplication(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    TForm1 form1;
    form1.show();
    return QApplication::exec();
}

} // namespace tavrin
