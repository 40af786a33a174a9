#pragma once

#include "common/Fingerprint.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The journal of an edit of the server's configuration (addServerLines()), in
// the builds' journal file: a build's recovery never mistakes it for its own,
// whose first line differs.
namespace tavrin::build {

// What the journal says while an edit is under way: the configuration, the
// file its new text is written to and the dated copy of the old one, with
// what each holds; `ready` once both are complete, from when the edit is
// finished, never undone.
struct ServerLinesJournal {
    std::string live;
    std::string fresh;
    std::string backup;
    common::Fingerprint before;
    common::Fingerprint after;
    bool ready = false;
    bool operator==(const ServerLinesJournal&) const = default;
};

// The journal's text: a header line unlike a build's, one line per field and
// a closing line, so that one cut short is known for one; then the "ready"
// line, added once the files are complete.
std::string serverLinesJournalText(const ServerLinesJournal& edit);
std::string serverLinesReadyLine();

// Whether `text` begins with the header line of an edit's journal, complete.
bool isServerLinesJournal(std::string_view text);

// The edit a journal's text holds; empty for a text cut short or another's.
std::optional<ServerLinesJournal> parseServerLinesJournal(std::string_view text);

// What of `edit` is not named the way the edit names its files, each as the
// journal's line gives it: a path with a "." or ".." entry, a new file or a
// copy outside the configuration's folder or under another name than the
// edit gives them. Empty when every name is the edit's own; whether the
// configuration is one the edit may change, and what stands at each name, is
// for the recovery to look at.
std::vector<std::string> unownedNames(const ServerLinesJournal& edit);

} // namespace tavrin::build
