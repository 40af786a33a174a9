#include "build/RunningGame.h"

#include "common/Ascii.h"
#include "game/GameLayout.h"
#include "game/GamePaths.h"
#include "platform/FileSystem.h"
#include "platform/RunningPrograms.h"

#include <algorithm>
#include <set>
#include <span>
#include <string_view>

namespace tavrin::build {

namespace {

// The game's own programs, by name: its command-line tools (those of
// game/GameLayout.h and the Windows one), its native servers and clients, and
// the Windows game and editor. Matched without regard to case, as Windows
// names are.
constexpr std::string_view kNativePrograms[] = {
    "ucc-bin", "ucc-bin-amd64", "ucc-bin-arm64", "ucc-bin-x86",
    "ut-bin",  "ut-bin-amd64",  "ut-bin-arm64",  "ut-bin-x86",
};
constexpr std::string_view kWindowsPrograms[] = {"ucc.exe", "UnrealTournament.exe", "UnrealEd.exe"};

bool oneOf(std::string_view name, std::span<const std::string_view> names) {
    return std::ranges::any_of(
        names, [name](std::string_view known) { return common::equalsIgnoringCase(name, known); });
}

bool isGameProgramName(std::string_view name) {
    return oneOf(name, kNativePrograms) || oneOf(name, kWindowsPrograms);
}

// The last component of a path written with either separator.
std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// The folders of BASE the game's programs are kept in, as native paths:
// System and the native tools' folders (System64, SystemARM64), those that
// exist.
std::vector<std::string> programFolders(const game::Installation& game) {
    std::vector<std::string> folders{platform::resolvePath(game.paths().system())};
    for (const std::string_view tool : game::kNativeTools) {
        const std::string folder =
            platform::resolvePath(platform::joinPath(game.base(), tool.substr(0, tool.find('\\'))));
        if (platform::folderExists(folder) && std::ranges::find(folders, folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

// Whether the native file `program` is one of the game's programs: a game
// program's name in one of the game's program folders, the folder compared
// through every link (a System64 that leads elsewhere, a game folder reached
// through a link). The file itself need not exist: a program replaced on disk
// while it runs still runs from its folder.
bool isGameProgram(std::string_view program, const std::vector<std::string>& folders) {
    if (program.empty() || !isGameProgramName(fileNameOf(program)))
        return false;
    const std::string folder(folderOf(program));
    return !folder.empty() && std::ranges::any_of(folders, [&](const std::string& own) {
        return platform::sameFolder(folder, own);
    });
}

bool isWine(std::string_view program) {
    return common::startsWithIgnoringCase(fileNameOf(program), "wine");
}

} // namespace

// The rule: a process is the game when its program file, every link
// followed, is one of the game's programs (isGameProgram()); or when it is
// Wine (its program's name begins with "wine": wine, wine64, their
// preloaders) and a word of its command line names, through that Wine's
// drives, the Windows tool, game or editor in one of the game's program
// folders. A process we may not look at (another user's, when we are not
// root) is judged by the first word of its command line when that is a full
// path. Nothing else counts: a shell, an editor, `tail -f` or a terminal
// standing in System, another tavrin, a program of the user's stored in the
// game folder. This process and those that started it never count.
RunningGame findRunningGame(const game::Installation& game) {
    std::set<long long> ours{platform::ownProcessId()};
    for (const long long ancestor : platform::ownAncestors())
        ours.insert(ancestor);
    const std::vector<std::string> folders = programFolders(game);

    RunningGame found;
    found.folder = game.base();
    for (const platform::RunningProgram& process : platform::runningPrograms()) {
        if (ours.contains(process.id))
            continue;
        std::string program = process.program;
        if (program.empty() && !process.commandLine.empty() &&
            process.commandLine.front().starts_with('/'))
            program = process.commandLine.front();
        bool counts = isGameProgram(program, folders);
        if (!counts && isWine(program)) {
            counts = std::ranges::any_of(process.commandLine, [&](const std::string& word) {
                return oneOf(fileNameOf(word), kWindowsPrograms) &&
                       isGameProgram(platform::wineProgramFile(process, word), folders);
            });
        }
        if (counts)
            found.programs.push_back({process.id, program});
    }
    std::ranges::sort(found.programs, {}, &RunningGameProgram::processId);
    return found;
}

} // namespace tavrin::build
