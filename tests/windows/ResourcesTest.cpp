// What Windows reads of the two programs before it runs them: the wizard's
// icon, the version information and the manifest, read back through
// Windows' own calls (the icon as Explorer and Qt's windows find it, the
// version as Explorer's properties show it, the manifest as the loader takes
// it into an activation context). By default the programs of this build; with
// TAVRIN_UNZIPPED, the copies unzipped from the Windows zip into a game
// folder's root, whose LEEME.txt is then read too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>
#include <winver.h>

namespace {

namespace fs = std::filesystem;

std::string utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* unzippedFolder() {
    const char* folder = std::getenv("TAVRIN_UNZIPPED");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

// The resources' types, in the wide spelling the calls below take.
const wchar_t* const kIcon = MAKEINTRESOURCEW(3);
const wchar_t* const kGroupIcon = MAKEINTRESOURCEW(14);
const wchar_t* const kManifest = MAKEINTRESOURCEW(24);

struct Program {
    const char* title;
    const char* fileName;
    const char* built;
    const char* description;
    bool window; // the wizard, with windows of its own
};

const Program kPrograms[] = {
    {"Wizard", "tavrin.exe", TAVRIN_EXE,
     "tavrin, asistente de logos para servidores de Unreal Tournament", true},
    {"CommandLine", "tavrin-cli.exe", TAVRIN_CLI_EXE,
     "tavrin-cli, logos para servidores de Unreal Tournament desde la línea de órdenes", false},
};

fs::path programFile(const Program& program) {
    if (const char* unzipped = unzippedFolder())
        return fs::path(unzipped) / program.fileName;
    return program.built;
}

// The program's file loaded for its resources only, as Explorer reads it.
class ResourceModule {
public:
    explicit ResourceModule(const fs::path& file)
        : module_(::LoadLibraryExW(file.wstring().c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ResourceModule() {
        if (module_ != nullptr)
            ::FreeLibrary(module_);
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE get() const { return module_; }

    // The bytes of one resource; empty when there is none.
    std::optional<std::string> resource(const wchar_t* name, const wchar_t* type) const {
        HRSRC found = ::FindResourceW(module_, name, type);
        if (found == nullptr)
            return std::nullopt;
        HGLOBAL loaded = ::LoadResource(module_, found);
        const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
        if (bytes == nullptr)
            return std::nullopt;
        return std::string(static_cast<const char*>(bytes), ::SizeofResource(module_, found));
    }

private:
    HMODULE module_;
};

std::uint16_t word(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t dword(const std::string& bytes, std::size_t at) {
    return word(bytes, at) | static_cast<std::uint32_t>(word(bytes, at + 2)) << 16;
}

// The images of the committed icon file, by their size in pixels.
std::map<int, std::string> iconFileImages() {
    const std::string icon =
        readAll(fs::path(TAVRIN_SOURCE_DIR) / "resources" / "windows" / "tavrin.ico");
    std::map<int, std::string> images;
    if (icon.size() < 6)
        return images;
    for (std::size_t entry = 0; entry < word(icon, 4); ++entry) {
        const std::size_t at = 6 + 16 * entry;
        const int size = static_cast<unsigned char>(icon[at]) == 0 ? 256 : icon[at];
        images[size] = icon.substr(dword(icon, at + 12), dword(icon, at + 8));
    }
    return images;
}

class ProgramResources : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        file_ = programFile(GetParam());
        ASSERT_TRUE(fs::is_regular_file(file_)) << file_;
        module_.emplace(file_);
        ASSERT_NE(module_->get(), nullptr) << file_ << ": " << ::GetLastError();
    }

    fs::path file_;
    std::optional<ResourceModule> module_;
};

// The wizard's icon, under the name Qt's windows take theirs by, with every
// size of the committed icon, each image the same bytes; and Windows draws
// it at the sizes the taskbar and Explorer ask for.
TEST_P(ProgramResources, CarriesTheWizardsIcon) {
    const std::optional<std::string> group = module_->resource(L"IDI_ICON1", kGroupIcon);
    ASSERT_TRUE(group.has_value()) << "no icon IDI_ICON1 in " << file_;
    ASSERT_GE(group->size(), 6U);
    const std::map<int, std::string> expected = iconFileImages();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(group->size(), 6 + 14 * expected.size());
    std::map<int, std::string> carried;
    for (std::size_t entry = 0; entry < word(*group, 4); ++entry) {
        const std::size_t at = 6 + 14 * entry;
        const int size = static_cast<unsigned char>((*group)[at]) == 0 ? 256 : (*group)[at];
        const std::uint16_t id = word(*group, at + 12);
        const std::optional<std::string> image = module_->resource(MAKEINTRESOURCEW(id), kIcon);
        ASSERT_TRUE(image.has_value()) << "the icon's image " << id << " is missing";
        carried[size] = *image;
    }
    EXPECT_EQ(carried, expected);
    for (const int size : {16, 32, 48, 256}) {
        HANDLE icon = ::LoadImageW(module_->get(), L"IDI_ICON1", IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << "Windows cannot draw the icon at " << size << " pixels";
        if (icon != nullptr)
            ::DestroyIcon(static_cast<HICON>(icon));
    }
}

// Explorer's "Details": the project's version, the product, the program's
// own description and file name, the licence, in Spanish.
TEST_P(ProgramResources, CarriesItsVersion) {
    const std::wstring path = file_.wstring();
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0U) << "no version information in " << file_;
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
    // "1.9" is 1.9.0.0.
    const std::string version = TAVRIN_PROJECT_VERSION;
    std::vector<DWORD> parts;
    for (std::size_t at = 0; at <= version.size();) {
        const std::size_t dot = std::min(version.find('.', at), version.size());
        parts.push_back(static_cast<DWORD>(std::stoul(version.substr(at, dot - at))));
        at = dot + 1;
    }
    parts.resize(4, 0);
    EXPECT_EQ(fixed->dwFileVersionMS, parts[0] << 16 | parts[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, parts[2] << 16 | parts[3]);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0U);

    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4U);
    const auto* translation = static_cast<const WORD*>(value);
    EXPECT_EQ(translation[0], 0x0c0a) << "not Spanish";
    EXPECT_EQ(translation[1], 1200) << "not Unicode";

    const auto text = [&](const wchar_t* name) -> std::string {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\0c0a04b0\\") + name;
        void* found = nullptr;
        UINT characters = 0;
        if (!::VerQueryValueW(info.data(), key.c_str(), &found, &characters) || found == nullptr)
            return "(nada)";
        std::wstring wide(static_cast<const wchar_t*>(found), characters);
        while (!wide.empty() && wide.back() == L'\0')
            wide.pop_back();
        return utf8(wide);
    };
    const std::string name = fs::path(GetParam().fileName).stem().string();
    EXPECT_EQ(text(L"ProductName"), "tavrin");
    EXPECT_EQ(text(L"ProductVersion"), version);
    EXPECT_EQ(text(L"FileVersion"), version);
    EXPECT_EQ(text(L"FileDescription"), GetParam().description);
    EXPECT_EQ(text(L"OriginalFilename"), GetParam().fileName);
    EXPECT_EQ(text(L"InternalName"), name);
    EXPECT_EQ(text(L"CompanyName"), "el equipo de tavrin");
    EXPECT_EQ(text(L"LegalCopyright"), "Copyright © 2026-2027 el equipo de tavrin. Licencia: GNU "
                                       "GPL versión 3 o posterior.");
}

// An activation context made from the program's manifest, as the loader
// makes one when it starts the program, and what Windows reads from it.
class ManifestContext {
public:
    explicit ManifestContext(const fs::path& file) : path_(file.wstring()) {
        ACTCTXW request{};
        request.cbSize = sizeof(request);
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path_.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        context_ = ::CreateActCtxW(&request);
    }
    ~ManifestContext() {
        if (context_ != INVALID_HANDLE_VALUE)
            ::ReleaseActCtx(context_);
    }
    ManifestContext(const ManifestContext&) = delete;
    ManifestContext& operator=(const ManifestContext&) = delete;

    bool made() const { return context_ != INVALID_HANDLE_VALUE; }

    // A setting of <windowsSettings>, in its namespace; "(nada)" when unset.
    std::string setting(const wchar_t* space, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!::QueryActCtxSettingsW(0, context_, space, name, value, std::size(value), &written))
            return "(nada)";
        return utf8(value);
    }

    std::optional<ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION> runLevel() const {
        ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
        if (!::QueryActCtxW(0, context_, nullptr, RunlevelInformationInActivationContext, &level,
                            sizeof(level), nullptr))
            return std::nullopt;
        return level;
    }

    // The systems the program says it was made for, as Windows reads them.
    // Windows 10 made each element longer (the version tested, 8-byte
    // aligned), so their layout is told by the size written.
    std::vector<std::string> supportedSystems() const {
        char buffer[1024] = {};
        SIZE_T written = 0;
        if (!::QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext,
                            buffer, sizeof(buffer), &written))
            return {"(nada)"};
        DWORD count = 0;
        std::memcpy(&count, buffer, sizeof(count));
        const bool longer = written == 8 + 32 * static_cast<SIZE_T>(count);
        const std::size_t first = longer ? 8 : 4;
        const std::size_t stride = longer ? 32 : 20;
        std::vector<std::string> systems;
        for (DWORD at = 0; at < count && first + stride * (at + 1) <= sizeof(buffer); ++at) {
            GUID id{};
            DWORD type = 0;
            std::memcpy(&id, buffer + first + stride * at, sizeof(id));
            std::memcpy(&type, buffer + first + stride * at + sizeof(id), sizeof(type));
            if (type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
                continue;
            char text[40] = {};
            std::snprintf(text, sizeof(text), "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                          id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
                          id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
            systems.push_back(text);
        }
        std::sort(systems.begin(), systems.end());
        return systems;
    }

private:
    std::wstring path_;
    HANDLE context_ = INVALID_HANDLE_VALUE;
};

constexpr const wchar_t* kSettings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const wchar_t* kSettings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
constexpr const wchar_t* kSettings2019 = L"http://schemas.microsoft.com/SMI/2019/WindowsSettings";

// Started with the user's own rights, as a program made for Windows 7 to 11,
// its "ANSI" texts (the command line's) in UTF-8; the wizard sharp on every
// monitor and with the system's controls of today.
TEST_P(ProgramResources, CarriesItsManifest) {
    const std::optional<std::string> manifest = module_->resource(MAKEINTRESOURCEW(1), kManifest);
    ASSERT_TRUE(manifest.has_value()) << "no manifest in " << file_;
    const ManifestContext context(file_);
    ASSERT_TRUE(context.made()) << "Windows does not take the manifest: " << ::GetLastError();

    const std::optional<ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION> level = context.runLevel();
    ASSERT_TRUE(level.has_value()) << ::GetLastError();
    EXPECT_EQ(level->RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(level->UiAccess, 0U);
    EXPECT_EQ(context.supportedSystems(), (std::vector<std::string>{
                                              "{1F676C76-80E1-4239-95BB-83D0F6D0DA78}", // 8.1
                                              "{35138B9A-5D96-4FBD-8E2D-A2440225F93A}", // 7
                                              "{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}", // 8
                                              "{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}", // 10, 11
                                          }));
    EXPECT_EQ(context.setting(kSettings2019, L"activeCodePage"), "UTF-8");
    const bool window = GetParam().window;
    EXPECT_EQ(context.setting(kSettings2016, L"dpiAwareness"), window ? "PerMonitorV2" : "(nada)");
    EXPECT_EQ(context.setting(kSettings2005, L"dpiAware"), window ? "true/pm" : "(nada)");
    EXPECT_EQ(manifest->find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") !=
                  std::string::npos,
              window)
        << *manifest;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramResources, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& program) {
                             return std::string(program.param.title);
                         });

// The zip's LEEME.txt, unzipped: Windows' line ends throughout, for the
// simplest of editors, and each thing the zip put into the game folder named
// in it, so that a user knows what it is and what to delete to remove it.
TEST(WindowsZipReadme, NamesEachThingOfTheZipWithWindowsLineEnds) {
    const char* unzipped = unzippedFolder();
    if (unzipped == nullptr)
        GTEST_SKIP() << "TAVRIN_UNZIPPED names no unzipped copy";
    const fs::path root(unzipped);
    const std::string readme = readAll(root / "LEEME.txt");
    ASSERT_FALSE(readme.empty()) << "no LEEME.txt in " << root;
    ASSERT_TRUE(readme.ends_with("\r\n"));
    std::size_t lone = std::string::npos; // the first LF or CR not in a CR LF
    for (std::size_t at = 0; at < readme.size() && lone == std::string::npos; ++at) {
        const bool crlf = readme.compare(at, 2, "\r\n") == 0;
        if (crlf)
            ++at;
        else if (readme[at] == '\n' || readme[at] == '\r')
            lone = at;
    }
    EXPECT_EQ(lone, std::string::npos) << "a line of LEEME.txt ends in a lone LF or CR";
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        if (name == "System") // the game's, where the test put its tool
            continue;
        if (entry.is_directory())
            name += "\\";
        EXPECT_NE(readme.find(name), std::string::npos)
            << "LEEME.txt does not say what " << name << " is";
    }
}

} // namespace
