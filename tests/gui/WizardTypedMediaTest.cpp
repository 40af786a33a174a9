// Paths typed into step 2 are judged at Next as the "Buscar" dialogs judge
// the files they give: the same messages, the same conversion offer for a
// picture, and nothing prepared until both are right.
#include "WizardFixture.h"
#include "media/LogoTexture.h"
#include "media/PcxCheck.h"

#include <QImage>
#include <QPainter>
#include <ostream>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

const QString kQuestion = QStringLiteral("La imagen no es un pcx de 256 colores de 64, 128 o 256 "
                                         "pixels. ¿Quieres convertirla?");
const QString k24Bits = QStringLiteral("Error: imágenes de 24 bits no son válidas!");
const QString kNotSquare = QStringLiteral("Error: tamaño incorrecto, la imagen debe ser cuadrada.");
const QString kStereo = QStringLiteral("Error: no se admiten wavs stereo!");
const QString kSoundQuestion =
    QStringLiteral("El audio no es un wav de 22khz, 8 bits y mono. ¿Quieres convertirlo?");
const QString kBlankField = QStringLiteral(" ");
// What the check refused, then the offer: one box.
const QString kPcxOffer =
    k24Bits + QStringLiteral("\n") + kNotSquare + QStringLiteral("\n\n") + kQuestion;
const QString kStereoOffer = kStereo + QStringLiteral("\n\n") + kSoundQuestion;

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

enum class Typed { Png, Pcx24Bit, StereoWav };

struct TypedCase {
    const char* name;
    Typed typed;
    bool yes; // the answer to the conversion question, when it comes
    QStringList questions;
    QStringList messages;
    int paso; // where Next leads
    // What the field typed into holds afterwards: "typed", "converted" or
    // "blank".
    const char* field;
};

void PrintTo(const TypedCase& row, std::ostream* out) {
    *out << row.name;
}

class WizardTypedMedia : public WizardFixture, public ::testing::WithParamInterface<TypedCase> {
protected:
    fs::path media(const std::string& name) const { return game.root() / "Media" / name; }

    fs::path sample(const std::string& name) const {
        const fs::path copy = media(name);
        fs::copy_file(fs::path(TAVRIN_TEST_DATA) / "media" / name, copy);
        return copy;
    }

    fs::path png() const {
        QImage image(200, 120, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(QRect(10, 10, 180, 100), QColor(40, 90, 200));
        painter.end();
        const fs::path path = media("escudo.png");
        EXPECT_TRUE(image.save(q(path), "PNG"));
        return path;
    }
};

} // namespace

TEST_P(WizardTypedMedia, NextJudgesThemAsTheDialogsDo) {
    const TypedCase& row = GetParam();
    open();
    click("botonsig");
    fs::path picture = game.picture();
    fs::path sound = game.sound();
    switch (row.typed) {
    case Typed::Png:
        picture = png();
        break;
    case Typed::Pcx24Bit:
        picture = sample("imagemagick-24-bit-128x64.pcx");
        break;
    case Typed::StereoWav:
        sound = sample("sox-stereo-16-bit-44100.wav");
        break;
    }
    const bool typedSound = row.typed == Typed::StereoWav;
    const fs::path converted = media(typedSound ? "convertido.wav" : "convertido.pcx");
    boxes.answers = {row.yes};
    dialogs.answerNextSave(q(converted));
    fillStep2(QStringLiteral("milogo"), picture.string(), sound.string());
    QString fieldWhenAsked;
    boxes.whenAsked = [&] {
        fieldWhenAsked = child<QLineEdit>(typedSound ? "ruta_audio" : "ruta_foto")->text();
    };
    click("botonsig");
    // What the user typed stays in the field until the answer.
    EXPECT_EQ(fieldWhenAsked, q(typedSound ? sound : picture));

    EXPECT_EQ(boxes.questions, row.questions);
    EXPECT_EQ(boxes.messages, row.messages);
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->paso, row.paso);
    const QString field = child<QLineEdit>(typedSound ? "ruta_audio" : "ruta_foto")->text();
    const std::string expected = row.field;
    if (expected == "typed")
        EXPECT_EQ(field, q(picture));
    else if (expected == "converted")
        EXPECT_EQ(field, q(converted));
    else
        EXPECT_EQ(field, kBlankField);

    // Nothing is prepared from a file the game cannot take.
    EXPECT_EQ(fs::exists(game.root() / "milogo"), row.paso == 3);
    if (row.paso == 3) {
        EXPECT_EQ(sizeChooserOpenings, 1);
        EXPECT_EQ(media::checkPcxFile((game.root() / "milogo" / "Textures" / "logo.pcx").string()),
                  media::PcxProblems{});
    } else {
        EXPECT_EQ(sizeChooserOpenings, 0);
    }
    EXPECT_TRUE(fs::exists(picture)) << "the user's file stays";
    EXPECT_TRUE(fs::exists(sound)) << "the user's file stays";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WizardTypedMedia,
    ::testing::Values(
        TypedCase{"PngConverted", Typed::Png, true, {kQuestion}, {}, 3, "converted"},
        TypedCase{"PngDeclined", Typed::Png, false, {kQuestion}, {}, 2, "typed"},
        TypedCase{"Pcx24BitConverted", Typed::Pcx24Bit, true, {kPcxOffer}, {}, 3, "converted"},
        TypedCase{"Pcx24BitDeclined", Typed::Pcx24Bit, false, {kPcxOffer}, {}, 2, "blank"},
        TypedCase{"StereoWavConverted", Typed::StereoWav, true, {kStereoOffer}, {}, 3, "converted"},
        TypedCase{"StereoWavDeclined", Typed::StereoWav, false, {kStereoOffer}, {}, 2, "blank"}),
    [](const ::testing::TestParamInfo<TypedCase>& row) { return std::string(row.param.name); });

// A typed path with no file behind it is the package step's to name, as
// before.
namespace {
class WizardTypedPath : public WizardFixture {};
} // namespace

TEST_F(WizardTypedPath, APictureThatIsNotThereIsNamedByThePackageStep) {
    open();
    click("botonsig");
    fillStep2(QStringLiteral("milogo"), (game.root() / "Media" / "no.png").string(), game.sound());
    click("botonsig");
    EXPECT_TRUE(boxes.questions.isEmpty());
    EXPECT_EQ(boxes.messages, QStringList{QStringLiteral("El archivo pcx indicado no existe")});
    EXPECT_TRUE(boxes.errors.isEmpty());
    EXPECT_EQ(state->paso, 2);
}
