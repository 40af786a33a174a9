#include "cli/Options.h"

#include "wording/CommandLineText.h"

#include <array>
#include <string_view>

namespace tavrin::cli {

namespace {

enum class Key { Game, Name, Picture, Sound, Size, Convert, ConvertTo, Check, Help, Version };

struct Spec {
    Key key;
    std::string_view longName;
    char shortName; // '\0': none
    bool takesValue;
};

constexpr std::array kSpecs{
    Spec{Key::Game, "juego", 'j', true},
    Spec{Key::Name, "nombre", 'n', true},
    Spec{Key::Picture, "imagen", 'i', true},
    Spec{Key::Sound, "sonido", 's', true},
    Spec{Key::Size, "tamano", 't', true},
    Spec{Key::Convert, "convertir", 'c', false},
    Spec{Key::ConvertTo, "convertir-a", '\0', true},
    Spec{Key::Check, "comprobar", '\0', false},
    Spec{Key::Help, "help", 'h', false},
    Spec{Key::Version, "version", 'V', false},
};

const Spec* byLongName(std::string_view name) {
    for (const Spec& spec : kSpecs) {
        if (spec.longName == name)
            return &spec;
    }
    return nullptr;
}

const Spec* byShortName(char name) {
    for (const Spec& spec : kSpecs) {
        if (spec.shortName != '\0' && spec.shortName == name)
            return &spec;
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

    const auto apply = [&](const Spec& spec, const std::string& value) {
        switch (spec.key) {
        case Key::Game:
            options.gameFolder = value;
            break;
        case Key::Name:
            options.name = value;
            nameGiven = true;
            break;
        case Key::Picture:
            options.picture = value;
            pictureGiven = true;
            break;
        case Key::Sound:
            options.sound = value;
            break;
        case Key::Size:
            if (value == "64" || value == "128" || value == "256")
                options.size = std::stoi(value);
            else if (!error)
                error = usage(badSizeProblem(value));
            break;
        case Key::Convert:
            options.convert = true;
            break;
        case Key::ConvertTo:
            options.convertTo = value;
            options.convert = true;
            break;
        case Key::Check:
            options.checkOnly = true;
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
            const Spec* spec = byLongName(name);
            const std::string shown = "--" + name;
            if (spec == nullptr) {
                if (!error)
                    error = usage(unknownOptionProblem(shown));
                continue;
            }
            if (!spec->takesValue) {
                if (equals != std::string::npos && !error)
                    error = usage(unexpectedValueProblem(shown));
                apply(*spec, {});
            } else if (equals != std::string::npos) {
                apply(*spec, word.substr(equals + 1));
            } else if (const std::optional<std::string> value = nextValue(shown)) {
                apply(*spec, *value);
            }
            continue;
        }
        // Short options, several flags in one word ("-cV") and a value
        // attached to the last ("-t128") or following it.
        for (std::size_t letter = 1; letter < word.size(); ++letter) {
            const Spec* spec = byShortName(word[letter]);
            const std::string shown = std::string("-") + word[letter];
            if (spec == nullptr) {
                if (!error)
                    error = usage(unknownOptionProblem(shown));
                break;
            }
            if (!spec->takesValue) {
                apply(*spec, {});
                continue;
            }
            if (letter + 1 < word.size())
                apply(*spec, word.substr(letter + 1));
            else if (const std::optional<std::string> value = nextValue(shown))
                apply(*spec, *value);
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
    if (!nameGiven || options.name.empty())
        return usage(missingOptionProblem("--nombre"));
    if (!pictureGiven || options.picture.empty())
        return usage(missingOptionProblem("--imagen"));
    return options;
}

} // namespace tavrin::cli
