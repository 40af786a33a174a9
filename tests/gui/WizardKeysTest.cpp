// The keyboard in the wizard's window: Enter presses the focused button, or
// the default button when no button has the focus; Esc is Cancel wherever the
// focus is, once asked in step 4; Space presses the focused button. Each step
// puts the focus on its own action, and the focused control shows it.

#include "WizardFixture.h"
#include "tests/support/FakeTool.h"
#include "ui/Theme.h"
#include "wizard/OpenDialog.h"

#include <QApplication>
#include <QImage>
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
        ASSERT_TRUE(state->job.created());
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
    const bool created = state->job.created();

    QTest::keyClick(focused, row.key);

    EXPECT_EQ(state->paso, row.paso);
    EXPECT_EQ(pictureDialogs, row.pictureDialogs);
    EXPECT_EQ(soundDialogs, row.soundDialogs);
    EXPECT_EQ(state->job.created(), row.packageCreated);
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

namespace {

// The keyboard alone, from the start to the About window: each step's own
// action has the focus when the step shows, Tab reaches the fields, and Esc
// in step 4 asks before it puts the result away.
class WizardKeyboardWalk : public WizardFixture {
protected:
    static QWidget* focused() { return QApplication::focusWidget(); }

    static void press(Qt::Key key) { QTest::keyClick(focused(), key); }

    // Tab until `name` has the focus; false when a whole round never got
    // there.
    bool tabTo(const char* name) {
        QWidget* const target = child<QWidget>(name);
        for (int i = 0; i < 20 && focused() != target; ++i)
            press(Qt::Key_Tab);
        return focused() == target;
    }

    void typeHere(const QString& text) {
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), text);
    }
};

TEST_F(WizardKeyboardWalk, FourStepsWithTheKeysAlone) {
    open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(focused(), child<QWidget>("botonsig"));
    press(Qt::Key_Return);
    ASSERT_EQ(state->paso, 2);
    EXPECT_EQ(focused(), child<QWidget>("botonsig"));

    ASSERT_TRUE(tabTo("nombre_logo"));
    typeHere(QStringLiteral("teclado"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), child<QWidget>("ruta_foto"));
    typeHere(QString::fromStdString(game.picture()));
    ASSERT_TRUE(tabTo("ruta_audio"));
    typeHere(QString::fromStdString(game.sound()));
    press(Qt::Key_Return);
    ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(focused(), child<QWidget>("compilar")) << "Enter builds, it does not go back";

    press(Qt::Key_Return);
    ASSERT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::filesystem::exists(game.system() / "teclado.u"));
    EXPECT_EQ(focused(), child<QWidget>("botonsig")) << "on Terminar, not on Nuevo";

    press(Qt::Key_Escape);
    EXPECT_EQ(boxes.questions,
              QStringList{QStringLiteral("¿Empezar un logo nuevo? Las líneas de teclado dejarán "
                                         "de verse aquí; teclado.u se queda en la carpeta "
                                         "System.")});
    EXPECT_EQ(state->paso, 4) << "answered No, the result stays";
    EXPECT_EQ(focused(), child<QWidget>("botonsig"));

    press(Qt::Key_Return);
    EXPECT_EQ(aboutOpenings, 1);
}

TEST_F(WizardKeyboardWalk, EscInStepFourAnsweredYesStartsANewLogo) {
    open();
    click("botonsig");
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    click("botonsig");
    click("compilar");
    ASSERT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    boxes.answers = {true};
    press(Qt::Key_Escape);
    EXPECT_EQ(boxes.questions.size(), 1);
    EXPECT_EQ(state->paso, 1);
    EXPECT_TRUE(std::filesystem::exists(game.system() / "milogo.u")) << "the package stays";
}

// A build that fails leaves the focus on "Compilar", to try again, not on the
// "Cancelar" the disabled button would hand it to.
TEST_F(WizardKeyboardWalk, AFailedBuildKeepsTheFocusOnCompile) {
    auto tool = std::make_shared<FakeTool>();
    tool->refuseStart = true;
    nextTool = tool;
    open();
    click("botonsig");
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    click("botonsig");
    ASSERT_EQ(state->paso, 3);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(focused(), child<QWidget>("compilar"));
    press(Qt::Key_Return);
    EXPECT_EQ(state->paso, 3);
    EXPECT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(focused(), child<QWidget>("compilar"));
}

struct FrameCase {
    const char* name;
    Step step;
    const char* control; // the one given the focus
    const char* other;   // one that has it before
};

void PrintTo(const FrameCase& row, std::ostream* out) {
    *out << row.name;
}

// How many pixels of the control's outer ring, as wide as the frame, are the
// focus colour.
int ringPixels(const QImage& image, int& ring) {
    const QRgb focus = theme::focusColor().rgb();
    int found = 0;
    ring = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool onRing = x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
            if (!onRing)
                continue;
            ++ring;
            if ((image.pixel(x, y) & 0xFFFFFF) == (focus & 0xFFFFFF))
                ++found;
        }
    }
    return found;
}

class WizardFocusFrame : public WizardFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(WizardFocusFrame, ShowsOnTheFocusedControlOnly) {
    const FrameCase& row = GetParam();
    open();
    click("botonsig");
    if (row.step == Step::Three) {
        fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
        click("botonsig");
        ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    }
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QWidget* const control = child<QWidget>(row.control);
    // Given by the mouse or the program, not only by Tab: Fusion's own
    // frame shows only after a Tab.
    child<QWidget>(row.other)->setFocus(Qt::MouseFocusReason);
    int ring = 0;
    EXPECT_EQ(ringPixels(control->grab().toImage(), ring), 0);
    control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(control->hasFocus());
    const int framed = ringPixels(control->grab().toImage(), ring);
    EXPECT_GE(framed, ring * 9 / 10) << framed << " of " << ring;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, WizardFocusFrame,
    ::testing::Values(FrameCase{"Next", Step::Two, "botonsig", "botoncancel"},
                      FrameCase{"Cancel", Step::Two, "botoncancel", "botonsig"},
                      FrameCase{"NameField", Step::Two, "nombre_logo", "botonsig"},
                      FrameCase{"PictureField", Step::Two, "ruta_foto", "botonsig"},
                      FrameCase{"PictureSearch", Step::Two, "Button1", "botonsig"},
                      FrameCase{"SoundField", Step::Two, "ruta_audio", "botonsig"},
                      FrameCase{"SoundSearch", Step::Two, "Button2", "botonsig"},
                      FrameCase{"AudioBox", Step::Two, "checksound", "botonsig"},
                      FrameCase{"Compile", Step::Three, "compilar", "botoncancel"}),
    [](const ::testing::TestParamInfo<FrameCase>& row) { return std::string(row.param.name); });

} // namespace
