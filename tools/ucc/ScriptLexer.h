#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tokens of one UnrealScript source, as far as the tool's checks need
// them: words, name literals ('...'), string literals ("...") and single
// symbols, each with its line. Comments are dropped. The #exec lines are kept
// apart, whole, because the compiler runs them instead of parsing them.
namespace tavrin::ucc {

struct Token {
    enum class Kind { Word, Name, String, Symbol };
    Kind kind;
    // A word or symbol as written; a literal without its quotes.
    std::string text;
    int line;
    // Written right after the previous token, with no blank or comment
    // between: Texture'X' is a reference, Texture 'X' is not.
    bool glued;
};

struct ExecLine {
    // What follows "#exec" on the line.
    std::string command;
    int line;
};

struct LexedSource {
    std::vector<Token> tokens;
    std::vector<ExecLine> execs;
};

struct SourceError {
    int line;
    std::string message;
};

struct LexResult {
    LexedSource source;
    // The first literal or comment left open, when there is one.
    std::optional<SourceError> error;
};

LexResult lexSource(std::string_view text);

} // namespace tavrin::ucc
