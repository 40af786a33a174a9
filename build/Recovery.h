#pragma once

#include "build/RunningGame.h"
#include "common/Fingerprint.h"
#include "platform/LockedFile.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Settling what an interrupted build left in the tool's folder, so
// that the game runs on the user's own configuration again.
namespace tavrin::build {

struct Recovery {
    enum class Kind {
        // Nothing of an interrupted build was there.
        Nothing,
        // The user's file is live again, as it was before the build.
        PutBack,
        // The live file had changed since the build moved the user's file
        // aside: it is kept with its changes, without the line the build
        // added, and the user's older file is kept beside it as `backup`.
        KeptChanges,
        // The journal said the game's tool was writing a configuration where
        // there was none, but the file under the live name is not the
        // Default.ini the tool copies, or part of it: it is kept as `backup`,
        // and the tool writes a new one.
        ToolsFileKept,
        // A "utaux2.ini" no journal speaks for, beside a live file that is
        // not a patched copy of it: which is the user's cannot be told.
        UnknownSetAside,
        // A "utaux.ini" no journal speaks for: it may be the user's.
        UnknownCopy,
        // More than one spelling of the configuration's name: which one the
        // game reads cannot be told.
        ManySpellings,
        // The journal names what is not the program's own to change (a path
        // outside the folder, through a link, another name, another user's
        // file behind a link) or files that no longer hold what it recorded:
        // `files` says which. Nothing was touched, the journal included.
        LeftAlone,
        // At start-up, what an interrupted build left was not looked at: the
        // game runs from its folder (`runningGame`) and would write its
        // configuration back over the recovery's, or another build holds the
        // folder and settles it itself. Nothing was touched; a later start or
        // the next build settles it.
        GameRunning,
        Busy,
    };
    Kind kind = Kind::Nothing;
    // The live configuration's name, in the folder.
    std::string live;
    // The package of the interrupted build the journal spoke of (its line is
    // the one removed for Kind::KeptChanges), empty without a journal; the
    // name the user's older file now has (Kind::KeptChanges).
    std::string package;
    std::string backup;
    // The names found, for the kinds that change nothing.
    std::vector<std::string> files;
    // What the interrupted build wrote into its package folder, as its
    // journal says: the only files a clean-up of that folder may delete.
    std::map<std::string, common::Fingerprint> packageFiles;
    // Kind::GameRunning: the programs that run from the game folder.
    RunningGame runningGame;

    // Nothing was changed and no build may run until the user has looked.
    bool blocksBuilding() const {
        return kind == Kind::UnknownSetAside || kind == Kind::UnknownCopy ||
               kind == Kind::ManySpellings || kind == Kind::LeftAlone;
    }
};

// The name given to the user's older file when a changed live file is kept:
// `live` with a local date and time before its extension.
using BackupNamer = std::function<std::string(const std::string& live)>;
std::string datedBackupName(const std::string& live);

// With the journal's lock held: settles what an interrupted build left in
// `folder`, a tool's folder (BASE\System, BASE\System64...), by what its journal says (a NAME.u its
// tool may have left half written included), then empties the journal. Every step can be cut short
// by a crash and done again from the start: nothing of the user's is lost on the way. A kind that
// blocks building changes nothing, the journal included. The journal is read as whoever can write
// the folder wrote it: only the fixed names of the folder's configuration files, a valid package's
// NAME.u and the files the journal recorded the contents of are acted on; the server's
// configurations an edit of them may be settled on are `serverConfigurations`
// (serverConfigurationFiles()) and the folder's own.
Recovery recoverConfiguration(const std::string& folder, platform::LockedFile& journal,
                              const BackupNamer& namer = datedBackupName,
                              const std::vector<std::string>& serverConfigurations = {});

// At start-up: when `folder` shows what an interrupted build leaves (its
// journal, or the user's file set aside) and no build is running there, the
// same recovery; the journal is removed afterwards. A folder another build
// holds is left to it.
Recovery recoverAtStart(const std::string& folder, const BackupNamer& namer = datedBackupName,
                        const std::vector<std::string>& serverConfigurations = {});

// The live file `bytes` without the lines a build of `package` inserted: an
// "EditPackages=" + package line right after an "EditPackages=UTBrowser"
// line. Everything else stays byte for byte.
std::string withoutPackageLines(std::string_view bytes, const std::string& package);

} // namespace tavrin::build
