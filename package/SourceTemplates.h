#pragma once

#include <span>
#include <string_view>

// The three script sources as fixed rows of text. A row is written only when
// its condition holds; the blanks at the end of the rows are part of the text.
namespace tavrin::package {

enum class Condition {
    Always,
    WithAudio, // the audio box is checked
    Size64,    // the logo is drawn at 64 pixels
    Size128,   // ... at 128 pixels
    OtherSize, // ... at any other size, drawn as 256
};

// Marks where a row carries the package name, which qualifies a class.
struct PackageName {};
inline constexpr PackageName packageName{};

struct TemplateRow {
    constexpr TemplateRow(Condition condition, std::string_view text)
        : when(condition), beforeName(text) {}
    constexpr TemplateRow(Condition condition, std::string_view before, PackageName,
                          std::string_view after)
        : when(condition), beforeName(before), namesPackage(true), afterName(after) {}

    Condition when;
    std::string_view beforeName;
    bool namesPackage = false;
    std::string_view afterName;
};

std::span<const TemplateRow> splashRows();           // "splash.uc"
std::span<const TemplateRow> splashHudMutatorRows(); // "SplashHUDMutator.uc"
std::span<const TemplateRow> splashNotifyRows();     // "SplashNotify.uc"

} // namespace tavrin::package
