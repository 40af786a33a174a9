#pragma once

#include <QTimer>
#include <QWidget>

namespace tavrin {

// Until the build handler ends the window paints but takes no input; a close
// asked for meanwhile is carried out afterwards, in its turn.
class BusyWindow {
public:
    BusyWindow(bool& busy, bool& closePending, QWidget* window)
        : busy_(busy), closePending_(closePending), window_(window) {
        busy_ = true;
    }
    ~BusyWindow() {
        busy_ = false;
        if (closePending_)
            QTimer::singleShot(0, window_, &QWidget::close);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    bool& busy_;
    bool& closePending_;
    QWidget* window_;
};

} // namespace tavrin
