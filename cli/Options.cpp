#include "cli/Options.h"

#include "wording/CommandLineText.h"

#include <array>
#include <string_view>
#include <utility>

namespace tavrin::cli {

namespace {

enum class Key {
    Game,
    Name,
    Picture,
    Sound,
    Size,
    Convert,
    ConvertTo,
    Check,
    AddLines,
    LinesOnly,
    ServerConfiguration,
    ReplaceLogos,
    Redirect,
    Help,
    Version
};

struct OptionForm {
    Key key;
    std::string_view longName;
    char shortName; // '\0': none
    bool takesValue;
};

constexpr std::array kOptions{
    OptionForm{Key::Game, "juego", 'j', true},
    OptionForm{Key::Name, "nombre", 'n', true},
    OptionForm{Key::Picture, "imagen", 'i', true},
    OptionForm{Key::Sound, "sonido", 's', true},
    OptionForm{Key::Size, "tamaño", 't', true},
    OptionForm{Key::Convert, "convertir", 'c', false},
    OptionForm{Key::ConvertTo, "convertir-a", '\0', true},
    OptionForm{Key::Check, "comprobar", '\0', false},
    OptionForm{Key::AddLines, "añadir-líneas", '\0', false},
    OptionForm{Key::LinesOnly, "solo-líneas", '\0', false},
    OptionForm{Key::ServerConfiguration, "configuración", '\0', true},
    OptionForm{Key::ReplaceLogos, "reemplazar-logo", '\0', false},
    OptionForm{Key::Redirect, "uz", '\0', false},
    OptionForm{Key::Help, "help", 'h', false},
    OptionForm{Key::Version, "version", 'V', false},
};

// `name` without the accents and the tildes Spanish puts on its letters:
// precomposed (as terminals on Linux and Windows send them) or as a letter
// and a combining mark after it (as some keyboards and macOS's file names
// give them). Anything else stays as it is.
std::string plainSpelling(std::string_view name) {
    static constexpr std::pair<std::string_view, char> kAccented[] = {
        {"\u00E1", 'a'}, {"\u00E9", 'e'}, {"\u00ED", 'i'}, {"\u00F3", 'o'}, {"\u00FA", 'u'},
        {"\u00FC", 'u'}, {"\u00F1", 'n'}, {"\u00C1", 'A'}, {"\u00C9", 'E'}, {"\u00CD", 'I'},
        {"\u00D3", 'O'}, {"\u00DA", 'U'}, {"\u00DC", 'U'}, {"\u00D1", 'N'}};
    std::string plain;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        // U+0300 to U+036F, the combining marks: CC 80 to CD AF.
        if (at + 1 < name.size() && (byte == 0xCC || byte == 0xCD)) {
            const auto next = static_cast<unsigned char>(name[at + 1]);
            if (next >= 0x80 && next <= 0xBF && (byte == 0xCC || next <= 0xAF)) {
                at += 2;
                continue;
            }
        }
        bool replaced = false;
        for (const auto& [accented, letter] : kAccented) {
            if (name.substr(at, accented.size()) == accented) {
                plain += letter;
                at += accented.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            plain += name[at++];
    }
    return plain;
}

const OptionForm* byLongName(std::string_view name) {
    const std::string plain = plainSpelling(name);
    for (const OptionForm& option : kOptions) {
        if (plainSpelling(option.longName) == plain)
            return &option;
    }
    return nullptr;
}

const OptionForm* byShortName(char name) {
    for (const OptionForm& option : kOptions) {
        if (option.shortName != '\0' && option.shortName == name)
            return &option;
    }
    return nullptr;
}

UsageError usage(const std::string& problem) {
    return {usageErrorText(problem)};
}

} // namespace

Parsed parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool help = false;
    bool version = false;
    bool nameGiven = false;
    bool pictureGiven = false;
    std::optional<UsageError> error;
    // --solo-líneas as typed, and the first option given that asks for a
    // build, as typed.
    std::string linesOnlyShown;
    std::string buildOptionShown;

    const auto apply = [&](const OptionForm& option, const std::string& value,
                           const std::string& shown) {
        const auto asksForBuild = [&] {
            if (buildOptionShown.empty())
                buildOptionShown = shown;
        };
        switch (option.key) {
        case Key::Game:
            options.gameFolder = value;
            break;
        case Key::Name:
            options.name = value;
            nameGiven = true;
            break;
        case Key::Picture:
            asksForBuild();
            options.picture = value;
            pictureGiven = true;
            break;
        case Key::Sound:
            asksForBuild();
            options.sound = value;
            break;
        case Key::Size:
            asksForBuild();
            if (value == "64" || value == "128" || value == "256")
                options.size = std::stoi(value);
            else if (!error)
                error = usage(badSizeProblem(value));
            break;
        case Key::Convert:
            asksForBuild();
            options.convert = true;
            break;
        case Key::ConvertTo:
            asksForBuild();
            options.convertTo = value;
            options.convert = true;
            break;
        case Key::Check:
            options.checkOnly = true;
            break;
        case Key::AddLines:
            options.addServerLines = true;
            break;
        case Key::LinesOnly:
            linesOnlyShown = shown;
            options.linesOnly = true;
            options.addServerLines = true;
            break;
        case Key::ServerConfiguration:
            options.serverConfiguration = value;
            options.addServerLines = true;
            break;
        case Key::ReplaceLogos:
            options.replaceLogos = true;
            options.addServerLines = true;
            break;
        case Key::Redirect:
            asksForBuild();
            options.redirect = true;
            break;
        case Key::Help:
            help = true;
            break;
        case Key::Version:
            version = true;
            break;
        }
    };

    bool onlyArguments = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& word = arguments[at];
        const auto nextValue = [&](const std::string& shown) -> std::optional<std::string> {
            if (at + 1 < arguments.size())
                return arguments[++at];
            if (!error)
                error = usage(missingValueProblem(shown));
            return std::nullopt;
        };
        if (onlyArguments || word.size() < 2 || word[0] != '-') {
            if (!error)
                error = usage(extraArgumentProblem(word));
            continue;
        }
        if (word == "--") {
            onlyArguments = true;
            continue;
        }
        if (word.rfind("--", 0) == 0) {
            const std::size_t equals = word.find('=');
            const std::string name =
                word.substr(2, equals == std::string::npos ? equals : equals - 2);
            const OptionForm* option = byLongName(name);
            const std::string shown = "--" + name;
            if (option == nullptr) {
                if (!error)
                    error = usage(unknownOptionProblem(shown));
                continue;
            }
            if (!option->takesValue) {
                if (equals != std::string::npos && !error)
                    error = usage(unexpectedValueProblem(shown));
                apply(*option, {}, shown);
            } else if (equals != std::string::npos) {
                apply(*option, word.substr(equals + 1), shown);
            } else if (const std::optional<std::string> value = nextValue(shown)) {
                apply(*option, *value, shown);
            }
            continue;
        }
        // Short options, several flags in one word ("-cV") and a value
        // attached to the last ("-t128") or following it.
        for (std::size_t letter = 1; letter < word.size(); ++letter) {
            const OptionForm* option = byShortName(word[letter]);
            const std::string shown = std::string("-") + word[letter];
            if (option == nullptr) {
                if (!error)
                    error = usage(unknownOptionProblem(shown));
                break;
            }
            if (!option->takesValue) {
                apply(*option, {}, shown);
                continue;
            }
            if (letter + 1 < word.size())
                apply(*option, word.substr(letter + 1), shown);
            else if (const std::optional<std::string> value = nextValue(shown))
                apply(*option, *value, shown);
            break;
        }
    }

    // Help and version are asked for whatever else the line holds.
    if (help)
        return ShowHelp{};
    if (version)
        return ShowVersion{};
    if (error)
        return *error;
    if (options.linesOnly && !buildOptionShown.empty())
        return usage(notWithLinesOnlyProblem(buildOptionShown, linesOnlyShown));
    if (!nameGiven || options.name.empty())
        return usage(missingOptionProblem("--nombre"));
    if (options.linesOnly)
        return options;
    if (!pictureGiven || options.picture.empty())
        return usage(missingOptionProblem("--imagen"));
    return options;
}

} // namespace tavrin::cli
