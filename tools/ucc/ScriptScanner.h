#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One script source read as far as the stand-in checks it: the class it
// declares, its #exec directives and the object literals it names. Strings
// "..." and names '...' are read as single tokens, so the brackets inside them
// do not count; comments are skipped.
namespace tavrin::ucc {

// A fault in a source, at a line counted from 1.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// "#exec TEXTURE IMPORT FILE=... NAME=...": the first two words, upper-cased,
// and the KEY=VALUE parameters with the quotes of their values removed.
struct Directive {
    int line = 0;
    std::string type;
    std::string verb;
    std::vector<std::pair<std::string, std::string>> parameters;

    // The value of a parameter, its key compared without regard to case.
    std::optional<std::string> parameter(std::string_view key) const;
};

// Texture'X', sound'X' or class'X', with X as written.
struct ObjectReference {
    enum class Kind { Texture, Sound, Class };
    Kind kind = Kind::Class;
    std::string name;
    int line = 0;
};

struct ScriptFacts {
    std::string className;
    std::string parentName;
    std::vector<Directive> directives;
    std::vector<ObjectReference> references;
};

// Reads the source of the class the file `fileName` (like "splash.uc")
// must declare. Throws ScriptError at the first fault: a missing or misnamed
// class declaration, an unterminated string or name, unbalanced braces or
// parentheses.
ScriptFacts scanScript(std::string_view text, std::string_view fileName);

} // namespace tavrin::ucc
