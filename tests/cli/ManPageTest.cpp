// The two manual pages as man shows them: without a warning, with Spanish
// words split by Spanish rules or not at all, and pointing only to pages
// that exist.
#include "wording/CommandLineText.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TAVRIN_SOURCE_DIR;

struct Page {
    const char* title;
    fs::path file;
};

const std::array kPages{Page{"Wizard", kSource / "app" / "tavrin.1"},
                        Page{"CommandLine", kSource / "cli" / "tavrin-cli.1"}};

// What `command` writes on its standard output.
std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    std::array<char, 4096> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), got);
    ::pclose(pipe);
    return text;
}

bool have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The page as a terminal of `width` columns shows it, in UTF-8.
std::string rendered(const fs::path& page, int width) {
    const std::string locale = "LC_ALL=C.UTF-8 ";
    if (have("man"))
        return output(locale + "MANWIDTH=" + std::to_string(width) + " MANPAGER=cat man -l " +
                      quoted(page) + " 2>/dev/null");
    return output(locale + "groff -k -man -Tutf8 -rLL=" + std::to_string(width) + "n " +
                  quoted(page) + " 2>/dev/null");
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ManPage : public ::testing::TestWithParam<Page> {
protected:
    void SetUp() override {
        if (!have("man") && !have("groff"))
            GTEST_SKIP() << "neither man nor groff is installed: the pages are not rendered";
        ASSERT_TRUE(fs::exists(GetParam().file)) << GetParam().file;
    }
};

TEST_P(ManPage, RendersWithoutWarnings) {
    const fs::path& page = GetParam().file;
    const std::string warnings =
        have("man") ? output("MANWIDTH=80 man --warnings -l " + quoted(page) + " 2>&1 >/dev/null")
                    : output("groff -k -man -ww -z " + quoted(page) + " 2>&1");
    EXPECT_EQ(warnings, "");
    EXPECT_NE(rendered(page, 80).find("NOMBRE"), std::string::npos);
}

// groff's own patterns are English ones: "IM-AGEN", "her-ramienta". A
// Spanish word is split between syllables only: never before a vowel, nor
// inside "rr", "ll" or "ch".
TEST_P(ManPage, SplitsNoWordTheEnglishWay) {
    const std::string hyphen = "\u2010";
    const std::string vowels = "aeiouáéíóúAEIOUÁÉÍÓÚ";
    for (int width = 40; width <= 80; width += 4) {
        SCOPED_TRACE("MANWIDTH=" + std::to_string(width));
        std::istringstream lines(rendered(GetParam().file, width));
        std::string line;
        std::string broken;
        while (std::getline(lines, line)) {
            const std::size_t start = line.find_first_not_of(' ');
            if (!broken.empty() && start != std::string::npos) {
                const std::string next = line.substr(start);
                const std::string left = broken.substr(broken.size() - 1);
                const std::string pair = left + next.substr(0, 1);
                const bool beforeVowel = vowels.find(next.substr(0, 1)) != std::string::npos ||
                                         vowels.find(next.substr(0, 2)) != std::string::npos;
                EXPECT_FALSE(beforeVowel || pair == "rr" || pair == "ll" || pair == "ch")
                    << broken << hyphen << next.substr(0, next.find(' '));
            }
            broken.clear();
            if (line.size() >= hyphen.size() &&
                line.compare(line.size() - hyphen.size(), hyphen.size(), hyphen) == 0) {
                const std::string word = line.substr(0, line.size() - hyphen.size());
                broken = word.substr(word.find_last_of(' ') + 1);
            }
        }
    }
}

// Every page named in a page's "VÉASE TAMBIÉN" is one of the two.
TEST_P(ManPage, PointsOnlyToPagesThatExist) {
    const std::string text = readText(GetParam().file);
    const std::size_t seeAlso = text.find(".SH \"VÉASE TAMBIÉN\"");
    ASSERT_NE(seeAlso, std::string::npos);
    const std::regex reference(R"(\.BR ([a-z\\-]+) ?\((\d)\))");
    const std::string tail = text.substr(seeAlso);
    int found = 0;
    for (auto match = std::sregex_iterator(tail.begin(), tail.end(), reference);
         match != std::sregex_iterator(); ++match) {
        std::string name = (*match)[1].str();
        for (std::size_t at; (at = name.find("\\-")) != std::string::npos;)
            name.replace(at, 2, "-");
        ++found;
        bool exists = false;
        for (const Page& page : kPages)
            exists = exists || page.file.filename() == name + "." + (*match)[2].str();
        EXPECT_TRUE(exists) << name << "(" << (*match)[2] << ")";
    }
    EXPECT_GT(found, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPages, ManPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& row) {
                             return std::string(row.param.title);
                         });

// Every long option --help names, the page names too, as the page shows it.
TEST(CommandLineManPage, NamesEveryOptionOfTheHelp) {
    if (!have("man") && !have("groff"))
        GTEST_SKIP() << "neither man nor groff is installed: the page is not rendered";
    const std::string page = rendered(kSource / "cli" / "tavrin-cli.1", 200);
    const std::string help = tavrin::commandHelpText();
    const std::regex option(R"(--[a-z\xC3\xA1\xA9\xAD\xB3\xBA\xB1-]+)");
    std::set<std::string> options;
    for (auto match = std::sregex_iterator(help.begin(), help.end(), option);
         match != std::sregex_iterator(); ++match)
        options.insert(match->str());
    EXPECT_GT(options.size(), 15U);
    for (const std::string& name : options)
        EXPECT_NE(page.find(name), std::string::npos) << name;
}

} // namespace
