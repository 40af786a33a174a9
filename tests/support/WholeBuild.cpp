#include "tests/support/WholeBuild.h"

#include "build/GameTool.h"
#include "game/Installation.h"
#include "job/LogoJob.h"
#include "package/TextureSize.h"
#include "package/Workspace.h"
#include "platform/Process.h"
#include "tests/support/Files.h"

#include <stdexcept>

namespace tavrin::testing {

game::Installation installationIn(const std::string& base) {
    return game::Installation::probe(base, platform::machineName());
}

std::string prepareLogoPackage(const std::string& gameBase, const std::string& name) {
    const std::string media = std::string(TAVRIN_TEST_DATA) + "/media/";
    const package::PackageInputs inputs{name, media + "imagemagick-256-colours-64.pcx",
                                        media + "sox-mono-8-bit-22050.wav", true};
    platform::Cursor cursor(gameBase);
    const package::PrepareOutcome prepared =
        package::prepare(game::GamePaths(gameBase), inputs, cursor);
    if (!prepared.created)
        throw std::runtime_error("the logo package could not be prepared in " + gameBase);
    // A package prepared before the test, which the tests build without its
    // journal: those about the journal hold their own.
    if (prepared.journal)
        prepared.journal->finish();
    return gameBase;
}

package::WrittenFiles preparedMedia(const std::string& base, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(base) / name;
    package::WrittenFiles written;
    const auto add = [&](const std::filesystem::path& file, const std::string& place) {
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file)))
            written[place] = common::fingerprintOf(readFile(file));
    };
    add(folder / game::kTextures / game::kLogo, package::logoPlace());
    add(folder / game::kSounds / game::kAudio, package::audioPlace());
    return written;
}

build::BuildOutcome buildWith(build::Tool& tool, const std::string& base, const std::string& name,
                              const std::function<void()>& whileLive,
                              const std::function<void()>& keepAlive) {
    platform::Cursor cursor((std::filesystem::path(base) / "System").string());
    build::WaitHooks hooks;
    hooks.setProgress = [&](int position) {
        if (position == 0 && whileLive)
            whileLive();
    };
    hooks.keepAlive = keepAlive;
    return build::runBuild({installationIn(base), name, true, 128, preparedMedia(base, name)},
                           cursor, tool, hooks);
}

build::BuildOutcome runWholeSequence(const std::string& base, const std::string& name) {
    const std::string media = std::string(TAVRIN_TEST_DATA) + "/media/";
    job::LogoJob job(installationIn(base));
    job.values() = {name, media + "imagemagick-256-colours-64.pcx",
                    media + "sox-mono-8-bit-22050.wav", true, 128};
    if (!job.prepare().ok() || !job.created())
        return {};
    if (const std::optional<platform::IoFailure> failure = job.fitTexture())
        throw *failure;
    // Nobody to ask: a running game is told, never waited for.
    struct NobodyAsked : job::Questions {
        bool tryAgainWhileTheGameRuns(const build::RunningGame&) override { return false; }
        std::optional<std::string> whichConfiguration(const std::vector<std::string>&) override {
            return std::nullopt;
        }
        bool replaceOtherLogos(const std::vector<std::string>&) override { return false; }
        bool stopTheTool() override { return false; }
    } nobody;
    const game::Installation& game = job.game();
    const job::BuildResult built =
        job.build([&game] { return std::make_unique<build::GameTool>(game.layout()); }, {}, nobody);
    job.cleanUp();
    return built.outcome.value_or(build::BuildOutcome{});
}

bool buildOnce(const std::string& base, const std::string& name,
               const std::function<void()>& whileLive) {
    build::GameTool tool(installationIn(base).layout());
    return buildWith(tool, base, name, whileLive).result == build::BuildOutcome::Result::Built;
}

std::set<std::string> configurationFiles(const std::filesystem::path& system) {
    std::set<std::string> names;
    for (const std::string& name : entries(system)) {
        if (std::filesystem::path(name).extension() == ".ini")
            names.insert(name);
    }
    return names;
}

} // namespace tavrin::testing
