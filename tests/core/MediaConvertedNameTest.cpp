// Where a conversion beside its source is proposed, the same for the wizard's
// save dialogs and tavrin-cli --convertir: never the source itself.
#include "media/ConvertedName.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using tavrin::media::Converted;
using tavrin::media::convertedFileBeside;

namespace {

struct NameCase {
    const char* name;
    const char* source;
    Converted what;
    const char* proposed;
};

class ConvertedName : public ::testing::TestWithParam<NameCase> {};

// A UTF-8 path, compared as the system compares paths (either separator on
// Windows).
std::filesystem::path asPath(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

TEST_P(ConvertedName, LiesBesideTheSourceUnderAnotherName) {
    const NameCase& row = GetParam();
    const std::string proposed = convertedFileBeside(row.source, row.what);
    EXPECT_EQ(asPath(proposed), asPath(row.proposed));
    EXPECT_NE(proposed, row.source);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ConvertedName,
    ::testing::Values(
        NameCase{"PngBecomesPcx", "/home/ana/logo.png", Converted::Picture, "/home/ana/logo.pcx"},
        NameCase{"PcxGetsLogoBeforeItsExtension", "/home/ana/logo.pcx", Converted::Picture,
                 "/home/ana/logo-logo.pcx"},
        NameCase{"PcxInCapitalsIsAPcx", "/home/ana/LOGO.PCX", Converted::Picture,
                 "/home/ana/LOGO-logo.pcx"},
        NameCase{"OnlyTheLastExtensionGoes", "/home/ana/escudo.final.png", Converted::Picture,
                 "/home/ana/escudo.final.pcx"},
        NameCase{"NoExtension", "/home/ana/escudo", Converted::Picture, "/home/ana/escudo.pcx"},
        NameCase{"NoFolder", "logo.gif", Converted::Picture, "logo.pcx"},
        NameCase{"AccentsStayAsWritten", "/home/ana/diseño/canción.png", Converted::Picture,
                 "/home/ana/diseño/canción.pcx"},
        NameCase{"FlacBecomesWav", "/home/ana/hola.flac", Converted::Sound, "/home/ana/hola.wav"},
        NameCase{"WavGetsSaludoBeforeItsExtension", "/home/ana/hola.WAV", Converted::Sound,
                 "/home/ana/hola-saludo.wav"},
        NameCase{"APcxForTheSoundIsNoWav", "/home/ana/hola.pcx", Converted::Sound,
                 "/home/ana/hola.wav"}),
    [](const ::testing::TestParamInfo<NameCase>& row) { return std::string(row.param.name); });

} // namespace
