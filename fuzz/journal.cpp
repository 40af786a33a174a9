// Both journals a recovery reads lie in a folder whoever owns the game can
// write: any bytes must be read without fault, and what is read must be what
// writing it again gives back, so that a recovery acts on the entry the bytes
// hold and nothing else. An edit's names that pass as its own stay in the
// configuration's folder.
#include "build/OwnedNames.h"
#include "build/ServerLinesJournal.h"
#include "build/SwapJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrin::build;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto entry = parseJournal(text)) {
        require(parseJournal(journalText(*entry)) == entry, "a build's journal read back differs");
        require(!isServerLinesJournal(text), "a build's journal taken for an edit's");
    }

    const auto edit = parseServerLinesJournal(text);
    if (!edit)
        return 0;
    require(isServerLinesJournal(text), "an edit's journal without its header");
    require(parseServerLinesJournal(serverLinesJournalText(*edit)) == edit,
            "an edit's journal read back differs");
    if (unownedNames(*edit).empty()) {
        for (const std::string* path : {&edit->live, &edit->fresh, &edit->backup}) {
            require(!hasDotEntry(*path), "an edit's name with a dot entry passed");
            require(folderPartOf(*path) == folderPartOf(edit->live),
                    "an edit's file outside the configuration's folder passed");
            require(isPlainName(lastEntryOf(*path)), "an edit's name that is no plain name passed");
        }
    }
    return 0;
}
