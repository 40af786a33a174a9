// The server's two lines in configurations as servers really have them: any
// line ends, a byte 26, sections of the same name, UTF-8 with its mark and
// UTF-16LE (written back the same way, or refused with the true reason), a
// configuration that is a link into a data volume (Docker images make
// System/UnrealTournament.ini one), and a game folder with several tool
// folders, each with its own configuration. Then every real server's
// published configuration, read in place.
#include "build/Recovery.h"
#include "build/ServerLines.h"
#include "common/Fingerprint.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/PublishedConfigurations.h"
#include "tests/support/ServerLinesTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"
#include "wording/ServerLinesText.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::withLineEnds;
using tavrin::testing::writeFile;
using Text = build::ServerLinesText::Result;
using Result = build::ServerLinesOutcome::Result;
using Encoding = build::StoredEncoding;

const std::string kName = "milogo";
const std::string kBackupName = "UnrealTournament-copia-20270103-101500.ini";

std::string backupNamer(const std::string& /*live*/) {
    return kBackupName;
}

// UTF-16LE of UTF-8 `text`, with its mark.
std::string utf16(const std::u16string& text) {
    std::string out = "\xff\xfe";
    for (const char16_t unit : text) {
        out += static_cast<char>(unit & 0xff);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// The same text with its units' bytes swapped: UTF-16BE, its mark FE FF.
std::string bigEndian(const std::string& littleEndian) {
    std::string out = littleEndian;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

using FormCase = tavrin::testing::ServerLinesCase;
using tavrin::testing::ServerLinesTable;

const std::string kLines = "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n";

INSTANTIATE_TEST_SUITE_P(
    Forms, ServerLinesTable,
    ::testing::Values(
        FormCase{"CarriageReturnsOnly",
                 "[Engine.GameEngine]\rServerPackages=BotPack\rNetWait=10\r",
                 {},
                 Text::Changed,
                 "[Engine.GameEngine]\rServerPackages=BotPack\rServerPackages=milogo\r"
                 "ServerActors=milogo.SplashNotify\rNetWait=10\r"},
        // A script that appended LF lines to a CR LF file: each added line
        // ends as the one it follows.
        FormCase{"MixedEnds",
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\nServerActors=Otro.Actor\n"
                 "NetWait=10\r\n",
                 {},
                 Text::Changed,
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\nServerActors=Otro.Actor\n"
                 "ServerPackages=milogo\nServerActors=milogo.SplashNotify\nNetWait=10\r\n"},
        FormCase{"TheLastLineWithoutItsEndInLineFeeds",
                 "[URL]\nPort=7777\n[Engine.GameEngine]\nServerPackages=BotPack",
                 {},
                 Text::Changed,
                 "[URL]\nPort=7777\n[Engine.GameEngine]\nServerPackages=BotPack\n"
                 "ServerPackages=milogo\nServerActors=milogo.SplashNotify\n"},
        // The game reads nothing from a byte 26 on: what is there stays, and
        // a section there is none.
        FormCase{"AByte26AfterTheSection",
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n\x1a[Otra]\r\nX=1\r\n",
                 {},
                 Text::Changed,
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n" + kLines +
                     "\x1a[Otra]\r\nX=1\r\n"},
        FormCase{"AByte26InTheSectionsLastLine",
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\x1a basura\r\n",
                 {},
                 Text::Changed,
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n" + kLines + "\x1a basura\r\n"},
        FormCase{"TheSectionAfterAByte26IsNone",
                 "[URL]\r\nPort=7777\r\n\x1a[Engine.GameEngine]\r\nServerPackages=BotPack\r\n",
                 {},
                 Text::NoSection,
                 {}},
        FormCase{"LinesThereAfterAByte26DoNotCount",
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n\x1a" + kLines,
                 {},
                 Text::Changed,
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n" + kLines + "\x1a" + kLines},
        // UTF-8 with its mark: kept, and a section right after it is found.
        FormCase{"Utf8MarkBeforeTheSection",
                 "\xef\xbb\xbf[Engine.GameEngine]\r\nServerPackages=BotPack\r\n",
                 {},
                 Text::Changed,
                 "\xef\xbb\xbf[Engine.GameEngine]\r\nServerPackages=BotPack\r\n" + kLines},
        // Sections of the same name are one for the game.
        FormCase{"TheLinesSplitOverTwoSectionsAreThere",
                 "[Engine.GameEngine]\r\nServerPackages=milogo\r\n[URL]\r\nPort=7777\r\n"
                 "[Engine.GameEngine]\r\nServerActors=milogo.SplashNotify\r\n",
                 {},
                 Text::AlreadyThere,
                 {}},
        FormCase{"TheMissingLineGoesIntoTheFirstSection",
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\nNetWait=10\r\n[URL]\r\n"
                 "Port=7777\r\n[engine.gameengine]\r\nServerActors=IpDrv.UdpBeacon\r\n"
                 "ServerPackages=milogo\r\n",
                 {},
                 Text::Changed,
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n"
                 "ServerActors=milogo.SplashNotify\r\nNetWait=10\r\n[URL]\r\n"
                 "Port=7777\r\n[engine.gameengine]\r\nServerActors=IpDrv.UdpBeacon\r\n"
                 "ServerPackages=milogo\r\n"},
        FormCase{"AnOldLogoInTheSecondSectionIsReplacedThere",
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n[URL]\r\nPort=7777\r\n"
                 "[Engine.GameEngine]\r\nServerPackages=viejo\r\n"
                 "ServerActors=viejo.SplashNotify\r\n",
                 {"viejo"},
                 Text::Changed,
                 "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n[URL]\r\nPort=7777\r\n"
                 "[Engine.GameEngine]\r\n" +
                     kLines},
        FormCase{"Utf16LittleEndian",
                 utf16(u"; año\u00f1 \U0001F600\r\n[Engine.GameEngine]\r\n"
                       u"ServerPackages=BotPack\r\nNetWait=10\r\n"),
                 {},
                 Text::Changed,
                 utf16(u"; año\u00f1 \U0001F600\r\n[Engine.GameEngine]\r\n"
                       u"ServerPackages=BotPack\r\nServerPackages=milogo\r\n"
                       u"ServerActors=milogo.SplashNotify\r\nNetWait=10\r\n")},
        // A lone surrogate is no character, and still comes back as it was.
        FormCase{"Utf16LittleEndianWithALoneSurrogate",
                 utf16(std::u16string(u"; ") + char16_t(0xd800) +
                       u"\r\n[Engine.GameEngine]\r\nServerPackages=BotPack\r\n"),
                 {},
                 Text::Changed,
                 utf16(std::u16string(u"; ") + char16_t(0xd800) +
                       u"\r\n[Engine.GameEngine]\r\nServerPackages=BotPack\r\n"
                       u"ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n")},
        FormCase{"Utf16LittleEndianWithTheLinesThere",
                 utf16(u"[Engine.GameEngine]\r\nServerPackages=milogo\r\n"
                       u"ServerActors=milogo.SplashNotify\r\n"),
                 {},
                 Text::AlreadyThere,
                 {}},
        FormCase{"Utf16BigEndian",
                 bigEndian(utf16(u"[Engine.GameEngine]\r\nServerPackages=BotPack\r\n")),
                 {},
                 Text::UnknownEncoding,
                 {}},
        FormCase{"Utf16WithoutItsMark",
                 utf16(u"[Engine.GameEngine]\r\nServerPackages=BotPack\r\n").substr(2),
                 {},
                 Text::UnknownEncoding,
                 {}},
        FormCase{"Utf16CutShort",
                 utf16(u"[Engine.GameEngine]\r\nServerPackages=BotPack\r\n") + "X",
                 {},
                 Text::UnknownEncoding,
                 {}}),
    [](const auto& row) { return std::string(row.param.title); });

// Whatever units a UTF-16LE file holds before the section (pairs, lone
// surrogates of either half, the highest units), they come back as they were.
TEST(ServerLinesForms, EveryUtf16UnitComesBackAsItWas) {
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> pick(0, 7);
    std::uniform_int_distribution<int> any(0x20, 0xffff);
    const std::u16string section = u"\r\n[Engine.GameEngine]\r\nServerPackages=BotPack\r\n";
    const std::u16string lines = u"ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n";
    for (int round = 0; round < 300; ++round) {
        std::u16string comment = u";";
        for (int i = 0; i < 12; ++i) {
            switch (pick(random)) {
            case 0:
                comment += char16_t(0xd800 + any(random) % 0x400); // a high half
                break;
            case 1:
                comment += char16_t(0xdc00 + any(random) % 0x400); // a low half
                break;
            case 2:
                comment += char16_t(0xffff);
                break;
            default: {
                const auto unit = static_cast<char16_t>(any(random));
                comment += unit == u'[' ? u'x' : unit;
            }
            }
        }
        const build::ServerLinesText edited =
            build::withServerLines(utf16(comment + section), kName);
        ASSERT_EQ(edited.result, Text::Changed);
        ASSERT_EQ(edited.text, utf16(comment + section + lines)) << "round " << round;
    }
}

TEST(ServerLinesForms, AnOldLogoInASecondSectionIsFound) {
    EXPECT_EQ(build::splashActorsIn("[Engine.GameEngine]\r\nServerActors=uno.SplashNotify\r\n"
                                    "[URL]\r\nServerActors=otro.SplashNotify\r\n"
                                    "[Engine.GameEngine]\r\nServerActors=dos.SplashNotify\r\n"
                                    "ServerActors=UNO.SplashNotify\r\n"),
              (std::vector<std::string>{"uno", "dos"}));
    EXPECT_EQ(build::splashActorsIn(utf16(u"[Engine.GameEngine]\r\nServerActors=viejo."
                                          u"SplashNotify\r\n")),
              std::vector<std::string>{"viejo"});
}

// UTF-16 the edit cannot write back is refused with what it is, in both
// front-ends' words.
TEST(ServerLinesForms, UnknownUtf16IsToldForWhatItIs) {
    build::ServerLinesOutcome refused;
    refused.result = Result::UnknownEncoding;
    refused.configuration = "/srv/ut/System64/UnrealTournament.ini";
    const std::string rest =
        ", y tavrin solo sabe escribir de nuevo en UTF-16 un archivo UTF-16LE con su marca. No se "
        "ha cambiado nada: guárdala con un editor como ANSI, UTF-8 o UTF-16LE con BOM y ";
    refused.encoding = Encoding::Utf16BigEndian;
    EXPECT_EQ(tavrin::serverLinesText(refused, kName),
              "/srv/ut/System64/UnrealTournament.ini está guardada en UTF-16 big-endian (empieza "
              "con la marca FE FF)" +
                  rest + "pulsa Añadir líneas de nuevo, o añade las dos líneas a mano.");
    refused.encoding = Encoding::Utf16WithoutMark;
    EXPECT_EQ(tavrin::serverLinesText(refused, kName, tavrin::Retry::CommandLine),
              "/srv/ut/System64/UnrealTournament.ini parece guardada en UTF-16 sin marca de orden "
              "de bytes (BOM) al principio" +
                  rest + "vuelve a ejecutar tavrin-cli, o añade las dos líneas a mano.");
    refused.encoding = Encoding::Utf16CutShort;
    EXPECT_EQ(tavrin::serverLinesText(refused, kName, tavrin::Retry::CommandLine),
              "/srv/ut/System64/UnrealTournament.ini empieza con la marca de UTF-16LE (FF FE) pero "
              "tiene un número impar de bytes, como si estuviera cortada a medio carácter" +
                  rest + "vuelve a ejecutar tavrin-cli, o añade las dos líneas a mano.");
}

#ifndef _WIN32
// Links to files are a privilege on Windows; the rest runs where anyone may
// make them.

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

const std::string kServer = "[URL]\n"
                            "Port=7777\n"
                            "[Engine.GameEngine]\n"
                            "ServerActors=IpDrv.UdpBeacon\n"
                            "ServerPackages=BotPack\n"
                            "NetWait=10\n";
const std::string kServerWithLines = "[URL]\n"
                                     "Port=7777\n"
                                     "[Engine.GameEngine]\n"
                                     "ServerActors=IpDrv.UdpBeacon\n"
                                     "ServerPackages=BotPack\n"
                                     "ServerPackages=milogo\n"
                                     "ServerActors=milogo.SplashNotify\n"
                                     "NetWait=10\n";

// A game folder whose System/UnrealTournament.ini is a link into a data
// volume beside it, as the Docker images lay it out.
class LinkedServerConfiguration : public ::testing::Test {
protected:
    LinkedServerConfiguration() {
        writeFile(target_, kServer);
        fs::permissions(target_,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::create_symlink(target_, live_);
    }

    build::ServerLinesRequest request() const {
        return {tavrin::testing::installationIn(game_.rootString()), live_.string(), kName, {}};
    }

    void expectTheLinkStays() const {
        ASSERT_TRUE(fs::is_symlink(live_));
        EXPECT_EQ(fs::read_symlink(live_), target_);
    }

    GameFolder game_;
    fs::path volume_ = game_.beside("ut-data");
    fs::path target_ = volume_ / "UnrealTournament.ini";
    fs::path live_ = game_.system() / "UnrealTournament.ini";
};

TEST_F(LinkedServerConfiguration, TheLinesAreWrittenThroughTheLink) {
    EXPECT_EQ(build::previewServerLines(request()).result, Result::Added);
    EXPECT_EQ(readFile(target_), kServer) << "the preview writes nothing";

    const build::ServerLinesOutcome outcome = build::addServerLines(request(), backupNamer);
    ASSERT_EQ(outcome.result, Result::Added)
        << (outcome.ioFailure ? outcome.ioFailure->file() : "");
    expectTheLinkStays();
    EXPECT_EQ(readFile(target_), kServerWithLines);
    EXPECT_EQ(fs::status(target_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The dated copy is a file of its own beside the link; nothing else is
    // left on either side.
    const fs::path backup = game_.system() / kBackupName;
    EXPECT_EQ(fs::path(outcome.backup), backup);
    EXPECT_FALSE(fs::is_symlink(backup));
    EXPECT_EQ(readFile(backup), kServer);
    EXPECT_EQ(namesIn(game_.system()),
              (std::set<std::string>{"UnrealTournament.ini", kBackupName}));
    EXPECT_EQ(namesIn(volume_), std::set<std::string>{"UnrealTournament.ini"});

    EXPECT_EQ(build::previewServerLines(request()).result, Result::AlreadyThere);
    EXPECT_EQ(build::addServerLines(request(), backupNamer).result, Result::AlreadyThere);
    EXPECT_EQ(readFile(target_), kServerWithLines);
}

// A link that leads to no file: there is no configuration to edit, for the
// edit and its preview alike, and the link stays.
TEST_F(LinkedServerConfiguration, ALinkToNoFileIsNoConfiguration) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "to a folder" : "to nothing");
        fs::remove_all(target_);
        if (folder)
            fs::create_directories(target_);
        EXPECT_EQ(build::previewServerLines(request()).result, Result::NoConfiguration);
        EXPECT_EQ(build::addServerLines(request(), backupNamer).result, Result::NoConfiguration);
        expectTheLinkStays();
        EXPECT_EQ(namesIn(game_.system()), std::set<std::string>{"UnrealTournament.ini"});
    }
}

// Cut off once the journal says the new text is complete: the next start
// writes it through the link, or finds it written.
TEST_F(LinkedServerConfiguration, AnEditCutShortIsFinishedThroughTheLink) {
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "written through" : "ready");
        writeFile(target_, written ? kServerWithLines : kServer);
        const fs::path fresh = game_.system() / "UnrealTournament.ini.tavrin-nuevo";
        const fs::path backup = game_.system() / kBackupName;
        build::ServerLinesJournal journal;
        journal.live = live_.string();
        journal.fresh = fresh.string();
        journal.backup = backup.string();
        journal.before = tavrin::common::fingerprintOf(kServer);
        journal.after = tavrin::common::fingerprintOf(kServerWithLines);
        journal.ready = true;
        writeFile(game_.system() / "tavrin.journal", build::serverLinesJournalText(journal));
        writeFile(backup, kServer);
        writeFile(fresh, kServerWithLines);

        EXPECT_EQ(build::recoverAtStart(game_.system().string()).kind,
                  build::Recovery::Kind::Nothing);
        expectTheLinkStays();
        EXPECT_EQ(readFile(target_), kServerWithLines);
        EXPECT_EQ(readFile(backup), kServer);
        EXPECT_EQ(namesIn(game_.system()),
                  (std::set<std::string>{"UnrealTournament.ini", kBackupName}));
        EXPECT_EQ(namesIn(volume_), std::set<std::string>{"UnrealTournament.ini"});
        fs::remove(backup);
    }
}

// Two tool folders, each with its own configuration: a server started from
// either reads that folder's, so both are offered, the tool's own first.
TEST(ServerLinesFolders, EveryToolFolderWithAConfigurationIsACandidate) {
    const tavrin::testing::TempDir home;
    GameFolder game;
    const std::string tool = tavrin::testing::nativeToolPath();
    fs::create_directories((game.root() / tool).parent_path());
    tavrin::testing::placeTool(game.root() / tool);
    writeFile(game.system() / "ucc-bin", "a 32-bit tool this machine may not run");
    const auto files = [&] {
        std::vector<std::string> found;
        for (const std::string& file : build::serverConfigurationFiles(
                 tavrin::testing::installationIn(game.rootString()), home.str()))
            found.push_back(fs::weakly_canonical(tavrin::platform::resolvePath(file)).string());
        return found;
    };
    const fs::path toolsOwn = game.root() / fs::path(tool).parent_path() / "UnrealTournament.ini";
    writeFile(toolsOwn, kServer);
    EXPECT_EQ(files(), std::vector<std::string>{fs::weakly_canonical(toolsOwn).string()});

    // Spelled as a Windows copy spells it: still the folder's configuration.
    const fs::path system = game.system() / "unrealtournament.ini";
    writeFile(system, kServer);
    EXPECT_EQ(files(), (std::vector<std::string>{fs::weakly_canonical(toolsOwn).string(),
                                                 fs::weakly_canonical(system).string()}));

    // A folder without a tool is no place a server starts from.
    fs::remove(game.system() / "ucc-bin");
    EXPECT_EQ(files(), std::vector<std::string>{fs::weakly_canonical(toolsOwn).string()});
}
#endif

// Real servers' published configurations, each as stored and with CR LF:
// the two lines land in the [Engine.GameEngine] section, in the file's own
// line end, with nothing else changed, and a second run changes nothing.

class RealServerLines : public ::testing::TestWithParam<tavrin::testing::PublishedConfiguration> {};

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealServerLines);

// The first [Engine.GameEngine] section of `text`: [header's end, next
// header's start).
std::pair<std::size_t, std::size_t> firstServerSection(const std::string& text) {
    std::size_t header = std::string::npos;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (header == std::string::npos) {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower == "[engine.gameengine]")
                header = end;
        } else if (!line.empty() && line.front() == '[') {
            return {header, at};
        }
        at = end;
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
    return {header, text.size()};
}

TEST_P(RealServerLines, TakeTheTwoLinesOnceAndNothingElse) {
    const fs::path source = fs::path(TAVRIN_SERVER_CONFIGS) / GetParam().file;
    const std::string stored = readFile(source);
    ASSERT_FALSE(stored.empty()) << source;
    const std::string before = GetParam().crlf ? withLineEnds(stored, "\r\n") : stored;
    const std::string end = before.find("\r\n") != std::string::npos ? "\r\n" : "\n";

    GameFolder game;
    game.writeConfiguration(before);
    const fs::path live = game.system() / "UnrealTournament.ini";
    const build::ServerLinesRequest request{
        tavrin::testing::installationIn(game.rootString()), live.string(), kName, {}};
    EXPECT_EQ(build::previewServerLines(request).result, Result::Added);
    const build::ServerLinesOutcome outcome = build::addServerLines(request, backupNamer);
    ASSERT_EQ(outcome.result, Result::Added);
    const std::string after = readFile(live);
    EXPECT_EQ(readFile(game.system() / kBackupName), before);

    const std::string added =
        "ServerPackages=milogo" + end + "ServerActors=milogo.SplashNotify" + end;
    const std::size_t at = after.find(added);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(after.find("ServerPackages=milogo", at + added.size()), std::string::npos);
    EXPECT_EQ(after.find("ServerActors=milogo.", at + added.size()), std::string::npos);
    EXPECT_EQ(after.rfind("milogo", at), std::string::npos) << "the lines only once";
    const auto [sectionStart, sectionEnd] = firstServerSection(after);
    ASSERT_NE(sectionStart, std::string::npos);
    EXPECT_GT(at, sectionStart);
    EXPECT_LE(at + added.size(), sectionEnd);
    // Everything else byte for byte; a last line without its end gets one
    // before the lines that follow it.
    std::string rest = after;
    rest.erase(at, added.size());
    if (rest != before) {
        EXPECT_EQ(rest, before + end);
    }

    EXPECT_EQ(build::previewServerLines(request).result, Result::AlreadyThere);
    EXPECT_EQ(build::addServerLines(request, backupNamer).result, Result::AlreadyThere);
    EXPECT_EQ(readFile(live), after);
}

INSTANTIATE_TEST_SUITE_P(Published, RealServerLines,
                         ::testing::ValuesIn(tavrin::testing::publishedConfigurations()),
                         tavrin::testing::publishedConfigurationName);

TEST(RealServerLinesFolder, IsThereOrTheTestsSaySo) {
    if (!fs::is_directory(TAVRIN_SERVER_CONFIGS))
        GTEST_SKIP() << "no published server configurations in " << TAVRIN_SERVER_CONFIGS
                     << ": their tests do not run";
    EXPECT_FALSE(tavrin::testing::publishedConfigurations().empty());
}

} // namespace
