#pragma once

#include "platform/FileSystem.h"

#include <string>

namespace tavrin::build {

// The game configuration across a build, in the folder the build works in
// (the tool's folder: BASE\System, or a native tool's own such as
// BASE\System64): the live file "unrealtournament.ini", the
// patched copy "utaux.ini" that goes live while the tool compiles, and the
// user's own file, which waits aside as "utaux2.ini" meanwhile. Names are
// matched without regard to case; the live file keeps the spelling it has,
// because case-sensitive systems find it only under that one.
class Configuration {
public:
    explicit Configuration(std::string folder);

    // The live configuration as it is spelled on disk, or under the game's own
    // spelling "UnrealTournament.ini" when there is none.
    std::string live() const;
    // The same, without the folder.
    std::string liveName() const;
    bool exists() const;
    // The patched copy's path.
    std::string copy() const;
    // A file `name` of the folder as the user finds it from the game folder,
    // for a message: "System64/UnrealTournament.ini".
    std::string shownName(std::string_view name) const;

    // Writes the patched copy from the live configuration, adding package
    // `packageName` after each "EditPackages=UTBrowser" line. Failures throw
    // platform::IoFailure naming "System64/UnrealTournament.ini" or
    // "System64/utaux.ini" (shownName()).
    void writePatchedCopy(const std::string& packageName) const;

    // When the live configuration is a link to a file kept elsewhere (as
    // servers often have it): that file, which the swap writes through to so
    // that the link stays a link to it. Empty for a file of its own.
    std::string linkedTarget() const;

    // Moves the user's file aside and the patched copy live. Fails, saying
    // why, when the first move fails; nothing else is done then and the
    // user's file stays live. The second move's result is not looked at.
    // A live configuration that is a link stays one: the user's bytes wait
    // aside in a file of their own, and the patched copy's are written into
    // the linked file in one step, the copy going.
    platform::Status swapIn();

    // Puts the user's file back: deletes the live file, our patched copy, and
    // gives the user's file the live name (into a linked file: its bytes, in
    // one step, and the file aside goes). Only for a build whose swapIn()
    // succeeded. Returns whether the user's file is live again.
    bool restore();

private:
    platform::Status swapThroughLink(const std::string& target);

    std::string folder_;
};

// The user's file waiting aside as "utaux2.ini" in `folder` written into the
// linked file `target` in one step, then the file aside removed. Returns
// whether both were done.
bool putBackThroughLink(const std::string& folder, const std::string& target);

} // namespace tavrin::build
