// The house's folders include only folders below them, as LAYERS at the top
// of the repository orders them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TAVRIN_SOURCE_DIR;

struct Rules {
    // The folders in the order they are listed, and what each may include;
    // "*" for anything.
    std::vector<std::string> order;
    std::map<std::string, std::set<std::string>> allowed;
};

Rules readRules() {
    Rules rules;
    std::ifstream in(kSource / "LAYERS");
    std::string line;
    while (std::getline(in, line)) {
        // The comment goes first, so a colon inside it is not taken for a rule. A line such as
        // game: platform # note then yields the folder game, allowed platform; lines without a
        // colon are skipped.
        line = line.substr(0, line.find('#'));
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream names(line.substr(colon + 1));
        const std::string folder = line.substr(0, colon);
        rules.order.push_back(folder);
        // operator[] makes an entry even when no names follow, so the tests' at() finds one for
        // each folder in order.
        std::set<std::string>& allowed = rules.allowed[folder];
        for (std::string name; names >> name;)
            allowed.insert(name);
    }
    return rules;
}

// The listed folder a path lies in: the longest listed one that holds it.
std::string folderOf(const Rules& rules, const std::string& path) {
    std::string found;
    for (const std::string& folder : rules.order) {
        // The added slash keeps a folder game from claiming gametools/a.h, and the longer match
        // wins when both src and src/game are listed. An empty result means that no listed folder
        // holds the path.
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > found.size())
            found = folder;
    }
    return found;
}

// The repository's own sources, relative to its top, without the build's
// output or what git keeps.
std::vector<std::string> sources() {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(kSource); it != fs::end(it); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "out" || name.starts_with("."))) {
            // Skipping the entry alone would not do: the iterator would still descend into the
            // folder at the next step.
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(fs::relative(it->path(), kSource).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Layering, TheOrderHasNoLoopAndNamesOnlyListedFolders) {
    const Rules rules = readRules();
    ASSERT_FALSE(rules.order.empty()) << "LAYERS not found in " << kSource;
    // Each folder may include only folders listed before it.
    for (std::size_t i = 0; i < rules.order.size(); ++i) {
        // The search stops before the folder itself, so naming itself fails as well. If each
        // folder points only to earlier ones, no chain of includes can lead back, hence no loop.
        const auto before = rules.order.begin() + static_cast<std::ptrdiff_t>(i);
        for (const std::string& below : rules.allowed.at(rules.order[i])) {
            if (below == "*")
                continue;
            EXPECT_NE(std::find(rules.order.begin(), before, below), before)
                << rules.order[i] << " may include " << below << ", which is not listed before it";
        }
    }
}

TEST(Layering, NoIncludeRunsBackUp) {
    const Rules rules = readRules();
    // Matches quoted includes with a slash in the path; angle brackets and bare file names are
    // left alone.
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+/[^"]+)\")");
    std::vector<std::string> wrong;
    for (const std::string& file : sources()) {
        const std::string from = folderOf(rules, file);
        if (from.empty()) {
            wrong.push_back(file + ": its folder is not in LAYERS");
            continue;
        }
        const std::set<std::string>& allowed = rules.allowed.at(from);
        if (allowed.contains("*"))
            continue;
        std::ifstream in(kSource / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            // The included path is matched as written, from the top of the tree, not resolved
            // against the including file. If no listed folder holds it, to is empty, which is in
            // no allowed set, so it is reported.
            const std::string to = folderOf(rules, match[1].str());
            if (to == from || allowed.contains(to))
                continue;
            wrong.push_back(file + ":" + std::to_string(number) + " (" + from + ") includes " +
                            match[1].str() + (to.empty() ? " (not in LAYERS)" : " (" + to + ")"));
        }
    }
    // Findings are gathered first, so one run lists them all.
    std::string all;
    for (const std::string& line : wrong)
        all += line + "\n";
    EXPECT_TRUE(wrong.empty()) << all;
}

} // namespace
