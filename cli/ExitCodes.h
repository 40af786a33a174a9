#pragma once

// What tavrin-cli answers a script with (--help and the man page list them).
namespace tavrin::cli {

enum ExitCode : int {
    kSuccess = 0,
    kOtherFailure = 1,      // a file that could not be read or written
    kUsage = 2,             // a command line that cannot be run
    kNoTool = 3,            // the game folder holds no tool this machine runs
    kMediaRefused = 4,      // the picture, the sound or the name refused
    kConfiguration = 5,     // the configuration cannot be patched, or needs the user's eye
    kBusy = 6,              // another build holds the game folder
    kToolFailed = 7,        // the tool did not make the package, or could not start
    kStoppedBySignal = 128, // plus the signal's number
};

} // namespace tavrin::cli
