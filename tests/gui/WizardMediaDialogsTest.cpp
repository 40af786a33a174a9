#include "WizardFixture.h"

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

class WizardMediaDialogsTest : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        open();
        click("botonsig");
    }

    // Confirms `file` in the dialog that `button` opens.
    void choose(const char* button, const fs::path& file) {
        dialogs.answerNextOpen(QString::fromStdString(file.string()));
        click(button);
    }

    QString field(const char* name) const { return child<QLineEdit>(name)->text(); }

    fs::path media(const std::string& name, const std::string& bytes) const {
        const fs::path path = game.root() / "Media" / name;
        writeFile(path, bytes);
        return path;
    }
};

TEST_F(WizardMediaDialogsTest, TheImageDialogLetsOnlyAGoodPictureIntoTheField) {
    choose("Button1", game.picture());
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(field("ruta_foto"), QString::fromStdString(game.picture()));

    // Both checks are made, the format's message first, in the box that
    // offers the conversion; declined, the field blanks.
    const QString offer =
        QStringLiteral("\n\nLa imagen no es un pcx de 256 colores de 64, 128 o 256 pixels. "
                       "¿Quieres convertirla?");
    choose("Button1", media("wide24.pcx", pcxBytes(128, 64, 8, 3)));
    EXPECT_EQ(boxes.questions,
              QStringList{QStringLiteral("Error: imágenes de 24 bits no son válidas!\nError: "
                                         "tamaño incorrecto, la imagen debe ser cuadrada.") +
                          offer});
    EXPECT_EQ(field("ruta_foto"), QStringLiteral(" "));

    boxes.questions.clear();
    choose("Button1", media("big.pcx", pcxBytes(100, 100)));
    EXPECT_EQ(
        boxes.questions,
        QStringList{
            QStringLiteral("Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256") +
            offer});
    EXPECT_TRUE(boxes.messages.isEmpty());

    // A file with no picture in it is not offered: the check's messages
    // alone, one box each.
    choose("Button1", media("notas.pcx", std::string(200, 'x')));
    EXPECT_EQ(boxes.questions.size(), 1);
    EXPECT_EQ(
        boxes.messages,
        (QStringList{QStringLiteral("Error: el archivo indicado no es un PCX válido!"),
                     QStringLiteral("Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 "
                                    "o 256")}));
    EXPECT_EQ(field("ruta_foto"), QStringLiteral(" "));
}

TEST_F(WizardMediaDialogsTest, AFileThatCannotBeReadShowsWhyAndKeepsTheField) {
    choose("Button1", game.picture());
    choose("Button1", media("short.pcx", "\x0a\x05"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(boxes.errors[0].contains(QStringLiteral("short.pcx")));
    EXPECT_EQ(field("ruta_foto"), QString::fromStdString(game.picture()));

    choose("Button2", game.sound());
    choose("Button2", game.root() / "Media" / "missing.wav");
    ASSERT_EQ(boxes.errors.size(), 2);
    EXPECT_EQ(boxes.errors[1],
              QStringLiteral("No se pudo abrir el archivo \"") +
                  QString::fromStdString((game.root() / "Media" / "missing.wav").string()) +
                  QStringLiteral("\":\nel archivo o la carpeta no existe."));
    EXPECT_EQ(field("ruta_audio"), QString::fromStdString(game.sound()));
}

TEST_F(WizardMediaDialogsTest, TheAudioDialogWritesItsDiagnosticsBelowTheMemo) {
    choose("Button2", media("fast.wav", wavBytes({.rate = 44100})));
    EXPECT_EQ(field("ruta_audio"), QStringLiteral(" "));
    choose("Button2", media("deep.wav", wavBytes({.bitsPerSample = 16})));
    choose("Button2", media("stereo.wav", wavBytes({.rate = 11025, .channels = 2})));
    choose("Button2", media("law.wav", wavBytes({.format = 7})));
    // Each refusal heads the box that offers the conversion.
    const QString offer =
        QStringLiteral("\n\nEl audio no es un wav de 22khz, 8 bits y mono. ¿Quieres convertirlo?");
    EXPECT_EQ(
        boxes.questions,
        (QStringList{QStringLiteral("Error: el sample rate ha de ser de 22kHz!") + offer,
                     QStringLiteral("Error: el wav ha de tener 8 bits por sample!") + offer,
                     QStringLiteral("Error: no se admiten wavs stereo!") + offer,
                     QStringLiteral("Error: formato de wav no válido, ha de ser pcm!") + offer}));
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(memoLines(),
              (QStringList{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral("bitrate:44100"), QStringLiteral("bps:16")}));
    EXPECT_EQ(field("ruta_audio"), QStringLiteral(" "));

    boxes.messages.clear();
    choose("Button2", game.sound());
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(field("ruta_audio"), QString::fromStdString(game.sound()));
}

TEST_F(WizardMediaDialogsTest, CancellingADialogChangesNothing) {
    choose("Button1", game.picture());
    dialogs.answerNextOpen(std::nullopt);
    click("Button1");
    dialogs.answerNextOpen(std::nullopt);
    click("Button2");
    EXPECT_EQ(field("ruta_foto"), QString::fromStdString(game.picture()));
    EXPECT_EQ(field("ruta_audio"), QString());
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_TRUE(boxes.errors.isEmpty());
}

} // namespace
