#include "tools/ucc/ScriptScanner.h"

#include "tools/ucc/Text.h"

#include <cctype>

namespace tavrin::ucc {

std::optional<std::string> Directive::parameter(std::string_view key) const {
    for (const auto& [name, value] : parameters) {
        if (equalsIgnoringCase(name, key))
            return value;
    }
    return std::nullopt;
}

namespace {

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// `text` is what follows "#exec" on its line.
Directive parseDirective(std::string_view text, int line) {
    Directive directive;
    directive.line = line;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && text[i] != '=')
            ++i;
        const std::string_view word = text.substr(start, i - start);
        if (i < text.size() && text[i] == '=') {
            ++i;
            std::string value;
            if (i < text.size() && text[i] == '"') {
                const auto close = text.find('"', i + 1);
                if (close == std::string_view::npos)
                    throw ScriptError(line, "Unterminated string in #exec directive");
                value = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < text.size() && !isBlank(text[i]))
                    ++i;
                value = text.substr(valueStart, i - valueStart);
            }
            directive.parameters.emplace_back(word, std::move(value));
        } else if (directive.type.empty()) {
            directive.type = upperCase(word);
        } else if (directive.verb.empty()) {
            directive.verb = upperCase(word);
        }
    }
    return directive;
}

class Scanner {
public:
    explicit Scanner(std::string_view fileName) : fileName_(fileName), stem_(stemOf(fileName)) {}

    void scanLine(std::string_view line, int number) {
        if (!inComment_ && startsWithIgnoringCase(trimBlanks(line), "#")) {
            const std::string_view trimmed = trimBlanks(line);
            if (startsWithIgnoringCase(trimmed, "#exec") &&
                (trimmed.size() == 5 || isBlank(trimmed[5])))
                facts_.directives.push_back(parseDirective(trimmed.substr(5), number));
            return;
        }
        std::size_t i = 0;
        while (i < line.size()) {
            if (inComment_) {
                const auto end = line.find("*/", i);
                if (end == std::string_view::npos)
                    return;
                inComment_ = false;
                i = end + 2;
                continue;
            }
            const char c = line[i];
            if (isBlank(c)) {
                ++i;
            } else if (line.substr(i, 2) == "//") {
                return;
            } else if (line.substr(i, 2) == "/*") {
                inComment_ = true;
                commentLine_ = number;
                i += 2;
            } else if (isIdentifierChar(c)) {
                const std::size_t start = i;
                while (i < line.size() && isIdentifierChar(line[i]))
                    ++i;
                word(line.substr(start, i - start), number);
            } else if (c == '"') {
                i = skipString(line, i, number);
                token(number);
            } else if (c == '\'') {
                const auto close = line.find('\'', i + 1);
                if (close == std::string_view::npos)
                    throw ScriptError(number, "Unterminated name");
                name(line.substr(i + 1, close - i - 1), number);
                i = close + 1;
            } else {
                token(number);
                if (c == '(' || c == '{')
                    open_.emplace_back(c, number);
                else if (c == ')' || c == '}')
                    close(c, number);
                ++i;
            }
        }
    }

    ScriptFacts finish(int lastLine) {
        if (inComment_)
            throw ScriptError(commentLine_, "Unterminated comment");
        if (step_ != Step::Done)
            declarationFault(lastLine < 1 ? 1 : lastLine);
        if (!open_.empty()) {
            const auto [bracket, line] = open_.back();
            throw ScriptError(line, ucc::quoted(std::string(1, bracket)) + " is never closed");
        }
        return std::move(facts_);
    }

private:
    enum class Step { Class, Name, Keyword, Parent, Done };

    // Anything significant that is not a word: it breaks a reference's
    // keyword from its name and has no place in the class declaration.
    void token(int line) {
        previousWord_.clear();
        if (step_ != Step::Done)
            declarationFault(line);
    }

    void word(std::string_view text, int line) {
        previousWord_ = text;
        switch (step_) {
        case Step::Class:
            if (!equalsIgnoringCase(text, "class"))
                declarationFault(line);
            step_ = Step::Name;
            break;
        case Step::Name:
            if (!equalsIgnoringCase(text, stem_))
                throw ScriptError(line, "Class name " + ucc::quoted(text) +
                                            " does not match the file name " +
                                            ucc::quoted(fileName_));
            facts_.className = text;
            step_ = Step::Keyword;
            break;
        case Step::Keyword:
            if (!equalsIgnoringCase(text, "expands") && !equalsIgnoringCase(text, "extends"))
                declarationFault(line);
            keyword_ = text;
            step_ = Step::Parent;
            break;
        case Step::Parent:
            facts_.parentName = text;
            step_ = Step::Done;
            break;
        case Step::Done:
            break;
        }
    }

    [[noreturn]] void declarationFault(int line) const {
        switch (step_) {
        case Step::Class:
            throw ScriptError(line, "Script must begin with a class declaration");
        case Step::Name:
            throw ScriptError(line, "Missing class name after 'class'");
        case Step::Keyword:
            throw ScriptError(line, "Missing 'expands' or 'extends' after class name " +
                                        ucc::quoted(facts_.className));
        case Step::Parent:
        case Step::Done:
            break;
        }
        throw ScriptError(line, "Missing parent class name after " + ucc::quoted(keyword_));
    }

    void name(std::string_view text, int line) {
        std::optional<ObjectReference::Kind> kind;
        if (equalsIgnoringCase(previousWord_, "texture"))
            kind = ObjectReference::Kind::Texture;
        else if (equalsIgnoringCase(previousWord_, "sound"))
            kind = ObjectReference::Kind::Sound;
        else if (equalsIgnoringCase(previousWord_, "class"))
            kind = ObjectReference::Kind::Class;
        token(line);
        if (kind)
            facts_.references.push_back({*kind, std::string(text), line});
    }

    void close(char bracket, int line) {
        const char opening = bracket == ')' ? '(' : '{';
        if (open_.empty())
            throw ScriptError(line, "Unexpected " + ucc::quoted(std::string(1, bracket)) +
                                        " with no matching " +
                                        ucc::quoted(std::string(1, opening)));
        const auto [top, topLine] = open_.back();
        if (top != opening)
            throw ScriptError(line, "Unexpected " + ucc::quoted(std::string(1, bracket)) +
                                        " before the " + ucc::quoted(std::string(1, top)) +
                                        " of line " + std::to_string(topLine) + " is closed");
        open_.pop_back();
    }

    // Returns the index after the closing quote; a backslash escapes one character.
    static std::size_t skipString(std::string_view line, std::size_t start, int number) {
        for (std::size_t i = start + 1; i < line.size(); ++i) {
            if (line[i] == '\\')
                ++i;
            else if (line[i] == '"')
                return i + 1;
        }
        throw ScriptError(number, "Unterminated string");
    }

    std::string fileName_;
    std::string stem_;
    ScriptFacts facts_;
    Step step_ = Step::Class;
    std::string keyword_;
    std::string previousWord_;
    std::vector<std::pair<char, int>> open_;
    bool inComment_ = false;
    int commentLine_ = 0;
};

} // namespace

ScriptFacts scanScript(std::string_view text, std::string_view fileName) {
    Scanner scanner(fileName);
    int number = 0;
    for (std::string_view line : splitLines(text))
        scanner.scanLine(line, ++number);
    return scanner.finish(number);
}

} // namespace tavrin::ucc
