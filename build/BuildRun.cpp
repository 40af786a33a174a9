#include "build/BuildRun.h"

#include "build/Configuration.h"
#include "build/GameLayout.h"
#include "build/GamePaths.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace tavrin::build {

BuildOutcome runBuild(const BuildRequest& request, Cursor& cursor, Tool& tool,
                      const WaitHooks& hooks) {
    const GamePaths game(request.base);
    const GameLayout layout = gameLayout(request.base, platform::machineName());
    BuildOutcome outcome;
    const auto failed = [&outcome](const platform::IoFailure& failure) {
        outcome.result = BuildOutcome::Result::IoFailed;
        outcome.ioFailure = failure;
        return outcome;
    };

    try {
        package::writesplash(cursor, request.base, request.name);
        package::writeSplashHUDMutator(cursor, request.base, request.name, request.withAudio,
                                       request.tamanoLogo);
        package::writesplashnotify(cursor, request.base, request.name);
    } catch (const platform::IoFailure& failure) {
        return failed(failure);
    }

    // From here on the configuration and NAME.u are looked for where the
    // cursor stands: the tool's folder (the System folder, or a native tool's
    // own), unless it could not be entered.
    cursor.enter(layout.toolFolder());
    Configuration configuration(cursor.folder());
    try {
        ensureConfiguration(tool, configuration, hooks);
        configuration.writePatchedCopy(request.name);
    } catch (const platform::IoFailure& failure) {
        return failed(failure);
    }
    if (const platform::Status swapped = configuration.swapIn(); !swapped) {
        outcome.result = BuildOutcome::Result::SwapRefused;
        outcome.renameError = swapped.failure();
        return outcome;
    }

    // The user's file waits aside until restore() below.
    const std::string compiled = cursor.path(compiledName(request.name));
    outcome.toolStarted = runMake(tool, compiled, hooks).started;
    outcome.toolEnded = tool.hasEnded();
    outcome.toolExitCode = tool.exitCode();

    configuration.restore();
    package::limpiar(request.base, request.name, cursor);
    outcome.cleanedUp = true;
    layout.placeCompiledPackage(request.name);
    cursor.enter(game.system() + "\\");

    outcome.result = platform::fileExists(cursor.path(compiledName(request.name)))
                         ? BuildOutcome::Result::Built
                         : BuildOutcome::Result::NoPackage;
    return outcome;
}

} // namespace tavrin::build
