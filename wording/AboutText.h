#pragma once

#include <string>

// The About window's words.
namespace tavrin {

struct AboutTexts {
    std::string windowTitle;
    std::string version; // "v" and the program's version
    std::string credits;
    std::string product;
    // The raised panel's caption, which shows where the title leaves room.
    std::string panelCaption;
    // The title as the window is made, before its typing starts.
    std::string title;
    // The title as it is typed out, letter by letter, and the cursor after it.
    std::string typedTitle;
    std::string cursor;
    std::string note; // the small line at the panel's foot
    std::string close;
};

AboutTexts aboutTexts();

} // namespace tavrin
