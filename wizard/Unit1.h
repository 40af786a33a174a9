#pragma once

#include <QWidget>

namespace tavrin {

// The main window: the whole wizard.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

} // namespace tavrin
