// The keyboard in the wizard's window: Enter presses the focused button, or
// the default button when no button has the focus; Esc is Cancel wherever the
// focus is; Space presses the focused button.

#include "WizardFixture.h"
#include "tests/support/FakeTool.h"
#include "wizard/OpenDialog.h"

#include <QApplication>
#include <ostream>

using namespace tavrin;
using namespace tavrin::testing;

namespace {

enum class Step { One, Two, Three };

struct KeyCase {
    const char* name;
    Step step;
    const char* focus; // the control that has the focus
    Qt::Key key;
    // What follows.
    int paso;
    int pictureDialogs = 0;
    int soundDialogs = 0;
    bool packageCreated = false;
    int toolStarts = 0;
};

// The row's label, as the test listing shows it.
void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class WizardKeys : public WizardFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The wizard in the row's step, with good fields in step 2, and a tool
    // that refuses to start, so that a build is seen without running one.
    void reach(Step step) {
        auto tool = std::make_shared<FakeTool>();
        tool->refuseStart = true;
        fakeTool = tool;
        nextTool = tool;
        open();
        if (step == Step::One)
            return;
        click("botonsig");
        fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
        if (step == Step::Two)
            return;
        click("botonsig");
        ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(state->creado);
    }

    std::shared_ptr<FakeTool> fakeTool;
};

TEST_P(WizardKeys, PressTheRightButton) {
    const KeyCase& row = GetParam();
    reach(row.step);
    if (HasFatalFailure())
        return;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QWidget* focused = child<QWidget>(row.focus);
    ASSERT_NE(focused, nullptr);
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focused);

    int pictureDialogs = 0;
    int soundDialogs = 0;
    QObject::connect(form->findChild<OpenDialog*>(QStringLiteral("OpenDialog1")),
                     &OpenDialog::shown, [&] { ++pictureDialogs; });
    QObject::connect(form->findChild<OpenDialog*>(QStringLiteral("OpenDialog2")),
                     &OpenDialog::shown, [&] { ++soundDialogs; });
    // A dialog opened by mistake is cancelled at once instead of waiting.
    dialogs.answerNextOpen(std::nullopt);
    dialogs.answerNextOpen(std::nullopt);
    const bool created = state->creado;

    QTest::keyClick(focused, row.key);

    EXPECT_EQ(state->paso, row.paso);
    EXPECT_EQ(pictureDialogs, row.pictureDialogs);
    EXPECT_EQ(soundDialogs, row.soundDialogs);
    EXPECT_EQ(state->creado, row.packageCreated);
    // Before step 3 no package existed when the key was pressed.
    EXPECT_EQ(created, row.step == Step::Three);
    EXPECT_EQ(static_cast<int>(fakeTool->starts.size()), row.toolStarts);
    EXPECT_EQ(child<QCheckBox>("checksound")->isChecked(), true);
}

INSTANTIATE_TEST_SUITE_P(
    FocusAndKey, WizardKeys,
    ::testing::Values(
        // Step 1: only Next can be used.
        KeyCase{"Step1NextReturn", Step::One, "botonsig", Qt::Key_Return, 2},
        KeyCase{"Step1NextEscape", Step::One, "botonsig", Qt::Key_Escape, 1},
        // Step 2: a focused button takes Enter; elsewhere it is Next's.
        KeyCase{"Step2CancelReturn", Step::Two, "botoncancel", Qt::Key_Return, 1},
        KeyCase{"Step2CancelKeypadEnter", Step::Two, "botoncancel", Qt::Key_Enter, 1},
        KeyCase{"Step2CancelSpace", Step::Two, "botoncancel", Qt::Key_Space, 1},
        KeyCase{"Step2PictureSearchReturn", Step::Two, "Button1", Qt::Key_Return, 2, 1, 0},
        KeyCase{"Step2SoundSearchReturn", Step::Two, "Button2", Qt::Key_Return, 2, 0, 1},
        KeyCase{"Step2SoundSearchKeypadEnter", Step::Two, "Button2", Qt::Key_Enter, 2, 0, 1},
        KeyCase{"Step2NextReturn", Step::Two, "botonsig", Qt::Key_Return, 3, 0, 0, true},
        KeyCase{"Step2NameFieldReturn", Step::Two, "nombre_logo", Qt::Key_Return, 3, 0, 0, true},
        KeyCase{"Step2PictureFieldKeypadEnter", Step::Two, "ruta_foto", Qt::Key_Enter, 3, 0, 0,
                true},
        KeyCase{"Step2AudioBoxReturn", Step::Two, "checksound", Qt::Key_Return, 3, 0, 0, true},
        KeyCase{"Step2NextEscape", Step::Two, "botonsig", Qt::Key_Escape, 1},
        KeyCase{"Step2PictureSearchEscape", Step::Two, "Button1", Qt::Key_Escape, 1},
        KeyCase{"Step2SoundFieldEscape", Step::Two, "ruta_audio", Qt::Key_Escape, 1},
        // Step 3: Next is disabled; the focused button still takes Enter.
        KeyCase{"Step3CompileReturn", Step::Three, "compilar", Qt::Key_Return, 3, 0, 0, true, 1},
        KeyCase{"Step3CompileSpace", Step::Three, "compilar", Qt::Key_Space, 3, 0, 0, true, 1},
        KeyCase{"Step3CancelReturn", Step::Three, "botoncancel", Qt::Key_Return, 2, 0, 0, false},
        KeyCase{"Step3CompileEscape", Step::Three, "compilar", Qt::Key_Escape, 2, 0, 0, false}),
    [](const ::testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

} // namespace
