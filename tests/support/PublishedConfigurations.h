#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

// Real servers' published configurations (TAVRIN_SERVER_CONFIGS, beside the
// repository when it is there), each as stored and with CR LF line ends,
// since a repository may have normalised them. Read in place: they are other
// projects' files.
namespace tavrin::testing {

struct PublishedConfiguration {
    std::string file; // its name in the folder
    bool crlf;        // every line end made CR LF
};

inline void PrintTo(const PublishedConfiguration& row, std::ostream* out) {
    *out << row.file << (row.crlf ? " (CR LF)" : " (as stored)");
}

// Every file of the folder, by name, in both forms; none without the folder.
inline std::vector<PublishedConfiguration> publishedConfigurations() {
    std::vector<PublishedConfiguration> rows;
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TAVRIN_SERVER_CONFIGS, error)) {
        if (entry.path().extension() == ".ini")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        rows.push_back({name, false});
        rows.push_back({name, true});
    }
    return rows;
}

// A row's name for the test listing.
inline std::string
publishedConfigurationName(const ::testing::TestParamInfo<PublishedConfiguration>& row) {
    std::string name = row.param.file.substr(0, row.param.file.size() - 4);
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name + (row.param.crlf ? "_CrLf" : "_AsStored");
}

} // namespace tavrin::testing
