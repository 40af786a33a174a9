// Step 4's redirect file, and a game running from the game folder when
// "Compilar" is pressed: the wizard names it, touches nothing and builds once
// the user says it has ended.

#include "WizardFixture.h"
#include "build/Redirect.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/ServerStandIn.h"
#include "tests/support/WholeBuild.h"

#include <chrono>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

class WizardRedirectTest : public WizardFixture {
protected:
    void reachStep3() {
        open();
        click("botonsig");
        fillStep2(QStringLiteral("milogo"), game.picture(), game.sound());
        click("botonsig");
        ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(WizardRedirectTest, Step4OffersTheUzAndSaysWhereItGoes) {
    reachStep3();
    EXPECT_FALSE(shown("botonuz"));
    click("compilar");
    ASSERT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
    QPushButton* offer = child<QPushButton>("botonuz");
    EXPECT_TRUE(shown("botonuz"));
    EXPECT_EQ(offer->text(), QStringLiteral("Crear .uz para redirección"));

    click("botonuz");

    const fs::path uz = game.system() / "milogo.u.uz";
    EXPECT_TRUE(build::hasRedirectHeader(readFile(uz), "milogo.u"));
    const std::string file =
        platform::absolutePath(build::redirectFile(installationIn(game.rootString()), "milogo"));
    EXPECT_EQ(boxes.messages,
              QStringList{QString::fromStdString(
                  "milogo.u.uz está en " + file +
                  ".\nSúbelo a tu servidor de redirección, junto a los demás archivos .uz.")});
    EXPECT_FALSE(offer->isEnabled());
    EXPECT_TRUE(child<QPushButton>("botonsig")->isEnabled());

    // "Nuevo": the offer goes with step 4.
    click("botoncancel");
    EXPECT_FALSE(shown("botonuz"));
}

TEST_F(WizardRedirectTest, AGameRunningFromTheFolderHoldsTheBuildUntilItHasEnded) {
    const std::string before = readFile(game.system() / "UnrealTournament.ini");
    reachStep3();
    const fs::path server = tavrin::testing::placeServerStandIn(game.system());
    const fs::path stop = game.beside("stop-the-server");
    platform::Process running;
    ASSERT_TRUE(running.start(server.string(), {stop.string()}, game.system().string()));

    boxes.answers = {true, false};
    click("compilar");

    // Asked twice: the game still ran when the user said to try again.
    ASSERT_EQ(boxes.questions.size(), 2);
    const QString question = boxes.questions[0];
    EXPECT_TRUE(
        question.startsWith(QStringLiteral("El juego se está ejecutando desde la carpeta ")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromStdString(server.filename().string()) +
                                  QStringLiteral(" (proceso ")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("\n\n¿Volver a intentarlo ahora?")));
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->paso, 3);
    EXPECT_TRUE(child<QPushButton>("compilar")->isEnabled());
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), before);
    EXPECT_FALSE(fs::exists(game.system() / "milogo.u"));
    EXPECT_FALSE(running.hasEnded());

    writeFile(stop, "");
    ASSERT_TRUE(running.waitForEnd(std::chrono::seconds(60)));
    click("compilar");
    EXPECT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), before);
}

} // namespace
