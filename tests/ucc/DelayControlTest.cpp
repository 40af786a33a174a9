// The delays the wizard's tests ask of the stand-in through its environment.
// Each case holds the tool for a minute at the point in question, looks at the
// folder, then ends the tool: no result depends on how fast the machine is.

#include "WizardPackage.h"

#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

struct DelayCase {
    const char* label;
    std::vector<std::string> arguments;
    const char* variable;
    const char* written;   // the file the run writes
    const char* heldAfter; // output line printed right before the delay; empty: none
    bool writtenWhileHeld;
};

// The row's label, as the test listing shows it.
void PrintTo(const DelayCase& row, std::ostream* out) {
    *out << row.label;
}

class UccDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(UccDelay, HoldsTheToolAtThatPoint) {
    const auto& param = GetParam();
    GameFolder game;
    // Without arguments the tool writes the missing configuration; with
    // "make" it writes the package.
    if (!param.arguments.empty()) {
        game.writeConfiguration(editorConfiguration({"milogo"}));
        writePackage(game, PackageSources("milogo"));
    }
    const fs::path written = game.system() / param.written;

    ToolProcess tool = startTool(game, param.arguments, {{param.variable, "60000"}});
    const bool held = tool.waitWhileRunning([&] {
        return param.writtenWhileHeld ? fs::exists(written)
                                      : tool.output().find(param.heldAfter) != std::string::npos;
    });

    ASSERT_TRUE(held) << tool.output();
    EXPECT_EQ(fs::exists(written), param.writtenWhileHeld);
    EXPECT_TRUE(tool.killWhileRunning()) << "the tool did not wait";
    EXPECT_EQ(tool.output().find("Success"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, UccDelay,
                         ::testing::Values(DelayCase{"BeforeWritingThePackage",
                                                     {"make", "all"},
                                                     "UCC_STANDIN_DELAY_BEFORE_MS",
                                                     "milogo.u",
                                                     "Saving milogo.u",
                                                     false},
                                           DelayCase{"AfterWritingThePackage",
                                                     {"make", "all"},
                                                     "UCC_STANDIN_DELAY_AFTER_MS",
                                                     "milogo.u",
                                                     "",
                                                     true},
                                           DelayCase{"BeforeWritingTheConfiguration",
                                                     {},
                                                     "UCC_STANDIN_DELAY_BEFORE_MS",
                                                     "UnrealTournament.ini",
                                                     "Usage: ucc make [ini=FILE]",
                                                     false},
                                           DelayCase{"AfterWritingTheConfiguration",
                                                     {},
                                                     "UCC_STANDIN_DELAY_AFTER_MS",
                                                     "UnrealTournament.ini",
                                                     "",
                                                     true}),
                         [](const auto& row) { return std::string(row.param.label); });

} // namespace
} // namespace tavrin::testing
