// A box's lines: paths break only after their separators, whole folder names
// stay on one line, and the rest of the text breaks between words.
#include "tests/support/TempDir.h"
#include "ui/BoxText.h"
#include "ui/Boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>

using namespace tavrin;

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    int width; // in characters
    // Names on the disk, for a path's last folder with a blank in it.
    QSet<QString> onDisk;
    QStringList lines;
};

void PrintTo(const WrapCase& row, std::ostream* out) {
    *out << row.name;
}

class BoxWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(BoxWrap, BreaksPathsOnlyAfterASeparator) {
    const WrapCase& row = GetParam();
    const QString wrapped = wrapForBox(
        QString::fromUtf8(row.text), row.width,
        [](const QString& line) { return static_cast<int>(line.size()); },
        [&row](const QString& path) { return row.onDisk.contains(path); });
    EXPECT_EQ(wrapped.split(QLatin1Char('\n')), row.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BoxWrap,
    ::testing::Values(
        WrapCase{"ShortTextStaysAsItIs",
                 "Error: no se admiten wavs stereo!",
                 40,
                 {},
                 {QStringLiteral("Error: no se admiten wavs stereo!")}},
        WrapCase{"WordsBreakAtBlanks",
                 "El audio no es un wav de 22khz, 8 bits y mono.",
                 20,
                 {},
                 {QStringLiteral("El audio no es un"), QStringLiteral("wav de 22khz, 8 bits"),
                  QStringLiteral("y mono.")}},
        WrapCase{"TheLinesItHadStay",
                 "Uno.\n\nDos tres cuatro cinco",
                 12,
                 {},
                 {QStringLiteral("Uno."), QString(), QStringLiteral("Dos tres"),
                  QStringLiteral("cuatro cinco")}},
        // A folder with a blank and hyphens, and more folders after it.
        WrapCase{"AFolderNameWithABlankStaysWhole",
                 "Falta /home/ana/Unreal Tournament/mi-logo/System/UnrealTournament.ini ahora.",
                 24,
                 {},
                 {QStringLiteral("Falta /home/ana/"), QStringLiteral("Unreal Tournament/"),
                  QStringLiteral("mi-logo/System/"), QStringLiteral("UnrealTournament.ini"),
                  QStringLiteral("ahora.")}},
        // The root alone never ends a line.
        WrapCase{"TheRootStaysWithTheFirstFolder",
                 "Carpeta /juegos/ut",
                 10,
                 {},
                 {QStringLiteral("Carpeta"), QStringLiteral("/juegos/ut")}},
        WrapCase{"WindowsPathsBreakAfterBackslashes",
                 "Ya existe C:\\Juegos\\Unreal Tournament\\System\\milogo.u.uz: muévelo.",
                 22,
                 {},
                 {QStringLiteral("Ya existe C:\\Juegos\\"), QStringLiteral("Unreal Tournament\\"),
                  QStringLiteral("System\\milogo.u.uz:"), QStringLiteral("muévelo.")}},
        // The last folder has a blank: only the disk says where the path ends.
        WrapCase{"ALastFolderOnTheDiskStaysWhole",
                 "En la carpeta /srv/Unreal Tournament no hay nada.",
                 11,
                 {QStringLiteral("/srv/Unreal Tournament")},
                 {QStringLiteral("En la"), QStringLiteral("carpeta"), QStringLiteral("/srv/"),
                  QStringLiteral("Unreal Tournament"), QStringLiteral("no hay"),
                  QStringLiteral("nada.")}},
        WrapCase{"ALastFolderNotOnTheDiskEndsThePath",
                 "En la carpeta /srv/Unreal Tournament no hay nada.",
                 11,
                 {},
                 {QStringLiteral("En la"), QStringLiteral("carpeta"), QStringLiteral("/srv/Unreal"),
                  QStringLiteral("Tournament"), QStringLiteral("no hay"), QStringLiteral("nada.")}},
        WrapCase{"AQuotedPathRunsToItsQuote",
                 "No se pudo abrir el archivo \"/home/ana/mis logos/logo final.pcx\":\nno existe.",
                 24,
                 {},
                 {QStringLiteral("No se pudo abrir el"), QStringLiteral("archivo \"/home/ana/"),
                  QStringLiteral("mis logos/"), QStringLiteral("logo final.pcx\":"),
                  QStringLiteral("no existe.")}},
        // A name wider than the box stays whole, on its own line.
        WrapCase{"ANameWiderThanTheBoxStaysWhole",
                 "Lee /a/UnrealTournamentDeLargoNombre.ini ya",
                 12,
                 {},
                 {QStringLiteral("Lee /a/"), QStringLiteral("UnrealTournamentDeLargoNombre.ini"),
                  QStringLiteral("ya")}},
        WrapCase{
            "TwoPathsAreTwoPaths",
            "De /uno/dos a /tres/cuatro",
            12,
            {},
            {QStringLiteral("De /uno/dos"), QStringLiteral("a /tres/"), QStringLiteral("cuatro")}},
        WrapCase{"TheHomeFolderStaysWithItsFirstFolder",
                 "Sin -nohomedir lee ~/.utpg/System/UnrealTournament.ini.",
                 20,
                 {},
                 {QStringLiteral("Sin -nohomedir lee"), QStringLiteral("~/.utpg/System/"),
                  QStringLiteral("UnrealTournament.ini.")}}),
    [](const ::testing::TestParamInfo<WrapCase>& row) { return std::string(row.param.name); });

// The boxes on the screen, shown without waiting for an answer.
class ShownBoxes final : public ScreenBoxes {
public:
    QString text;
    int widest = 0;
    int lineLimit = 0;

protected:
    void run(QMessageBox& box) override {
        box.show();
        QApplication::processEvents();
        // What the box shows, once its style has given it its font.
        text = box.text();
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        lineLimit = label->contentsRect().width();
        box.hide();
    }
};

// A real box with a path longer than its width, in a folder whose name has a
// blank: every line ends after a separator or at a blank outside the path,
// and Qt has nothing left to break.
TEST(ScreenBoxWrap, BreaksALongPathAtItsSeparatorsOnly) {
    tavrin::testing::TempDir folder;
    const std::filesystem::path game = folder / "Unreal Tournament de los lunes";
    std::filesystem::create_directories(game / "System64-servidor-principal");
    const QString path = QString::fromStdString(
        (game / "System64-servidor-principal" / "UnrealTournament.ini").string());
    const QString told = QStringLiteral("No se pudo abrir el archivo ") + path +
                         QStringLiteral(": el archivo o la carpeta no existe.");
    ShownBoxes boxes;
    boxes.showMessage(told);

    const QStringList lines = boxes.text.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 1) << boxes.text.toStdString();
    EXPECT_EQ(lines.join(QLatin1Char(' ')).remove(QLatin1Char(' ')),
              QString(told).remove(QLatin1Char(' ')))
        << "only line ends added, only blanks taken";
    const qsizetype at = told.indexOf(path);
    qsizetype seen = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        seen = told.indexOf(lines[i], seen) + lines[i].size();
        if (seen > at && seen < at + path.size()) {
            EXPECT_TRUE(lines[i].endsWith(QLatin1Char('/')) || lines[i].endsWith(QLatin1Char('\\')))
                << "line " << i << ": " << lines[i].toStdString();
        }
    }
    EXPECT_TRUE(boxes.text.contains(QStringLiteral("Unreal Tournament de los lunes")));

    // Every line fits the label, so Qt, which breaks anywhere in a word,
    // has nothing to break.
    EXPECT_LE(boxes.widest, boxes.lineLimit) << boxes.text.toStdString();
}

} // namespace
