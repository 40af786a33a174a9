#include "wording/WizardText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using tavrin::GameFolderFacts;
using tavrin::gameFolderText;

struct FolderTextCase {
    const char* name;
    GameFolderFacts facts;
    std::string text;
};

void PrintTo(const FolderTextCase& row, std::ostream* out) {
    *out << row.name;
}

class GameFolderText : public ::testing::TestWithParam<FolderTextCase> {};

TEST_P(GameFolderText, SaysWhichFolderIsUsedOrWhyNone) {
    EXPECT_EQ(gameFolderText(GetParam().facts), GetParam().text);
}

const std::string kRequirement =
    "debe tener System/ucc.exe, o una versión para Linux que este equipo ejecute "
    "(System64/ucc-bin-amd64, SystemARM64/ucc-bin-arm64, System/ucc-bin).";

INSTANTIATE_TEST_SUITE_P(
    Cases, GameFolderText,
    ::testing::Values(
        FolderTextCase{"FoundAlone",
                       {"/home/ana/serverfiles", true, false, 0, ""},
                       "Se usa la carpeta del juego /home/ana/serverfiles."},
        FolderTextCase{"FoundWithAnother",
                       {"/home/ana/serverfiles", true, false, 1, ""},
                       "Se usa la carpeta del juego /home/ana/serverfiles. Hay otra instalación "
                       "del juego: puedes elegir su carpeta."},
        FolderTextCase{"FoundWithThreeOthers",
                       {"/home/ana/serverfiles", true, false, 3, ""},
                       "Se usa la carpeta del juego /home/ana/serverfiles. Hay otras 3 "
                       "instalaciones del juego: puedes elegir otra carpeta."},
        FolderTextCase{
            "Chosen", {"/srv/ut", true, true, 0, ""}, "Se usa la carpeta del juego /srv/ut."},
        FolderTextCase{"NoneFound",
                       {"/home/ana", false, false, 0, ""},
                       "No se encuentra la herramienta del juego en /home/ana, ni junto a este "
                       "programa ni donde se suele instalar el juego. La carpeta del juego " +
                           kRequirement},
        FolderTextCase{"ChosenWithoutTool",
                       {"/srv/fotos", false, true, 0, ""},
                       "No se encuentra la herramienta del juego en /srv/fotos: " + kRequirement},
        FolderTextCase{"RefusedForTheOneFound",
                       {"/home/ana/serverfiles", true, false, 0, "/srv/fotos"},
                       "No se encuentra la herramienta del juego en /srv/fotos: " + kRequirement +
                           " Se sigue usando la carpeta del juego /home/ana/serverfiles."}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
