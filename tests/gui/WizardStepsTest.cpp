#include "WizardFixture.h"
#include "game/Installation.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/Media.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

const QString kNext = QStringLiteral("Siguiente ->");
const QString kCancel = QStringLiteral("Cancelar");
const QString kLine1 = QStringLiteral("Asegurate de haber extraido correctamente los archivos.");
const QString kLine2 =
    QStringLiteral("En el directorio donde esté el ejecutable tavrin.exe (este programa) debes");

ShownScreen step1AtCreation(bool toolFound) {
    return {QStringLiteral(" Paso 1 "),
            kLine1,
            kLine2,
            QStringLiteral("tener también la carpeta \\system\\ , entre otras."),
            toolFound ? QStringLiteral("Todo parece correcto, pulsa Siguiente para continuar.")
                      : QStringLiteral(" "),
            QString(),
            QString(),
            false,
            false,
            false,
            false,
            false,
            kNext,
            toolFound,
            kCancel,
            false,
            1};
}

ShownScreen step2() {
    return {QStringLiteral(" Paso 2 "),
            QStringLiteral(" "),
            QStringLiteral("Indica el nombre que desees para tu logo. No son válidos los"),
            QStringLiteral("nombres con signos de puntuación o paréntesis."),
            QStringLiteral("de 64, 128 o 256 pixels de tamaño"),
            QStringLiteral("Indica la ruta a la imagen. Debe ser pcx de 256 colores, y"),
            QStringLiteral("Ruta para el audio (wav 22khz,8bits mono)."),
            true,
            true,
            false,
            false,
            false,
            kNext,
            true,
            kCancel,
            true,
            2};
}

ShownScreen step1AfterCancel(const QString& line3, bool cancelEnabled) {
    return {QStringLiteral(" Paso 1 "),
            kLine1,
            kLine2,
            line3,
            QStringLiteral("Pulsa Siguiente para continuar."),
            QStringLiteral(" "),
            QStringLiteral(" "),
            false,
            false,
            false,
            false,
            false,
            kNext,
            true,
            kCancel,
            cancelEnabled,
            1};
}

ShownScreen step3(const QString& name) {
    return {QStringLiteral(" Paso 3 "),
            QStringLiteral("Todo listo,"),
            QStringLiteral("pulsa el botón para crear ") + name + QStringLiteral(".u"),
            QStringLiteral(" "),
            QStringLiteral(" "),
            QStringLiteral(" "),
            QStringLiteral(" "),
            false,
            false,
            true,
            false,
            false,
            kNext,
            false,
            kCancel,
            true,
            3};
}

using WizardStepsTest = WizardFixture;

TEST_F(WizardStepsTest, EveryTransitionShowsItsScreen) {
    open();
    EXPECT_EQ(screen(), step1AtCreation(true));
    EXPECT_EQ(state->tamano_logo, 0);

    click("botoncancel"); // disabled in step 1
    EXPECT_EQ(screen(), step1AtCreation(true));

    click("botonsig");
    EXPECT_EQ(screen(), step2());

    click("botoncancel");
    EXPECT_EQ(screen(), step1AfterCancel(
                            QStringLiteral(
                                "tener también las carpetas \\Cache\\ y \\system\\ , entre otras."),
                            true));
    click("botoncancel"); // enabled, but Cancel does nothing in step 1
    EXPECT_EQ(screen().paso, 1);

    click("botonsig");
    EXPECT_EQ(screen(), step2());
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    click("botonsig");
    EXPECT_EQ(screen(), step3(QStringLiteral("milogo")));
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sizeChooserOpenings, 1);

    click("botonsig"); // disabled in step 3
    EXPECT_EQ(screen().paso, 3);

    click("botoncancel");
    EXPECT_EQ(screen(), step2());
    EXPECT_FALSE(state->job.created()) << "going back to step 2 takes the package folder away";
    EXPECT_FALSE(fs::exists(game.root() / "milogo"));
}

TEST_F(WizardStepsTest, WithoutTheGameToolTheWizardCannotStart) {
    fs::remove(game.system() / "ucc.exe");
    open();
    EXPECT_EQ(screen(), step1AtCreation(false));
    QTest::keyClick(form.get(), Qt::Key_Return);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(screen(), step1AtCreation(false));
}

// The game folder is decided once, at start-up: a program placed in the game
// folder and started from elsewhere finds the game, and builds there.
TEST_F(WizardStepsTest, TheGameFolderIsTheOneFoundAtStartUp) {
    TempDir elsewhere;
    fs::current_path(elsewhere.path());
    open(game::locateInstallation(game.rootString(), platform::currentDirectory(),
                                  platform::machineName()));
    EXPECT_TRUE(child<QPushButton>("botonsig")->isEnabled());
    click("botonsig");
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    click("botonsig");
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->paso, 3);
    EXPECT_TRUE(fs::exists(game.root() / "milogo" / "Textures" / "logo.pcx"));
    EXPECT_FALSE(fs::exists(elsewhere / "milogo"));
    form.reset();

    // Started in a folder without the game, with no game beside the program.
    TempDir noGame;
    open(game::locateInstallation(noGame.str(), platform::currentDirectory(),
                                  platform::machineName()));
    EXPECT_FALSE(child<QPushButton>("botonsig")->isEnabled());
}

// On Linux the game's native tool counts too, when it is built for this
// machine's processor; one built for another counts as none.
struct StepOneToolCase {
    const char* name;
    // Files put into the game folder: the path and whether the program is
    // built for this machine (false: for another processor).
    std::vector<std::pair<const char*, bool>> nativeTools;
    bool keepUccExe;
    bool found;
};

void PrintTo(const StepOneToolCase& row, std::ostream* out) {
    *out << row.name;
}

std::string nativeProgram(bool forThisMachine) {
    const bool arm = platform::machineName() == "aarch64";
    return forThisMachine == arm ? elfProgramBytes(2, 183) : elfProgramBytes(2, 62);
}

class WizardStepOneTool : public WizardStepsTest,
                          public ::testing::WithParamInterface<StepOneToolCase> {};

TEST_P(WizardStepOneTool, NextOnlyWithAToolThisMachineRuns) {
    if (!GetParam().keepUccExe)
        fs::remove(game.system() / "ucc.exe");
    for (const auto& [file, forThisMachine] : GetParam().nativeTools)
        writeFile(game.root() / file, nativeProgram(forThisMachine));

    open();

    EXPECT_EQ(screen(), step1AtCreation(GetParam().found));
}

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Folders, WizardStepOneTool,
    ::testing::Values(
        StepOneToolCase{
            "NativeBuildInItsOwnFolder", {{"System64/ucc-bin-amd64", true}}, false, true},
        StepOneToolCase{"NativeBuildInSystem", {{"System/ucc-bin", true}}, false, true},
        StepOneToolCase{"OnlyAnotherProcessorsBuilds",
                        {{"System64/ucc-bin-amd64", false}, {"System/ucc-bin", false}},
                        false,
                        false},
        StepOneToolCase{
            "AnotherProcessorsBuildBesideUccExe", {{"System64/ucc-bin-amd64", false}}, true, true}),
    [](const auto& row) { return std::string(row.param.name); });
#else
// Windows programs are not told apart by processor: only ucc.exe counts there.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WizardStepOneTool);
#endif

TEST_F(WizardStepsTest, EnterIsNextAndEscapeIsCancel) {
    open();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(screen().paso, 1);
    QTest::keyClick(child<QLineEdit>("nombre_logo"), Qt::Key_Return);
    EXPECT_EQ(screen(), step2());
    QTest::keyClick(child<QLineEdit>("nombre_logo"), Qt::Key_Escape);
    EXPECT_EQ(screen().paso, 1);
    QTest::keyClick(form.get(), Qt::Key_Enter);
    EXPECT_EQ(screen().paso, 2);
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    QTest::keyClick(child<QLineEdit>("ruta_audio"), Qt::Key_Return);
    EXPECT_EQ(screen().paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    QTest::keyClick(form.get(), Qt::Key_Return); // Next is disabled in step 3
    EXPECT_EQ(screen().paso, 3);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(screen().paso, 2);
}

struct Step2Case {
    const char* title;
    QString name;
    enum class Path { Good, Missing, Folder, Empty } picture, sound;
    bool withAudio;
    bool packageExists;
    QString message; // empty: the step passes
};

const QString kNoName = QStringLiteral("Pon un nombre para el logo.");
const QString kNoPcx = QStringLiteral("El archivo pcx indicado no existe");
const QString kNoWav = QStringLiteral("El archivo wav indicado no existe");
const QString kBadName = QStringLiteral(
    "El nombre que has indicado para el logo no es válido, o ya existe un paquete con ese "
    "nombre.");

// Below the message of a name whose package exists: why an update needs a
// new name.
const QString kNewVersion = QStringLiteral(
    "\n\nLos jugadores que ya descargaron el paquete anterior no podrían entrar en tu "
    "servidor con uno nuevo del mismo nombre: cada versión necesita un nombre nuevo.");

void PrintTo(const Step2Case& row, std::ostream* out) {
    *out << row.title;
}

using P = Step2Case::Path;

class Step2ChecksTest : public WizardFixture, public ::testing::WithParamInterface<Step2Case> {};

TEST_P(Step2ChecksTest, TheFirstFailingCheckShowsItsMessage) {
    const Step2Case& c = GetParam();
    const auto path = [this](P kind, const std::string& good) -> std::string {
        switch (kind) {
        case P::Good:
            return good;
        case P::Missing:
            return (game.root() / "Media" / "missing.file").string();
        case P::Folder:
            return (game.root() / "Media").string();
        case P::Empty:
            return {};
        }
        return {};
    };
    if (c.packageExists)
        writeFile(game.system() / "milogo.u", "compiled");
    fs::create_directories(game.system() / "Taken.u"); // a folder does not take a name

    open();
    click("botonsig");
    fillStep2(c.name, path(c.picture, game.picture()), path(c.sound, game.sound()));
    if (!c.withAudio)
        click("checksound");
    click("botonsig");

    if (c.message.isEmpty()) {
        EXPECT_TRUE(boxes.messages.isEmpty())
            << boxes.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(screen().paso, 3);
        EXPECT_TRUE(state->job.created());
    } else {
        EXPECT_EQ(boxes.messages, QStringList{c.message});
        EXPECT_EQ(screen(), step2());
        EXPECT_FALSE(state->job.created());
        EXPECT_EQ(child<QLineEdit>("nombre_logo")->text(), c.name) << "the fields stay as typed";
    }
    // The game folder stays the one decided at start-up, whatever came after.
    EXPECT_EQ(fs::path(state->ruta_base()), fs::canonical(game.root()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Step2ChecksTest,
    ::testing::Values(
        Step2Case{"AllGood", QStringLiteral("milogo"), P::Good, P::Good, true, false, {}},
        Step2Case{"EmptyName", QString(), P::Missing, P::Missing, true, false, kNoName},
        Step2Case{"MissingPicture", QStringLiteral("milogo"), P::Missing, P::Good, true, false,
                  kNoPcx},
        Step2Case{"PictureIsAFolder", QStringLiteral("milogo"), P::Folder, P::Good, true, false,
                  kNoPcx},
        Step2Case{"BadNameAfterMissingPicture", QStringLiteral("a b"), P::Empty, P::Good, true,
                  false, kNoPcx},
        Step2Case{"MissingSound", QStringLiteral("milogo"), P::Good, P::Missing, true, false,
                  kNoWav},
        Step2Case{"SoundIsAFolder", QStringLiteral("milogo"), P::Good, P::Folder, true, false,
                  kNoWav},
        Step2Case{"NoSoundWanted", QStringLiteral("milogo"), P::Good, P::Empty, false, false, {}},
        Step2Case{"PackageExists", QStringLiteral("milogo"), P::Good, P::Good, true, true,
                  kBadName + kNewVersion + QStringLiteral("\nPrueba con milogo2.")},
        Step2Case{
            "FolderNamedLikeAPackage", QStringLiteral("Taken"), P::Good, P::Good, true, false, {}},
        Step2Case{"AGameFolder", QStringLiteral("Textures"), P::Good, P::Good, true, false,
                  kBadName + QStringLiteral("\n\nEse nombre es el de una carpeta del juego o "
                                            "el de un dispositivo de Windows. Elige otro "
                                            "nombre.")},
        Step2Case{"ADeviceName", QStringLiteral("Aux"), P::Good, P::Good, true, false,
                  kBadName + QStringLiteral("\n\nEse nombre es el de una carpeta del juego o "
                                            "el de un dispositivo de Windows. Elige otro "
                                            "nombre.")},
        Step2Case{"PathEscape", QStringLiteral("..\\..\\x"), P::Good, P::Good, true, false,
                  kBadName},
        Step2Case{"Blank", QStringLiteral("a b"), P::Good, P::Good, true, false, kBadName},
        Step2Case{"OnlyBlanks", QStringLiteral("   "), P::Good, P::Good, true, false, kBadName},
        Step2Case{"Quote", QStringLiteral("x'y"), P::Good, P::Good, true, false, kBadName},
        Step2Case{"LeadingDigit", QStringLiteral("9lives"), P::Good, P::Good, true, false,
                  kBadName},
        Step2Case{"NotAscii", QStringLiteral("ñandú"), P::Good, P::Good, true, false, kBadName},
        Step2Case{"TooLong", QString(64, QLatin1Char('a')), P::Good, P::Good, true, false,
                  kBadName},
        Step2Case{"LongestName", QString(63, QLatin1Char('a')), P::Good, P::Good, true, false, {}},
        Step2Case{"Underscores", QStringLiteral("_mi_Logo2"), P::Good, P::Good, true, false, {}}),
    [](const ::testing::TestParamInfo<Step2Case>& row) { return std::string(row.param.title); });

// The user's own package folder: step 2 says so, the specified message
// first and the reason below it, and no path through the window writes or
// deletes anything in it.
TEST_F(WizardStepsTest, AnExistingPackageFolderIsTheUsers) {
    const std::vector<std::pair<fs::path, std::string>> mine{
        {fs::path("mio") / "Classes" / "splash.uc", "mi clase\r\n"},
        {fs::path("mio") / "Textures" / "logo.pcx", "mi logo"},
        {fs::path("mio") / "Sounds" / "audio.wav", "mi sonido"}};
    for (const auto& [place, bytes] : mine)
        writeFile(game.root() / place, bytes);

    open();
    click("botonsig");
    fillStep2(QStringLiteral("mio"), game.picture(), game.sound());
    click("botonsig");
    EXPECT_EQ(
        boxes.messages,
        QStringList{kBadName + QStringLiteral("\n\nYa hay una carpeta con ese nombre en la carpeta "
                                              "del juego; no se ha tocado nada de ella. Elige otro "
                                              "nombre o mueve esa carpeta.")});
    EXPECT_EQ(screen(), step2());
    EXPECT_FALSE(state->job.created());
    click("botoncancel");
    form.reset();

    for (const auto& [place, bytes] : mine)
        EXPECT_EQ(readFile(game.root() / place), bytes) << place.string();
    EXPECT_EQ(entries(game.root() / "mio"),
              (std::set<std::string>{"Classes", "Sounds", "Textures"}));
}

TEST_F(WizardStepsTest, TheAudioBoxEnablesTheAudioField) {
    open();
    click("botonsig");
    click("checksound");
    EXPECT_FALSE(child<QLineEdit>("ruta_audio")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Button2")->isEnabled());
    click("checksound");
    EXPECT_TRUE(child<QLineEdit>("ruta_audio")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("Button2")->isEnabled());
}

TEST_F(WizardStepsTest, EachDialogOffersItsPatternUntilAFileIsConfirmed) {
    open();
    click("botonsig");
    struct Dialog {
        const char* button;
        QString pattern;
        std::string file;
    };
    for (const Dialog& d : {Dialog{"Button1", QStringLiteral("*.pcx"), game.picture()},
                            Dialog{"Button2", QStringLiteral("*.wav"), game.sound()}}) {
        const QString file = QString::fromStdString(d.file);
        dialogs.answerNextOpen(std::nullopt);
        click(d.button);
        EXPECT_EQ(dialogs.lastOffered, d.pattern);
        dialogs.answerNextOpen(file);
        click(d.button);
        EXPECT_EQ(dialogs.lastOffered, d.pattern);
        dialogs.answerNextOpen(std::nullopt);
        click(d.button);
        EXPECT_EQ(dialogs.lastOffered, file) << "an opening after OK offers the file";
        dialogs.answerNextOpen(std::nullopt);
        click(d.button);
        EXPECT_EQ(dialogs.lastOffered, d.pattern) << "and after a cancel the pattern";
    }
}

} // namespace

namespace {

class WizardPackageTest : public WizardFixture {
protected:
    void reachStep3(const QString& name) {
        open();
        click("botonsig");
        fillStep2(name, game.picture(), game.sound());
        click("botonsig");
        ASSERT_EQ(state->paso, 3);
    }

    std::set<std::string> rootEntries() const { return entries(game.root()); }
};

TEST_F(WizardPackageTest, NextInStep2PreparesThePackageAndCancelTakesItAway) {
    // Drawn at the picture's own size, the texture is the picture itself.
    chosenSize = 64;
    reachStep3(QStringLiteral("milogo"));
    EXPECT_EQ(readFile(game.root() / "milogo" / "Textures" / "logo.pcx"), readFile(game.picture()));
    EXPECT_EQ(readFile(game.root() / "milogo" / "Sounds" / "audio.wav"), readFile(game.sound()));
    EXPECT_TRUE(fs::is_directory(game.root() / "milogo" / "Classes"));

    click("botoncancel");
    click("botoncancel");
    EXPECT_EQ(state->paso, 1);
    EXPECT_EQ(rootEntries(), (std::set<std::string>{"Media", "System"}));
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), stockConfiguration());
    EXPECT_FALSE(state->job.created());
    EXPECT_FALSE(state->job.cleanedUp());
}

TEST_F(WizardPackageTest, ClosingTheWindowInStep3TakesThePackageAway) {
    reachStep3(QStringLiteral("milogo"));
    form.reset();
    EXPECT_EQ(rootEntries(), (std::set<std::string>{"Media", "System"}));
}

// Moving away from a package folder takes it away: nothing is left behind
// whichever names were tried.
TEST_F(WizardPackageTest, ANameChangedInStep2LeavesNoPackageBehind) {
    reachStep3(QStringLiteral("primero"));
    click("botoncancel");
    type("nombre_logo", QStringLiteral("segundo"));
    click("botonsig");
    ASSERT_EQ(state->paso, 3);
    click("botoncancel");
    click("botoncancel");
    EXPECT_EQ(rootEntries(), (std::set<std::string>{"Media", "System"}));
}

} // namespace
