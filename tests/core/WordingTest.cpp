// The user's words for the core's verdicts, as both front-ends show them.

#include "platform/ThisSystem.h"
#include "wording/AboutText.h"
#include "wording/Captions.h"
#include "wording/ChooserText.h"
#include "wording/CommandLineText.h"
#include "wording/ConversionText.h"
#include "wording/MediaText.h"
#include "wording/PictureText.h"
#include "wording/SoundText.h"
#include "wording/StepTexts.h"
#include "wording/WizardText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tavrin {
namespace {

// Names each row of a table after its case.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

struct PcxCase {
    const char* name;
    media::PcxProblem problem;
    const char* text;
};

void PrintTo(const PcxCase& row, std::ostream* out) {
    *out << row.name;
}

class PcxProblemWords : public ::testing::TestWithParam<PcxCase> {};

TEST_P(PcxProblemWords, AreTheBoxesText) {
    EXPECT_EQ(pcxProblemText(GetParam().problem), GetParam().text);
}

using media::PcxProblem;
INSTANTIATE_TEST_SUITE_P(
    Problems, PcxProblemWords,
    ::testing::Values(
        PcxCase{"NotPcx", PcxProblem::NotPcx, "Error: el archivo indicado no es un PCX válido!"},
        PcxCase{"WrongVersion", PcxProblem::WrongVersion, "Error: versión incorrecta de PCX!"},
        PcxCase{"TwentyFourBit", PcxProblem::TwentyFourBit,
                "Error: imágenes de 24 bits no son válidas!"},
        PcxCase{"SixteenColours", PcxProblem::SixteenColours,
                "Error: imágenes de 16 colores no son válidas!"},
        PcxCase{"TwoColours", PcxProblem::TwoColours,
                "Error: imágenes de 2 colores no son válidas!"},
        PcxCase{"NotSquare", PcxProblem::NotSquare,
                "Error: tamaño incorrecto, la imagen debe ser cuadrada."},
        PcxCase{"WrongSize", PcxProblem::WrongSize,
                "Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256"}),
    caseName<PcxCase>);

TEST(PcxProblemWords, OneBoxForEachProblemInItsOrder) {
    EXPECT_EQ(pcxProblemTexts({}), std::vector<std::string>{});
    EXPECT_EQ(pcxProblemTexts({PcxProblem::TwoColours, PcxProblem::WrongSize}),
              (std::vector<std::string>{
                  "Error: imágenes de 2 colores no son válidas!",
                  "Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256"}));
}

struct WavCase {
    const char* name;
    media::WavVerdict verdict;
    const char* text;
    const char* memoLine;
};

void PrintTo(const WavCase& row, std::ostream* out) {
    *out << row.name;
}

class WavProblemWords : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavProblemWords, AreTheBoxesTextAndTheMemoLine) {
    EXPECT_EQ(wavProblemText(GetParam().verdict.problem), GetParam().text);
    EXPECT_EQ(wavMemoLine(GetParam().verdict), GetParam().memoLine);
}

using media::WavProblem;
// The rate and the sample size show only beside their own problem.
INSTANTIATE_TEST_SUITE_P(
    Problems, WavProblemWords,
    ::testing::Values(
        WavCase{"Accepted", {WavProblem::None, 22050, 8}, "", ""},
        WavCase{"NotWav",
                {WavProblem::NotWav, 0, 0},
                "Error: el archivo indicado no es un wav válido!",
                ""},
        WavCase{"Stereo", {WavProblem::Stereo, 44100, 16}, "Error: no se admiten wavs stereo!", ""},
        WavCase{"WrongSampleRate",
                {WavProblem::WrongSampleRate, 22051, 16},
                "Error: el sample rate ha de ser de 22kHz!",
                "bitrate:22051"},
        WavCase{"LargestSampleRate",
                {WavProblem::WrongSampleRate, 4294967295u, 8},
                "Error: el sample rate ha de ser de 22kHz!",
                "bitrate:4294967295"},
        WavCase{"WrongSampleSize",
                {WavProblem::WrongSampleSize, 48000, 16},
                "Error: el wav ha de tener 8 bits por sample!",
                "bps:16"},
        WavCase{"NotPcm",
                {WavProblem::NotPcm, 11025, 4},
                "Error: formato de wav no válido, ha de ser pcm!",
                ""}),
    caseName<WavCase>);

struct PrepareCase {
    const char* name;
    package::PrepareOutcome outcome;
    const char* text;
};

void PrintTo(const PrepareCase& row, std::ostream* out) {
    *out << row.name;
}

class PrepareProblemWords : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(PrepareProblemWords, AreTheBoxesText) {
    EXPECT_EQ(prepareProblemText(GetParam().outcome), GetParam().text);
}

package::PrepareOutcome outcome(package::PrepareProblem problem) {
    package::PrepareOutcome result;
    result.problem = problem;
    return result;
}

package::PrepareOutcome copyFailed() {
    package::PrepareOutcome result = outcome(package::PrepareProblem::CopyFailed);
    result.copyFailure = package::CopyFailure{"logo.pcx", platform::ErrorKind::DiskFull};
    return result;
}

using package::PrepareProblem;
INSTANTIATE_TEST_SUITE_P(
    Problems, PrepareProblemWords,
    ::testing::Values(
        PrepareCase{"None", outcome(PrepareProblem::None), ""},
        PrepareCase{"NoName", outcome(PrepareProblem::NoName), "Pon un nombre para el logo."},
        PrepareCase{"NoPicture", outcome(PrepareProblem::NoPicture),
                    "El archivo pcx indicado no existe"},
        PrepareCase{"NoSound", outcome(PrepareProblem::NoSound),
                    "El archivo wav indicado no existe"},
        PrepareCase{"NameTaken", outcome(PrepareProblem::NameTaken),
                    "El nombre que has indicado para el logo no es válido, o ya existe un "
                    "paquete con ese nombre."},
        PrepareCase{"ReservedName", outcome(PrepareProblem::ReservedName),
                    "El nombre que has indicado para el logo no es válido, o ya existe un "
                    "paquete con ese nombre.\n\nEse nombre es el de una carpeta del juego o el "
                    "de un dispositivo de Windows. Elige otro nombre."},
        PrepareCase{"FolderExists", outcome(PrepareProblem::FolderExists),
                    "El nombre que has indicado para el logo no es válido, o ya existe un "
                    "paquete con ese nombre.\n\nYa hay una carpeta con ese nombre en la "
                    "carpeta del juego; no se ha tocado nada de ella. Elige otro nombre o mueve "
                    "esa carpeta."},
        PrepareCase{"CopyFailed", copyFailed(),
                    "No se ha podido copiar logo.pcx en la carpeta del paquete: no queda "
                    "espacio en el disco."}),
    caseName<PrepareCase>);

TEST(BuildWords, AFailedBuildGivesItsReasonBelow) {
    EXPECT_EQ(buildFailedText("La herramienta del juego terminó sin crear milogo.u."),
              "Hubo algún error al compilar.\n\nLa herramienta del juego terminó sin crear "
              "milogo.u.");
}

TEST(BuildWords, ARefusedSwapGivesItsReasonBelow) {
    EXPECT_EQ(swapRefusedText(platform::ErrorKind::InUse),
              "w0ot. Algo ha petao...\n\nNo se ha podido apartar la configuración del juego "
              "para compilar: el archivo está en uso. No se ha tocado nada.");
}

TEST(BuildWords, StopQuestion) {
    EXPECT_EQ(stopBuildQuestion(), "¿Detener la compilación?");
}

TEST(WizardWords, ToolFound) {
    EXPECT_EQ(toolFoundText(), "Todo parece correcto, pulsa Siguiente para continuar.");
}

TEST(WizardWords, ServerLinesNameThePackage) {
    EXPECT_EQ(serverPackagesLine("milogo"), "ServerPackages=milogo");
    EXPECT_EQ(serverActorsLine("milogo"), "ServerActors=milogo.SplashNotify");
}

TEST(WizardWords, WindowAndControls) {
    EXPECT_EQ(wizardTitle(), "tavrin");
    EXPECT_EQ(defaultPackageName(), "milogo");
    EXPECT_STREQ(buttonCaption(WizardButton::Next), "Siguiente ->");
    EXPECT_STREQ(buttonCaption(WizardButton::Cancel), "Cancelar");
    EXPECT_STREQ(buttonCaption(WizardButton::Finish), "Terminar");
    EXPECT_STREQ(buttonCaption(WizardButton::New), "Nuevo");
    EXPECT_STREQ(buttonCaption(WizardButton::Browse), "Buscar");
    EXPECT_STREQ(buttonCaption(WizardButton::Compile), "Compilar");
}

TEST(WizardWords, FileDialogs) {
    const FileDialogTexts picture = pictureDialogTexts();
    EXPECT_EQ(picture.title, "Seleccionar imagen");
    EXPECT_EQ(picture.filter, "*.pcx;;Imágenes (*.png *.jpg *.jpeg *.bmp *.gif *.pcx)");
    EXPECT_EQ(picture.offeredName, "*.pcx");
    const FileDialogTexts sound = soundDialogTexts();
    EXPECT_EQ(sound.title, "Seleccionar audio");
    EXPECT_EQ(sound.filter,
              tavrin::platform::kSoundLibraryReadsCompressed
                  ? "*.wav;;Sonidos (*.wav *.aif *.aiff *.au *.snd *.caf *.flac *.ogg *.oga *.mp3)"
                  : "*.wav;;Sonidos (*.wav *.aif *.aiff *.au *.snd *.caf)");
    EXPECT_EQ(sound.offeredName, "*.wav");
}

TEST(WizardWords, StepScreensChangeTheButtonsCaptions) {
    EXPECT_STREQ(stepTexts(Screen::Step1AtCreation).next, "Siguiente ->");
    EXPECT_STREQ(stepTexts(Screen::Step1AtCreation).cancel, "Cancelar");
    EXPECT_EQ(stepTexts(Screen::Step3).next, nullptr);
    EXPECT_STREQ(stepTexts(Screen::Step4).next, "Terminar");
    EXPECT_STREQ(stepTexts(Screen::Step4).cancel, "Nuevo");
    EXPECT_STREQ(stepTexts(Screen::Step4).labels[0], "%1.u ha sido compilado sin errores.");
}

TEST(ConversionWords, QuestionTitleAndFailure) {
    EXPECT_EQ(conversionQuestionText(),
              "La imagen no es un pcx de 256 colores de 64, 128 o 256 pixels. ¿Quieres "
              "convertirla?");
    EXPECT_EQ(conversionSaveTitleText(), "Guardar imagen convertida");
    EXPECT_EQ(conversionFailedText(), "No se ha podido convertir la imagen.");
}

TEST(SoundConversionWords, QuestionsTitleAndFailure) {
    EXPECT_EQ(soundConversionQuestionText(),
              "El audio no es un wav de 22khz, 8 bits y mono. ¿Quieres convertirlo?");
    EXPECT_EQ(soundConversionSaveTitleText(), "Guardar audio convertido");
    EXPECT_EQ(soundConversionFailedText(), "No se ha podido convertir el audio.");
    // Kilobytes rounded up, seconds to a tenth with a comma.
    EXPECT_EQ(longGreetingQuestionText(12.04, 44 + 265482),
              "El audio convertido dura 12,0 segundos y añade 260 KB al paquete, que cada "
              "jugador descarga al entrar. ¿Quieres usarlo?");
    EXPECT_EQ(greetingWeightText(10.96, 1024),
              "El audio convertido dura 11,0 segundos y añade 1 KB al paquete, que cada "
              "jugador descarga al entrar.");
    EXPECT_EQ(needsSoundConversionText("hola.flac"),
              "El audio hola.flac no es un wav que el juego acepte: añade --convertir para "
              "convertirlo.");
    EXPECT_EQ(soundConvertedText("/srv/hola.wav"), "Audio convertido: /srv/hola.wav");
}

// A sound of another kind is named by its kind, in its one box and on the
// command line; never as a refused WAV.
struct OtherSoundCase {
    const char* name;
    media::SoundKind kind;
    const char* question;
    const char* refusal;
};

void PrintTo(const OtherSoundCase& row, std::ostream* out) {
    *out << row.name;
}

class OtherSoundWords : public ::testing::TestWithParam<OtherSoundCase> {};

TEST_P(OtherSoundWords, NameTheKind) {
    EXPECT_EQ(otherSoundQuestionText(GetParam().kind), GetParam().question);
    EXPECT_EQ(otherSoundText(GetParam().kind), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OtherSoundWords,
    ::testing::Values(
        OtherSoundCase{"Flac", media::SoundKind::Flac,
                       "El audio es un FLAC, y el juego solo acepta wavs de 22khz, 8 bits y mono. "
                       "¿Quieres convertirlo?",
                       "Error: el audio es un FLAC, no un wav!"},
        OtherSoundCase{"Mp3", media::SoundKind::Mp3,
                       "El audio es un MP3, y el juego solo acepta wavs de 22khz, 8 bits y mono. "
                       "¿Quieres convertirlo?",
                       "Error: el audio es un MP3, no un wav!"},
        OtherSoundCase{"Ogg", media::SoundKind::Ogg,
                       "El audio es un Ogg, y el juego solo acepta wavs de 22khz, 8 bits y mono. "
                       "¿Quieres convertirlo?",
                       "Error: el audio es un Ogg, no un wav!"},
        OtherSoundCase{"Aiff", media::SoundKind::Aiff,
                       "El audio es un AIFF, y el juego solo acepta wavs de 22khz, 8 bits y mono. "
                       "¿Quieres convertirlo?",
                       "Error: el audio es un AIFF, no un wav!"},
        OtherSoundCase{"Other", media::SoundKind::Other,
                       "El audio no es un wav, y el juego solo acepta wavs de 22khz, 8 bits y "
                       "mono. ¿Quieres convertirlo?",
                       "Error: el audio no es un wav!"}),
    caseName<OtherSoundCase>);

// A greeting refused for its own reasons says its length, or the file's
// limit, and the greeting's; the refusals other words tell give none here.
struct GreetingRefusalCase {
    const char* name;
    media::SoundProblem problem;
    std::optional<double> claimedSeconds;
    const char* text;
};

void PrintTo(const GreetingRefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class GreetingRefusalWords : public ::testing::TestWithParam<GreetingRefusalCase> {};

TEST_P(GreetingRefusalWords, SayTheLengthAndTheLimit) {
    media::GreetingSound greeting;
    greeting.problem = GetParam().problem;
    greeting.claimedSeconds = GetParam().claimedSeconds;
    EXPECT_EQ(greetingRefusalText(greeting), GetParam().text);
}

using media::SoundProblem;
INSTANTIATE_TEST_SUITE_P(
    Refusals, GreetingRefusalWords,
    ::testing::Values(
        GreetingRefusalCase{
            "SecondsUnderTwoMinutes", SoundProblem::TooLong, 90.04,
            "Error: el audio dura 90,0 segundos, y el saludo no puede pasar de 60 segundos."},
        GreetingRefusalCase{
            "MinutesUnderTwoHours", SoundProblem::TooLong, 600.0,
            "Error: el audio dura 10,0 minutos, y el saludo no puede pasar de 60 segundos."},
        GreetingRefusalCase{
            "ThreeHours", SoundProblem::TooLong, 10800.0,
            "Error: el audio dura 3,0 horas, y el saludo no puede pasar de 60 segundos."},
        GreetingRefusalCase{"LengthNotClaimed", SoundProblem::TooLong, std::nullopt,
                            "Error: el audio dura más de 60 segundos, y el saludo no puede pasar "
                            "de ahí."},
        GreetingRefusalCase{"FileTooLarge", SoundProblem::FileTooLarge, std::nullopt,
                            "Error: el archivo del audio es demasiado grande, no puede pasar de "
                            "128 MB."},
        GreetingRefusalCase{"OutOfMemory", SoundProblem::OutOfMemory, std::nullopt,
                            "Error: no hay memoria suficiente para convertir el audio."},
        GreetingRefusalCase{"NotASound", SoundProblem::NotASound, std::nullopt, ""},
        GreetingRefusalCase{"Cancelled", SoundProblem::Cancelled, std::nullopt, ""}),
    caseName<GreetingRefusalCase>);

TEST(SoundConversionWords, TheProgressBox) {
    EXPECT_EQ(soundConvertingText(), "Convirtiendo el audio...");
}

// Each refusal names the limit the picture passed.
TEST(PictureWords, RefusalsNameTheirLimit) {
    using media::PictureRefusal;
    EXPECT_EQ(pictureRefusalText(PictureRefusal::FileTooLarge),
              "Error: el archivo de la imagen es demasiado grande, no puede pasar de 64 MB.");
    EXPECT_EQ(pictureRefusalText(PictureRefusal::SideTooLarge),
              "Error: la imagen es demasiado grande, no puede pasar de 16384 pixels de lado.");
    EXPECT_EQ(pictureRefusalText(PictureRefusal::TooManyPixels),
              "Error: la imagen es demasiado grande para leerla, no puede pasar de 256 MB sin "
              "comprimir.");
    EXPECT_EQ(pictureRefusalText(PictureRefusal::OutOfMemory),
              "Error: no hay memoria suficiente para leer la imagen.");
    EXPECT_EQ(pictureReadingText(), "Leyendo la imagen...");
    EXPECT_EQ(pictureConvertingText(), "Convirtiendo la imagen...");
}

TEST(AboutWords, TheWindowsTexts) {
    const AboutTexts about = aboutTexts();
    EXPECT_EQ(about.windowTitle, "s0bre Tavr1n...");
    EXPECT_EQ(about.credits, "Código por el equipo de tavrin");
    EXPECT_EQ(about.product, "tavrin · asistente de logos para servidores de Unreal Tournament");
    EXPECT_EQ(about.panelCaption, "Panel1");
    EXPECT_EQ(about.title, "tavrin");
    EXPECT_EQ(about.typedTitle, "TAVRIN");
    EXPECT_EQ(about.cursor, "_");
    EXPECT_EQ(about.note, "Label7");
    EXPECT_EQ(about.close, "x");
}

// The version shown is the one the project declares.
TEST(AboutWords, VersionIsTheProjects) {
    EXPECT_EQ(aboutTexts().version, std::string("v") + TAVRIN_PROJECT_VERSION);
}

TEST(ChooserWords, TitleButtonsAndPictureFailure) {
    EXPECT_EQ(chooserTitle(), "Tamaño del logo");
    EXPECT_EQ(sizeCaption(256), "256x256");
    EXPECT_EQ(sizeCaption(128), "128x128");
    EXPECT_EQ(sizeCaption(64), "64x64");
}

namespace {

struct JpegFailureWords {
    const char* name;
    tavrin::media::JpegFailure failure;
    const char* library;
    const char* reason;
};

void PrintTo(const JpegFailureWords& row, std::ostream* out) {
    *out << row.name;
}

class ChooserPictureFailure : public ::testing::TestWithParam<JpegFailureWords> {};

} // namespace

// Every reason libjpeg's failure comes to is told in the user's language,
// inside the same sentence.
TEST_P(ChooserPictureFailure, SaysWhyInSpanish) {
    EXPECT_EQ(chooserPictureFailureText(GetParam().failure, GetParam().library),
              std::string("No se ha podido mostrar la imagen de los tamaños del logo (") +
                  GetParam().reason + "). Puedes elegir el tamaño con los botones igualmente.");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ChooserPictureFailure,
    ::testing::Values(
        JpegFailureWords{"LibraryMissing", tavrin::media::JpegFailure::LibraryMissing,
                         "libjpeg.so.62: no existe el archivo",
                         "no se ha podido cargar la biblioteca que lee JPEG: libjpeg.so.62: no "
                         "existe el archivo"},
        JpegFailureWords{"NotAJpeg", tavrin::media::JpegFailure::NotAJpeg, "",
                         "sus datos no son una imagen JPEG"},
        JpegFailureWords{"CutShort", tavrin::media::JpegFailure::CutShort, "",
                         "sus datos se acaban antes que la imagen"},
        JpegFailureWords{"Unsupported", tavrin::media::JpegFailure::Unsupported, "",
                         "es un JPEG de un tipo que este programa no sabe leer"},
        JpegFailureWords{"TooLarge", tavrin::media::JpegFailure::TooLarge, "",
                         "es demasiado grande"},
        JpegFailureWords{"Damaged", tavrin::media::JpegFailure::Damaged, "",
                         "sus datos están dañados"}),
    [](const ::testing::TestParamInfo<JpegFailureWords>& row) {
        return std::string(row.param.name);
    });

// The command line's progress stays one line of the terminal, whatever the
// tool writes.
TEST(CommandLineWords, ProgressLine) {
    EXPECT_EQ(progressText("milogo", 12), "Compilando milogo.u... 12 s");
    EXPECT_EQ(progressText("milogo", 3, "Log: Parsing SplashNotify"),
              "Compilando milogo.u... 3 s: Log: Parsing SplashNotify");
    EXPECT_EQ(progressText("milogo", 3, "a\tb\x1B[2Jc"), "Compilando milogo.u... 3 s: a b [2Jc");
    EXPECT_EQ(progressText("milogo", 3, "Canci\xC3\xB3n larga", 34),
              "Compilando milogo.u... 3 s: Canci\xC3\xB3");
    EXPECT_EQ(progressText("milogo", 3, std::string(200, 'x')).size(), 79U);
}

} // namespace
} // namespace tavrin
