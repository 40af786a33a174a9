#include "ModalRun.h"
#include "windows/Unit2.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using tavrin::TForm2;

namespace {

// The About window with a stand-in main window and a count of how often it
// asked the application to end.
class AboutWindow : public ::testing::Test {
protected:
    AboutWindow() {
        form.setTerminate([this] { ++ended; });
        mainWindow.resize(200, 100);
    }

    QLabel* title() { return form.findChild<QLabel*>(QStringLiteral("Label1")); }
    QTimer* timer() { return form.findChild<QTimer*>(QStringLiteral("Timer1")); }
    QPushButton* closeButton() { return form.findChild<QPushButton*>(QStringLiteral("Button1")); }

    // The tests drive the ticks themselves.
    void stopAnimation() {
        ASSERT_NE(timer(), nullptr);
        timer()->stop();
    }

    void tick(int times) {
        for (int i = 0; i < times; ++i) {
            form.update_state();
        }
    }

    // Opens the window modally, as the wizard's last step does, and runs
    // action inside its event loop. A window that stays open is closed by
    // force after a long guard time so the test fails instead of hanging.
    bool execWith(const std::function<void()>& action) {
        return tavrin::testing::runModal(
            form, [this] { form.execHiding(&mainWindow); }, action);
    }

    QWidget mainWindow;
    TForm2 form;
    int ended = 0;
};

} // namespace

TEST_F(AboutWindow, TypesTheNameThenBlinksTheCursor) {
    stopAnimation();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->text(), QStringLiteral("tavrin"));

    const QStringList expected = {
        QStringLiteral("_"),       QStringLiteral("T_"),      QStringLiteral("TA_"),
        QStringLiteral("TAV_"),    QStringLiteral("TAVR_"),   QStringLiteral("TAVRI_"),
        QStringLiteral("TAVRIN_"), QStringLiteral("TAVRIN "), QStringLiteral("TAVRIN_"),
        QStringLiteral("TAVRIN "), QStringLiteral("TAVRIN_"),
    };
    QStringList shown;
    int narrowest = 0;
    for (int i = 0; i < expected.size(); ++i) {
        tick(1);
        shown.append(title()->text());
        if (i == 1) {
            narrowest = title()->width();
        }
    }
    EXPECT_EQ(shown, expected);
    // The label follows its text as the name is typed.
    EXPECT_GT(title()->width(), narrowest);
}

namespace {

struct Opening {
    const char* name;
    int ticksBefore;
    const char* titleOnOpening;
};

void PrintTo(const Opening& opening, std::ostream* out) {
    *out << opening.name;
}

class AboutWindowOpening : public AboutWindow, public ::testing::WithParamInterface<Opening> {};

} // namespace

TEST_P(AboutWindowOpening, KeepsTheLastTitleUntilTheNextTickStartsOver) {
    stopAnimation();
    tick(GetParam().ticksBefore);
    mainWindow.show();

    ASSERT_TRUE(execWith([&] {
        EXPECT_FALSE(mainWindow.isVisible());
        EXPECT_EQ(title()->text(), QString::fromUtf8(GetParam().titleOnOpening));

        tick(1);
        EXPECT_EQ(title()->text(), QStringLiteral("_"));
        tick(1);
        EXPECT_EQ(title()->text(), QStringLiteral("T_"));
        form.QDialog::done(QDialog::Rejected);
    }));
}

INSTANTIATE_TEST_SUITE_P(Phases, AboutWindowOpening,
                         ::testing::Values(Opening{"CursorShown", 7, "TAVRIN_"},
                                           Opening{"CursorHidden", 8, "TAVRIN "},
                                           Opening{"MidTyping", 3, "TA_"}),
                         [](const ::testing::TestParamInfo<Opening>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(AboutWindow, AnimatesFromCreationEvenWhileHidden) {
    ASSERT_NE(timer(), nullptr);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 200);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return title()->text() == QStringLiteral("T_"); }, 10000));
}

namespace {

struct Ending {
    const char* name;
    std::function<void(TForm2&, QPushButton*)> close;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class AboutWindowEnding : public AboutWindow, public ::testing::WithParamInterface<Ending> {};

} // namespace

TEST_P(AboutWindowEnding, EndsTheApplication) {
    mainWindow.show();
    ASSERT_NE(closeButton(), nullptr);
    ASSERT_TRUE(execWith([&] { GetParam().close(form, closeButton()); }));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutWindowEnding,
    ::testing::Values(
        // The "x" button holds the focus, so the keys reach it first.
        Ending{"CloseButton",
               [](TForm2&, QPushButton* x) { QTest::mouseClick(x, Qt::LeftButton); }},
        Ending{"Enter", [](TForm2&, QPushButton* x) { QTest::keyClick(x, Qt::Key_Return); }},
        Ending{"Escape", [](TForm2&, QPushButton* x) { QTest::keyClick(x, Qt::Key_Escape); }},
        Ending{"CloseRequest", [](TForm2& form, QPushButton*) { form.close(); }}),
    [](const ::testing::TestParamInfo<Ending>& row) { return std::string(row.param.name); });

TEST_F(AboutWindow, OnlyTheCloseButtonTakesTheFocus) {
    ASSERT_NE(closeButton(), nullptr);
    EXPECT_TRUE(closeButton()->isDefault());
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (child != closeButton()) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
        }
    }
}

TEST_F(AboutWindow, TitleUsesTheSegmentDisplayFontWhenInstalled) {
    if (!QFontDatabase::families().contains(QStringLiteral("DSEG14 Classic"))) {
        GTEST_SKIP() << "fonts-dseg is not installed";
    }
    const QFontInfo used(title()->font());
    EXPECT_EQ(used.family(), QStringLiteral("DSEG14 Classic"));
    EXPECT_EQ(used.pixelSize(), 35);
}

namespace {

struct AboutKey {
    const char* name;
    Qt::Key key;
};

// The row's label, as the test listing shows it.
void PrintTo(const AboutKey& row, std::ostream* out) {
    *out << row.name;
}

class AboutWindowKeys : public AboutWindow, public ::testing::WithParamInterface<AboutKey> {};

} // namespace

// The "x" button is the only control and holds the focus: every key that
// presses a button, and Esc, ends the run.
TEST_P(AboutWindowKeys, EndTheApplicationFromTheFocusedCloseButton) {
    mainWindow.show();
    ASSERT_NE(closeButton(), nullptr);
    bool focused = false;
    ASSERT_TRUE(execWith([&] {
        closeButton()->setFocus(Qt::TabFocusReason);
        focused = form.focusWidget() == closeButton();
        QTest::keyClick(closeButton(), GetParam().key);
    }));
    EXPECT_TRUE(focused);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AboutWindowKeys,
    ::testing::Values(AboutKey{"Return", Qt::Key_Return}, AboutKey{"KeypadEnter", Qt::Key_Enter},
                      AboutKey{"Space", Qt::Key_Space}, AboutKey{"Escape", Qt::Key_Escape}),
    [](const ::testing::TestParamInfo<AboutKey>& row) { return std::string(row.param.name); });

// The panel's caption lies behind the title: the title paints its own
// background, so the caption shows only where the title does not reach.
TEST_F(AboutWindow, TheTitleCoversThePanelCaption) {
    // Qt's offscreen platform on Windows has no fonts: every letter is the
    // same empty box, so the labels do not have their sizes and overlap.
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no fonts on this platform; the letters are not drawn";
    stopAnimation();
    auto* panel = form.findChild<QLabel*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(title(), nullptr);
    const QRect caption = panel->fontMetrics().boundingRect(panel->contentsRect(), Qt::AlignCenter,
                                                            QStringLiteral("Panel1"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The whole name typed: the title covers the middle of the panel.
    tick(7);
    ASSERT_EQ(title()->text(), QStringLiteral("TAVRIN_"));
    ASSERT_TRUE(title()->geometry().intersects(caption));
    const QImage whole = panel->grab().toImage();
    const QImage titleAlone = title()->grab().toImage();
    const QPoint at = title()->geometry().topLeft();
    int differing = 0;
    for (int y = 0; y < titleAlone.height(); ++y) {
        for (int x = 0; x < titleAlone.width(); ++x) {
            if (whole.pixel(at + QPoint(x, y)) != titleAlone.pixel(x, y))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "the caption shows through the title";

    // Only the cursor typed, the typing started over: the caption shows
    // beside it.
    form.inicializa();
    tick(1);
    ASSERT_EQ(title()->text(), QStringLiteral("_"));
    const QImage beside = panel->grab().toImage();
    const QRgb background = beside.pixel(panel->contentsRect().topLeft() + QPoint(2, 2));
    int captionPixels = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x) {
            if (!title()->geometry().contains(x, y) && beside.pixel(x, y) != background)
                ++captionPixels;
        }
    }
    EXPECT_GT(captionPixels, 0) << "the caption does not show where the title leaves room";
    form.hide();
}
