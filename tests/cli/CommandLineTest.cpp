// tavrin-cli as a script or a person meets it: started as a process of its
// own, with its exit code, standard error and standard output.
#include "build/Recovery.h"
#include "build/Redirect.h"
#include "build/ServerLines.h"
#include "build/SwapJournal.h"
#include "cli/Run.h"
#include "common/Fingerprint.h"
#include "package/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "platform/NewFile.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Media.h"
#include "tests/support/Processes.h"
#include "tests/support/PublishedConfigurations.h"
#ifdef TAVRIN_TEST_SOUNDS
#include "tests/support/Sounds.h"

#include <sndfile.h>
#endif
#include "tests/support/ServerStandIn.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"
#include "tests/support/WholeBuild.h"
#include "wording/BuildText.h"
#include "wording/CommandLineText.h"
#include "wording/ConversionText.h"
#include "wording/MediaText.h"
#include "wording/PictureText.h"
#include "wording/RecoveryText.h"
#include "wording/ServerLinesText.h"
#include "wording/SoundText.h"
#include "wording/WizardText.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::ToolPlacement;
using tavrin::testing::writeFile;

const std::string kName = "milogo";
const std::string kMedia = std::string(TAVRIN_TEST_DATA) + "/media/";
const std::string kPicture = kMedia + "imagemagick-256-colours-64.pcx";
const std::string kSound = kMedia + "sox-mono-8-bit-22050.wav";

struct Ran {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The tool's process, when `whileRunning` saw it.
    pid_t tool = 0;
    // The most memory the process held at once, in bytes.
    std::size_t peakMemory = 0;

    std::string firstErrorLine() const { return err.substr(0, err.find('\n')); }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// tavrin-cli's own run in this process, from the working directory `folder`:
// its words and its exit code, for what needs no process of its own (no
// tool, no signal, no memory ceiling).
Ran runInProcess(const std::vector<std::string>& arguments, const fs::path& folder) {
    struct Redirected {
        fs::path before = fs::current_path();
        std::ostringstream out;
        std::ostringstream err;
        std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
        std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
        // The run watches the stop signals as tavrin-cli does; this test
        // program's own stay as they were.
        struct sigaction signals[3] = {};
        Redirected() {
            for (int i = 0; i < 3; ++i)
                ::sigaction(kStopSignals[i], nullptr, &signals[i]);
        }
        ~Redirected() {
            for (int i = 0; i < 3; ++i)
                ::sigaction(kStopSignals[i], &signals[i], nullptr);
            std::cout.rdbuf(oldOut);
            std::cerr.rdbuf(oldErr);
            fs::current_path(before);
        }
    } redirected;
    fs::current_path(folder);
    Ran ran;
    ran.exitCode = tavrin::cli::run(arguments);
    ran.out = redirected.out.str();
    ran.err = redirected.err.str();
    return ran;
}

// Runs tavrin-cli with `arguments` in `folder`; `whileRunning` is given its
// process id while it runs and may signal it. With a `memoryCeiling` (bytes)
// the process cannot have more: its address space is limited to it, or,
// under AddressSanitizer (whose shadow memory takes address space of its
// own), its resident memory. The signals in `ignored` it inherits ignored,
// as nohup leaves SIGHUP.
Ran runCli(const std::vector<std::string>& arguments, const fs::path& folder,
           const std::function<void(pid_t, Ran&)>& whileRunning = {}, std::size_t memoryCeiling = 0,
           const std::vector<int>& ignored = {}) {
    const tavrin::testing::TempDir outputs;
    const fs::path out = outputs.path() / "out.txt";
    const fs::path err = outputs.path() / "err.txt";
    std::vector<std::string> words{TAVRIN_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // A group of its own, as a shell's job: the test's own terminal
        // signals do not reach it.
        ::setpgid(0, 0);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (outFd < 0 || errFd < 0 || nothing < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        if (memoryCeiling != 0 && kAddressSanitizer) {
            const std::string options = "hard_rss_limit_mb=" + std::to_string(memoryCeiling >> 20) +
                                        ":allocator_may_return_null=1";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        } else if (memoryCeiling != 0) {
            const rlimit limit{memoryCeiling, memoryCeiling};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(127);
        }
        for (const int signal : ignored)
            ::signal(signal, SIG_IGN);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Ran ran;
    if (child < 0)
        return ran;
    if (whileRunning)
        whileRunning(child, ran);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ran.peakMemory = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    ran.out = readFile(out);
    ran.err = readFile(err);
    return ran;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

std::string prepareProblem(tavrin::package::PrepareProblem problem) {
    tavrin::package::PrepareOutcome outcome;
    outcome.problem = problem;
    return firstLine(tavrin::prepareProblemText(outcome));
}

// --version: the version, the licence and where that very version's source
// is published.
std::string versionText() {
    const std::string version = TAVRIN_PROJECT_VERSION;
    return "tavrin-cli " + version +
           "\n"
           "Copyright (C) 2026-2027 el equipo de tavrin\n"
           "Licencia GPLv3+: GNU GPL versión 3 o posterior <https://www.gnu.org/licenses/>.\n"
           "Es software libre: puedes modificarlo y redistribuirlo.\n"
           "No tiene NINGUNA GARANTÍA, en la medida en que lo permita la ley.\n"
           "\n"
           "Su código fuente es tavrin-" +
           version +
           "-src.tar.gz, que se publica junto a los programas\n"
           "de cada versión de tavrin.\n";
}

std::string serverLines() {
    return "ServerPackages=" + kName + "\nServerActors=" + kName + ".SplashNotify\n";
}

// A game folder with the stand-in tool, the stock configuration and room
// beside it for media that are not the game's.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { writeFile(configuration(), stock_); }

    fs::path configuration() const { return game_.system() / "UnrealTournament.ini"; }
    std::string root() const { return game_.rootString(); }

    GameFolder game_{{.tool = ToolPlacement::Link}};
    const std::string stock_ = tavrin::testing::stockConfiguration();
};

struct Row {
    std::vector<std::string> arguments; // "@juego": the game folder
    int exitCode;
    std::string firstErrorLine;
    std::string out;
};

TEST_F(CommandLine, ATableOfCommandLines) {
    const std::string sixteenBit = game_.beside("16.wav").string();
    writeFile(sixteenBit, tavrin::testing::wavBytes({.bitsPerSample = 16}));
    const std::string png = game_.beside("logo.png").string();
    writeFile(png, "no es una imagen");
    const std::string empty = game_.beside("vacia").string();
    fs::create_directories(empty);
    writeFile(game_.system() / "ocupado.u", "ya");

    const std::vector<Row> rows{
        {{"--help"}, 0, "", tavrin::commandHelpText()},
        {{"-h", "--colorear"}, 0, "", tavrin::commandHelpText()},
        {{"--version"}, 0, "", versionText()},
        {{"-V"}, 0, "", versionText()},
        {{}, 2, "tavrin-cli: falta la opción --nombre", ""},
        {{"-n", kName}, 2, "tavrin-cli: falta la opción --imagen", ""},
        {{"--nombre=" + kName, "--imagen="}, 2, "tavrin-cli: falta la opción --imagen", ""},
        {{"--colorear"}, 2, "tavrin-cli: opción desconocida: --colorear", ""},
        {{"-x"}, 2, "tavrin-cli: opción desconocida: -x", ""},
        {{"-n"}, 2, "tavrin-cli: la opción -n necesita un valor", ""},
        {{"-n", kName, "-i", kPicture, "--tamano"},
         2,
         "tavrin-cli: la opción --tamano necesita un valor",
         ""},
        {{"-n", kName, "-i", kPicture, "-t", "100"},
         2,
         "tavrin-cli: tamaño no válido: 100 (64, 128 o 256)",
         ""},
        {{"-n", kName, "-i", kPicture, "--comprobar=si"},
         2,
         "tavrin-cli: la opción --comprobar no lleva valor",
         ""},
        {{"-n", kName, "-i", kPicture, "sobra"}, 2, "tavrin-cli: argumento de más: sobra", ""},
        {{"-j", empty, "-n", kName, "-i", kPicture},
         3,
         "No se encuentra la herramienta del juego en " + empty +
             ": debe tener System/ucc.exe, o una versión para Linux que este equipo ejecute",
         ""},
        {{"-j", "@juego", "-n", kName, "-i", game_.beside("no.pcx").string()},
         4,
         prepareProblem(tavrin::package::PrepareProblem::NoPicture),
         ""},
        {{"-j", "@juego", "-n", kName, "-i", kPicture, "-s", game_.beside("no.wav").string()},
         4,
         prepareProblem(tavrin::package::PrepareProblem::NoSound),
         ""},
        {{"-j", "@juego", "-n", kName, "-i", png},
         4,
         "La imagen " + png +
             " no es un PCX que el juego acepte: añade --convertir para convertirla.",
         ""},
        {{"-j", "@juego", "-n", kName, "-i", kMedia + "imagemagick-256-colours-100.pcx"},
         4,
         firstLine(tavrin::pcxProblemTexts(
                       tavrin::media::checkPcxFile(kMedia + "imagemagick-256-colours-100.pcx"))
                       .at(0)),
         ""},
        {{"-j", "@juego", "-n", kName, "-i", png, "--convertir"},
         4,
         firstLine(tavrin::conversionFailedText()),
         ""},
        {{"-j", "@juego", "-n", kName, "-i", kPicture, "-s", sixteenBit},
         4,
         firstLine(tavrin::wavProblemText(tavrin::media::WavProblem::WrongSampleSize)),
         ""},
        {{"-j", "@juego", "-n", "ocupado", "-i", kPicture},
         4,
         prepareProblem(tavrin::package::PrepareProblem::NameTaken),
         ""},
        {{"-j", "@juego", "-n", "mal nombre", "-i", kPicture, "--comprobar"},
         4,
         prepareProblem(tavrin::package::PrepareProblem::NameTaken),
         ""},
        {{"-j", "@juego", "-n", kName, "-i", kPicture, "-s", kSound, "--comprobar"},
         0,
         "Todo en orden: se puede crear milogo.u.",
         ""},
    };
    for (const Row& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        std::string shown;
        for (std::string& word : arguments) {
            if (word == "@juego")
                word = root();
            shown += " " + word;
        }
        SCOPED_TRACE("tavrin-cli" + shown);
        const Ran ran = runCli(arguments, game_.beside(""));
        EXPECT_EQ(ran.exitCode, row.exitCode);
        EXPECT_EQ(ran.firstErrorLine(), row.firstErrorLine);
        EXPECT_EQ(ran.out, row.out);
        // Nothing of the game's changed.
        EXPECT_EQ(readFile(configuration()), stock_);
        EXPECT_FALSE(fs::exists(game_.root() / kName));
        EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));
    }
}

// The whole run: the package is built in System, its sources are gone, the
// configuration is back byte for byte and standard output has the two lines.
TEST_F(CommandLine, AWholeRunBuildsThePackage) {
    const Ran ran = runCli({"--juego", root(), "--nombre", kName, "--imagen", kPicture, "--sonido",
                            kSound, "--tamano", "128"},
                           game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
    EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
    EXPECT_FALSE(fs::exists(game_.root() / kName));
    EXPECT_EQ(readFile(configuration()), stock_);
    EXPECT_EQ(tavrin::testing::entries(game_.system()),
              (std::set<std::string>{"UCC.log", "UnrealTournament.ini", "milogo.u", "ucc.exe"}));
}

// The texture the tool imports is the size --tamano draws the logo at,
// whatever the picture's; the user's picture stays as it is.
TEST_F(CommandLine, TheTextureIsTheSizeTheLogoIsDrawnAt) {
    const std::string picture = readFile(kPicture);
    for (const std::string size : {"64", "128", "256"}) {
        SCOPED_TRACE(size);
        const Ran ran =
            runCli({"-j", root(), "-n", kName, "-i", kPicture, "-t", size}, game_.beside(""));
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        EXPECT_NE(
            readFile(game_.system() / (kName + ".u"))
                .find("Texture: KestalLogo from Textures\\logo.pcx, " + size + "x" + size + "\r\n"),
            std::string::npos)
            << readFile(game_.system() / (kName + ".u"));
        EXPECT_FALSE(fs::exists(game_.root() / kName));
        fs::remove(game_.system() / (kName + ".u"));
    }
    EXPECT_EQ(readFile(kPicture), picture);
}

// A PNG made into the game's PCX beside it, which the build then takes; a
// second run finds its own conversion there and takes it as it is; a file of
// another content there is never replaced.
TEST_F(CommandLine, ConvertsAPictureWhenAsked) {
    QImage picture(200, 120, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x % 256, y * 2, (x + y) % 256, x < 20 ? 0 : 255));
    }
    const std::string png = game_.beside("logo.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    const fs::path converted = game_.beside("logo.pcx");
    const std::vector<std::string> arguments{"-j", root(), "-n", kName, "-i", png, "-c"};

    Ran ran = runCli(arguments, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.firstErrorLine(), "Imagen convertida: " + converted.string());
    EXPECT_EQ(ran.out, serverLines());
    EXPECT_TRUE(tavrin::media::checkPcxFile(converted.string()).empty());
    EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
    EXPECT_EQ(readFile(configuration()), stock_);

    const std::string made = readFile(converted);
    fs::remove(game_.system() / (kName + ".u"));
    ran = runCli(arguments, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
    EXPECT_EQ(readFile(converted), made);

    fs::remove(game_.system() / (kName + ".u"));
    writeFile(converted, "de otro");
    ran = runCli(arguments, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 4);
    EXPECT_EQ(ran.firstErrorLine(),
              "Ya existe " + converted.string() + ": indica otro archivo con --convertir-a.");
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(readFile(converted), "de otro");

    const fs::path elsewhere = game_.beside("otro.pcx");
    ran = runCli({"-j", root(), "-n", kName, "-i", png, "--convertir-a", elsewhere.string()},
                 game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(readFile(elsewhere), made);
}

// A stereo greeting is refused naming the option; with it, it is made into
// the game's WAV beside it, which the build takes. A second run takes its own
// conversion as it is; a file of another content there is never replaced.
TEST_F(CommandLine, ConvertsASoundWhenAsked) {
    const std::string stereo = game_.beside("hola.wav").string();
    writeFile(stereo, tavrin::testing::wavBytes(
                          {.rate = 44100, .channels = 2, .bitsPerSample = 16, .samples = 44100}));
    const fs::path converted = game_.beside("hola-saludo.wav");

    Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", stereo}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 4);
    EXPECT_EQ(ran.err, tavrin::wavProblemText(tavrin::media::WavProblem::Stereo) + "\n" +
                           tavrin::needsSoundConversionText(stereo) + "\n");
    EXPECT_EQ(ran.out, "");
    EXPECT_FALSE(fs::exists(converted));

    const std::vector<std::string> arguments{"-j",     root(), "-n",   kName,        "-i",
                                             kPicture, "-s",   stereo, "--convertir"};
    ran = runCli(arguments, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.firstErrorLine(), "Audio convertido: " + converted.string());
    EXPECT_EQ(ran.out, serverLines());
    EXPECT_TRUE(tavrin::media::checkWavFile(converted.string()).accepted());
    EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
    EXPECT_EQ(readFile(configuration()), stock_);
    EXPECT_TRUE(fs::exists(stereo)) << "the user's sound stays";

    const std::string made = readFile(converted);
    fs::remove(game_.system() / (kName + ".u"));
    ran = runCli(arguments, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(readFile(converted), made);

    fs::remove(game_.system() / (kName + ".u"));
    writeFile(converted, "de otro");
    ran = runCli(arguments, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 4);
    EXPECT_EQ(ran.firstErrorLine(), tavrin::soundTargetExistsText(converted.string()));
    EXPECT_EQ(readFile(converted), "de otro");

    // Checking converts nothing.
    fs::remove(converted);
    ran = runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", stereo, "-c", "--comprobar"},
                 game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_FALSE(fs::exists(converted));
}

// What a run killed in the middle left: the temporary of a conversion cut off
// half way beside its target, and the package folder of a package step. The
// next run of the same command converts again, makes the package and leaves
// neither behind.
TEST_F(CommandLine, TheNextRunSettlesWhatAKilledRunLeft) {
    const std::string stereo = game_.beside("hola.wav").string();
    writeFile(stereo, tavrin::testing::wavBytes(
                          {.rate = 44100, .channels = 2, .bitsPerSample = 16, .samples = 44100}));
    const fs::path converted = game_.beside("hola-saludo.wav");
    writeFile(tavrin::platform::temporaryFor(converted.string()), "RIFF a medio escribir");
    {
        tavrin::platform::Cursor cursor(root());
        const tavrin::package::PrepareOutcome killed = tavrin::package::prepare(
            tavrin::game::GamePaths(root()), {kName, kPicture, stereo, true}, cursor);
        ASSERT_TRUE(killed.created);
        ASSERT_TRUE(killed.journal);
    }
    ASSERT_TRUE(fs::exists(game_.root() / kName));

    const Ran ran =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", stereo, "-c"}, game_.beside(""));

    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
    EXPECT_TRUE(tavrin::media::checkWavFile(converted.string()).accepted());
    EXPECT_FALSE(fs::exists(tavrin::platform::temporaryFor(converted.string())));
    EXPECT_FALSE(fs::exists(game_.root() / kName));
    EXPECT_FALSE(fs::exists(game_.system() / std::string(tavrin::package::kPackageJournal)));
    EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
    EXPECT_EQ(readFile(configuration()), stock_);
}

// A long greeting is converted and its weight told: there is no one to ask.
TEST_F(CommandLine, TellsALongGreetingsWeight) {
    const std::string stereo = game_.beside("largo.wav").string();
    writeFile(stereo,
              tavrin::testing::wavBytes(
                  {.rate = 48000, .channels = 2, .bitsPerSample = 16, .samples = 12 * 48000}));
    const Ran ran =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", stereo, "-c"}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_NE(ran.err.find(tavrin::greetingWeightText(12.0, 44 + 12 * 22050) + "\n"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(ran.out, serverLines());
}

// Hostile pictures, as files made to exhaust whoever reads them.

std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string named = type + data;
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(named.data()), static_cast<uInt>(named.size())));
    return bigEndian(static_cast<std::uint32_t>(data.size())) + named + bigEndian(crc);
}

// The start of a PNG of `width` x `height` in 8-bit grey: its header alone.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    const std::string header =
        bigEndian(width) + bigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
}

// A PNG that declares `width` x `height` and holds a few bytes of them.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    const std::string few(64, '\0');
    std::vector<unsigned char> deflated(::compressBound(few.size()));
    uLongf size = deflated.size();
    ::compress(deflated.data(), &size, reinterpret_cast<const Bytef*>(few.data()), few.size());
    return pngHeader(width, height) +
           pngChunk("IDAT", std::string(reinterpret_cast<const char*>(deflated.data()), size)) +
           pngChunk("IEND", "");
}

// A decompression bomb: a whole, valid PNG of `width` x `height` in black,
// its rows deflated as far as they go into a file of a few hundred
// kilobytes.
std::string pngBomb(std::uint32_t width, std::uint32_t height) {
    z_stream stream{};
    // Run-length matching: as small as the best compression for zeros, and
    // far quicker to make.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    std::vector<unsigned char> zeros(std::size_t{1} << 20);
    std::vector<unsigned char> out(std::size_t{1} << 16);
    std::string deflated;
    // A filter byte before each row, then the row.
    std::uint64_t left = std::uint64_t{height} * (std::uint64_t{width} + 1);
    do {
        const auto chunk = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
        left -= chunk;
        stream.next_in = zeros.data();
        stream.avail_in = chunk;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            deflated.append(reinterpret_cast<const char*>(out.data()),
                            out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (left > 0);
    deflateEnd(&stream);
    return pngHeader(width, height) + pngChunk("IDAT", deflated) + pngChunk("IEND", "");
}

// A small real JPEG whose frame header is made to declare `width` x
// `height`: its data ends long before such a picture's would.
std::string jpegDeclaring(std::uint16_t width, std::uint16_t height) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG"))
        return {};
    return tavrin::testing::withJpegDimensions(
        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), width, height);
}

// The same as a progressive JPEG: its decoder holds the whole picture's
// coefficients, at the size declared, before it gives any of it.
std::string progressiveJpegDeclaring(std::uint16_t width, std::uint16_t height) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(picture))
        return {};
    std::string jpeg(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Progressive frame header: FF C2, length (2), precision (1), height, width.
    const std::size_t frame = jpeg.find("\xFF\xC2");
    if (frame == std::string::npos || frame + 9 > jpeg.size())
        return {};
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// A run-length encoded 8-bit PCX header of `width` x `height` in `planes`
// planes of `bytesPerLine` bytes a line.
std::string pcxHeader(unsigned width, unsigned height, unsigned planes, unsigned bytesPerLine) {
    std::string header(128, '\0');
    const auto word = [&](std::size_t at, unsigned value) {
        header[at] = static_cast<char>(value & 0xFF);
        header[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    word(8, width - 1);
    word(10, height - 1);
    header[65] = static_cast<char>(planes);
    word(66, bytesPerLine);
    return header;
}

// A PCX whose lines claim 65535 bytes of padding in each of 4 planes, all of
// it there in runs: what its header says would take hundreds of megabytes,
// its picture takes 4.
std::string pcxPaddingBomb() {
    constexpr unsigned kSide = 1000;
    std::string data = pcxHeader(kSide, kSide, 4, 65535);
    const auto runs = [&](std::size_t count, char value) {
        for (; count > 0;) {
            const std::size_t run = std::min<std::size_t>(count, 63);
            data += static_cast<char>(0xC0 | run);
            data += value;
            count -= run;
        }
    };
    for (unsigned line = 0; line < kSide * 4; ++line) {
        runs(kSide, static_cast<char>(line % 200));
        runs(65535 - kSide, '\0');
    }
    return data;
}

struct HostilePicture {
    const char* name;
    const char* fileName;
    std::function<std::string()> bytes;
    // The file's size when larger than its bytes: the rest is a hole.
    std::uintmax_t sparseSize;
    int exitCode;
    std::string firstErrorLine;
};

// Hostile pictures: a suite of their own, a run of its own beside the others.
class HostilePictures : public CommandLine {};

// Every hostile picture is refused with its reason, or converted, within a
// memory ceiling: never a crash, never the machine's whole memory. Run with
// --convertir --comprobar, which reads and converts the picture and writes
// nothing.
TEST_F(HostilePictures, StayWithinAMemoryCeiling) {
    using tavrin::media::PictureRefusal;
    constexpr std::size_t kCeiling = std::size_t{1536} << 20;
    constexpr std::size_t kPeakAllowed = std::size_t{768} << 20;
    const std::string fine = "Todo en orden: se puede crear milogo.u.";
    const auto refusal = [](PictureRefusal why) { return tavrin::pictureRefusalText(why); };
    // A size the game does not take, so the picture is converted.
    const std::string cut = tavrin::testing::pcxBytes(100, 100);
    const std::vector<HostilePicture> rows{
        {"PngDeclaringAHugeSide", "ancha.png", [] { return pngDeclaring(100000, 16); }, 0, 4,
         refusal(PictureRefusal::SideTooLarge)},
        {"PngBombBeyondThePixels", "bomba.png", [] { return pngBomb(12000, 12000); }, 0, 4,
         refusal(PictureRefusal::TooManyPixels)},
        {"PngBombWithinThePixels", "bomba8k.png", [] { return pngBomb(8192, 8192); }, 0, 0, fine},
        {"JpegDeclaringAHugeSide", "ancha.jpg", [] { return jpegDeclaring(20000, 20000); }, 0, 4,
         refusal(PictureRefusal::SideTooLarge)},
        {"JpegBeyondThePixelsIsDecodedSmaller", "grande.jpg",
         [] { return jpegDeclaring(12000, 12000); }, 0, 0, fine},
        // Decoding it smaller would still take 768 MB of coefficients.
        {"ProgressiveJpegAtTheLongestSide", "progresiva.jpg",
         [] { return progressiveJpegDeclaring(16384, 16384); }, 0, 4,
         refusal(PictureRefusal::TooManyPixels)},
        {"ProgressiveJpegWithinTheLimit", "progresiva-pequena.jpg",
         [] { return progressiveJpegDeclaring(4000, 3000); }, 0, 0, fine},
        {"PcxDeclaringAHugeSide", "ancha.pcx", [] { return pcxHeader(65535, 65535, 1, 65535); }, 0,
         4, refusal(PictureRefusal::SideTooLarge)},
        {"PcxBeyondThePixels", "grande.pcx", [] { return pcxHeader(16000, 16000, 4, 16000); }, 0, 4,
         refusal(PictureRefusal::TooManyPixels)},
        {"PcxClaimingHugePadding", "relleno.pcx", pcxPaddingBomb, 0, 0, fine},
        {"TruncatedPcx", "cortada.pcx", [&] { return cut.substr(0, cut.size() / 2); }, 0, 4,
         tavrin::conversionFailedText()},
        {"HugeFile", "enorme.png", [] { return pngDeclaring(64, 64); }, std::uintmax_t{1536} << 20,
         4, refusal(PictureRefusal::FileTooLarge)},
    };
    for (const HostilePicture& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path picture = game_.beside(row.fileName);
        writeFile(picture, row.bytes());
        if (row.sparseSize != 0)
            fs::resize_file(picture, row.sparseSize);
        const Ran ran = runCli(
            {"-j", root(), "-n", kName, "-i", picture.string(), "--convertir", "--comprobar"},
            game_.beside(""), {}, kCeiling);
        EXPECT_EQ(ran.exitCode, row.exitCode) << ran.err;
        EXPECT_EQ(ran.firstErrorLine(), row.firstErrorLine);
        EXPECT_LE(ran.peakMemory, kPeakAllowed);
        fs::remove(picture);
        EXPECT_EQ(readFile(configuration()), stock_);
        EXPECT_FALSE(fs::exists(game_.root() / kName));
    }
}

#ifdef TAVRIN_TEST_SOUNDS
struct HostileSound {
    const char* name;
    const char* fileName;
    std::function<std::string()> bytes;
    // The file's size when larger than its bytes: the rest is a hole.
    std::uintmax_t sparseSize;
    int exitCode;
    // All that standard error says: nothing from the decoders.
    std::string err;
};

// Hostile sounds, likewise: a suite of their own.
class HostileSounds : public CommandLine {};

// Noise that only its name calls an MP3.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t seed = 12345;
    for (char& byte : bytes) {
        seed = seed * 1664525U + 1013904223U;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A 16-bit stereo 44.1 kHz WAV header whose data runs to the end of a
// gigabyte.
std::string gigabyteWavHeader() {
    std::string head = tavrin::testing::wavBytes(
        {.rate = 44100, .channels = 2, .bitsPerSample = 16, .samples = 0});
    const std::uint32_t data = (std::uint32_t{1} << 30) - 44;
    for (int i = 0; i < 4; ++i) {
        head[4 + i] = static_cast<char>(((data + 36) >> (8 * i)) & 0xFFU);
        head[40 + i] = static_cast<char>((data >> (8 * i)) & 0xFFU);
    }
    return head;
}

// Every hostile sound is refused with its reason, or converted, in a quarter
// of a gigabyte and a few seconds: never a crash, never a decoder's chatter.
// Run with --convertir --comprobar, which converts the sound and writes
// nothing.
TEST_F(HostileSounds, StayWithinAMemoryCeilingAndQuiet) {
    using tavrin::media::SoundKind;
    constexpr std::size_t kCeiling = std::size_t{1536} << 20;
    constexpr std::size_t kPeakAllowed = std::size_t{256} << 20;
    const std::string fine = "Todo en orden: se puede crear milogo.u.\n";
    const auto tooLong = [](const std::string& length) {
        return "Error: el audio dura " + length + ", y el saludo no puede pasar de 60 segundos.\n";
    };
    const std::string flac = tavrin::otherSoundText(SoundKind::Flac) + "\n";
    const tavrin::testing::ToneShape threeHours{
        .format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .rate = 4000, .seconds = 3 * 3600};
    const tavrin::testing::ToneShape minuteAndAHalf{
        .format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .rate = 8000, .seconds = 90};
    const tavrin::testing::ToneShape oggSecond{
        .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .rate = 8000, .seconds = 1};
    const std::vector<HostileSound> rows{
        {"FlacOfThreeHours", "largo.flac",
         [&] { return tavrin::testing::soundBytes(threeHours, true); }, 0, 4,
         flac + tooLong("3,0 horas")},
        {"FlacClaimingTwoToThe36Frames", "mentira.flac",
         [&] {
             return tavrin::testing::withFlacFrames(
                 tavrin::testing::soundBytes(minuteAndAHalf, true), (std::uint64_t{1} << 36) - 1);
         },
         0, 4, flac + tooLong("2386,1 horas")},
        {"OggClaimingTwoToThe40Frames", "mentira.ogg",
         [&] {
             return tavrin::testing::withOggEnd(tavrin::testing::soundBytes(oggSecond),
                                                std::uint64_t{1} << 40);
         },
         0, 0, fine},
        {"WavOfAGigabyte", "enorme.wav", gigabyteWavHeader, std::uintmax_t{1} << 30, 4,
         tavrin::wavProblemText(tavrin::media::WavProblem::Stereo) + "\n" +
             tooLong("101,4 minutos")},
        {"GarbageMp3", "ruido.mp3", [] { return noise(std::size_t{8} << 20); }, 0, 4,
         tavrin::wavProblemText(tavrin::media::WavProblem::NotWav) + "\n"},
        // Right frame headers over noise, two minutes of them: thousands of
        // lines of the decoder's complaints once, none now. Its length is
        // the one its size and bit rate give.
        {"Mp3OfBrokenFrames", "roto.mp3",
         [] {
             std::string frames;
             const std::string body = noise(413 * 5000);
             for (std::size_t frame = 0; frame < 5000; ++frame)
                 frames += std::string("\xFF\xFB\x90\x64", 4) + body.substr(frame * 413, 413);
             return frames;
         },
         0, 4, tavrin::otherSoundText(SoundKind::Mp3) + "\n" + tooLong("2,2 minutos")},
    };
    for (const HostileSound& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path sound = game_.beside(row.fileName);
        const std::string bytes = row.bytes();
        ASSERT_FALSE(bytes.empty());
        writeFile(sound, bytes);
        if (row.sparseSize != 0)
            fs::resize_file(sound, row.sparseSize);
        const auto started = std::chrono::steady_clock::now();
        const Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", sound.string(),
                                "--convertir", "--comprobar"},
                               game_.beside(""), {}, kCeiling);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(ran.exitCode, row.exitCode) << ran.err;
        EXPECT_EQ(ran.err, row.err);
        if (!kAddressSanitizer) {
            EXPECT_LE(ran.peakMemory, kPeakAllowed);
        }
        fs::remove(sound);
        EXPECT_EQ(readFile(configuration()), stock_);
    }
}

// A FLAC is refused as a FLAC, naming the option, never as a stereo WAV.
TEST_F(CommandLine, AFlacIsToldAsAFlac) {
    const fs::path flac = game_.beside("hola.flac");
    ASSERT_TRUE(
        tavrin::testing::writeTone(flac.string(), {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16}));
    const Ran ran =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", flac.string()}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 4);
    EXPECT_EQ(ran.err, "Error: el audio es un FLAC, no un wav!\n" +
                           tavrin::needsSoundConversionText(flac.string()) + "\n");
}
#endif

// By default the game folder is the working directory.
TEST_F(CommandLine, TheWorkingDirectoryIsTheGameFolder) {
    const Ran ran = runCli({"-n", kName, "-i", kPicture}, game_.root());
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
    EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
    EXPECT_EQ(readFile(configuration()), stock_);
}

// A server with no display at all (no X, no Wayland): a PNG is converted and
// built.
TEST_F(CommandLine, RunsWithoutADisplay) {
    const tavrin::testing::VariableGuard display("DISPLAY");
    const tavrin::testing::VariableGuard wayland("WAYLAND_DISPLAY");
    const tavrin::testing::VariableGuard platform("QT_QPA_PLATFORM");
    tavrin::testing::clearVariable("DISPLAY");
    tavrin::testing::clearVariable("WAYLAND_DISPLAY");
    tavrin::testing::clearVariable("QT_QPA_PLATFORM");
    const Ran ran =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", kSound}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
    EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
    EXPECT_EQ(readFile(configuration()), stock_);
}

// A configuration the patch cannot work with is refused before anything is
// touched, and --comprobar finds it.
TEST_F(CommandLine, AConfigurationThatCannotBePatched) {
    const std::string nearly = "[Editor.EditorEngine]\nEditPackages=UTBrowser \n";
    writeFile(configuration(), nearly);
    QImage picture(64, 40, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 60));
    const std::string png = game_.beside("logo.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "--comprobar" : "build");
        std::vector<std::string> arguments{"-j", root(), "-n", kName, "-i",
                                           png,  "-c",   "-s", kSound};
        if (checkOnly)
            arguments.push_back("--comprobar");
        const Ran ran = runCli(arguments, game_.beside(""));
        EXPECT_EQ(ran.exitCode, 5) << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(readFile(configuration()), nearly);
        EXPECT_FALSE(fs::exists(game_.root() / kName));
    }
}

// --anadir-lineas and its companions: the two lines still go to standard
// output, and the server's configuration gets them with a dated copy of the
// old file beside it, or stays as it is with the reason and the exit code.
struct LinesRow {
    const char* title;
    std::vector<std::string> options;
    std::string before; // the server's configuration
    int exitCode;
    std::string after;     // the configuration afterwards
    bool built;            // milogo.u was made, and its lines are on standard output
    std::string errorLine; // a line standard error must hold
};

std::string withLinesAfter(const std::string& text, const std::string& line,
                           const std::string& added) {
    std::string out = text;
    out.insert(out.find(line) + line.size(), added);
    return out;
}

TEST_F(CommandLine, AddsTheServerLinesWhenAsked) {
    const std::string beacon = "ServerActors=IpDrv.UdpBeacon\r\n";
    const std::string ours = "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n";
    const std::string old = "ServerPackages=viejo\r\nServerActors=viejo.SplashNotify\r\n";
    const std::string withOld = withLinesAfter(stock_, beacon, old);
    std::string noSection = stock_;
    noSection.replace(noSection.find("[Engine.GameEngine]"), 19, "[Engine.OtraCosa]");
    const std::string missing = game_.beside("no-existe.ini").string();
    writeFile(game_.system() / "viejo.u", "compiled");

    const std::vector<LinesRow> rows{
        {"Added",
         {"--anadir-lineas"},
         stock_,
         0,
         withLinesAfter(stock_, beacon, ours),
         true,
         "Se han añadido las líneas de milogo a " + configuration().string() + "."},
        {"BesideAnotherLogo",
         {"--anadir-lineas"},
         withOld,
         0,
         withLinesAfter(withOld, old, ours),
         true,
         "Tu servidor sigue cargando también viejo; con --reemplazar-logo sus líneas se "
         "sustituyen por las nuevas."},
        {"ReplacingAnotherLogo",
         {"--reemplazar-logo"},
         withOld,
         0,
         withLinesAfter(stock_, beacon, ours),
         true,
         "Se han quitado las de viejo; su paquete sigue en la carpeta System."},
        {"TheFileChosen",
         {"--configuracion", configuration().string()},
         stock_,
         0,
         withLinesAfter(stock_, beacon, ours),
         true,
         "Se han añadido las líneas de milogo a " + configuration().string() + "."},
        {"AChosenFileThatIsNotThere",
         {"--configuracion=" + missing},
         stock_,
         5,
         stock_,
         false,
         "No existe " + missing + ". No se ha cambiado nada."},
        {"CheckingFindsNoSection",
         {"--anadir-lineas", "--comprobar"},
         noSection,
         5,
         noSection,
         false,
         configuration().string() +
             " no tiene la sección [Engine.GameEngine], así que no se sabe dónde van las "
             "líneas. No se ha cambiado nada: comprueba que es la configuración de tu "
             "servidor."},
        {"CheckingChangesNothing",
         {"--anadir-lineas", "--comprobar"},
         stock_,
         0,
         stock_,
         false,
         "Todo en orden: se puede crear milogo.u."},
        {"NoSection",
         {"--anadir-lineas"},
         noSection,
         5,
         noSection,
         true,
         configuration().string() +
             " no tiene la sección [Engine.GameEngine], así que no se sabe dónde van las "
             "líneas. No se ha cambiado nada: comprueba que es la configuración de tu "
             "servidor."},
    };
    for (const LinesRow& row : rows) {
        SCOPED_TRACE(row.title);
        writeFile(configuration(), row.before);
        std::vector<std::string> arguments{"-j", root(), "-n", kName, "-i", kPicture};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Ran ran = runCli(arguments, game_.beside(""));
        EXPECT_EQ(ran.exitCode, row.exitCode) << ran.err;
        EXPECT_EQ(ran.out, row.built ? serverLines() : "");
        EXPECT_NE(("\n" + ran.err).find("\n" + row.errorLine + "\n"), std::string::npos) << ran.err;
        EXPECT_EQ(readFile(configuration()), row.after);
        EXPECT_EQ(fs::exists(game_.system() / (kName + ".u")), row.built);
        EXPECT_TRUE(fs::exists(game_.system() / "viejo.u"));
        // The old file, kept once beside the new one when it changed.
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(game_.system())) {
            if (entry.path().filename().string().rfind("UnrealTournament-copia-", 0) == 0)
                copies.push_back(entry.path());
        }
        ASSERT_EQ(copies.size(), row.after == row.before ? 0U : 1U);
        for (const fs::path& copy : copies) {
            EXPECT_EQ(readFile(copy), row.before);
            fs::remove(copy);
        }
        fs::remove(game_.system() / (kName + ".u"));
    }
}

// A Linux server may read its tool's folder's configuration, that of another
// folder it may be started from (here System, with the Windows tool) or,
// without -nohomedir, the per-user one: with several there, --anadir-lineas
// alone names them, the tool's first, and builds nothing; --configuracion
// chooses.
TEST_F(CommandLine, SeveralServerConfigurationsAreNamedAndOneIsChosen) {
    const tavrin::testing::VariableGuard homeGuard("HOME");
    const tavrin::testing::TempDir home;
    tavrin::testing::setVariable("HOME", home.str().c_str());
    const fs::path perUser = home.path() / ".utpg" / "System" / "UnrealTournament.ini";
    writeFile(perUser, stock_);
    const std::string tool = tavrin::testing::nativeToolPath();
    const fs::path toolFolder = (game_.root() / tool).parent_path();
    fs::create_directories(toolFolder);
    tavrin::testing::placeTool(game_.root() / tool);
    writeFile(toolFolder / "UnrealTournament.ini", stock_);

    const Ran ambiguous =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "--anadir-lineas"}, game_.beside(""));
    EXPECT_EQ(ambiguous.exitCode, 2) << ambiguous.err;
    EXPECT_EQ(ambiguous.out, "");
    EXPECT_NE(ambiguous.err.find("Tu servidor puede leer más de una configuración:\n    " +
                                 (toolFolder / "UnrealTournament.ini").string() + "\n    " +
                                 configuration().string() + "\n    " + perUser.string() +
                                 "\nIndica en cuál van las líneas con --configuracion "
                                 "ARCHIVO.\n"),
              std::string::npos)
        << ambiguous.err;
    EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));

    const Ran chosen =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "--configuracion", perUser.string()},
               game_.beside(""));
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(chosen.out, serverLines());
    EXPECT_EQ(readFile(perUser),
              withLinesAfter(stock_, "ServerActors=IpDrv.UdpBeacon\r\n",
                             "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n"));
    EXPECT_EQ(readFile(toolFolder / "UnrealTournament.ini"), stock_);
    EXPECT_EQ(tavrin::testing::entries(perUser.parent_path()).size(), 2U)
        << "the configuration and its dated copy";
}

// The Docker images' layout: System/UnrealTournament.ini is a link into the
// data volume. --comprobar says what the run then does: the build and the
// lines both go through the link, which stays a link, and the dated copy is
// a file beside it.
TEST_F(CommandLine, ALinkedConfigurationTakesTheLinesAsTheCheckSaid) {
    const fs::path volume = game_.beside("ut-data");
    const fs::path target = volume / "UnrealTournament.ini";
    writeFile(target, stock_);
    fs::remove(configuration());
    fs::create_symlink(target, configuration());

    const Ran checked =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "--comprobar", "--anadir-lineas"},
               game_.beside(""));
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(readFile(target), stock_);
    const Ran ran =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "--anadir-lineas"}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
    ASSERT_TRUE(fs::is_symlink(configuration()));
    EXPECT_EQ(fs::read_symlink(configuration()), target);
    EXPECT_EQ(readFile(target),
              withLinesAfter(stock_, "ServerActors=IpDrv.UdpBeacon\r\n",
                             "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n"));
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(game_.system())) {
        if (entry.path().filename().string().rfind("UnrealTournament-copia-", 0) == 0)
            copies.push_back(entry.path());
    }
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_FALSE(fs::is_symlink(copies.front()));
    EXPECT_EQ(readFile(copies.front()), stock_);
    EXPECT_EQ(tavrin::testing::entries(volume), std::set<std::string>{"UnrealTournament.ini"});
}

// UTF-16LE with its mark as Windows editors save it.
std::string utf16(const std::string& ascii) {
    std::string out = "\xff\xfe";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// A server's configuration in each form the edit meets: --comprobar
// --anadir-lineas ends as the run that follows it does, and the run leaves
// the file as the row says.
struct ServerFormRow {
    const char* title;
    std::string before;
    int exitCode;
    std::string after;
    std::string errorLine; // a line standard error holds, run and check alike; "" for none
};

TEST_F(CommandLine, TheCheckAnswersWhatTheServerLinesEditDoes) {
    const std::string beacon = "ServerActors=IpDrv.UdpBeacon\r\n";
    const std::string ours = "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n";
    const fs::path server = game_.beside("servidor") / "UnrealTournament.ini";
    std::string bigEndian = utf16(stock_);
    for (std::size_t i = 0; i + 1 < bigEndian.size(); i += 2)
        std::swap(bigEndian[i], bigEndian[i + 1]);
    const std::string split =
        "[Engine.GameEngine]\r\nServerPackages=milogo\r\n[URL]\r\nPort=7777\r\n"
        "[Engine.GameEngine]\r\nServerActors=milogo.SplashNotify\r\n";
    const std::vector<ServerFormRow> rows{
        {"Utf16LittleEndian", utf16(stock_), 0, utf16(withLinesAfter(stock_, beacon, ours)), ""},
        {"Utf16BigEndian", bigEndian, 5, bigEndian,
         server.string() +
             " está guardada en UTF-16 big-endian (empieza con la marca FE FF), y tavrin solo "
             "sabe escribir de nuevo en UTF-16 un archivo UTF-16LE con su marca. No se ha cambiado "
             "nada: guárdala con un editor como ANSI, UTF-8 o UTF-16LE con BOM y vuelve a "
             "ejecutar tavrin-cli, o añade las dos líneas a mano."},
        {"TheLinesInTwoSectionsOfTheSameName", split, 0, split, ""},
    };
    for (const ServerFormRow& row : rows) {
        SCOPED_TRACE(row.title);
        writeFile(server, row.before);
        const Ran checked = runCli({"-j", root(), "-n", kName, "-i", kPicture, "--comprobar",
                                    "--configuracion", server.string()},
                                   game_.beside(""));
        const Ran ran =
            runCli({"-j", root(), "-n", kName, "-i", kPicture, "--configuracion", server.string()},
                   game_.beside(""));
        EXPECT_EQ(checked.exitCode, row.exitCode) << checked.err;
        EXPECT_EQ(ran.exitCode, row.exitCode) << ran.err;
        EXPECT_EQ(ran.out, serverLines()) << "the package is built either way";
        EXPECT_EQ(readFile(server), row.after);
        if (!row.errorLine.empty()) {
            EXPECT_NE(("\n" + checked.err).find("\n" + row.errorLine + "\n"), std::string::npos)
                << checked.err;
            EXPECT_NE(("\n" + ran.err).find("\n" + row.errorLine + "\n"), std::string::npos)
                << ran.err;
        }
        fs::remove(game_.system() / (kName + ".u"));
        for (const auto& entry : fs::directory_iterator(server.parent_path())) {
            if (entry.path() != server)
                fs::remove(entry.path());
        }
    }
}

// Two tool folders, each with its own configuration (System/ucc-bin beside
// the 64-bit build): --anadir-lineas alone, and its check, name both and stop
// with exit code 2; the one chosen gets the lines.
TEST_F(CommandLine, TwoToolFoldersEachWithItsConfiguration) {
    const tavrin::testing::VariableGuard homeGuard("HOME");
    const tavrin::testing::TempDir home;
    tavrin::testing::setVariable("HOME", home.str().c_str());
    const std::string tool = tavrin::testing::nativeToolPath();
    const fs::path toolFolder = (game_.root() / tool).parent_path();
    fs::create_directories(toolFolder);
    tavrin::testing::placeTool(game_.root() / tool);
    fs::remove(game_.system() / "ucc.exe");
    writeFile(game_.system() / "ucc-bin", "the Linux release's 32-bit tool");
    writeFile(toolFolder / "UnrealTournament.ini", stock_);

    const std::string named = "Tu servidor puede leer más de una configuración:\n    " +
                              (toolFolder / "UnrealTournament.ini").string() + "\n    " +
                              configuration().string() +
                              "\nIndica en cuál van las líneas con --configuracion ARCHIVO.\n";
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "--comprobar" : "run");
        std::vector<std::string> arguments{"-j",     root(),           "-n", kName, "-i",
                                           kPicture, "--anadir-lineas"};
        if (checkOnly)
            arguments.push_back("--comprobar");
        const Ran ran = runCli(arguments, game_.beside(""));
        EXPECT_EQ(ran.exitCode, 2) << ran.err;
        EXPECT_NE(ran.err.find(named), std::string::npos) << ran.err;
        EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));
    }
    const Ran chosen = runCli(
        {"-j", root(), "-n", kName, "-i", kPicture, "--configuracion", configuration().string()},
        game_.beside(""));
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(readFile(configuration()),
              withLinesAfter(stock_, "ServerActors=IpDrv.UdpBeacon\r\n",
                             "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n"));
    EXPECT_EQ(readFile(toolFolder / "UnrealTournament.ini"), stock_);
}

// The command line has no button to press: its messages say to run it again,
// and name the configuration with its folder.
TEST_F(CommandLine, NamesNoButtonAndTheConfigurationsFolder) {
    std::string noAnchor = stock_;
    noAnchor.erase(noAnchor.find("EditPackages=UTBrowser\r\n"), 24);
    writeFile(configuration(), noAnchor);
    const std::string told =
        "En " + tavrin::platform::shownPath("System/UnrealTournament.ini") +
        " no está la línea \"EditPackages=UTBrowser\" de la sección [Editor.EditorEngine], "
        "detrás de la cual se añade el paquete. Añádela y vuelve a ejecutar tavrin-cli.";
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "--comprobar" : "run");
        std::vector<std::string> arguments{"-j", root(), "-n", kName, "-i", kPicture};
        if (checkOnly)
            arguments.push_back("--comprobar");
        const Ran ran = runCli(arguments, game_.beside(""));
        EXPECT_EQ(ran.exitCode, 5) << ran.err;
        EXPECT_NE(("\n" + ran.err).find("\n" + told + "\n"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("Compilar"), std::string::npos) << ran.err;
    }

    // Another build's files left beside the configuration.
    writeFile(configuration(), stock_);
    writeFile(game_.system() / "utaux2.ini", stock_ + "; otra\r\n");
    const Ran blocked = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""));
    EXPECT_EQ(blocked.exitCode, 5) << blocked.err;
    EXPECT_NE(blocked.err.find(" y borra o cambia de nombre utaux2.ini; después vuelve a ejecutar "
                               "tavrin-cli.\n"),
              std::string::npos)
        << blocked.err;
    EXPECT_EQ(blocked.err.find("Compilar"), std::string::npos) << blocked.err;
    fs::remove(game_.system() / "utaux2.ini");

    // Another build running.
    const tavrin::platform::LockedFile journal((game_.system() / "tavrin.journal").string());
    ASSERT_TRUE(journal.held());
    const Ran busy = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""));
    EXPECT_EQ(busy.exitCode, 6) << busy.err;
    EXPECT_NE(busy.err.find("Otra compilación está en marcha en la carpeta del juego " +
                            game_.system().string() +
                            ".\nNo se ha tocado nada. Espera a que termine y vuelve a ejecutar "
                            "tavrin-cli.\n"),
              std::string::npos)
        << busy.err;
}

// Every real server's published configuration, as stored and with CR LF, as
// the server's file --configuracion names: --comprobar finds it in order, the
// run puts the two lines into its [Engine.GameEngine] section once and
// changes nothing else, and a second run finds them there.
class PublishedServerLines
    : public CommandLine,
      public ::testing::WithParamInterface<tavrin::testing::PublishedConfiguration> {};

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PublishedServerLines);

TEST_P(PublishedServerLines, TakeTheTwoLinesOnce) {
    std::string before = readFile(fs::path(TAVRIN_SERVER_CONFIGS) / GetParam().file);
    ASSERT_FALSE(before.empty());
    if (GetParam().crlf) {
        std::string crlf;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == '\r' && i + 1 < before.size() && before[i + 1] == '\n')
                ++i;
            crlf += before[i] == '\r' || before[i] == '\n' ? std::string("\r\n")
                                                           : std::string(1, before[i]);
        }
        before = crlf;
    }
    const std::string end = before.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const fs::path server = game_.beside("servidor") / "UnrealTournament.ini";
    writeFile(server, before);
    const std::vector<std::string> arguments{
        "-j", root(), "-n", kName, "-i", kPicture, "--configuracion", server.string()};
    std::vector<std::string> checking = arguments;
    checking.push_back("--comprobar");

    const Ran checked = runCli(checking, game_.beside(""));
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    const Ran ran = runCli(arguments, game_.beside(""));
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const std::string after = readFile(server);
    const std::string added =
        "ServerPackages=milogo" + end + "ServerActors=milogo.SplashNotify" + end;
    const std::size_t at = after.find(added);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(after.rfind("milogo", at), std::string::npos);
    EXPECT_EQ(after.find("milogo", at + added.size()), std::string::npos);
    const std::size_t header = after.find("[Engine.GameEngine]");
    ASSERT_LT(header, at);
    EXPECT_EQ(after.find("\n[", header), after.find("\n[", at)) << "no other section between";
    std::string rest = after;
    rest.erase(at, added.size());
    if (rest != before) {
        EXPECT_EQ(rest, before + end) << "only a last line's end, before the added lines";
    }

    fs::remove(game_.system() / (kName + ".u"));
    const Ran again = runCli(arguments, game_.beside(""));
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.err.find(server.string() + " ya tiene las dos líneas de milogo. No se ha "
                                               "cambiado nada."),
              std::string::npos)
        << again.err;
    EXPECT_EQ(readFile(server), after);
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedServerLines,
                         ::testing::ValuesIn(tavrin::testing::publishedConfigurations()),
                         tavrin::testing::publishedConfigurationName);

TEST(PublishedServerLinesFolder, IsThereOrTheTestsSaySo) {
    if (!fs::is_directory(TAVRIN_SERVER_CONFIGS))
        GTEST_SKIP() << "no published server configurations in " << TAVRIN_SERVER_CONFIGS
                     << ": their command-line tests do not run";
    EXPECT_FALSE(tavrin::testing::publishedConfigurations().empty());
}

// Another build holds the game folder: nothing is done, and what this run
// made for its package goes again. --comprobar tells it without touching the
// other build's journal.
TEST_F(CommandLine, AnotherBuildRunning) {
    const fs::path journalPath = game_.system() / "tavrin.journal";
    const tavrin::platform::LockedFile journal(journalPath.string());
    ASSERT_TRUE(journal.held());
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "--comprobar" : "build");
        std::vector<std::string> arguments{"-j", root(), "-n", kName, "-i", kPicture};
        if (checkOnly)
            arguments.push_back("--comprobar");
        const Ran ran = runCli(arguments, game_.beside(""));
        EXPECT_EQ(ran.exitCode, 6) << ran.err;
        EXPECT_EQ(ran.firstErrorLine(), firstLine(tavrin::busyText(game_.system().string())));
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(readFile(configuration()), stock_);
        EXPECT_TRUE(journal.held());
        EXPECT_EQ(readFile(journalPath), "");
        EXPECT_FALSE(fs::exists(game_.root() / kName));
        EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));
    }
}

// A journal the game's account planted, naming a file outside the game
// folder as the configuration and one of its own as the new text: the run
// replaces nothing, says which names it left alone, and builds nothing.
TEST_F(CommandLine, APlantedJournalIsLeftAlone) {
    const fs::path outside = game_.beside("passwd");
    writeFile(outside, "root:x:0:0:root:/root:/bin/bash\n");
    const fs::path planted = game_.beside("planted");
    writeFile(planted, "toor::0:0::/:/bin/sh\n");
    tavrin::build::ServerLinesJournal edit;
    edit.live = outside.string();
    edit.fresh = planted.string();
    edit.backup = game_.beside("passwd-copia").string();
    edit.before = tavrin::common::fingerprintOf(readFile(outside));
    edit.after = tavrin::common::fingerprintOf(readFile(planted));
    edit.ready = true;
    writeFile(game_.system() / "tavrin.journal", tavrin::build::serverLinesJournalText(edit));

    const Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""));

    EXPECT_EQ(ran.exitCode, 5) << ran.err;
    tavrin::build::Recovery leftAlone;
    leftAlone.kind = tavrin::build::Recovery::Kind::LeftAlone;
    leftAlone.files = {outside.string(), planted.string()};
    EXPECT_EQ(ran.err.substr(0, ran.err.find("\nNo se ha tocado nada.")),
              tavrin::recoveryText(leftAlone, game_.system().string())
                  .substr(0, tavrin::recoveryText(leftAlone, game_.system().string())
                                 .find("\nNo se ha tocado nada.")));
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(readFile(outside), "root:x:0:0:root:/root:/bin/bash\n");
    EXPECT_EQ(readFile(planted), "toor::0:0::/:/bin/sh\n");
    EXPECT_EQ(readFile(configuration()), stock_);
    EXPECT_EQ(readFile(game_.system() / "tavrin.journal"),
              tavrin::build::serverLinesJournalText(edit));
    EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));
}

// --comprobar leaves no journal behind where there was none.
TEST_F(CommandLine, CheckingMakesNoJournal) {
    const Ran ran =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "--comprobar"}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_FALSE(fs::exists(game_.system() / "tavrin.journal"));
}

// A server left running from the game folder: nothing touched, nothing
// stopped, the same code as another build; once it has ended, the build goes.
TEST_F(CommandLine, AGameRunningFromTheFolder) {
    const fs::path server = tavrin::testing::placeServerStandIn(game_.system());
    const fs::path stop = game_.beside("stop-the-server");
    tavrin::platform::Process running;
    ASSERT_TRUE(running.start(server.string(), {stop.string()}, game_.system().string()));

    Ran ran;
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "--comprobar" : "build");
        std::vector<std::string> arguments{"-j", root(), "-n", kName, "-i", kPicture};
        if (checkOnly)
            arguments.push_back("--comprobar");
        ran = runCli(arguments, game_.beside(""));
        EXPECT_EQ(ran.exitCode, 6) << ran.err;
        EXPECT_EQ(ran.firstErrorLine(), "El juego se está ejecutando desde la carpeta " +
                                            tavrin::platform::absolutePath(root()) + ":");
        EXPECT_NE(ran.err.find(server.filename().string() + " (proceso "), std::string::npos)
            << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(readFile(configuration()), stock_);
        EXPECT_FALSE(fs::exists(game_.root() / kName));
        EXPECT_FALSE(running.hasEnded());
    }

    writeFile(stop, "");
    ASSERT_TRUE(running.waitForEnd(std::chrono::seconds(60)));
    ran = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
}

// A build was killed and the server was started again meanwhile: the start
// puts nothing back while it runs (it would write its copy back over it),
// says so, and the next run once it has ended does.
TEST_F(CommandLine, AStartWhileTheGameRunsLeavesTheRecovery) {
    const std::string patched = "[Editor.EditorEngine]\r\nEditPackages=milogo\r\n";
    writeFile(game_.system() / "utaux2.ini", stock_);
    writeFile(configuration(), patched);
    tavrin::build::JournalEntry entry;
    entry.package = kName;
    entry.liveName = "UnrealTournament.ini";
    entry.users = tavrin::common::fingerprintOf(stock_);
    entry.patched = tavrin::common::fingerprintOf(patched);
    writeFile(game_.system() / "tavrin.journal", tavrin::build::journalText(entry));
    const fs::path server = tavrin::testing::placeServerStandIn(game_.system());
    const fs::path stop = game_.beside("stop-the-server");
    tavrin::platform::Process running;
    ASSERT_TRUE(running.start(server.string(), {stop.string()}, game_.system().string()));

    Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""));

    EXPECT_EQ(ran.exitCode, 6) << ran.err;
    EXPECT_EQ(ran.firstErrorLine(),
              "Una compilación anterior dejó a medias la configuración de la carpeta " +
                  game_.system().string() + ", pero no se ha arreglado ahora.");
    EXPECT_EQ(readFile(configuration()), patched);
    EXPECT_EQ(readFile(game_.system() / "utaux2.ini"), stock_);
    EXPECT_TRUE(fs::exists(game_.system() / "tavrin.journal"));

    writeFile(stop, "");
    ASSERT_TRUE(running.waitForEnd(std::chrono::seconds(60)));
    ran = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(readFile(configuration()), stock_);
    EXPECT_FALSE(fs::exists(game_.system() / "utaux2.ini"));
}

// --uz: NAME.u.uz beside NAME.u, made by the tool; standard output keeps
// only the server's lines.
TEST_F(CommandLine, AlsoMakesTheRedirectFile) {
    const Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture, "--uz"}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
    const fs::path uz = game_.system() / (kName + ".u.uz");
    EXPECT_TRUE(tavrin::build::hasRedirectHeader(readFile(uz), kName + ".u"));
    EXPECT_NE(ran.err.find(kName + ".u.uz está en " +
                           tavrin::platform::absolutePath(tavrin::build::redirectFile(
                               tavrin::testing::installationIn(root()), kName)) +
                           ".\nSúbelo a tu servidor de redirección, junto a los demás archivos "
                           ".uz.\n"),
              std::string::npos)
        << ran.err;

    // A .uz there already is the user's: left alone, and the run says so.
    writeFile(uz, "del usuario");
    fs::remove(game_.system() / (kName + ".u"));
    const Ran again = runCli({"-j", root(), "-n", kName, "-i", kPicture, "--uz"}, game_.beside(""));
    EXPECT_EQ(again.exitCode, 7) << again.err;
    EXPECT_EQ(again.out, serverLines());
    EXPECT_EQ(readFile(uz), "del usuario");
}

// A tool the system cannot start: the build's failure in the wizard's words,
// the configuration untouched and the package's folder gone.
TEST(CommandLineTool, ThatCannotStart) {
    const GameFolder game;
    writeFile(game.system() / "ucc.exe", "no es un programa");
    fs::permissions(game.system() / "ucc.exe", fs::perms::owner_all);
    const std::string stock = tavrin::testing::stockConfiguration();
    writeFile(game.system() / "UnrealTournament.ini", stock);
    const tavrin::testing::VariableGuard path("PATH");
    tavrin::testing::setVariable("PATH", game.beside("sin-wine").c_str());
    const Ran ran = runCli({"-j", game.rootString(), "-n", kName, "-i", kPicture}, game.beside(""));
    EXPECT_EQ(ran.exitCode, 7) << ran.err;
    EXPECT_EQ(ran.firstErrorLine(), "Hubo algún error al compilar.");
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), stock);
    EXPECT_FALSE(fs::exists(game.root() / kName));
}

// Ctrl+C, SIGTERM and a dropped SSH session while the tool hangs: the tool
// and its group are ended, the configuration comes back byte for byte, the
// package's sources go, and the exit code names the signal. The signal comes
// twice, as from an impatient Ctrl+C: the second does not cut the restore
// short.
class StoppedBySignal : public CommandLine, public ::testing::WithParamInterface<int> {};

TEST_P(StoppedBySignal, PutsEverythingBack) {
    const int signal = GetParam();
    const tavrin::testing::VariableGuard delay("UCC_STANDIN_DELAY_BEFORE_MS");
    tavrin::testing::setVariable("UCC_STANDIN_DELAY_BEFORE_MS", "600000");
    std::string liveWhileBuilding;
    const Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture, "-s", kSound},
                           game_.beside(""), [&](pid_t cli, Ran& seen) {
                               ASSERT_TRUE(tavrin::testing::waitUntil([&] {
                                   const std::vector<pid_t> children =
                                       tavrin::testing::childrenOf(cli);
                                   if (children.empty())
                                       return false;
                                   seen.tool = children.front();
                                   return true;
                               })) << "the tool never started";
                               liveWhileBuilding = readFile(configuration());
                               ::kill(cli, signal);
                               ::kill(cli, signal);
                           });
    EXPECT_EQ(ran.exitCode, 128 + signal) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(firstLine(ran.err.substr(ran.err.rfind('\n', ran.err.size() - 2) + 1)),
              "Compilación detenida: la configuración del juego está como estaba.");
    EXPECT_NE(liveWhileBuilding.find("EditPackages=" + kName), std::string::npos);
    EXPECT_EQ(readFile(configuration()), stock_);
    EXPECT_EQ(tavrin::testing::configurationFiles(game_.system()),
              std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_FALSE(fs::exists(game_.root() / kName));
    EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));
    ASSERT_NE(ran.tool, 0);
    // Neither the tool nor anything in its group is left.
    EXPECT_NE(::kill(-ran.tool, 0), 0);
    EXPECT_EQ(errno, ESRCH);
    if (::kill(-ran.tool, 0) == 0)
        ::kill(-ran.tool, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signalled) {
                             return signalled.param == SIGINT    ? std::string("SIGINT")
                                    : signalled.param == SIGTERM ? std::string("SIGTERM")
                                                                 : std::string("SIGHUP");
                         });

} // namespace

namespace {

// Under nohup the hang-up of the session that started the job is ignored, and
// stays so: the build goes on, and a later SIGTERM is the stop that counts.
// Pending together, the lower-numbered SIGHUP would be noted first were it
// taken.
TEST_F(CommandLine, AHangUpIgnoredByNohupStaysIgnored) {
    const tavrin::testing::VariableGuard delay("UCC_STANDIN_DELAY_BEFORE_MS");
    tavrin::testing::setVariable("UCC_STANDIN_DELAY_BEFORE_MS", "600000");
    const Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""),
                           [&](pid_t cli, Ran& seen) {
                               ASSERT_TRUE(tavrin::testing::waitUntil([&] {
                                   const std::vector<pid_t> children =
                                       tavrin::testing::childrenOf(cli);
                                   if (children.empty())
                                       return false;
                                   seen.tool = children.front();
                                   return true;
                               })) << "the tool never started";
                               ::kill(cli, SIGHUP);
                               ::kill(cli, SIGTERM);
                           },
                           0, {SIGHUP});
    EXPECT_EQ(ran.exitCode, 128 + SIGTERM) << ran.err;
    EXPECT_EQ(readFile(configuration()), stock_);
    EXPECT_FALSE(fs::exists(game_.root() / kName));
    if (ran.tool != 0 && ::kill(-ran.tool, 0) == 0)
        ::kill(-ran.tool, SIGKILL);
}

} // namespace

namespace {

// The 64-bit tool makes NAME.u in its own folder; when it cannot be moved into
// System the run says so, with both paths and the reason, exits as for a file
// that could not be written, and leaves the tool's NAME.u where it is. A
// read-only System folder stops no root: there a folder in the way of the
// name fails the move instead, for anyone.
struct Unmovable {
    const char* title;
    bool readOnlySystem; // else a folder named NAME.u in System
    tavrin::platform::ErrorKind reason;
};

void PrintTo(const Unmovable& row, std::ostream* out) {
    *out << row.title;
}

class PackageNotMoved : public CommandLine, public ::testing::WithParamInterface<Unmovable> {};

TEST_P(PackageNotMoved, IsToldAndTheToolsPackageStays) {
    const Unmovable& row = GetParam();
    if (row.readOnlySystem && ::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder; the folder in the way shows the "
                        "same path for root";
    const std::string tool = tavrin::testing::nativeToolPath();
    const fs::path toolFolder = (game_.root() / tool).parent_path();
    fs::create_directories(toolFolder);
    tavrin::testing::placeTool(game_.root() / tool);
    writeFile(toolFolder / "UnrealTournament.ini", stock_);
    const fs::path target = game_.system() / (kName + ".u");
    if (row.readOnlySystem)
        fs::permissions(game_.system(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    else
        fs::create_directories(target);

    const Ran ran = runCli({"-j", root(), "-n", kName, "-i", kPicture}, game_.beside(""));
    fs::permissions(game_.system(), fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(ran.exitCode, 1) << ran.err;
    EXPECT_EQ(ran.out, "");
    const fs::path made = toolFolder / (kName + ".u");
    EXPECT_NE(ran.err.find("\n" +
                           tavrin::packageNotMovedText(made.string(), target.string(), row.reason) +
                           "\n"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(tavrin::packageNotMovedText(made.string(), target.string(), row.reason),
              "La herramienta del juego creó " + made.string() + ", pero no se pudo mover a " +
                  target.string() + ": " +
                  (row.readOnlySystem ? "no tienes permiso para acceder a él" : "ya existe") +
                  ". Se ha dejado donde está: muévelo tú a " + target.string() +
                  " para que el juego lo cargue.");
    EXPECT_EQ(ran.err.find("sin crear"), std::string::npos) << ran.err;
    EXPECT_FALSE(readFile(made).empty());
    EXPECT_FALSE(fs::is_regular_file(target));
    EXPECT_EQ(readFile(toolFolder / "UnrealTournament.ini"), stock_);
    EXPECT_FALSE(fs::exists(game_.root() / kName));
}

INSTANTIATE_TEST_SUITE_P(Moves, PackageNotMoved,
                         ::testing::Values(Unmovable{"AFolderInTheWay", false,
                                                     tavrin::platform::ErrorKind::AlreadyExists},
                                           Unmovable{"AReadOnlySystemFolder", true,
                                                     tavrin::platform::ErrorKind::NoPermission}),
                         [](const auto& row) { return std::string(row.param.title); });

// What the command line refuses, named: the step's own message first, then
// the path and what stands there or what the file really is, by its first
// bytes. "@juego" stands for the game folder, "@/" for the folder beside it
// where the media are.
class Refusals : public CommandLine {
protected:
    void SetUp() override {
        CommandLine::SetUp();
        QImage picture(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(x, y, QColor(x, y, (x * y) % 256));
        }
        ASSERT_TRUE(picture.save(QString::fromStdString(media("foto.png")), "PNG"));
        ASSERT_TRUE(picture.save(QString::fromStdString(media("png.pcx")), "PNG"));
        ASSERT_TRUE(picture.save(QString::fromStdString(media("jpeg.png")), "JPEG"));
        ASSERT_TRUE(picture.save(QString::fromStdString(media("foto.bmp")), "BMP"));
        writeFile(media("foto.gif"), std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
        fs::copy_file(kPicture, media("pcx.png"));
        writeFile(media("texto.png"), "no es una imagen");
        writeFile(media("vacia.png"), "");
        fs::create_directories(media("carpeta"));
        fs::create_symlink(media("nada"), media("roto.png"));
        writeFile(game_.system() / "ocupado.u", "compiled");
        fs::create_directories(game_.root() / "Carpeta");
    }

    std::string media(const std::string& name) const { return game_.beside(name).string(); }

    std::string expanded(std::string text) const {
        for (std::size_t at; (at = text.find("@juego")) != std::string::npos;)
            text.replace(at, 6, root());
        for (std::size_t at; (at = text.find("@/")) != std::string::npos;)
            text.replace(at, 2, game_.beside("").string());
        return text;
    }

    // A refusal runs no tool: tavrin-cli's run in this process.
    Ran run(const std::vector<std::string>& words) const {
        std::vector<std::string> arguments{"-j", root()};
        for (const std::string& word : words)
            arguments.push_back(expanded(word));
        return runInProcess(arguments, game_.beside(""));
    }

    // Nothing of the game's changed.
    void expectGameUntouched() const {
        EXPECT_EQ(readFile(configuration()), stock_);
        EXPECT_FALSE(fs::exists(game_.root() / kName));
        EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));
        EXPECT_FALSE(fs::exists(game_.system() / "UCC.log")) << "the tool ran";
    }
};

const std::string kNeedsConversion =
    "La imagen @/%s no es un PCX que el juego acepte: añade --convertir para convertirla.\n";

std::string needsConversion(const std::string& file) {
    std::string text = kNeedsConversion;
    text.replace(text.find("%s"), 2, file);
    return text;
}

std::string wholeText(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages)
        text += message + "\n";
    return text;
}

struct MediumRow {
    const char* title;
    std::vector<std::string> words; // after -j GAME -n milogo
    int exitCode;
    std::string err; // the whole of standard error
    // The picture is a file named .pcx: the wizard's own messages for its
    // header come first.
    std::string pcxFirst;
};

class MediumRefusals : public Refusals, public ::testing::WithParamInterface<MediumRow> {};

TEST_P(MediumRefusals, NameTheFileAndWhatItIs) {
    const MediumRow& row = GetParam();
    std::vector<std::string> words{"-n", kName};
    words.insert(words.end(), row.words.begin(), row.words.end());
    const Ran ran = run(words);
    EXPECT_EQ(ran.exitCode, row.exitCode);
    std::string err;
    if (!row.pcxFirst.empty())
        err = wholeText(tavrin::pcxProblemTexts(tavrin::media::checkPcxFile(media(row.pcxFirst))));
    EXPECT_EQ(ran.err, err + expanded(row.err));
    EXPECT_EQ(ran.out, "");
    expectGameUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    PicturesAndSounds, MediumRefusals,
    ::testing::Values(
        MediumRow{"APictureThatIsNotThere",
                  {"-i", "@/nada.png"},
                  4,
                  "El archivo pcx indicado no existe\nNo existe @/nada.png.\n",
                  ""},
        MediumRow{"AFolderForThePicture",
                  {"-i", "@/carpeta"},
                  4,
                  "El archivo pcx indicado no existe\n@/carpeta es una carpeta, no un archivo.\n",
                  ""},
        MediumRow{"ALinkToNothing",
                  {"-i", "@/roto.png"},
                  4,
                  "El archivo pcx indicado no existe\n@/roto.png no es un archivo: es un enlace "
                  "que no lleva a ninguno, o un archivo especial.\n",
                  ""},
        MediumRow{"ASoundThatIsNotThere",
                  {"-i", kPicture, "-s", "@/nada.wav"},
                  4,
                  "El archivo wav indicado no existe\nNo existe @/nada.wav.\n",
                  ""},
        MediumRow{"APng",
                  {"-i", "@/foto.png"},
                  4,
                  needsConversion("foto.png") + "Por sus primeros bytes, es una imagen PNG.\n",
                  ""},
        MediumRow{"AJpegNamedPng",
                  {"-i", "@/jpeg.png"},
                  4,
                  needsConversion("jpeg.png") + "Por sus primeros bytes, es una imagen JPEG.\n",
                  ""},
        MediumRow{"ABmp",
                  {"-i", "@/foto.bmp"},
                  4,
                  needsConversion("foto.bmp") + "Por sus primeros bytes, es una imagen BMP.\n",
                  ""},
        MediumRow{"AGif",
                  {"-i", "@/foto.gif"},
                  4,
                  needsConversion("foto.gif") + "Por sus primeros bytes, es una imagen GIF.\n",
                  ""},
        MediumRow{"APngNamedPcx",
                  {"-i", "@/png.pcx"},
                  4,
                  needsConversion("png.pcx") + "Por sus primeros bytes, es una imagen PNG.\n",
                  "png.pcx"},
        MediumRow{"ASoundForThePicture",
                  {"-i", kSound},
                  4,
                  "La imagen " + kSound +
                      " no es un PCX que el juego acepte: añade --convertir para convertirla.\n"
                      "Por sus primeros bytes, es un sonido WAV, no una imagen: el saludo va "
                      "con --sonido.\n",
                  ""},
        MediumRow{"AText",
                  {"-i", "@/texto.png"},
                  4,
                  needsConversion("texto.png") +
                      "Por sus primeros bytes, no es una imagen PCX, PNG, JPEG, GIF ni BMP.\n",
                  ""},
        MediumRow{"AnEmptyFile",
                  {"-i", "@/vacia.png"},
                  4,
                  needsConversion("vacia.png") + "El archivo está vacío.\n",
                  ""},
        MediumRow{"APictureForTheSound",
                  {"-i", kPicture, "-s", "@/foto.png"},
                  4,
                  "Error: el audio no es un wav!\nPor sus primeros bytes, es una imagen PNG, no un "
                  "sonido: el logo va con --imagen.\n",
                  ""},
        // A PCX is taken by its header, whatever its name.
        MediumRow{"APcxNamedPng",
                  {"-i", "@/pcx.png", "--comprobar"},
                  0,
                  "Todo en orden: se puede crear milogo.u.\n",
                  ""}),
    [](const auto& row) { return std::string(row.param.title); });

struct NameRow {
    const char* title;
    std::string name;
    tavrin::package::PrepareProblem problem; // the step's own message
    std::string rule;                        // the line below its first
    bool checkOnly;
};

class NameRefusals : public Refusals, public ::testing::WithParamInterface<NameRow> {};

TEST_P(NameRefusals, SayWhichRuleTheNameBreaks) {
    const NameRow& row = GetParam();
    std::vector<std::string> words{"-n", row.name, "-i", kPicture};
    if (row.checkOnly)
        words.push_back("--comprobar");
    const Ran ran = run(words);
    EXPECT_EQ(ran.exitCode, 4);
    // A package that exists gets the step's words for a new version.
    tavrin::package::PrepareOutcome outcome;
    outcome.problem = row.problem;
    const std::string own = row.name == "ocupado" ? tavrin::nameTakenText("ocupado2")
                                                  : tavrin::prepareProblemText(outcome);
    const std::size_t end = own.find('\n');
    const std::string rest = end == std::string::npos ? "" : own.substr(end);
    EXPECT_EQ(ran.err, own.substr(0, end) + "\n" + expanded(row.rule) + rest + "\n");
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(fs::exists(game_.system() / "ocupado.u"));
    expectGameUntouched();
}

using tavrin::package::PrepareProblem;

INSTANTIATE_TEST_SUITE_P(
    EveryRule, NameRefusals,
    ::testing::Values(
        NameRow{"ASpace", "mi logo", PrepareProblem::NameTaken,
                "El nombre «mi logo» tiene un espacio; solo puede tener letras sin tilde ni eñe, "
                "cifras y _.",
                false},
        NameRow{"SpacesAndPunctuation", "mi logo, v.2", PrepareProblem::NameTaken,
                "El nombre «mi logo, v.2» tiene espacios, «,» y «.»; solo puede tener letras sin "
                "tilde ni eñe, cifras y _.",
                true},
        NameRow{"AccentsAndEnye", "ñandú", PrepareProblem::NameTaken,
                "El nombre «ñandú» tiene «ñ» y «ú»; solo puede tener letras sin tilde ni eñe, "
                "cifras y _.",
                true},
        NameRow{"AControlCharacter", "mi\tlogo", PrepareProblem::NameTaken,
                "El nombre «mi?logo» tiene «?»; solo puede tener letras sin tilde ni eñe, cifras "
                "y _.",
                true},
        NameRow{"Blank", "   ", PrepareProblem::NameTaken,
                "El nombre está en blanco: pon letras, cifras o _.", false},
        NameRow{"AFirstDigit", "2logo", PrepareProblem::NameTaken,
                "El nombre «2logo» empieza por una cifra; debe empezar por una letra o _.", true},
        NameRow{"TooLong", std::string(64, 'a'), PrepareProblem::NameTaken,
                "El nombre tiene 64 caracteres; puede tener 63 como mucho.", false},
        NameRow{"AGameFolder", "maps", PrepareProblem::ReservedName,
                "«maps» es el nombre de una carpeta del juego.", true},
        NameRow{"ANativeToolsFolder", "SystemARM64", PrepareProblem::ReservedName,
                "«SystemARM64» es el nombre de una carpeta del juego.", false},
        NameRow{"ADevice", "Com1", PrepareProblem::ReservedName,
                "«Com1» es el nombre de un dispositivo de Windows, que ningún archivo puede "
                "tener.",
                true},
        NameRow{"APackageThatExists", "ocupado", PrepareProblem::NameTaken,
                "Ya existe @juego/System/ocupado.u.", false},
        NameRow{"APackageThatExistsChecked", "ocupado", PrepareProblem::NameTaken,
                "Ya existe @juego/System/ocupado.u.", true},
        NameRow{"AFolderThatExists", "carpeta", PrepareProblem::FolderExists,
                "Ya existe la carpeta @juego/Carpeta.", false}),
    [](const auto& row) { return std::string(row.param.title); });

// --solo-líneas: the two lines of a NAME.u built before, into the server's
// configuration, with nothing built; "@cfg" stands for the configuration.
enum class Server { Stock, Ours, Old, OldAndOurs, NoSection };

struct LinesOnlyRow {
    const char* title;
    std::vector<std::string> words; // after -j GAME
    bool packageThere;              // System/milogo.u
    Server before;
    int exitCode;
    bool linesOut;   // the two lines on standard output
    std::string err; // a line of standard error
    bool wholeError; // `err` is the whole of it
    Server after;
};

class LinesOnly : public Refusals, public ::testing::WithParamInterface<LinesOnlyRow> {
protected:
    std::string text(Server server) const {
        const std::string beacon = "ServerActors=IpDrv.UdpBeacon\r\n";
        switch (server) {
        case Server::Stock:
            return stock_;
        case Server::Ours:
            return withLinesAfter(stock_, beacon,
                                  "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n");
        case Server::Old:
            return withLinesAfter(stock_, beacon,
                                  "ServerPackages=viejo\r\nServerActors=viejo.SplashNotify\r\n");
        case Server::OldAndOurs:
            return withLinesAfter(text(Server::Old), "ServerActors=viejo.SplashNotify\r\n",
                                  "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n");
        case Server::NoSection: {
            std::string text = stock_;
            text.replace(text.find("[Engine.GameEngine]"), 19, "[Engine.OtraCosa]");
            return text;
        }
        }
        return {};
    }
};

TEST_P(LinesOnly, AddsTheLinesOfAPackageBuiltBefore) {
    const LinesOnlyRow& row = GetParam();
    const std::string package = "compiled before";
    if (row.packageThere)
        writeFile(game_.system() / (kName + ".u"), package);
    writeFile(game_.system() / "viejo.u", "compiled");
    writeFile(configuration(), text(row.before));
    std::vector<std::string> words;
    for (const std::string& word : row.words)
        words.push_back(word == "@cfg" ? configuration().string() : word);
    const Ran ran = run(words);
    EXPECT_EQ(ran.exitCode, row.exitCode) << ran.err;
    EXPECT_EQ(ran.out, row.linesOut ? serverLines() : "");
    std::string err = expanded(row.err);
    for (std::size_t at; (at = err.find("@cfg")) != std::string::npos;)
        err.replace(at, 4, configuration().string());
    if (row.wholeError) {
        EXPECT_EQ(ran.err, err + "\n");
    } else {
        EXPECT_NE(("\n" + ran.err).find("\n" + err + "\n"), std::string::npos) << ran.err;
    }
    EXPECT_EQ(readFile(configuration()), text(row.after));
    // Nothing was built, and the package is as it was.
    EXPECT_FALSE(fs::exists(game_.system() / "UCC.log")) << "the tool ran";
    EXPECT_FALSE(fs::exists(game_.root() / kName));
    EXPECT_EQ(fs::exists(game_.system() / (kName + ".u")), row.packageThere);
    if (row.packageThere) {
        EXPECT_EQ(readFile(game_.system() / (kName + ".u")), package);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LinesOnly,
    ::testing::Values(
        LinesOnlyRow{"Adding",
                     {"-n", kName, "--solo-lineas"},
                     true,
                     Server::Stock,
                     0,
                     true,
                     "Se han añadido las líneas de milogo a @cfg.",
                     false,
                     Server::Ours},
        LinesOnlyRow{"AccentedIntoTheFileChosen",
                     {"-n", kName, "--solo-líneas", "--configuración", "@cfg"},
                     true,
                     Server::Stock,
                     0,
                     true,
                     "Se han añadido las líneas de milogo a @cfg.",
                     false,
                     Server::Ours},
        LinesOnlyRow{"AlreadyThere",
                     {"-n", kName, "--solo-lineas"},
                     true,
                     Server::Ours,
                     0,
                     true,
                     "@cfg ya tiene las dos líneas de milogo. No se ha cambiado nada.",
                     true,
                     Server::Ours},
        LinesOnlyRow{"ReplacingAnotherLogo",
                     {"-n", kName, "--solo-lineas", "--reemplazar-logo"},
                     true,
                     Server::Old,
                     0,
                     true,
                     "Se han quitado las de viejo; su paquete sigue en la carpeta System.",
                     false,
                     Server::Ours},
        LinesOnlyRow{"BesideAnotherLogo",
                     {"-n", kName, "--solo-lineas"},
                     true,
                     Server::Old,
                     0,
                     true,
                     "Tu servidor sigue cargando también viejo; con --reemplazar-logo sus líneas "
                     "se sustituyen por las nuevas.",
                     false,
                     Server::OldAndOurs},
        LinesOnlyRow{"NoSection",
                     {"-n", kName, "--solo-lineas"},
                     true,
                     Server::NoSection,
                     5,
                     true,
                     "@cfg no tiene la sección [Engine.GameEngine], así que no se sabe dónde van "
                     "las líneas. No se ha cambiado nada: comprueba que es la configuración de "
                     "tu servidor.",
                     true,
                     Server::NoSection},
        LinesOnlyRow{"NoPackage",
                     {"-n", kName, "--solo-lineas"},
                     false,
                     Server::Stock,
                     4,
                     false,
                     "No existe @juego/System/milogo.u: --solo-líneas añade las líneas de un "
                     "paquete ya compilado. Compílalo antes, sin --solo-líneas.",
                     true,
                     Server::Stock},
        LinesOnlyRow{"ANameThatBreaksARule",
                     {"-n", "mi logo", "--solo-lineas"},
                     false,
                     Server::Stock,
                     4,
                     false,
                     "El nombre «mi logo» tiene un espacio; solo puede tener letras sin tilde ni "
                     "eñe, cifras y _.",
                     true,
                     Server::Stock},
        LinesOnlyRow{"WithAPicture",
                     {"-n", kName, "--solo-lineas", "-i", kPicture},
                     true,
                     Server::Stock,
                     2,
                     false,
                     "tavrin-cli: la opción -i no va con --solo-lineas, que no compila\nPrueba "
                     "«tavrin-cli --help» para más información.",
                     true,
                     Server::Stock},
        LinesOnlyRow{"Checking",
                     {"-n", kName, "--solo-lineas", "--comprobar"},
                     true,
                     Server::Stock,
                     0,
                     false,
                     "Todo en orden: se pueden añadir las líneas de milogo a @cfg.",
                     true,
                     Server::Stock},
        LinesOnlyRow{"CheckingAlreadyThere",
                     {"-n", kName, "--solo-líneas", "--comprobar"},
                     true,
                     Server::Ours,
                     0,
                     false,
                     "@cfg ya tiene las dos líneas de milogo. No se ha cambiado nada.",
                     true,
                     Server::Ours},
        LinesOnlyRow{"CheckingNoSection",
                     {"-n", kName, "--solo-lineas", "--comprobar"},
                     true,
                     Server::NoSection,
                     5,
                     false,
                     "@cfg no tiene la sección [Engine.GameEngine], así que no se sabe dónde van "
                     "las líneas. No se ha cambiado nada: comprueba que es la configuración de "
                     "tu servidor.",
                     true,
                     Server::NoSection},
        LinesOnlyRow{"CheckingNoPackage",
                     {"-n", kName, "--solo-lineas", "--comprobar"},
                     false,
                     Server::Stock,
                     4,
                     false,
                     "No existe @juego/System/milogo.u: --solo-líneas añade las líneas de un "
                     "paquete ya compilado. Compílalo antes, sin --solo-líneas.",
                     true,
                     Server::Stock}),
    [](const auto& row) { return std::string(row.param.title); });

// The size spelled as Spanish spells it draws the logo at that size.
TEST_F(CommandLine, TakesTheSizeWithItsEnye) {
    const Ran ran =
        runCli({"-j", root(), "-n", kName, "-i", kPicture, "--tamaño=128"}, game_.beside(""));
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.out, serverLines());
}

} // namespace
