// The sound step with a sound the game cannot take: after the refusal the
// wizard offers to convert it, asks where the greeting goes, asks again when
// the greeting is long, and the new file takes the sound field's place.
#include "WizardFixture.h"
#include "media/WavCheck.h"
#include "tests/support/Media.h"
#include "tests/support/Sounds.h"
#include "wizard/BackgroundWork.h"
#include "wizard/SoundOffer.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <ostream>
#include <sndfile.h>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

const QString kQuestion =
    QStringLiteral("El audio no es un wav de 22khz, 8 bits y mono. ¿Quieres convertirlo?");
const QString kStereo = QStringLiteral("Error: no se admiten wavs stereo!");
const QString kRate = QStringLiteral("Error: el sample rate ha de ser de 22kHz!");
const QString kBits = QStringLiteral("Error: el wav ha de tener 8 bits por sample!");
const QString kNotWav = QStringLiteral("Error: el archivo indicado no es un wav válido!");
// The WAV's refusal and the offer, in one box, the refusal first.
QString offered(const QString& refusal) {
    return refusal + QStringLiteral("\n\n") + kQuestion;
}
QString otherKindQuestion(const char* kind) {
    return QStringLiteral("El audio es un %1, y el juego solo acepta wavs de 22khz, 8 bits y "
                          "mono. ¿Quieres convertirlo?")
        .arg(QLatin1String(kind));
}
const QString kTooLong = QStringLiteral(
    "Error: el audio dura 90,0 segundos, y el saludo no puede pasar de 60 segundos.");
// 12 s of greeting: 264600 samples and the 44-byte header.
const QString kLongQuestion = QStringLiteral(
    "El audio convertido dura 12,0 segundos y añade 259 KB al paquete, que cada jugador "
    "descarga al entrar. ¿Quieres usarlo?");

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

enum class Source {
    Stereo,
    Rate44100,
    Bits16,
    LongStereo,
    GoodWav,
    TextAsWav,
    Flac,
    Mp3,
    MinuteAndAHalfFlac,
    MinuteAndAHalfStereo
};

struct SoundOfferCase {
    const char* name;
    Source source;
    QList<bool> answers; // to the questions, in order
    bool saveChosen;     // the save dialog is confirmed, not cancelled
    QStringList messages;
    QStringList questions;
    bool converted; // the field ends with the new WAV; otherwise blank or the file itself
};

void PrintTo(const SoundOfferCase& row, std::ostream* out) {
    *out << row.name;
}

class WizardSoundOffer : public WizardFixture,
                         public ::testing::WithParamInterface<SoundOfferCase> {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        open();
        click("botonsig");
    }

    fs::path media(const std::string& name) const { return game.root() / "Media" / name; }

    fs::path make(Source source) const {
        const auto made = [&](const std::string& name, const std::string& bytes) {
            writeFile(media(name), bytes);
            return media(name);
        };
        switch (source) {
        case Source::Stereo:
            return made(
                "hola.wav",
                wavBytes({.rate = 44100, .channels = 2, .bitsPerSample = 16, .samples = 44100}));
        case Source::Rate44100:
            return made("rapido.wav", wavBytes({.rate = 44100, .samples = 4410}));
        case Source::Bits16:
            return made("fino.wav", wavBytes({.bitsPerSample = 16, .samples = 4410}));
        case Source::LongStereo:
            return made(
                "largo.wav",
                wavBytes(
                    {.rate = 48000, .channels = 2, .bitsPerSample = 16, .samples = 12 * 48000}));
        case Source::GoodWav:
            return game.sound();
        case Source::TextAsWav:
            return made("notas.wav", std::string(200, 'x'));
        case Source::Flac:
            return tone("hola.flac", {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
        case Source::Mp3:
            return tone("hola.mp3", {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III});
        case Source::MinuteAndAHalfStereo:
            return made("discurso.wav",
                        wavBytes({.rate = 8000, .channels = 2, .samples = 90 * 8000}));
        case Source::MinuteAndAHalfFlac:
            return tone("largo.flac",
                        {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .rate = 8000, .seconds = 90});
        }
        return {};
    }

    // Empty where libsndfile writes no such sound: the Windows build's has no
    // FLAC or MP3, and reads none.
    fs::path tone(const std::string& name, const ToneShape& shape) const {
        fs::create_directories(media(name).parent_path());
        if (!writeMostlySilence(media(name).string(), shape))
            return {};
        return media(name);
    }

    QString field() const { return child<QLineEdit>("ruta_audio")->text(); }
};

TEST_P(WizardSoundOffer, ChangesTheFieldOnlyForAConvertedSound) {
    const SoundOfferCase& row = GetParam();
    const fs::path file = make(row.source);
    if (file.empty())
        GTEST_SKIP() << "libsndfile here writes no " << row.name;
    const fs::path target = media("convertido.wav");
    boxes.answers = row.answers;
    dialogs.answerNextSave(row.saveChosen ? std::optional<QString>(q(target)) : std::nullopt);
    dialogs.answerNextOpen(q(file));
    QStringList fieldWhenAsked;
    boxes.whenAsked = [&] { fieldWhenAsked.append(field()); };
    click("Button2");

    EXPECT_EQ(boxes.messages, row.messages);
    // The user's file stays in the field until the answer.
    EXPECT_EQ(fieldWhenAsked.value(0, q(file)), q(file));
    EXPECT_EQ(boxes.questions, row.questions);
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fs::exists(target), row.converted);
    EXPECT_TRUE(fs::exists(file)) << "the user's sound stays";
    if (row.converted) {
        EXPECT_EQ(field(), q(target));
        EXPECT_TRUE(media::checkWavFile(target.string()).accepted());
    } else if (row.source == Source::GoodWav) {
        EXPECT_EQ(field(), q(file));
    } else {
        EXPECT_EQ(field(), QStringLiteral(" "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, WizardSoundOffer,
    ::testing::Values(
        SoundOfferCase{
            "StereoConverted", Source::Stereo, {true}, true, {}, {offered(kStereo)}, true},
        SoundOfferCase{
            "RateConverted", Source::Rate44100, {true}, true, {}, {offered(kRate)}, true},
        SoundOfferCase{
            "SampleSizeConverted", Source::Bits16, {true}, true, {}, {offered(kBits)}, true},
        SoundOfferCase{
            "DeclinedStaysBlank", Source::Stereo, {false}, true, {}, {offered(kStereo)}, false},
        SoundOfferCase{"SaveCancelledStaysBlank",
                       Source::Stereo,
                       {true},
                       false,
                       {},
                       {offered(kStereo)},
                       false},
        SoundOfferCase{"LongGreetingKept",
                       Source::LongStereo,
                       {true, true},
                       true,
                       {},
                       {offered(kStereo), kLongQuestion},
                       true},
        SoundOfferCase{"LongGreetingDeclinedWritesNothing",
                       Source::LongStereo,
                       {true, false},
                       true,
                       {},
                       {offered(kStereo), kLongQuestion},
                       false},
        SoundOfferCase{"GoodWavIsNotOffered", Source::GoodWav, {true}, true, {}, {}, false},
        // What is no WAV and no other sound either is told so, once.
        SoundOfferCase{"TextIsNoWav", Source::TextAsWav, {true}, true, {kNotWav}, {}, false},
        // A sound of another kind is no refused WAV: one box, the offer.
        SoundOfferCase{
            "FlacConverted", Source::Flac, {true}, true, {}, {otherKindQuestion("FLAC")}, true},
        SoundOfferCase{
            "Mp3Converted", Source::Mp3, {true}, true, {}, {otherKindQuestion("MP3")}, true},
        SoundOfferCase{
            "FlacDeclined", Source::Flac, {false}, true, {}, {otherKindQuestion("FLAC")}, false},
        // Longer than a greeting may be: refused with its length, nothing offered.
        SoundOfferCase{
            "LongFlacRefused", Source::MinuteAndAHalfFlac, {true}, true, {kTooLong}, {}, false},
        // A WAV too long to convert: its refusal and why there is no offer,
        // in one box.
        SoundOfferCase{"LongStereoWavRefused",
                       Source::MinuteAndAHalfStereo,
                       {true},
                       true,
                       {kStereo + QStringLiteral("\n\n") + kTooLong},
                       {},
                       false}),
    [](const ::testing::TestParamInfo<SoundOfferCase>& row) {
        return std::string(row.param.name);
    });

// A converted greeting goes all the way: the package is built with it.
TEST_F(WizardSoundOffer, AConvertedStereoGreetingIsBuilt) {
    const fs::path stereo = make(Source::Stereo);
    const fs::path target = media("hola-saludo.wav");
    boxes.answers = {true};
    dialogs.answerNextSave(q(target));
    dialogs.answerNextOpen(q(stereo));
    click("Button2");
    EXPECT_EQ(dialogs.lastProposed, q(target)) << "beside the sound, not over it";
    ASSERT_EQ(field(), q(target));

    type("ruta_foto", QString::fromStdString(game.picture()));
    boxes.messages.clear();
    click("botonsig");
    ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    click("compilar");
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->paso, 4);
    EXPECT_TRUE(fs::exists(game.system() / "milogo.u"));
}

#ifndef _WIN32
// A sound that takes long to convert (here, one still being written into a
// pipe) is converted off the window's thread: the window's events go on, the
// progress box with "Cancelar" shows, and "Cancelar" gives the window back
// at once, with nothing asked and nothing written.
TEST(SoundOffer, ConvertsOffTheWindowsThreadAndCancels) {
    TempDir folder;
    const fs::path pipe = folder / "lento.flac";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path target = folder / "lento.wav";
    std::atomic<bool> release{false};
    // The sound's writer: the start of a sound, then nothing until let go.
    std::thread writer([&] {
        const int out = ::open(pipe.c_str(), O_WRONLY);
        if (out < 0)
            return;
        const std::string start =
            wavBytes({.rate = 44100, .channels = 2, .bitsPerSample = 16, .samples = 44100});
        [[maybe_unused]] const ssize_t wrote = ::write(out, start.data(), start.size());
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(out);
    });

    QWidget window;
    RecordingBoxes boxes;
    RecordingFileDialogs dialogs;
    dialogs.answerNextSave(QString::fromStdString(target.string()));
    BackgroundWork work;
    QString shown;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, &window, [&] {
        auto* box = window.findChild<QProgressDialog*>();
        if (box == nullptr || !box->isVisible())
            return;
        shown = box->labelText();
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Cancelar"))
                button->click();
    });
    press.start(5);
    media::WavVerdict stereo;
    stereo.problem = media::WavProblem::Stereo;
    const std::optional<QString> field = offerSoundConversion(
        QString::fromStdString(pipe.string()), stereo, &window, boxes, dialogs, work);
    press.stop();
    release = true;
    writer.join();

    EXPECT_EQ(shown, QStringLiteral("Convirtiendo el audio..."));
    EXPECT_FALSE(field.has_value());
    // What was wrong with the sound, still told: the field it was chosen for
    // stays blank.
    EXPECT_EQ(boxes.messages, QStringList{kStereo});
    EXPECT_TRUE(boxes.questions.isEmpty());
    EXPECT_TRUE(dialogs.lastProposed.isEmpty()) << "no save dialog after a cancel";
    EXPECT_FALSE(fs::exists(target));
}
#endif

TEST(SoundOffer, ProposesTheSoundsOwnFolderAndNameAsWav) {
    EXPECT_EQ(QDir::fromNativeSeparators(proposedWavPath(QStringLiteral("/home/ana/hola.flac"))),
              QStringLiteral("/home/ana/hola.wav"));
    EXPECT_EQ(QDir::fromNativeSeparators(proposedWavPath(QStringLiteral("/home/ana/hola.WAV"))),
              QStringLiteral("/home/ana/hola-saludo.wav"));
}

} // namespace
