#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a build writes down before it moves the user's configuration, so that
// whoever finds the folder after a crash knows which file is whose.
namespace tavrin::build {

// Tells two versions of a file apart: its size and a 64-bit FNV-1a digest.
struct Fingerprint {
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprintOf(std::string_view bytes);

struct JournalEntry {
    std::string package;  // NAME, whose line the patched copy adds
    std::string liveName; // the live configuration's spelling when it was moved
    Fingerprint users;    // the user's file, when the build began
    // The patched copy, written down once it is complete and before the
    // user's file is moved: without it, nothing has been moved.
    std::optional<Fingerprint> patched;
    // Set by a recovery that keeps a changed live file: the name the user's
    // older file is being given.
    std::optional<std::string> backup;
    bool operator==(const JournalEntry&) const = default;
};

// The journal's text: a header line, one line per field and a closing line,
// so that a journal cut short by a crash is known for one; then the lines
// added as the work goes on, each complete with its line end or ignored.
std::string journalText(const JournalEntry& entry);
std::string patchedLine(const Fingerprint& patched);
std::string backupLine(const std::string& backupName);

// The entry a journal's text holds; empty for an empty, cut-short or foreign
// text.
std::optional<JournalEntry> parseJournal(std::string_view text);

} // namespace tavrin::build
