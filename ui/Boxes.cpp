#include "ui/Boxes.h"

#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "ui/BoxText.h"
#include "ui/Theme.h"
#include "wording/Captions.h"
#include "wording/IoFailureText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace tavrin {

namespace {

// The widest line a box's text may have: Qt lets a box grow to half the
// screen, 500 pixels at most, before it wraps the text itself, anywhere
// in a path; what is left after the icon and the margins is the text's.
int boxTextWidth(const QMessageBox& box) {
    const QScreen* screen = box.screen() != nullptr ? box.screen() : QApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    return std::max(200, std::min(screenWidth / 2, 500) - 160);
}

// Breaks the box's lines as it shows, where paths are known, so that Qt
// never has to: only then has the style given the box the font it shows.
class PathWrap final : public QObject {
public:
    PathWrap(QMessageBox* box, QString text) : QObject(box), box_(box), text_(std::move(text)) {
        box->installEventFilter(this);
    }

    void wrap() {
        auto* label = box_->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QFontMetrics metrics(label != nullptr ? label->font() : box_->font());
        const QString wrapped = wrapForBox(
            text_, boxTextWidth(*box_),
            [&metrics](const QString& line) { return metrics.horizontalAdvance(line); },
            [](const QString& path) {
                const std::string name = path.toStdString();
                return platform::fileExists(name) || platform::folderExists(name);
            });
        if (wrapped != box_->text())
            box_->setText(wrapped);
        // A name wider than the box keeps its line: the label is made as wide
        // as the widest line, so that Qt's own wrapping, when the box is
        // wide, breaks none of them again.
        if (label != nullptr) {
            int widest = 0;
            for (const QString& line : wrapped.split(QLatin1Char('\n')))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            label->setMinimumWidth(widest + 1);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Show)
            wrap();
        return false;
    }

private:
    QMessageBox* box_;
    QString text_;
};

} // namespace

std::unique_ptr<QMessageBox> ScreenBoxes::newBox(QMessageBox::Icon icon, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    std::unique_ptr<QMessageBox> box =
        makeBox(icon, QApplication::applicationName(), text, buttons, QApplication::activeWindow());
    // Broken once now, so that the text the box holds is the one it shows,
    // and again as it shows, in its final font.
    (new PathWrap(box.get(), text))->wrap();
    for (QAbstractButton* button : box->buttons())
        theme::applyFocusFrame(button);
    return box;
}

std::unique_ptr<QMessageBox> ScreenBoxes::makeBox(QMessageBox::Icon icon, const QString& caption,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QWidget* parent) {
    return std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
}

void ScreenBoxes::run(QMessageBox& box) {
    box.exec();
}

void ScreenBoxes::showMessage(const QString& text) {
    const std::unique_ptr<QMessageBox> box = newBox(QMessageBox::NoIcon, text, QMessageBox::Ok);
    run(*box);
}

void ScreenBoxes::showIoFailure(const platform::IoFailure& failure) {
    const std::unique_ptr<QMessageBox> box = newBox(
        QMessageBox::Critical, QString::fromStdString(ioFailureText(failure)), QMessageBox::Ok);
    run(*box);
}

bool ScreenBoxes::askYesNo(const QString& text, bool yesIsDefault) {
    const std::unique_ptr<QMessageBox> box =
        newBox(QMessageBox::Question, text, QMessageBox::NoButton);
    QPushButton* const yes =
        box->addButton(QString::fromUtf8(buttonCaption(WizardButton::Yes)), QMessageBox::YesRole);
    QPushButton* const no =
        box->addButton(QString::fromUtf8(buttonCaption(WizardButton::No)), QMessageBox::NoRole);
    theme::applyFocusFrame(yes);
    theme::applyFocusFrame(no);
    box->setDefaultButton(yesIsDefault ? yes : no);
    box->setEscapeButton(no);
    run(*box);
    return box->clickedButton() == yes;
}

} // namespace tavrin
