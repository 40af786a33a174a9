#include "tools/ucc/ScriptLexer.h"

#include "tools/ucc/Text.h"

namespace tavrin::ucc {

namespace {

bool isWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isWordPart(char c) {
    return isWordStart(c) || (c >= '0' && c <= '9');
}

// Numbers are words too: the checks never look inside them, and "1.0" then
// splits into harmless pieces.
bool isWordChar(char c) {
    return isWordPart(c) || static_cast<unsigned char>(c) >= 0x80;
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    LexResult run() {
        while (pos_ < text_.size() && !result_.error) {
            if (atLineStart_ && takeExecLine())
                continue;
            step();
        }
        if (!result_.error && inComment_)
            fail(commentLine_, "Unterminated /* comment");
        return std::move(result_);
    }

private:
    // A line whose first non-blank text is #exec, taken whole.
    bool takeExecLine() {
        std::size_t start = pos_;
        while (start < text_.size() && (text_[start] == ' ' || text_[start] == '\t'))
            ++start;
        if (inComment_ || !startsWithName(text_.substr(start), "#exec"))
            return false;
        const std::size_t after = start + 5;
        if (after < text_.size() && isWordPart(text_[after]))
            return false;
        std::size_t end = text_.find('\n', after);
        if (end == std::string_view::npos)
            end = text_.size();
        std::string_view command = text_.substr(after, end - after);
        result_.source.execs.push_back({std::string(trimmed(command)), line_});
        pos_ = end;
        glued_ = false;
        return true;
    }

    void step() {
        const char c = text_[pos_];
        atLineStart_ = false;
        if (c == '\n') {
            ++line_;
            ++pos_;
            atLineStart_ = true;
            glued_ = false;
            return;
        }
        if (inComment_) {
            if (text_.substr(pos_, 2) == "*/") {
                inComment_ = false;
                pos_ += 2;
            } else {
                ++pos_;
            }
            return;
        }
        if (isBlank(c)) {
            ++pos_;
            glued_ = false;
            return;
        }
        if (text_.substr(pos_, 2) == "//") {
            while (pos_ < text_.size() && text_[pos_] != '\n')
                ++pos_;
            return;
        }
        if (text_.substr(pos_, 2) == "/*") {
            inComment_ = true;
            commentLine_ = line_;
            pos_ += 2;
            glued_ = false;
            return;
        }
        if (c == '"' || c == '\'') {
            takeLiteral(c);
            return;
        }
        if (isWordChar(c)) {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && isWordChar(text_[pos_]))
                ++pos_;
            push(Token::Kind::Word, std::string(text_.substr(start, pos_ - start)));
            return;
        }
        ++pos_;
        push(Token::Kind::Symbol, std::string(1, c));
    }

    // Literals end on their line. Strings know backslash escapes; names do
    // not.
    void takeLiteral(char quote) {
        const bool isString = quote == '"';
        std::string value;
        std::size_t at = pos_ + 1;
        while (at < text_.size() && text_[at] != quote && text_[at] != '\n' && text_[at] != '\r') {
            if (isString && text_[at] == '\\' && at + 1 < text_.size() && text_[at + 1] != '\n')
                ++at;
            value += text_[at];
            ++at;
        }
        if (at >= text_.size() || text_[at] != quote) {
            fail(line_, isString ? "Unterminated string literal" : "Unterminated name literal");
            return;
        }
        pos_ = at + 1;
        push(isString ? Token::Kind::String : Token::Kind::Name, std::move(value));
    }

    void push(Token::Kind kind, std::string text) {
        result_.source.tokens.push_back({kind, std::move(text), line_, glued_});
        glued_ = true;
    }

    void fail(int line, std::string message) {
        result_.error = SourceError{line, std::move(message)};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
    bool glued_ = false;
    bool inComment_ = false;
    int commentLine_ = 0;
    LexResult result_;
};

} // namespace

LexResult lexSource(std::string_view text) {
    return Lexer(text).run();
}

} // namespace tavrin::ucc
