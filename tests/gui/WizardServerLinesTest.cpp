// Step 4's "Añadir líneas": the server's two lines written into its
// configuration only when the user says so, and what step 4 says then.
#include "WizardFixture.h"
#include "platform/LockedFile.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "wording/ServerLinesText.h"

#include <QPushButton>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The stock configuration with milogo's lines after the section's last
// server line.
const std::string kWithLines = replaceAll(stockConfiguration(), "ServerActors=IpDrv.UdpBeacon\r\n",
                                          "ServerActors=IpDrv.UdpBeacon\r\nServerPackages="
                                          "milogo\r\nServerActors=milogo.SplashNotify\r\n");

class WizardServerLinesTest : public WizardFixture {
protected:
    void reachStep4(const std::string& serverConfiguration) {
        game.writeConfiguration(serverConfiguration);
        reachStep4();
    }

    void reachStep4() {
        open();
        click("botonsig");
        fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
        click("botonsig");
        ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
        click("compilar");
        ASSERT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(boxes.messages.isEmpty());
    }

    fs::path live() const { return game.system() / "UnrealTournament.ini"; }
    QString liveShown() const { return QString::fromStdString(fs::canonical(live()).string()); }

    // The dated copies step 4 left in System.
    std::vector<fs::path> copies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(game.system())) {
            if (entry.path().filename().string().rfind("UnrealTournament-copia-", 0) == 0)
                found.push_back(entry.path());
        }
        return found;
    }
};

TEST_F(WizardServerLinesTest, OnlyStepFourOffersItAndNothingIsDoneUnasked) {
    open();
    EXPECT_FALSE(shown("botonlineas"));
    click("botonsig");
    EXPECT_FALSE(shown("botonlineas"));
    click("botoncancel");

    reachStep4(stockConfiguration());
    EXPECT_TRUE(shown("botonlineas"));
    EXPECT_EQ(child<QPushButton>("botonlineas")->text(), QStringLiteral("Añadir líneas"));
    EXPECT_TRUE(child<QPushButton>("botonlineas")->isEnabled());
    EXPECT_EQ(readFile(live()), stockConfiguration()) << "the build alone adds nothing";

    // "No" to the file: nothing changes.
    click("botonlineas");
    EXPECT_EQ(boxes.questions, QStringList{QString::fromStdString(
                                   addServerLinesQuestion(liveShown().toStdString()))});
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(readFile(live()), stockConfiguration());
    EXPECT_TRUE(copies().empty());

    click("botoncancel"); // "Nuevo"
    EXPECT_FALSE(shown("botonlineas"));
}

TEST_F(WizardServerLinesTest, AddsTheLinesAndSaysWhereTheCopyIs) {
    reachStep4(stockConfiguration());
    boxes.answers = {true};
    click("botonlineas");

    EXPECT_EQ(readFile(live()), kWithLines);
    const std::vector<fs::path> made = copies();
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(readFile(made.front()), stockConfiguration());
    EXPECT_EQ(boxes.messages,
              QStringList{QStringLiteral("Se han añadido las líneas de milogo a ") + liveShown() +
                          QStringLiteral(".\nLa configuración anterior está guardada como ") +
                          QString::fromStdString(fs::canonical(made.front()).string()) +
                          QStringLiteral(".")});
    EXPECT_FALSE(child<QPushButton>("botonlineas")->isEnabled()) << "done once";
    EXPECT_FALSE(fs::exists(game.system() / "tavrin.journal"));
}

TEST_F(WizardServerLinesTest, AnotherLogoTheServerLoadsIsReplacedWhenTheUserSaysSo) {
    const std::string before = replaceAll(stockConfiguration(), "ServerActors=IpDrv.UdpBeacon\r\n",
                                          "ServerActors=IpDrv.UdpBeacon\r\nServerPackages=viejo\r\n"
                                          "ServerActors=viejo.SplashNotify\r\n");
    writeFile(game.system() / "viejo.u", "compiled");
    reachStep4(before);
    boxes.answers = {true, true};
    click("botonlineas");

    ASSERT_EQ(boxes.questions.size(), 2);
    EXPECT_EQ(boxes.questions[1],
              QStringLiteral("Tu servidor ya carga el logo viejo.\n¿Sustituir sus líneas "
                             "ServerPackages y ServerActors por las de milogo, para que los "
                             "jugadores vean un solo logo?\n\nSu paquete se queda en la carpeta "
                             "System. Con «No» se añaden las líneas de milogo y se conservan las "
                             "otras."));
    EXPECT_EQ(readFile(live()), kWithLines);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(
        QStringLiteral("\nSe han quitado las de viejo; su paquete sigue en la carpeta System.")));
    EXPECT_EQ(readFile(game.system() / "viejo.u"), "compiled");
}

#ifndef _WIN32
// Linux layouts only: a Windows tavrin builds with the Windows tool.
// A Linux server may read its tool's folder's configuration, that of another
// folder it may be started from (System, with the Windows tool) or, started
// without -nohomedir, the per-user one: the user is asked about each in turn
// and the one chosen gets the lines.
TEST_F(WizardServerLinesTest, WithTwoConfigurationsTheUserChooses) {
    const VariableGuard homeGuard("HOME");
    const TempDir home;
    setVariable("HOME", home.str().c_str());
    const fs::path perUser = home.path() / ".utpg" / "System" / "UnrealTournament.ini";
    writeFile(perUser, stockConfiguration());
    const std::string tool = tavrin::testing::nativeToolPath();
    const fs::path toolFolder = (game.root() / tool).parent_path();
    fs::create_directories(toolFolder);
    placeTool(game.root() / tool);
    const fs::path toolsOwn = toolFolder / "UnrealTournament.ini";
    writeFile(toolsOwn, stockConfiguration());
    reachStep4();

    boxes.answers = {false, false, true};
    click("botonlineas");
    EXPECT_EQ(boxes.questions,
              (QStringList{QString::fromStdString(addServerLinesQuestion(toolsOwn.string())),
                           QString::fromStdString(addServerLinesQuestion(live().string())),
                           QString::fromStdString(addServerLinesQuestion(perUser.string()))}));
    EXPECT_EQ(readFile(perUser), kWithLines);
    EXPECT_EQ(readFile(toolsOwn), stockConfiguration());
    EXPECT_EQ(entries(perUser.parent_path()).size(), 2U) << "the configuration and its copy";
}

// Everything step 4's box holds can be pasted into the server's
// configuration: the two lines, and the notes about which file a Linux
// server reads as comments the game skips.
TEST_F(WizardServerLinesTest, TheLinesBoxHoldsOnlyWhatCanBePasted) {
    const VariableGuard homeGuard("HOME");
    const TempDir home;
    setVariable("HOME", home.str().c_str());
    writeFile(home.path() / ".utpg" / "System" / "UnrealTournament.ini", stockConfiguration());
    const std::string tool = tavrin::testing::nativeToolPath();
    const std::string folder = fs::path(tool).parent_path().string();
    fs::create_directories(game.root() / folder);
    placeTool(game.root() / tool);
    writeFile(game.root() / folder / "UnrealTournament.ini", stockConfiguration());
    reachStep4();

    EXPECT_EQ(
        memoLines(),
        (QStringList{QStringLiteral(" "), QStringLiteral("ServerPackages=milogo"),
                     QStringLiteral("ServerActors=milogo.SplashNotify"),
                     QStringLiteral("; Tu servidor Linux lee %1/UnrealTournament.ini.")
                         .arg(QString::fromStdString(folder)),
                     QStringLiteral("; Sin -nohomedir lee ~/.utpg/System/UnrealTournament.ini.")}));
}
#endif

// Step 4 has no "Compilar": a message that asks to try again names the
// button that is there.
TEST_F(WizardServerLinesTest, AnotherBuildRunningAsksToPressAddLinesAgain) {
    reachStep4(stockConfiguration());
    platform::LockedFile other((game.system() / "tavrin.journal").string());
    ASSERT_TRUE(other.held());
    boxes.answers = {true};
    click("botonlineas");

    EXPECT_EQ(boxes.messages,
              QStringList{QStringLiteral("Otra compilación está en marcha en la carpeta del juego "
                                         "%1.\nNo se ha tocado nada. Espera a que termine y pulsa "
                                         "Añadir líneas de nuevo.")
                              .arg(QString::fromStdString(game.system().string()))});
    EXPECT_EQ(readFile(live()), stockConfiguration());
    EXPECT_TRUE(child<QPushButton>("botonlineas")->isEnabled());
}

#ifndef _WIN32
// Links to files are a privilege on Windows.
// A configuration that is a link into a data volume gets the lines in the
// file it leads to, and stays a link.
TEST_F(WizardServerLinesTest, ALinkedConfigurationStaysALink) {
    const fs::path target = game.beside("ut-data") / "UnrealTournament.ini";
    writeFile(target, stockConfiguration());
    fs::remove(live());
    fs::create_symlink(target, live());
    reachStep4();
    boxes.answers = {true};
    click("botonlineas");

    ASSERT_TRUE(fs::is_symlink(live()));
    EXPECT_EQ(fs::read_symlink(live()), target);
    EXPECT_EQ(readFile(target), kWithLines);
    const std::vector<fs::path> made = copies();
    ASSERT_EQ(made.size(), 1U);
    EXPECT_FALSE(fs::is_symlink(made.front()));
    EXPECT_EQ(readFile(made.front()), stockConfiguration());
    EXPECT_FALSE(child<QPushButton>("botonlineas")->isEnabled());
}
#endif

TEST_F(WizardServerLinesTest, AConfigurationWithoutTheSectionIsExplainedAndLeftAlone) {
    const std::string before =
        replaceAll(stockConfiguration(), "[Engine.GameEngine]", "[Engine.OtraCosa]");
    reachStep4(before);
    boxes.answers = {true};
    click("botonlineas");

    EXPECT_EQ(boxes.messages,
              QStringList{liveShown() +
                          QStringLiteral(" no tiene la sección [Engine.GameEngine], así que no se "
                                         "sabe dónde van las líneas. No se ha cambiado nada: "
                                         "comprueba que es la configuración de tu servidor.")});
    EXPECT_EQ(readFile(live()), before);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(child<QPushButton>("botonlineas")->isEnabled());
}

} // namespace
