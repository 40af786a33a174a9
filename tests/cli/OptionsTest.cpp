// The command line's words as typed: every long option with and without its
// accents and its eñe, and what --solo-líneas leaves out.
#include "cli/Options.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace {

using tavrin::cli::Options;
using tavrin::cli::parseOptions;
using tavrin::cli::UsageError;

struct Spelling {
    const char* title;
    std::vector<std::string> words; // after "-n milogo"
    // What the option sets.
    int size = 256;
    bool addServerLines = false;
    bool linesOnly = false;
    std::string serverConfiguration;
};

class OptionSpellings : public ::testing::TestWithParam<Spelling> {};

TEST_P(OptionSpellings, AreTheSameOption) {
    const Spelling& row = GetParam();
    std::vector<std::string> words{"-n", "milogo"};
    if (!row.linesOnly)
        words.insert(words.end(), {"-i", "logo.pcx"});
    words.insert(words.end(), row.words.begin(), row.words.end());
    const auto parsed = parseOptions(words);
    const Options* options = std::get_if<Options>(&parsed);
    ASSERT_NE(options, nullptr) << std::get<UsageError>(parsed).message;
    EXPECT_EQ(options->size, row.size);
    EXPECT_EQ(options->addServerLines, row.addServerLines);
    EXPECT_EQ(options->linesOnly, row.linesOnly);
    EXPECT_EQ(options->serverConfiguration.value_or(""), row.serverConfiguration);
}

// "n\u0303" and the like: a letter and its combining mark, as some
// keyboards and file names give them.
INSTANTIATE_TEST_SUITE_P(
    EveryAccentBothWays, OptionSpellings,
    ::testing::Values(
        Spelling{"TamanoPlain", {"--tamano", "128"}, 128, false, false, ""},
        Spelling{"TamanoWithEnye", {"--tamaño=128"}, 128, false, false, ""},
        Spelling{"TamanoCombining", {"--taman\u0303o", "64"}, 64, false, false, ""},
        Spelling{"AnadirLineasPlain", {"--anadir-lineas"}, 256, true, false, ""},
        Spelling{"AnadirWithEnye", {"--añadir-lineas"}, 256, true, false, ""},
        Spelling{"LineasWithAccent", {"--anadir-líneas"}, 256, true, false, ""},
        Spelling{"AnadirLineasBoth", {"--añadir-líneas"}, 256, true, false, ""},
        Spelling{"AnadirLineasCombining", {"--an\u0303adir-li\u0301neas"}, 256, true, false, ""},
        Spelling{"ConfiguracionPlain", {"--configuracion", "s.ini"}, 256, true, false, "s.ini"},
        Spelling{"ConfiguracionAccented", {"--configuración=s.ini"}, 256, true, false, "s.ini"},
        Spelling{"SoloLineasPlain", {"--solo-lineas"}, 256, true, true, ""},
        Spelling{"SoloLineasAccented", {"--solo-líneas"}, 256, true, true, ""},
        Spelling{"SoloWithTheOldAccent", {"--sólo-líneas"}, 256, true, true, ""},
        Spelling{"SoloLineasWithConfiguration",
                 {"--solo-lineas", "--configuración", "s.ini"},
                 256,
                 true,
                 true,
                 "s.ini"},
        Spelling{
            "SoloLineasReplacing", {"--solo-líneas", "--reemplazar-logo"}, 256, true, true, ""}),
    [](const ::testing::TestParamInfo<Spelling>& row) { return std::string(row.param.title); });

struct Refused {
    const char* title;
    std::vector<std::string> words;
    std::string message;
};

class RefusedCommandLines : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLines, NameTheOptionAsTyped) {
    const auto parsed = parseOptions(GetParam().words);
    const UsageError* error = std::get_if<UsageError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, "tavrin-cli: " + GetParam().message +
                                  "\nPrueba «tavrin-cli --help» para más información.");
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, RefusedCommandLines,
    ::testing::Values(Refused{"AccentedWithoutItsValue",
                              {"-n", "milogo", "-i", "logo.pcx", "--tamaño"},
                              "la opción --tamaño necesita un valor"},
                      Refused{"AccentedWithAValueItDoesNotTake",
                              {"-n", "milogo", "-i", "logo.pcx", "--añadir-líneas=sí"},
                              "la opción --añadir-líneas no lleva valor"},
                      // Only the accents are left out, not letters.
                      Refused{"AnotherWord", {"--tamanio=64"}, "opción desconocida: --tamanio"},
                      Refused{"LinesOnlyWithAPicture",
                              {"-n", "milogo", "--solo-líneas", "-i", "logo.pcx"},
                              "la opción -i no va con --solo-líneas, que no compila"},
                      Refused{"LinesOnlyWithASize",
                              {"-n", "milogo", "--tamaño=64", "--solo-lineas"},
                              "la opción --tamaño no va con --solo-lineas, que no compila"},
                      Refused{"LinesOnlyWithTheRedirectFile",
                              {"-n", "milogo", "--solo-lineas", "--uz"},
                              "la opción --uz no va con --solo-lineas, que no compila"},
                      Refused{
                          "LinesOnlyWithoutAName", {"--solo-lineas"}, "falta la opción --nombre"},
                      Refused{"ABuildStillNeedsAPicture",
                              {"-n", "milogo", "--anadir-lineas"},
                              "falta la opción --imagen"}),
    [](const ::testing::TestParamInfo<Refused>& row) { return std::string(row.param.title); });

} // namespace
