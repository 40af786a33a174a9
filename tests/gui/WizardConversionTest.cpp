// The picture step with a picture the game cannot take: the wizard offers to
// convert it, asks where the PCX goes, and the new file takes the image
// field's place; a "No" or a cancel leaves everything as it was.
#include "WizardFixture.h"
#include "media/PcxCheck.h"
#include "platform/FileSystem.h"
#include "wizard/ConversionOffer.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <ostream>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

const QString kQuestion = QStringLiteral("La imagen no es un pcx de 256 colores de 64, 128 o 256 "
                                         "pixels. ¿Quieres convertirla?");

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class WizardConversion : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        open();
        click("botonsig");
    }

    fs::path media(const std::string& name) const { return game.root() / "Media" / name; }

    // A 320 x 200 picture with a transparent margin, saved as `name`.
    fs::path picture(const std::string& name, const char* format) const {
        QImage image(320, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(QRect(20, 20, 280, 160), QColor(200, 40, 40));
        painter.fillRect(QRect(100, 60, 120, 80), QColor(250, 230, 80));
        painter.end();
        const fs::path path = media(name);
        EXPECT_TRUE(image.save(q(path), format));
        return path;
    }

    // Confirms `file` in the image dialog; the question gets `yes`, and the
    // save dialog `target` (std::nullopt: Cancel), when they come.
    void choose(const fs::path& file, bool yes, std::optional<fs::path> target) {
        boxes.answers = {yes};
        dialogs.answerNextSave(target ? std::optional<QString>(q(*target)) : std::nullopt);
        dialogs.answerNextOpen(q(file));
        click("Button1");
    }

    QString field() const { return child<QLineEdit>("ruta_foto")->text(); }
};

TEST_F(WizardConversion, APngBecomesTheLogoAndTheBuildReachesStep4) {
    const fs::path png = picture("escudo.png", "PNG");
    const fs::path pcx = media("escudo.pcx");
    choose(png, true, pcx);

    EXPECT_EQ(boxes.questions, QStringList{kQuestion});
    EXPECT_EQ(dialogs.lastProposed, q(pcx)) << "the picture's folder and name, as .pcx";
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.errors.isEmpty());
    EXPECT_EQ(field(), q(pcx));
    ASSERT_TRUE(fs::exists(pcx));
    EXPECT_EQ(media::checkPcxFile(pcx.string()), media::PcxProblems{});
    EXPECT_TRUE(fs::exists(png)) << "the user's picture stays";

    // The next opening offers the picture chosen, as after any confirmation.
    dialogs.answerNextOpen(std::nullopt);
    click("Button1");
    EXPECT_EQ(dialogs.lastOffered, q(png));

    type("ruta_audio", QString::fromStdString(game.sound()));
    click("botonsig");
    ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sizeLogo,
              platform::resolvePath((game.root() / "milogo" / "Textures" / "logo.pcx").string()))
        << "the size chooser previews the package's copy of the logo";
    click("compilar");
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->paso, 4);
    EXPECT_TRUE(fs::exists(game.system() / "milogo.u"));
}

enum class Source {
    Png,
    Jpeg,
    Bmp,
    WidePcx,
    OddSizePcx,
    GoodPcx,
    TextAsPng,
    TextAsPcx,
    HugeJpeg,
    HugePcx,
    HugeFile
};

// A small real JPEG whose frame header declares 20000 x 20000.
std::string jpegDeclaringAHugeSide() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPEG"));
    std::string jpeg(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::size_t frame = jpeg.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    // Length (2), precision (1), then the height and the width: 0x4E20.
    for (const std::size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = '\x4E';
        jpeg[at + 1] = '\x20';
    }
    return jpeg;
}

struct OfferCase {
    const char* name;
    Source source;
    bool yes;        // the answer to the question
    bool saveChosen; // the save dialog is confirmed, not cancelled
    bool asked;      // the question comes
    // What the check says of the file: in the question's box, first, when
    // the question comes; else each in a box of its own.
    QStringList messages;
    bool converted;  // the field ends with the new PCX
    bool fieldBlank; // otherwise: the field ends blank, not as it was
};

void PrintTo(const OfferCase& row, std::ostream* out) {
    *out << row.name;
}

class WizardConversionOffer : public WizardConversion,
                              public ::testing::WithParamInterface<OfferCase> {
protected:
    fs::path make(Source source) const {
        switch (source) {
        case Source::Png:
            return picture("dibujo.png", "PNG");
        case Source::Jpeg:
            return picture("foto.jpg", "JPEG");
        case Source::Bmp:
            return picture("dibujo.bmp", "BMP");
        case Source::WidePcx: {
            writeFile(media("ancho.pcx"), pcxBytes(128, 64, 8, 3));
            return media("ancho.pcx");
        }
        case Source::OddSizePcx: {
            writeFile(media("grande.pcx"), pcxBytes(100, 100));
            return media("grande.pcx");
        }
        case Source::GoodPcx:
            return game.picture();
        case Source::TextAsPng: {
            writeFile(media("notas.png"), std::string(200, 'x'));
            return media("notas.png");
        }
        case Source::TextAsPcx: {
            writeFile(media("notas.pcx"), std::string(200, 'x'));
            return media("notas.pcx");
        }
        case Source::HugeJpeg: {
            writeFile(media("enorme.jpg"), jpegDeclaringAHugeSide());
            return media("enorme.jpg");
        }
        case Source::HugePcx: {
            // A header of 20000 x 20000 in 256 colours, and nothing else.
            std::string header = pcxBytes(64, 64).substr(0, 128);
            for (const std::size_t at : {8, 10}) {
                header[at] = '\x1F';
                header[at + 1] = '\x4E';
            }
            writeFile(media("enorme.pcx"), header);
            return media("enorme.pcx");
        }
        case Source::HugeFile: {
            // 100 MB, nearly all of it a hole.
            writeFile(media("enorme.bmp"), "BM");
            fs::resize_file(media("enorme.bmp"), std::uintmax_t{100} << 20);
            return media("enorme.bmp");
        }
        }
        return {};
    }
};

TEST_P(WizardConversionOffer, ChangesTheFieldOnlyForAConvertedPicture) {
    const OfferCase& row = GetParam();
    const QString before = QStringLiteral("antes.pcx");
    type("ruta_foto", before);
    const fs::path file = make(row.source);
    const fs::path target = media("convertido.pcx");
    QString fieldWhenAsked;
    boxes.whenAsked = [&] { fieldWhenAsked = field(); };
    choose(file, row.yes, row.saveChosen ? std::optional<fs::path>(target) : std::nullopt);

    const QString question = row.messages.isEmpty() ? kQuestion
                                                    : row.messages.join(QLatin1Char('\n')) +
                                                          QStringLiteral("\n\n") + kQuestion;
    EXPECT_EQ(boxes.questions, row.asked ? QStringList{question} : QStringList{});
    EXPECT_EQ(boxes.messages, row.asked ? QStringList{} : row.messages);
    // A file the check refused stays in the field until the answer; one of
    // another kind never was there.
    if (row.asked) {
        EXPECT_EQ(fieldWhenAsked, row.messages.isEmpty() ? before : q(file));
    }
    EXPECT_TRUE(boxes.errors.isEmpty());
    EXPECT_EQ(fs::exists(target), row.converted);
    if (row.converted)
        EXPECT_EQ(field(), q(target));
    else if (row.fieldBlank)
        EXPECT_EQ(field(), QStringLiteral(" "));
    else if (row.source == Source::GoodPcx)
        EXPECT_EQ(field(), q(file));
    else
        EXPECT_EQ(field(), before);
}

const QString kNotPcx = QStringLiteral("Error: el archivo indicado no es un PCX válido!");
const QString k24Bits = QStringLiteral("Error: imágenes de 24 bits no son válidas!");
const QString kNotSquare = QStringLiteral("Error: tamaño incorrecto, la imagen debe ser cuadrada.");
const QString kBadEdge =
    QStringLiteral("Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256");
const QString kSideTooLarge =
    QStringLiteral("Error: la imagen es demasiado grande, no puede pasar de 16384 pixels de lado.");
const QString kFileTooLarge =
    QStringLiteral("Error: el archivo de la imagen es demasiado grande, no puede pasar de 64 MB.");

INSTANTIATE_TEST_SUITE_P(
    Choices, WizardConversionOffer,
    ::testing::Values(
        OfferCase{"PngConverted", Source::Png, true, true, true, {}, true, false},
        OfferCase{"JpegConverted", Source::Jpeg, true, true, true, {}, true, false},
        OfferCase{"BmpConverted", Source::Bmp, true, true, true, {}, true, false},
        OfferCase{"PngDeclinedKeepsTheField", Source::Png, false, true, true, {}, false, false},
        OfferCase{"SaveCancelledKeepsTheField", Source::Png, true, false, true, {}, false, false},
        OfferCase{"WidePcxHeaderMessagesFirst",
                  Source::WidePcx,
                  true,
                  true,
                  true,
                  {k24Bits, kNotSquare},
                  true,
                  false},
        OfferCase{"OddSizePcxDeclinedStaysBlank",
                  Source::OddSizePcx,
                  false,
                  true,
                  true,
                  {kBadEdge},
                  false,
                  true},
        OfferCase{"GoodPcxIsNotOffered", Source::GoodPcx, true, true, false, {}, false, false},
        OfferCase{"NotAPictureKeepsTodaysMessages",
                  Source::TextAsPng,
                  true,
                  true,
                  false,
                  {kNotPcx, kBadEdge},
                  false,
                  true},
        OfferCase{"NotAPicturePcxKeepsTodaysMessages",
                  Source::TextAsPcx,
                  true,
                  true,
                  false,
                  {kNotPcx, kBadEdge},
                  false,
                  true},
        // Too large is its own reason, not a header's that the file does not
        // have.
        OfferCase{"HugeJpegIsTooLarge",
                  Source::HugeJpeg,
                  true,
                  true,
                  false,
                  {kSideTooLarge},
                  false,
                  true},
        OfferCase{"HugePcxHeaderMessagesThenTooLarge",
                  Source::HugePcx,
                  true,
                  true,
                  false,
                  {kBadEdge, kSideTooLarge},
                  false,
                  true},
        OfferCase{"HugeFileIsTooLarge",
                  Source::HugeFile,
                  true,
                  true,
                  false,
                  {kFileTooLarge},
                  false,
                  true}),
    [](const ::testing::TestParamInfo<OfferCase>& row) { return std::string(row.param.name); });

// The path comes back in the system's own spelling of separators.
TEST(ConversionOffer, ProposesThePicturesOwnFolderAndNameAsPcx) {
    EXPECT_EQ(QDir::fromNativeSeparators(
                  proposedPcxPath(QStringLiteral("/home/ana/logos/escudo.final.png"))),
              QStringLiteral("/home/ana/logos/escudo.final.pcx"));
    // Never the user's own file: a PCX's conversion goes beside it.
    EXPECT_EQ(QDir::fromNativeSeparators(proposedPcxPath(QStringLiteral("/home/ana/logo.PCX"))),
              QStringLiteral("/home/ana/logo-logo.pcx"));
}

} // namespace
