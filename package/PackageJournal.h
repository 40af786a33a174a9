#pragma once

#include "common/Fingerprint.h"
#include "game/GamePaths.h"
#include "game/Installation.h"
#include "platform/LockedFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the package step and the build write into a package folder, written
// down before each thing is made: the folder, then each file with the bytes it
// is about to hold. The journal is in the System folder and held under the
// system's lock for as long as the folder is this run's, from the package step
// until the clean-up; a run killed at any moment leaves what the next start
// needs to take away all it made there, and nothing that is not its own.
namespace tavrin::package {

using common::Fingerprint;

// The journal's name, in BASE\System.
inline constexpr std::string_view kPackageJournal = "tavrin-package.journal";

// The files a package journal speaks for: by their place in the package
// folder ("Textures\\logo.pcx"), every version of them it announced (the
// texture is written again at the size chosen).
using AnnouncedFiles = std::multimap<std::string, Fingerprint>;

struct PackageRecord {
    std::string name; // the package folder, BASE\NAME
    AnnouncedFiles files;
    // The NAME.u the game's tool wrote in its folder, once the tool has
    // ended: the build's until it is where the game loads it (`placed`).
    std::vector<Fingerprint> compiled;
    bool placed = false;
    bool operator==(const PackageRecord&) const = default;
};

// The journal's text: a header line and the folder's line, then one line per
// file announced ("file SIZE DIGEST PLACE"), per NAME.u the tool left
// ("compiled SIZE DIGEST") and, once that is in BASE\System, "placed"; each
// complete with its line end or never acted on.
std::string packageJournalText(const PackageRecord& record);
std::string announcedFileLine(const std::string& place, const Fingerprint& print);
std::string compiledLine(const Fingerprint& print);
std::string placedLine();

// The record a journal's text holds; empty for a foreign or cut-short text (a
// header or folder line without its end).
std::optional<PackageRecord> parsePackageJournal(std::string_view text);

class PackageJournal {
public:
    // Opens and locks the journal in `systemFolder`. One that another run
    // holds, or that cannot be made, is not ours: held() is false and the
    // writes below do nothing.
    explicit PackageJournal(const std::string& systemFolder);
    // Lets the lock go; the journal stays, for the next start, unless
    // finish() emptied it away.
    ~PackageJournal();
    PackageJournal(const PackageJournal&) = delete;
    PackageJournal& operator=(const PackageJournal&) = delete;

    bool held() const { return file_.held(); }
    // What it says so far, read through the lock (on Windows nothing else may
    // read a locked file).
    std::string contents() const { return file_.contents(); }

    // Before BASE\NAME is made: the journal speaks of that folder from now on.
    void begin(const std::string& name);
    // Before the file at `place` is written with bytes of fingerprint `print`.
    void announce(const std::string& place, const Fingerprint& print);
    // The game's tool has ended and left NAME.u, with these bytes, in its
    // folder: before the build lets go of the configuration's journal, which
    // spoke for it while the tool ran.
    void announceCompiled(const Fingerprint& print);
    // NAME.u is in BASE\System, where the game loads it: it stays.
    void announcePlaced();
    // The package folder has been cleaned up: what is left there is no
    // longer ours, and the journal goes.
    void finish();

private:
    platform::LockedFile file_;
};

// The places a package journal may speak of: the texture, the greeting and
// the three sources. A record naming any other is acted on only for these.
bool isPackagePlace(std::string_view place);

// At start-up, before anything else: when BASE\System holds a package journal
// no running program holds, removes from the package folder it names the
// files whose bytes it announced, the temporaries of ours beside them, then
// the folders when they are empty; a NAME.u the tool left in one of the
// installation's tool folders, while it holds the bytes announced and was
// never placed; and then the journal. A name that is not a package's, a
// folder or file that is a link or special file, and a file with other bytes,
// are left as they are, and so is a journal that is not one of ours. Returns
// the package it settled, if any.
std::optional<std::string> recoverPackageFolder(const game::Installation& game);

} // namespace tavrin::package
