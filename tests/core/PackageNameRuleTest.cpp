// The rule a name breaks is told exactly when the package's checks refuse the
// name for itself, and the characters it names are each one the name has.
#include "package/NameRule.h"
#include "package/Workspace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tavrin::package::NameRule;

struct RuleRow {
    const char* title;
    std::string name;
    NameRule rule;
};

class NameRules : public ::testing::TestWithParam<RuleRow> {};

TEST_P(NameRules, AreTheChecksOwnVerdictToldApart) {
    const std::string& name = GetParam().name;
    const NameRule rule = tavrin::package::brokenNameRule(name);
    EXPECT_EQ(rule, GetParam().rule);
    EXPECT_EQ(rule == NameRule::None, tavrin::package::isValidPackageName(name) &&
                                          !tavrin::package::isReservedPackageName(name));
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameRules,
    ::testing::Values(RuleRow{"Valid", "milogo_2", NameRule::None},
                      RuleRow{"UnderscoreFirst", "_logo", NameRule::None},
                      RuleRow{"LongestValid", std::string(63, 'x'), NameRule::None},
                      RuleRow{"Empty", "", NameRule::Blank},
                      RuleRow{"Blanks", " \t ", NameRule::Blank},
                      RuleRow{"ASpace", "mi logo", NameRule::Characters},
                      RuleRow{"AHyphen", "mi-logo", NameRule::Characters},
                      RuleRow{"AnEnye", "españa", NameRule::Characters},
                      // What a character breaks is told before the length.
                      RuleRow{"LongWithADot", std::string(70, 'x') + ".", NameRule::Characters},
                      RuleRow{"DigitFirst", "9logo", NameRule::FirstIsDigit},
                      RuleRow{"TooLong", std::string(64, 'x'), NameRule::TooLong},
                      RuleRow{"GameFolder", "Textures", NameRule::GameFolder},
                      RuleRow{"GameFolderInAnyCase", "sYSTEM64", NameRule::GameFolder},
                      RuleRow{"Device", "lpt9", NameRule::Device},
                      RuleRow{"DeviceLikeButLonger", "CONSOLA", NameRule::None}),
    [](const auto& row) { return std::string(row.param.title); });

struct CharactersRow {
    const char* title;
    std::string name;
    std::vector<std::string> characters;
};

class DisallowedCharacters : public ::testing::TestWithParam<CharactersRow> {};

TEST_P(DisallowedCharacters, AreEachNamedOnceInTheirOrder) {
    EXPECT_EQ(tavrin::package::disallowedCharacters(GetParam().name), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(Names, DisallowedCharacters,
                         ::testing::Values(CharactersRow{"None", "logo", {}},
                                           CharactersRow{"Repeated", "a-b-c d", {"-", " "}},
                                           CharactersRow{"Multibyte", "ñandú€", {"ñ", "ú", "€"}},
                                           CharactersRow{"AStrayByte", "a\xC3(b", {"\xC3", "("}},
                                           CharactersRow{
                                               "CutShortAtTheEnd", "ab\xE2\x82", {"\xE2", "\x82"}}),
                         [](const auto& row) { return std::string(row.param.title); });

} // namespace
