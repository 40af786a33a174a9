#include "WizardFixture.h"
#include "build/ConfigPatch.h"
#include "build/SwapJournal.h"
#include "game/GamePaths.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "tests/support/Environment.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolGate.h"
#include "tests/support/WholeBuild.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

const QString kBuildFailed = QStringLiteral("Hubo algún error al compilar.");

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Runs `action` once `condition` holds, looked at every few milliseconds
// while the wizard waits for its tool in its own event loop.
void once(QObject* context, std::function<bool()> condition, std::function<void()> action) {
    auto* timer = new QTimer(context);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, context,
                     [timer, condition = std::move(condition), action = std::move(action)] {
                         if (!condition())
                             return;
                         timer->stop();
                         timer->deleteLater();
                         action();
                     });
    timer->start();
}

ShownScreen step4(const QString& name) {
    return {QStringLiteral(" Paso 4 "),
            name + QStringLiteral(".u ha sido compilado sin errores."),
            QStringLiteral("Para instalar el logo en tu servidor añade las siguientes líneas"),
            QStringLiteral("a tu ini (unrealtournament.ini para ut, tacticalops.ini para TO...)"),
            QStringLiteral(" "),
            QStringLiteral("En la sección [Engine.GameEngine] debe aparecer:"),
            QStringLiteral(" "),
            false,
            false,
            false,
            false,
            true,
            QStringLiteral("Terminar"),
            true,
            QStringLiteral("Nuevo"),
            true,
            4};
}

class WizardBuildTest : public WizardFixture {
protected:
    void TearDown() override {
        clearVariable("UCC_STANDIN_DELAY_AFTER_MS");
        clearVariable("UCC_STANDIN_DELAY_BEFORE_MS");
        WizardFixture::TearDown();
    }

    void reachStep3(const QString& name = QStringLiteral("milogo"),
                    const std::string& picture = {}) {
        open();
        click("botonsig");
        fillStep2(name, picture.empty() ? game.picture() : picture, game.sound());
        click("botonsig");
        ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    }

    std::string configuration() const { return readFile(game.system() / "UnrealTournament.ini"); }

    // After a failed build: the specified first line and the reason below
    // it, the wizard usable in step 3 with the bar reset, the configuration
    // as it was and nothing of ours in System.
    void expectFailedBuild(const QString& reason, const std::string& userConfiguration) {
        EXPECT_EQ(boxes.messages.join(QLatin1Char('|')).toStdString(),
                  (kBuildFailed + QStringLiteral("\n\n") + reason).toStdString());
        ShownScreen s = screen();
        EXPECT_EQ(s.paso, 3);
        EXPECT_TRUE(s.progress);
        EXPECT_EQ(child<QProgressBar>("ProgressBar")->value(), 0);
        EXPECT_TRUE(child<QPushButton>("compilar")->isEnabled());
        EXPECT_TRUE(s.cancelEnabled);
        EXPECT_FALSE(s.nextEnabled);
        std::set<std::string> system = entries(game.system());
        // The tool's own log, when it ran, is the tool's.
        system.erase("UCC.log");
        system.erase("ucc.exe");
        // The package's journal is there exactly while the package folder
        // is, kept for "Compilar" again.
        EXPECT_EQ(system.erase("tavrin-package.journal") == 1, fs::exists(game.root() / "milogo"));
        EXPECT_EQ(system, std::set<std::string>{"UnrealTournament.ini"});
        EXPECT_EQ(configuration(), userConfiguration);
    }

    // A build of milogo killed while its tool ran: the journal, the user's
    // file aside; returns the patched copy, for the test to make live.
    // `packageFiles`: what the journal says the build wrote into its package
    // folder.
    std::string layInterruptedBuild(const package::WrittenFiles& packageFiles = {}) {
        const std::string user = configuration();
        std::string patched;
        build::ConfigPatcher patcher("milogo");
        patcher.feed(user, patched);
        patcher.finish(patched);
        const build::JournalEntry journal{"milogo",
                                          "UnrealTournament.ini",
                                          build::fingerprintOf(user),
                                          build::fingerprintOf(patched),
                                          std::nullopt,
                                          packageFiles};
        writeFile(game.system() / "tavrin.journal", build::journalText(journal));
        fs::rename(game.system() / "UnrealTournament.ini", game.system() / "utaux2.ini");
        return patched;
    }
};

TEST_F(WizardBuildTest, ASuccessfulBuildLeavesOnlyThePackage) {
    const std::string before = configuration();
    reachStep3();
    click("compilar");

    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(screen(), step4(QStringLiteral("milogo")));
    EXPECT_EQ(memoLines(),
              (QStringList{QStringLiteral(" "), QStringLiteral("ServerPackages=milogo"),
                           QStringLiteral("ServerActors=milogo.SplashNotify")}));
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UCC.log", "UnrealTournament.ini", "milogo.u", "ucc.exe"}));
    EXPECT_EQ(configuration(), before);
    EXPECT_FALSE(fs::exists(game.root() / "milogo"));
    EXPECT_TRUE(fs::exists(game.picture())) << "the user's own media stay";
    EXPECT_TRUE(state->job.cleanedUp());

    // "Nuevo" starts again; the name is now taken by the compiled package.
    click("botoncancel");
    EXPECT_EQ(state->paso, 1);
    EXPECT_EQ(text("Label3"),
              QStringLiteral("tener también las carpetas \\kestal\\ y \\system\\ , entre otras."));
    EXPECT_FALSE(child<QPushButton>("botoncancel")->isEnabled());
    click("botonsig");
    click("botonsig");
    EXPECT_EQ(boxes.messages.last(),
              QStringLiteral("El nombre que has indicado para el logo no es válido, o ya existe "
                             "un paquete con ese nombre.\n\nLos jugadores que ya descargaron el "
                             "paquete anterior no podrían entrar en tu servidor con uno nuevo "
                             "del mismo nombre: cada versión necesita un nombre nuevo.\nPrueba "
                             "con milogo2."));
    EXPECT_TRUE(fs::exists(game.system() / "milogo.u"));
}

TEST_F(WizardBuildTest, TerminarOpensTheAboutWindowAndHidesTheWizard) {
    reachStep3();
    click("compilar");
    ASSERT_EQ(state->paso, 4);
    click("botonsig");
    EXPECT_EQ(aboutOpenings, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WizardBuildTest, DiagnosticLinesStayBelowTheServerLinesAsComments) {
    open();
    click("botonsig");
    // A sound the game cannot take, chosen first and its conversion declined,
    // leaves its line in the memo.
    const fs::path fast = game.root() / "Media" / "rapido.wav";
    writeFile(fast, wavBytes({.rate = 44100}));
    dialogs.answerNextOpen(QString::fromStdString(fast.string()));
    click("Button2");
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    click("botonsig");
    ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    click("compilar");
    ASSERT_EQ(state->paso, 4);
    EXPECT_EQ(memoLines(),
              (QStringList{QStringLiteral(" "), QStringLiteral("ServerPackages=milogo"),
                           QStringLiteral("ServerActors=milogo.SplashNotify"),
                           QStringLiteral("; bitrate:44100")}))
        << "pasted with the lines, a note is a comment the game skips";
}

// A configuration the patch cannot work with is named at once, before
// anything is written or swapped, with what to mend.
struct FailedConfiguration {
    const char* title;
    std::string bytes;
    const char* reason;
};

void PrintTo(const FailedConfiguration& row, std::ostream* out) {
    *out << row.title;
}

class FailedBuildTest : public WizardBuildTest,
                        public ::testing::WithParamInterface<FailedConfiguration> {};

TEST_P(FailedBuildTest, NamesTheCauseAndTouchesNothing) {
    writeFile(game.system() / "UnrealTournament.ini", GetParam().bytes);
    reachStep3();
    boxes.messages.clear();
    click("compilar");
    // The rows name the file; the message names it with its folder, as the
    // user finds it from the game folder.
    const QString reason =
        QString::fromUtf8(GetParam().reason)
            .replace(QStringLiteral("UnrealTournament.ini"),
                     QString::fromStdString(platform::shownPath("System/UnrealTournament.ini")));
    expectFailedBuild(reason, GetParam().bytes);
    EXPECT_TRUE(tools.empty() || tools[0]->hasEnded());
    EXPECT_FALSE(fs::exists(game.root() / "milogo" / "Classes" / "splash.uc"));
}

std::string withoutAnchor() {
    std::string bytes = stockConfiguration();
    bytes.erase(bytes.find("EditPackages=UTBrowser\r\n"), 24);
    return bytes;
}

std::string anchorWithBlank() {
    std::string bytes = stockConfiguration();
    bytes.replace(bytes.find("EditPackages=UTBrowser\r\n"), 24, "EditPackages=UTBrowser \r\n");
    return bytes;
}

std::string lineFeedsOnly() {
    std::string bytes = stockConfiguration();
    std::string result;
    for (char c : bytes)
        if (c != '\r')
            result += c;
    return result;
}

std::string endBeforeAnchor() {
    std::string bytes = stockConfiguration();
    bytes.insert(bytes.find("EditPackages=UTBrowser\r\n"), "\x1a");
    return bytes;
}

std::string utf16() {
    std::string bytes = "\xff\xfe";
    for (const char c : stockConfiguration()) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Saved by an editor that marks UTF-8, with the anchor as the first line.
std::string byteOrderMarkOnTheAnchor() {
    return "\xef\xbb\xbf" + std::string(build::kAnchorLine) + "\r\n" + withoutAnchor();
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, FailedBuildTest,
    ::testing::Values(
        FailedConfiguration{"NoAnchor", withoutAnchor(),
                            "En UnrealTournament.ini no está la línea \"EditPackages=UTBrowser\" "
                            "de la sección [Editor.EditorEngine], detrás de la cual se añade el "
                            "paquete. Añádela y pulsa Compilar de nuevo."},
        FailedConfiguration{"AnchorWithTrailingBlank", anchorWithBlank(),
                            "En UnrealTournament.ini no está exactamente la línea "
                            "\"EditPackages=UTBrowser\". Se ha visto \"EditPackages=UTBrowser \", "
                            "que se le parece: escríbela igual, sin espacios y con esas "
                            "mayúsculas, y pulsa Compilar de nuevo."},
        FailedConfiguration{"EndOfFileBeforeTheAnchor", endBeforeAnchor(),
                            "En UnrealTournament.ini hay un carácter de fin de archivo (byte 26) "
                            "antes de la línea \"EditPackages=UTBrowser\", y lo que sigue no se "
                            "lee. Quita ese carácter y pulsa Compilar de nuevo."},
        FailedConfiguration{"ByteOrderMarkOnTheAnchor", byteOrderMarkOnTheAnchor(),
                            "La configuración UnrealTournament.ini empieza con una marca de orden "
                            "de bytes de UTF-8 (BOM) pegada a la línea \"EditPackages=UTBrowser\", "
                            "así que esa línea no se reconoce. Guárdala sin BOM (como ANSI o "
                            "UTF-8 sin BOM) con un editor y pulsa Compilar de nuevo."},
        FailedConfiguration{"Utf16", utf16(),
                            "La configuración UnrealTournament.ini está guardada en UTF-16, y el "
                            "juego necesita que la línea se añada a un texto de 8 bits. Guárdala "
                            "como ANSI o UTF-8 con un editor y pulsa Compilar de nuevo."}),
    [](const ::testing::TestParamInfo<FailedConfiguration>& row) {
        return std::string(row.param.title);
    });

// A picture the tool refuses: the build fails and says so; "Compilar" again
// makes the package again from the fields (nothing lands in System) and
// fails the same way; a good picture then builds.
TEST_F(WizardBuildTest, BrokenMediaFailTheBuildAndCompilingAgainWorksOnceMended) {
    // A picture the wizard's header check lets through (4 bits in one plane)
    // and the tool refuses.
    writeFile(game.root() / "Media" / "wide.pcx", pcxBytes(64, 64, 4, 1));
    const std::string before = configuration();
    reachStep3(QStringLiteral("milogo"), (game.root() / "Media" / "wide.pcx").string());
    click("compilar");
    ASSERT_FALSE(boxes.messages.isEmpty());
    const QString failedOnce = boxes.messages.last();
    EXPECT_TRUE(failedOnce.startsWith(kBuildFailed + QStringLiteral("\n\n")))
        << failedOnce.toStdString();
    expectFailedBuild(failedOnce.mid(kBuildFailed.size() + 2), before);
    EXPECT_FALSE(fs::exists(game.root() / "milogo"));

    boxes.messages.clear();
    click("compilar");
    EXPECT_EQ(boxes.messages, QStringList{failedOnce});
    expectFailedBuild(failedOnce.mid(kBuildFailed.size() + 2), before);
    EXPECT_FALSE(fs::exists(game.root() / "milogo"));

    // The field mended in step 2, "Compilar" builds.
    click("botoncancel");
    EXPECT_EQ(state->paso, 2);
    type("ruta_foto", QString::fromStdString(game.picture()));
    click("botonsig");
    EXPECT_EQ(state->paso, 3);
    boxes.messages.clear();
    click("compilar");
    EXPECT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
}

// Retrying after a failure: the same fields, "Compilar" again, a package.
TEST_F(WizardBuildTest, CompilingAgainAfterAFailureBuilds) {
    auto broken = std::make_shared<FakeTool>();
    broken->refuseStart = true;
    nextTool = broken;
    reachStep3();
    click("compilar");
    ASSERT_EQ(state->paso, 3);
    nextTool.reset();
    boxes.messages.clear();
    click("compilar");
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->paso, 4);
    EXPECT_TRUE(fs::exists(game.system() / "milogo.u"));
}

TEST_F(WizardBuildTest, AToolThatCannotStartFailsTheBuild) {
    auto tool = std::make_shared<FakeTool>();
    tool->refuseStart = true;
    nextTool = tool;
    const std::string before = configuration();
    reachStep3();
    click("compilar");
    EXPECT_EQ(tool->starts, (std::vector<std::vector<std::string>>{{"make", "all"}}));
    expectFailedBuild(QStringLiteral("La herramienta del juego terminó sin crear milogo.u."),
                      before);
    EXPECT_FALSE(fs::exists(game.root() / "milogo"));
}

// The game's tool gone since step 1: the box names the path it looked for.
TEST_F(WizardBuildTest, AMissingToolIsNamed) {
    const std::string before = configuration();
    reachStep3();
    fs::remove(game.system() / "ucc.exe");
    click("compilar");
    // The path as the system spells it, which the platform tells.
    const std::string tool =
        platform::absolutePath(installationIn(game.rootString()).layout().tool());
    expectFailedBuild(QStringLiteral("No se encuentra la herramienta del juego %1.")
                          .arg(QString::fromStdString(tool)),
                      before);
}

TEST_F(WizardBuildTest, TheAnchorTwiceStillBuildsAndRestores) {
    std::string bytes = stockConfiguration() + "[Extra]\r\nEditPackages=UTBrowser\r\n";
    writeFile(game.system() / "UnrealTournament.ini", bytes);
    reachStep3();
    click("compilar");
    EXPECT_EQ(state->paso, 4);
    EXPECT_EQ(configuration(), bytes);
}

// As the game's Linux builds write it: read as the game reads it, patched and
// given back byte for byte.
TEST_F(WizardBuildTest, ALineFeedConfigurationBuildsAndComesBack) {
    const std::string bytes = lineFeedsOnly();
    writeFile(game.system() / "UnrealTournament.ini", bytes);
    reachStep3();
    click("compilar");
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->paso, 4);
    EXPECT_TRUE(fs::exists(game.system() / "milogo.u"));
    EXPECT_EQ(configuration(), bytes);
}

TEST_F(WizardBuildTest, WithoutAConfigurationTheToolMakesOne) {
    fs::remove(game.system() / "UnrealTournament.ini");
    reachStep3();
    click("compilar");
    EXPECT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
    const std::string made = configuration();
    EXPECT_NE(made.find("EditPackages=UTBrowser\r\n"), std::string::npos);
    EXPECT_EQ(made.find("EditPackages=milogo"), std::string::npos);
}

TEST_F(WizardBuildTest, AConfigurationLeftAsideComesBack) {
    const std::string user = stockConfiguration();
    fs::remove(game.system() / "UnrealTournament.ini");
    writeFile(game.system() / "utaux2.ini", user);
    reachStep3();
    click("compilar");
    EXPECT_EQ(state->paso, 4);
    // Back under the game's own spelling, which case-sensitive systems need.
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UCC.log", "UnrealTournament.ini", "milogo.u", "ucc.exe"}));
    EXPECT_EQ(configuration(), user);
}

// An older version's leftover: the live file is a patched copy of the file
// aside, so the file aside is the user's, and it is live again at start-up.
TEST_F(WizardBuildTest, AnOlderVersionsLeftoverIsPutBackAtStartUp) {
    const std::string user = stockConfiguration();
    const std::string patched = replaceAll(user, "EditPackages=UTBrowser\r\n",
                                           "EditPackages=UTBrowser\r\nEditPackages=oldlogo\r\n");
    ASSERT_NE(patched, user);
    writeFile(game.system() / "utaux2.ini", user);
    writeFile(game.system() / "UnrealTournament.ini", patched);
    open();
    EXPECT_EQ(configuration(), user);
    EXPECT_EQ(entries(game.system()), (std::set<std::string>{"UnrealTournament.ini", "ucc.exe"}));
    EXPECT_TRUE(boxes.messages.isEmpty());
}

// A file aside that no build explains: nothing is touched, the user is told
// which two files were found, at start-up and at each "Compilar", and the
// wizard stays usable.
TEST_F(WizardBuildTest, AFileAsideNoBuildExplainsIsLeftAndNamed) {
    const std::string user = stockConfiguration();
    writeFile(game.system() / "utaux2.ini", user);
    writeFile(game.system() / "UnrealTournament.ini", user + "EditPackages=oldlogo\r\n");
    const QString told =
        QStringLiteral("En la carpeta %1 hay dos configuraciones y no se puede saber cuál es la "
                       "tuya:\n    UnrealTournament.ini\n    utaux2.ini\nNo se ha tocado nada. "
                       "Revisa las dos, deja la buena como UnrealTournament.ini y borra o cambia "
                       "de nombre utaux2.ini; después pulsa Compilar de nuevo.")
            .arg(QString::fromStdString(game.system().string()));
    reachStep3();
    EXPECT_EQ(boxes.messages, QStringList{told});
    boxes.messages.clear();

    click("compilar");

    EXPECT_EQ(boxes.messages, QStringList{told});
    EXPECT_EQ(state->paso, 3);
    EXPECT_TRUE(child<QPushButton>("compilar")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("botoncancel")->isEnabled());
    EXPECT_EQ(readFile(game.system() / "utaux2.ini"), user);
    EXPECT_EQ(configuration(), user + "EditPackages=oldlogo\r\n");
    // Beside them, the journal of the package folder the wizard still holds.
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UnrealTournament.ini", "tavrin-package.journal", "ucc.exe",
                                     "utaux2.ini"}));
}

// A crash left our patched copy live: starting the wizard puts the user's file
// back at once, before any step.
TEST_F(WizardBuildTest, StartingAfterACrashPutsTheConfigurationBack) {
    const std::string user = configuration();
    // The build's package folder, with a file of the user's put in it, and
    // the package its tool had begun to write; its journal names the media
    // it wrote.
    prepareLogoPackage(game.rootString(), "milogo");
    const std::string patched = layInterruptedBuild(preparedMedia(game.rootString(), "milogo"));
    writeFile(game.system() / "UnrealTournament.ini", patched);
    writeFile(game.root() / "milogo" / "Textures" / "mio.txt", "mio");
    writeFile(game.system() / "milogo.u", "medio");

    QElapsedTimer timer;
    timer.start();
    state = std::make_unique<WizardState>(installationIn(game.rootString()));
    form = std::make_unique<TForm1>(*state, environment());
    EXPECT_LT(timer.elapsed(), 1000);

    EXPECT_EQ(configuration(), user);
    EXPECT_EQ(entries(game.system()), (std::set<std::string>{"UnrealTournament.ini", "ucc.exe"}));
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(entries(game.root() / "milogo"), std::set<std::string>{"Textures"});
    EXPECT_EQ(entries(game.root() / "milogo" / "Textures"), std::set<std::string>{"mio.txt"});
    EXPECT_EQ(state->paso, 1);
}

// After a crash, a file under one of our names in the package folder that
// does not hold what the interrupted build wrote is the user's: it stays.
TEST_F(WizardBuildTest, StartingAfterACrashKeepsFilesThatAreNotOurs) {
    const std::string user = configuration();
    prepareLogoPackage(game.rootString(), "milogo");
    const std::string patched = layInterruptedBuild(preparedMedia(game.rootString(), "milogo"));
    writeFile(game.system() / "UnrealTournament.ini", patched);
    writeFile(game.root() / "milogo" / "Textures" / "logo.pcx", "el logo del usuario");

    open();

    EXPECT_EQ(configuration(), user);
    EXPECT_EQ(entries(game.root() / "milogo"), std::set<std::string>{"Textures"});
    EXPECT_EQ(readFile(game.root() / "milogo" / "Textures" / "logo.pcx"), "el logo del usuario");
}

#ifndef _WIN32
// A journal planted as a link to a file outside the game folder: starting the
// wizard neither empties nor removes either.
TEST_F(WizardBuildTest, StartingWithAJournalLinkedOutsideLeavesItAlone) {
    const fs::path notes = game.beside("notas.txt");
    writeFile(notes, "datos\n");
    fs::create_symlink(notes, game.system() / "tavrin.journal");

    open();
    form.reset();

    EXPECT_EQ(readFile(notes), "datos\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(game.system() / "tavrin.journal")));
    EXPECT_EQ(fs::read_symlink(game.system() / "tavrin.journal"), notes);
}
#endif

// The game ran on our copy after a crash and changed it: the changes stay,
// our line goes, and the user's older file is kept; the user is told once.
TEST_F(WizardBuildTest, StartingAfterTheGameChangedOurCopyKeepsItsChanges) {
    const std::string user = configuration();
    const std::string patched = layInterruptedBuild();
    writeFile(game.system() / "UnrealTournament.ini", patched + "Cambiado=por el juego\r\n");

    open();

    EXPECT_EQ(configuration(), user + "Cambiado=por el juego\r\n");
    std::string backup;
    for (const std::string& name : entries(game.system())) {
        if (name.rfind("UnrealTournament-copia-", 0) == 0)
            backup = name;
    }
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(readFile(game.system() / backup), user);
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UnrealTournament.ini", "ucc.exe", backup}));
    EXPECT_EQ(
        boxes.messages,
        QStringList{
            QStringLiteral("Una compilación anterior se interrumpió y el juego cambió su "
                           "configuración después.\nSe han conservado esos cambios en "
                           "%3 y se ha quitado la línea "
                           "EditPackages=milogo que había añadido tavrin.\nLa configuración "
                           "de antes está guardada en %1 como %2.")
                .arg(QString::fromStdString(game.system().string()), QString::fromStdString(backup),
                     QString::fromStdString((game.system() / "UnrealTournament.ini").string()))});
}

// Another wizard is building in the same game folder: this one says so,
// changes nothing and stays usable.
TEST_F(WizardBuildTest, ABusyGameFolderIsNamedAndLeftAlone) {
    const std::string before = configuration();
    reachStep3();
    platform::LockedFile other((game.system() / "tavrin.journal").string());
    ASSERT_TRUE(other.held());

    click("compilar");

    EXPECT_EQ(boxes.messages,
              QStringList{QStringLiteral("Otra compilación está en marcha en la carpeta del juego "
                                         "%1.\nNo se ha tocado nada. Espera a que termine y pulsa "
                                         "Compilar de nuevo.")
                              .arg(QString::fromStdString(game.system().string()))});
    EXPECT_EQ(state->paso, 3);
    EXPECT_TRUE(child<QPushButton>("compilar")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("botoncancel")->isEnabled());
    EXPECT_EQ(configuration(), before);
    EXPECT_TRUE(tools.empty() || tools[0]->hasEnded());
    EXPECT_TRUE(fs::exists(game.root() / "milogo" / "Textures" / "logo.pcx"));
}

// A tool that hangs: Cancel asks, and on yes the tool is ended, the
// configuration comes back and the wizard is usable in step 3.
TEST_F(WizardBuildTest, CancelStopsAToolThatHangs) {
    // Held until the test ends: it would never end by itself.
    TempDir gates;
    ToolGate gate(gates.path(), "UCC_STANDIN_GATE_BEFORE");
    const std::string before = configuration();
    reachStep3();
    boxes.answers = {true};
    bool cancelEnabledDuringWait = false;
    once(
        form.get(), [&gate] { return gate.reached(); },
        [this, &cancelEnabledDuringWait] {
            cancelEnabledDuringWait = child<QPushButton>("botoncancel")->isEnabled();
            click("botoncancel");
        });
    QElapsedTimer timer;
    timer.start();

    click("compilar");

    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_TRUE(cancelEnabledDuringWait);
    EXPECT_EQ(boxes.questions, QStringList{QStringLiteral("¿Detener la compilación?")});
    EXPECT_TRUE(boxes.messages.isEmpty());
    ASSERT_EQ(tools.size(), 1U);
    EXPECT_TRUE(tools[0]->hasEnded());
    EXPECT_EQ(state->paso, 3);
    EXPECT_TRUE(child<QPushButton>("compilar")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("botoncancel")->isEnabled());
    EXPECT_EQ(configuration(), before);
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UCC.log", "UnrealTournament.ini", "ucc.exe"}));
}

TEST_F(WizardBuildTest, WhenTheConfigurationCannotBeMovedAsideNothingIsTouched) {
    const std::string before = configuration();
    fs::create_directories(game.system() / "utaux2.ini");
    reachStep3();
    click("compilar");
    EXPECT_EQ(boxes.messages,
              QStringList{QStringLiteral("w0ot. Algo ha petao...\n\nNo se ha podido apartar la "
                                         "configuración del juego para compilar: ya existe. No se "
                                         "ha tocado nada.")});
    EXPECT_EQ(state->paso, 3);
    EXPECT_TRUE(child<QPushButton>("compilar")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("botoncancel")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("botonsig")->isEnabled());
    EXPECT_TRUE(shown("ProgressBar"));
    EXPECT_EQ(configuration(), before);
    // Our copy went with the attempt; the folder in the way stays, and so
    // does the journal of the package folder the wizard still holds.
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UnrealTournament.ini", "tavrin-package.journal", "ucc.exe",
                                     "utaux2.ini"}));

    // Closing the window cleans the package up and leaves the configuration.
    form.reset();
    EXPECT_FALSE(fs::exists(game.root() / "milogo"));
    EXPECT_FALSE(fs::exists(game.system() / "tavrin-package.journal"));
    EXPECT_EQ(configuration(), before);
}

TEST_F(WizardBuildTest, TheChosenSizeAndTheAudioBoxReachTheSources) {
    // The swap is refused, so the sources written for the build stay to be read.
    fs::create_directories(game.system() / "utaux2.ini");
    chosenSize = 64;
    open();
    click("botonsig");
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    click("checksound");
    click("botonsig");
    ASSERT_EQ(state->paso, 3);
    click("compilar");
    const std::string source = readFile(game.root() / "milogo" / "Classes" / "SplashHUDMutator.uc");
    EXPECT_NE(source.find("Canvas.DrawTile(Texture'KestalLogo', 64, 64, 0, 0, 64, 64);  \r\n"),
              std::string::npos);
    EXPECT_EQ(source.find("KestalVoice"), std::string::npos);
    EXPECT_NE(readFile(game.root() / "milogo" / "Classes" / "splash.uc")
                  .find("s = spawn(class'milogo.SplashNotify');"),
              std::string::npos);
}

// The tool may still be writing the package: the build ends with the tool.
TEST_F(WizardBuildTest, ThePackageAppearingDoesNotEndTheWaitBeforeTheTool) {
    // The tool is held after it has written the package, until the test has
    // seen that the wizard still waits.
    TempDir gates;
    ToolGate gate(gates.path(), "UCC_STANDIN_GATE_AFTER");
    reachStep3();
    bool waitingWithThePackageThere = false;
    once(
        form.get(), [&gate] { return gate.reached(); },
        [&] {
            // Whatever the wizard had to see of the package, it has had the
            // time to see it.
            QTest::qWait(50);
            waitingWithThePackageThere =
                fs::exists(game.system() / "milogo.u") && state->paso == 3 && !tools[0]->hasEnded();
            gate.open();
        });
    click("compilar");
    EXPECT_TRUE(waitingWithThePackageThere);
    EXPECT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(tools.size(), 1U);
    EXPECT_TRUE(tools[0]->hasEnded());
}

// Closing the window while the tool runs asks first: No lets the build go on
// and the window stay; yes stops the tool and closes the window once the
// configuration is back.
TEST_F(WizardBuildTest, ClosingDuringTheWaitAsksFirst) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "yes" : "no");
        // The tool is held while the window is closed; with No it is then
        // let go to end the build.
        TempDir gates;
        ToolGate gate(gates.path(), "UCC_STANDIN_GATE_BEFORE");
        const std::string before = configuration();
        reachStep3();
        boxes.questions.clear();
        boxes.answers = {stop};
        bool stillShownAfterClose = false;
        once(
            form.get(), [&gate] { return gate.reached(); },
            [&] {
                form->close();
                stillShownAfterClose = form->isVisible();
                if (!stop)
                    gate.open();
            });
        click("compilar");
        EXPECT_TRUE(stillShownAfterClose) << "the window stays while the build waits";
        EXPECT_EQ(boxes.questions, QStringList{QStringLiteral("¿Detener la compilación?")});
        EXPECT_EQ(state->paso, stop ? 3 : 4);
        // The window closes once the build is over, through what the build's
        // end put off; that runs before a call queued after it.
        bool settled = false;
        QTimer::singleShot(0, form.get(), [&settled] { settled = true; });
        ASSERT_TRUE(QTest::qWaitFor([&settled] { return settled; }, 3000));
        if (stop)
            EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 3000));
        else
            EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(configuration(), before);
        EXPECT_TRUE(tools.back()->hasEnded());
        fs::remove(game.system() / "milogo.u");
    }
}

} // namespace
