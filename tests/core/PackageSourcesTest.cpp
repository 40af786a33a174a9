#include "package/Sources.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tavrin::platform::IoFailure;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;
using namespace tavrin::package;

// Expected sources, transcribed once from the templates apart from the code that
// renders them, kept with their CR LF.
std::string expected(const std::string& file) {
    return readFile(fs::path(TAVRIN_TEST_DATA) / "sources" / file);
}

enum class Source { Splash, HudMutator, Notify };

struct SourceCase {
    const char* label;
    Source source;
    const char* name;
    bool withAudio;
    int tamanoLogo;
    const char* expectedFile;
};

void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.label;
}

std::string sourceText(const SourceCase& c) {
    switch (c.source) {
    case Source::Splash:
        return splashSource(c.name);
    case Source::HudMutator:
        return splashHudMutatorSource(c.name, c.withAudio, c.tamanoLogo);
    case Source::Notify:
        return splashNotifySource(c.name);
    }
    return {};
}

class SourceText : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceText, MatchesTheTemplateByteForByte) {
    const SourceCase& c = GetParam();
    const std::string want = expected(c.expectedFile);
    ASSERT_FALSE(want.empty()) << c.expectedFile;
    EXPECT_EQ(sourceText(c), want);
}

std::string caseLabel(const ::testing::TestParamInfo<SourceCase>& param) {
    return param.param.label;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceText,
    ::testing::Values(
        SourceCase{"SplashMilogo", Source::Splash, "milogo", true, 256, "milogo/splash.uc"},
        SourceCase{"SplashLogo2", Source::Splash, "Logo_2", false, 64, "Logo_2/splash.uc"},
        SourceCase{"NotifyMilogo", Source::Notify, "milogo", true, 256, "milogo/SplashNotify.uc"},
        SourceCase{"NotifyLogo2", Source::Notify, "Logo_2", false, 64, "Logo_2/SplashNotify.uc"},
        SourceCase{"HudAudio256", Source::HudMutator, "milogo", true, 256,
                   "milogo/SplashHUDMutator-audio-256.uc"},
        SourceCase{"HudAudio128", Source::HudMutator, "milogo", true, 128,
                   "milogo/SplashHUDMutator-audio-128.uc"},
        SourceCase{"HudNoAudio64", Source::HudMutator, "Logo_2", false, 64,
                   "Logo_2/SplashHUDMutator-noaudio-64.uc"},
        // Sizes the chooser never gives still draw at 256, including the 0 of a
        // wizard where the chooser never ran.
        SourceCase{"HudSize0DrawsAt256", Source::HudMutator, "milogo", true, 0,
                   "milogo/SplashHUDMutator-audio-256.uc"},
        SourceCase{"HudSize100DrawsAt256", Source::HudMutator, "milogo", true, 100,
                   "milogo/SplashHUDMutator-audio-256.uc"},
        SourceCase{"HudSize512DrawsAt256", Source::HudMutator, "milogo", true, 512,
                   "milogo/SplashHUDMutator-audio-256.uc"},
        SourceCase{"HudSizeMinus64DrawsAt256", Source::HudMutator, "milogo", true, -64,
                   "milogo/SplashHUDMutator-audio-256.uc"}),
    caseLabel);

template <typename Action> std::optional<IoFailure> failureOf(Action action) {
    try {
        action();
    } catch (const IoFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

// A game folder with the package's Classes folder, and the System folder a
// build works in.
class SourceWriters : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(base / "milogo" / "Classes");
        fs::create_directories(base / "System");
    }

    TempDir tmp;
    fs::path base = tmp / "UT";
    fs::path classes = base / "milogo" / "Classes";
    // Where a build stands when it writes the sources.
    tavrin::platform::Cursor cursor{(base / "System").string()};
    const tavrin::game::PackagePaths package{base.string(), "milogo"};
};

TEST_F(SourceWriters, WriteTheThreeSourcesIntoClasses) {
    writesplash(cursor, package);
    writeSplashHUDMutator(cursor, package, false, 128);
    writesplashnotify(cursor, package);

    EXPECT_EQ(readFile(classes / "splash.uc"), splashSource("milogo"));
    EXPECT_EQ(readFile(classes / "SplashHUDMutator.uc"),
              splashHudMutatorSource("milogo", false, 128));
    EXPECT_EQ(readFile(classes / "SplashNotify.uc"), splashNotifySource("milogo"));
    EXPECT_TRUE(fs::is_empty(base / "System"));
    EXPECT_TRUE(fs::equivalent(tavrin::platform::resolvePath(cursor.folder()), classes));
}

TEST_F(SourceWriters, ReplaceAnEarlierLongerSourceWhateverItsCase) {
    fs::remove_all(base / "milogo");
    fs::create_directories(base / "MILOGO" / "classes");
    const std::string old(20000, 'x');
    writeFile(base / "MILOGO" / "classes" / "SPLASHHUDMUTATOR.UC", old);

    writeSplashHUDMutator(cursor, package, true, 64);

    const fs::path folder = base / "MILOGO" / "classes";
    EXPECT_EQ(readFile(folder / "SPLASHHUDMUTATOR.UC"), splashHudMutatorSource("milogo", true, 64));
    EXPECT_EQ(tavrin::testing::entries(folder).size(), 1U);
}

// After a failed build the clean-up has removed the package folders: the
// sources then land where the cursor stands, the game's System folder.
// Sources go into the package's Classes folder or nowhere: never into the
// game's System folder, where the cursor may stand.
TEST_F(SourceWriters, WithoutTheFolderNothingIsWritten) {
    fs::remove_all(base / "milogo");
    const auto before = tavrin::testing::entries(base / "System");

    const auto failure = failureOf([&] { writesplash(cursor, package); });

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->operation(), IoFailure::Operation::Create);
    EXPECT_EQ(failure->file(), "splash.uc");
    EXPECT_EQ(failure->kind(), tavrin::platform::ErrorKind::NotFound);
    EXPECT_EQ(tavrin::testing::entries(base / "System"), before);
}

TEST_F(SourceWriters, AFileThatCannotBeCreatedIsAnIoFailure) {
    fs::create_directory(classes / "splash.uc");

    const auto failure = failureOf([&] { writesplash(cursor, package); });

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->operation(), IoFailure::Operation::Create);
    EXPECT_EQ(failure->file(), "splash.uc");
}

// A source is one of our files: a device planted under its name, through a
// link, is not written to.
TEST_F(SourceWriters, ALinkToADeviceIsAnIoFailure) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    fs::create_symlink("/dev/full", classes / "SplashNotify.uc");

    const auto failure = failureOf([&] { writesplashnotify(cursor, package); });

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->operation(), IoFailure::Operation::Create);
    EXPECT_EQ(failure->kind(), tavrin::platform::ErrorKind::UnexpectedLink);
    EXPECT_EQ(failure->file(), "SplashNotify.uc");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(classes / "SplashNotify.uc")));
}

} // namespace

namespace {

// The sources made once each: the files hold the text the fingerprints the
// clean-up goes by were taken of.
TEST_F(SourceWriters, AllThreeAreWrittenAndTheirFingerprintsKept) {
    tavrin::package::WrittenFiles written;
    writeSources(cursor, package, true, 64, written);
    ASSERT_EQ(written.size(), 3U);
    for (const std::string_view name : sourceFileNames()) {
        SCOPED_TRACE(std::string(name));
        const std::string text = readFile(classes / std::string(name));
        EXPECT_EQ(written.at(tavrin::package::sourcePlace(name)),
                  tavrin::common::fingerprintOf(text));
    }
    EXPECT_EQ(readFile(classes / "SplashHUDMutator.uc"),
              splashHudMutatorSource("milogo", true, 64));
}

// A source that cannot be written stops the others; those made before it
// are named, for the clean-up to take them.
TEST_F(SourceWriters, ASourceThatCannotBeWrittenLeavesTheOnesBeforeItNamed) {
    fs::create_directories(classes / "SplashHUDMutator.uc" / "inside");
    tavrin::package::WrittenFiles written;
    EXPECT_THROW(writeSources(cursor, package, true, 256, written), tavrin::platform::IoFailure);
    EXPECT_EQ(written.size(), 1U);
    EXPECT_TRUE(written.contains(tavrin::package::sourcePlace("splash.uc")));
    EXPECT_FALSE(fs::exists(classes / "SplashNotify.uc"));
}

} // namespace
