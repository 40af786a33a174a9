#include "wizard/Unit1.h"

namespace tavrin {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("tavrin"));
}

} // namespace tavrin
