#include "WizardFixture.h"
#include "desktop/FileDialogs.h"
#include "game/UsualPlaces.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

const QString kToolFound = QStringLiteral("Todo parece correcto, pulsa Siguiente para continuar.");
const QString kChooser = QStringLiteral("Elegir carpeta del juego...");
const std::string kRequirement =
    "debe tener System/ucc.exe, o una versión para Linux que este equipo ejecute "
    "(System64/ucc-bin-amd64, SystemARM64/ucc-bin-arm64, System/ucc-bin).";

std::string asShown(const fs::path& folder) {
    return platform::absolutePath(folder.string());
}

// The same in the line below step 1's texts, where a folder breaks only after
// a separator: spaces that do not break, a zero-width space after each
// separator.
std::string inLine(const fs::path& folder) {
    std::string kept;
    for (const char c : asShown(folder)) {
        if (c == ' ') {
            kept += "\xC2\xA0";
            continue;
        }
        kept += c;
        if (c == '/' || c == '\\')
            kept += "\xE2\x80\x8B";
    }
    return kept;
}

// The line as step 1 shows it: nothing in it breaks after a hyphen.
std::string shownLine(const std::string& text) {
    std::string joined;
    for (const char c : text) {
        joined += c;
        if (c == '-')
            joined += "\xE2\x81\xA0";
    }
    return joined;
}

// The wizard started from the desktop's menu: neither in a game folder nor
// started from one, with the usual places in a home folder of the test's.
class WizardGameFolder : public WizardFixture {
protected:
    // The user's home is the test's, for the search and for the wizard.
    void SetUp() override {
        fs::current_path(nowhere.path());
        setVariable("HOME", home.str().c_str());
    }

    // The stand-in tool in `folder`, as a game installed there.
    static void installGame(const fs::path& folder) {
        fs::create_directories(folder / "System");
        placeTool(folder / "System" / "ucc.exe", ToolPlacement::Copy);
        writeFile(folder / "System" / "UnrealTournament.ini", stockConfiguration());
    }

    // The start-up's search from `nowhere`, with only the home folder's
    // usual places (the machine's own /opt is not the test's).
    TForm1& start() {
        form.reset();
        state = std::make_unique<WizardState>(game::searchGameFolder(
            nowhere.str(), nowhere.str(), home.str(), std::string(), platform::machineName()));
        form = std::make_unique<TForm1>(*state, environment());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    std::string folderLine() const { return text("LabelCarpeta").toStdString(); }

    void choose(const std::optional<fs::path>& folder) {
        dialogs.answerNextFolder(
            folder ? std::optional<QString>(QString::fromStdString(folder->string()))
                   : std::nullopt);
        click("botoncarpeta");
    }

    TempDir nowhere;
    VariableGuard homeVariable{"HOME"};
    TempDir home;
    fs::path serverfiles = home / "serverfiles";
    // With spaces in its name, as Steam names the game's folder.
    fs::path steamGame =
        home / ".local" / "share" / "Steam" / "steamapps" / "common" / "Unreal Tournament";
};

// Where the program is or was started, step 1 says what it always said, and
// offers no other folder.
TEST_F(WizardGameFolder, FoundTheOldWayTheStepIsAsItWas) {
    installGame(serverfiles);
    fs::current_path(game.root());
    open(game::searchGameFolder(game.rootString(), game.rootString(), home.str(), std::string(),
                                platform::machineName())
             .installation);

    EXPECT_EQ(text("Label4"), kToolFound);
    EXPECT_FALSE(shown("LabelCarpeta"));
    EXPECT_FALSE(shown("botoncarpeta"));
    EXPECT_EQ(state->game().base(), game.rootString());
}

TEST_F(WizardGameFolder, NoneFoundSaysWhereItLookedAndWhatIsMissing) {
    start();

    EXPECT_EQ(text("Label1"),
              QStringLiteral("Asegurate de haber extraido correctamente los archivos."));
    EXPECT_EQ(text("Label3"), QStringLiteral("tener también la carpeta \\system\\ , entre otras."));
    EXPECT_EQ(text("Label4"), QStringLiteral(" "));
    EXPECT_TRUE(shown("LabelCarpeta"));
    EXPECT_EQ(folderLine(),
              shownLine("No se encuentra la herramienta del juego en " + inLine(nowhere.path()) +
                        ", ni junto a este programa ni donde se suele instalar el juego. La "
                        "carpeta del juego " +
                        kRequirement));
    EXPECT_FALSE(child<QPushButton>("botonsig")->isEnabled());
    EXPECT_TRUE(shown("botoncarpeta"));
    EXPECT_EQ(child<QPushButton>("botoncarpeta")->text(), kChooser);
    EXPECT_TRUE(child<QPushButton>("botoncarpeta")->isEnabled());
}

TEST_F(WizardGameFolder, SeveralFoundTheFirstIsUsedAndAnotherCanBeChosen) {
    installGame(serverfiles);
    installGame(steamGame);
    start();

    EXPECT_EQ(text("Label4"), kToolFound);
    EXPECT_EQ(folderLine(),
              shownLine("Se usa la carpeta del juego " + inLine(serverfiles) +
                        ". Hay otra instalación del juego: puedes elegir su carpeta."));
    EXPECT_TRUE(child<QPushButton>("botonsig")->isEnabled());
    EXPECT_TRUE(shown("botoncarpeta"));

    choose(steamGame);

    EXPECT_EQ(dialogs.lastFolderTitle, QStringLiteral("Elegir carpeta del juego"));
    EXPECT_EQ(dialogs.lastFolderStart.toStdString(), asShown(serverfiles));
    EXPECT_EQ(folderLine(), shownLine("Se usa la carpeta del juego " + inLine(steamGame) + "."));
    EXPECT_EQ(state->game().base(), asShown(steamGame));
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
}

// The folder chosen is the run's: step 2 makes the package there, and from
// step 2 on no other can be chosen.
TEST_F(WizardGameFolder, TheChosenFolderHoldsForTheWholeRun) {
    start();
    choose(game.root());
    ASSERT_TRUE(child<QPushButton>("botonsig")->isEnabled());

    click("botonsig");
    EXPECT_EQ(state->paso, 2);
    EXPECT_FALSE(shown("LabelCarpeta"));
    EXPECT_FALSE(shown("botoncarpeta"));
    fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
    click("botonsig");
    EXPECT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(game.root() / "milogo" / "Textures" / "logo.pcx"));
    EXPECT_FALSE(fs::exists(nowhere / "milogo"));

    click("botoncancel");
    click("botoncancel");
    EXPECT_EQ(state->paso, 1);
    EXPECT_FALSE(shown("LabelCarpeta"));
    EXPECT_FALSE(shown("botoncarpeta"));
    EXPECT_EQ(state->game().base(), asShown(game.root()));
}

// A folder chosen gets what the start-up gives the folder it finds: what an
// interrupted build left is settled before step 2.
TEST_F(WizardGameFolder, AChosenFolderIsSettledAsAtStartUp) {
    const std::string user = stockConfiguration();
    std::string patched = user;
    const std::string anchor = "EditPackages=UTBrowser\r\n";
    patched.insert(patched.find(anchor) + anchor.size(), "EditPackages=oldlogo\r\n");
    writeFile(game.system() / "utaux2.ini", user);
    writeFile(game.system() / "UnrealTournament.ini", patched);
    start();

    choose(game.root());

    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), user);
    EXPECT_FALSE(fs::exists(game.system() / "utaux2.ini"));
}

#ifndef _WIN32
// The real dialog, as a person meets it: it opens where the game folder
// would be looked for and takes a folder, not a file.
TEST_F(WizardGameFolder, TheRealDialogChoosesAFolder) {
    fileDialogs = desktop::systemFileDialogs();
    start();
    QPointer<QFileDialog> dialog;
    QString title;
    QString openedIn;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QTimer::singleShot(0, form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 10000));
        dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        title = dialog->windowTitle();
        openedIn = dialog->directory().absolutePath();
        mode = dialog->fileMode();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(game.rootString()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click("botoncarpeta");

    EXPECT_EQ(dialog, nullptr) << "the dialog is gone once it closed";
    EXPECT_EQ(title, QStringLiteral("Elegir carpeta del juego"));
    EXPECT_EQ(openedIn.toStdString(), asShown(home.path()))
        << "with no game found, it opens in the home folder";
    EXPECT_EQ(mode, QFileDialog::Directory);
    EXPECT_EQ(state->game().base(), asShown(game.root()));
    EXPECT_TRUE(child<QPushButton>("botonsig")->isEnabled());
}
#endif

// What a choice in the dialog leaves: the folder used, Next, and the line.
enum class Start { NoneFound, OneFound };
enum class Answer { Cancel, Game, FolderWithoutTool };

struct ChoiceCase {
    const char* name;
    Start start;
    Answer answer;
    // The folder used afterwards is the chosen one.
    bool chosenUsed;
    bool nextEnabled;
};

void PrintTo(const ChoiceCase& row, std::ostream* out) {
    *out << row.name;
}

class WizardGameFolderChoice : public WizardGameFolder,
                               public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(WizardGameFolderChoice, LeavesTheFolderAndSaysWhich) {
    if (GetParam().start == Start::OneFound)
        installGame(serverfiles);
    TempDir empty;
    start();
    const std::string before = folderLine();
    const fs::path answer = GetParam().answer == Answer::Game ? game.root() : empty.path();

    choose(GetParam().answer == Answer::Cancel ? std::nullopt : std::optional<fs::path>(answer));

    const fs::path started = GetParam().start == Start::OneFound ? serverfiles : nowhere.path();
    const fs::path used = GetParam().chosenUsed ? answer : started;
    EXPECT_EQ(state->game().base(), asShown(used));
    EXPECT_EQ(child<QPushButton>("botonsig")->isEnabled(), GetParam().nextEnabled);
    // A folder chosen, and one that works: Enter goes on to step 2.
    if (GetParam().answer != Answer::Cancel && GetParam().nextEnabled) {
        EXPECT_EQ(form->focusWidget(), child<QPushButton>("botonsig"));
    }
    EXPECT_EQ(text("Label4"), GetParam().nextEnabled ? kToolFound : QStringLiteral(" "));
    std::string line;
    if (GetParam().answer == Answer::Cancel)
        line = before;
    else if (GetParam().answer == Answer::Game)
        line = "Se usa la carpeta del juego " + inLine(answer) + ".";
    else if (GetParam().start == Start::NoneFound)
        line =
            "No se encuentra la herramienta del juego en " + inLine(answer) + ": " + kRequirement;
    else
        line = "No se encuentra la herramienta del juego en " + inLine(answer) + ": " +
               kRequirement + " Se sigue usando la carpeta del juego " + inLine(serverfiles) + ".";
    EXPECT_EQ(folderLine(), GetParam().answer == Answer::Cancel ? line : shownLine(line));
    EXPECT_EQ(dialogs.folderOpenings, 1);
    EXPECT_TRUE(shown("botoncarpeta")) << "another try is always offered in step 1";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WizardGameFolderChoice,
    ::testing::Values(ChoiceCase{"NoneFoundCancelled", Start::NoneFound, Answer::Cancel, false,
                                 false},
                      ChoiceCase{"NoneFoundGameChosen", Start::NoneFound, Answer::Game, true, true},
                      ChoiceCase{"NoneFoundFolderWithoutTool", Start::NoneFound,
                                 Answer::FolderWithoutTool, true, false},
                      ChoiceCase{"OneFoundCancelled", Start::OneFound, Answer::Cancel, false, true},
                      ChoiceCase{"OneFoundGameChosen", Start::OneFound, Answer::Game, true, true},
                      // A folder that works is not given up for one that cannot.
                      ChoiceCase{"OneFoundFolderWithoutTool", Start::OneFound,
                                 Answer::FolderWithoutTool, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
