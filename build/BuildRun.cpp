#include "build/BuildRun.h"

#include "build/Configuration.h"
#include "build/GameFolderClaim.h"
#include "build/ServerLines.h"
#include "build/SwapJournal.h"
#include "build/ToolLog.h"
#include "game/GameLayout.h"
#include "game/GamePaths.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "platform/Process.h"

namespace tavrin::build {

namespace {

// A whole file; failures name it as the user knows it, as the folder is the
// game's.
std::string readKnownFile(const std::string& path, const std::string& known) {
    try {
        return platform::readWholeFile(path);
    } catch (const platform::IoFailure& failure) {
        throw platform::IoFailure(failure.operation(), known, failure.kind(), failure.systemCode());
    }
}

// The configuration moved aside and back under the journal: each move is
// written down before it is made, and the journal is emptied once the user's
// file is live again.
class GuardedSwap {
public:
    GuardedSwap(Configuration& configuration, platform::LockedFile& journal)
        : configuration_(configuration), journal_(journal) {}

    // Writes the patched copy and, before any move, the journal that names it.
    void prepare(const std::string& name, const package::WrittenFiles& packageFiles) {
        const std::string live = configuration_.live();
        JournalEntry entry;
        entry.package = name;
        entry.packageFiles = packageFiles;
        entry.users = fingerprintOfFile(live, configuration_.shownName(configuration_.liveName()));
        entry.liveName = platform::existingName(live);
        journal_.replace(journalText(entry));
        configuration_.writePatchedCopy(name);
        journal_.append(patchedLine(fingerprintOfFile(
            configuration_.copy(), configuration_.shownName(game::kPatchedCopy))));
    }

    platform::Status swapIn() {
        const platform::Status swapped = configuration_.swapIn();
        if (!swapped)
            undoPrepare();
        return swapped;
    }

    // The copy never went live: it goes, and so does what the journal says.
    void undoPrepare() {
        platform::deleteFile(configuration_.copy());
        journal_.replace({});
    }

    void restore() {
        // A restore that could not finish is left to the next recovery.
        if (configuration_.restore())
            journal_.replace({});
    }

private:
    static Fingerprint fingerprintOfFile(const std::string& path, const std::string& known) {
        return fingerprintOf(readKnownFile(path, known));
    }

    Configuration& configuration_;
    platform::LockedFile& journal_;
};

} // namespace

BuildOutcome runBuild(const BuildRequest& request, platform::Cursor& cursor, Tool& tool,
                      const WaitHooks& hooks) {
    const game::GameLayout& layout = request.game.layout();
    const game::PackagePaths package = request.game.package(request.name);
    BuildOutcome outcome;
    outcome.written = request.written;
    const auto failed = [&outcome](const platform::IoFailure& failure) {
        outcome.result = BuildOutcome::Result::IoFailed;
        outcome.ioFailure = failure;
        return outcome;
    };

    // One build at a time in a game folder: the claim holds the journal's
    // lock until the user's configuration is back, and the journal goes with
    // it unless it still has something to say.
    GameFolderClaim claim = claimGameFolder(request.game);
    const std::string& toolFolder = claim.toolFolder;
    outcome.configurationFolder = toolFolder;
    outcome.runningGame = claim.runningGame;
    outcome.recovery = claim.recovery;
    switch (claim.result) {
    case GameFolderClaim::Result::Claimed:
        break;
    case GameFolderClaim::Result::Busy:
        outcome.result = BuildOutcome::Result::Busy;
        return outcome;
    case GameFolderClaim::Result::GameRunning:
        outcome.result = BuildOutcome::Result::GameRunning;
        return outcome;
    case GameFolderClaim::Result::Blocked:
        outcome.result = BuildOutcome::Result::Blocked;
        return outcome;
    case GameFolderClaim::Result::IoFailed:
        return failed(*claim.ioFailure);
    }
    platform::LockedFile& journal = claim.journal();

    // A configuration the patch cannot work with is reported before anything
    // is touched: the user can mend it and press "Compilar" again.
    const auto patchable = [&outcome, &layout](const Configuration& configuration) {
        if (!configuration.exists())
            return true;
        outcome.configurationCheck = checkConfiguration(
            readKnownFile(configuration.live(), configuration.shownName(configuration.liveName())));
        if (outcome.configurationCheck.problem == ConfigurationCheck::Problem::None)
            return true;
        outcome.result = BuildOutcome::Result::BadConfiguration;
        outcome.liveConfiguration = layout.shownInToolFolder(configuration.liveName());
        return false;
    };
    try {
        if (!patchable(Configuration(toolFolder)))
            return outcome;
    } catch (const platform::IoFailure& failure) {
        return failed(failure);
    }

    try {
        package::writeSources(cursor, package, request.withAudio, request.tamanoLogo,
                              outcome.written, request.journal);
    } catch (const platform::IoFailure& failure) {
        return failed(failure);
    }

    // From here on the configuration and NAME.u are looked for where the
    // cursor stands: the tool's folder (the System folder, or a native tool's
    // own), unless it could not be entered.
    cursor.enter(toolFolder);
    Configuration configuration(cursor.folder());
    GuardedSwap swap(configuration, journal);
    try {
        // A tool cut off while it writes the configuration leaves part of
        // it, which the next build would take for the user's: the journal
        // says the file is the tool's until the tool has ended.
        const bool toolWrites = !configuration.exists();
        if (toolWrites)
            journal.replace(toolWritesConfigurationText());
        const bool ensured = ensureConfiguration(tool, configuration, hooks);
        if (toolWrites) {
            if (!ensured)
                platform::deleteFile(configuration.live());
            journal.replace({});
        }
        if (!ensured) {
            package::limpiar(package, cursor, outcome.written, request.journal);
            outcome.cleanedUp = true;
            cursor.enter(request.game.paths().system() + "\\");
            outcome.result = BuildOutcome::Result::Stopped;
            return outcome;
        }
        if (!configuration.exists())
            outcome.startFailure = tool.startFailure();
        if (!patchable(configuration))
            return outcome;
        swap.prepare(request.name, outcome.written);
    } catch (const platform::IoFailure& failure) {
        swap.undoPrepare();
        return failed(failure);
    }
    if (const platform::Status swapped = swap.swapIn(); !swapped) {
        outcome.result = BuildOutcome::Result::SwapRefused;
        outcome.renameError = swapped.failure();
        return outcome;
    }

    // The user's file waits aside until restore() below; nothing below runs
    // while the tool does.
    const std::string compiled = cursor.path(game::compiledName(request.name));
    const bool compiledBefore = platform::fileExists(compiled);
    const ToolLogMark logBefore = markToolLog(cursor.folder());
    const MakeRun make = runMake(tool, compiled, hooks);
    if (!make.built && !make.stopped)
        outcome.toolErrors = toolErrorLines(cursor.folder(), logBefore);
    outcome.toolStarted = make.started;
    if (!make.started)
        outcome.startFailure = tool.startFailure();
    outcome.toolEnded = tool.hasEnded();
    outcome.toolExitCode = tool.exitCode();

    // While the configuration's journal is emptied below and NAME.u is not
    // yet where the game loads it, the package's journal speaks for it, so
    // that a run killed meanwhile leaves no NAME.u in the tool's folder that
    // the next start does not take away.
    if (request.journal && !compiledBefore) {
        try {
            if (platform::fileExists(compiled) && !platform::isLinkOrSpecial(compiled))
                request.journal->announceCompiled(fingerprintOf(platform::readWholeFile(compiled)));
        } catch (const platform::IoFailure&) {
            // Unread, it is not known for ours: it stays, as it always has.
        }
    }
    swap.restore();
    // A package the tool left unfinished, stopped or failing, is its own.
    if (!make.built && !compiledBefore)
        platform::deleteFile(compiled);
    const game::GameLayout::Placement placed =
        make.built ? layout.placeCompiledPackage(request.name) : game::GameLayout::Placement{};
    if (placed && request.journal) {
        try {
            request.journal->announcePlaced();
        } catch (const platform::IoFailure&) {
            // The clean-up below finishes the journal all the same.
        }
    }
    // Finishing the package's journal, it also keeps a NAME.u that could not
    // be moved from being taken for a killed run's by the next start.
    package::limpiar(package, cursor, outcome.written, request.journal);
    outcome.cleanedUp = true;
    cursor.enter(request.game.paths().system() + "\\");

    if (make.stopped)
        outcome.result = BuildOutcome::Result::Stopped;
    else
        outcome.result = placed ? BuildOutcome::Result::Built : BuildOutcome::Result::NoPackage;
    // The tool did make the package: what failed is the move, which the user
    // can finish.
    if (!make.stopped && !placed && placed.moveFailure) {
        outcome.result = BuildOutcome::Result::NotMoved;
        outcome.moveFailure = placed.moveFailure;
        outcome.compiledFile = compiled;
        outcome.packageTarget = request.game.paths().compiledPackage(request.name);
    }
    return outcome;
}

} // namespace tavrin::build
