// The Windows program itself, run as a person runs it: tavrin.exe with what
// it needs beside it in the root of a game folder whose System\ucc.exe is the
// stand-in tool, on the system's windows. The test clicks and types through
// the system's own input, as a mouse and a keyboard would: the four steps, the
// picture and sound dialogs (the system's, with a picture the check turns
// down first), the size chooser, a build, step 4 and the About window, whose
// Esc ends the program. The user's configuration must come back byte for
// byte, and the package must hold the media. Each screen is saved as a BMP in
// the folder named by TAVRIN_SCREENSHOTS, when it is set, for a person to see.

#include "platform/win32/Win32Support.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Media.h"
#include "tests/support/Wait.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
// clang-format off
#include <windows.h>
// tlhelp32.h needs the types of windows.h.
#include <tlhelp32.h>
// clang-format on

namespace fs = std::filesystem;
using namespace tavrin::testing;
using tavrin::platform::win32::narrow;
using namespace std::chrono_literals;

namespace {

std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// The visible top-level windows of the process `id`, in their order on screen.
std::vector<HWND> windowsOf(DWORD id) {
    struct Search {
        DWORD id;
        std::vector<HWND> found;
    } search{id, {}};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.id && ::IsWindowVisible(window))
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits for a visible window of the process `id` captioned `title`, other
// than `except`; null after `patience`.
HWND waitForWindow(DWORD id, const std::wstring& title, HWND except = nullptr,
                   std::chrono::milliseconds patience = 30s) {
    const auto end = std::chrono::steady_clock::now() + patience;
    do {
        for (HWND window : windowsOf(id))
            if (window != except && textOf(window) == title)
                return window;
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return nullptr;
}

// A left click at `x`, `y` of `window`'s client area, through the system's
// input: the cursor moves there and the button goes down and up.
void clickAt(HWND window, int x, int y) {
    POINT point{x, y};
    ::ClientToScreen(window, &point);
    ::SetCursorPos(point.x, point.y);
    std::this_thread::sleep_for(100ms);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
    std::this_thread::sleep_for(300ms);
}

// A key pressed and let go, through the system's input.
void press(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = key;
    inputs[1].type = INPUT_KEYBOARD;
    inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
    std::this_thread::sleep_for(300ms);
}

// Types `text` as characters, whatever the keyboard's layout.
void type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t c : text)
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    std::this_thread::sleep_for(300ms);
}

// The screen as a 24-bit BMP in TAVRIN_SCREENSHOTS, numbered in order, with
// the visible windows of the program and its tool listed in the test's log.
class Screenshots {
public:
    Screenshots() {
        if (const char* folder = std::getenv("TAVRIN_SCREENSHOTS"); folder != nullptr) {
            folder_ = folder;
            fs::create_directories(folder_);
        }
    }

    void take(const std::string& name) {
        ++count_;
        if (folder_.empty())
            return;
        std::this_thread::sleep_for(500ms);
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ previous = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        ::SelectObject(memory, previous);

        BITMAPINFOHEADER info = {};
        info.biSize = sizeof(info);
        info.biWidth = width;
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
        std::vector<char> pixels(stride * static_cast<std::size_t>(height));
        ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                    reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);

        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
        char number[8];
        std::snprintf(number, sizeof number, "%02d-", count_);
        std::ofstream out(folder_ / (number + name + ".bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof(file));
        out.write(reinterpret_cast<const char*>(&info), sizeof(info));
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    }

private:
    fs::path folder_;
    int count_ = 0;
};

// What a person sees on the screen: every visible top-level window, its
// caption, class, place and whether it is minimised, for the test's log.
std::string screenListing() {
    std::string listing;
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            if (!::IsWindowVisible(window))
                return TRUE;
            RECT r{};
            ::GetWindowRect(window, &r);
            DWORD id = 0;
            ::GetWindowThreadProcessId(window, &id);
            auto& text = *reinterpret_cast<std::string*>(data);
            text += "  \"" + narrow(textOf(window)) + "\" [" + narrow(classOf(window)) +
                    "] process " + std::to_string(id) + " at " + std::to_string(r.left) + "," +
                    std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
                    std::to_string(r.bottom - r.top) + (::IsIconic(window) ? " minimised" : "") +
                    "\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&listing));
    return listing;
}

// Whether `upper` is above `lower` on the screen: the system lists its
// windows from the top down.
bool isAbove(HWND upper, HWND lower) {
    struct Search {
        HWND upper, lower, first = nullptr;
    } search{upper, lower};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (window != s.upper && window != s.lower)
                return TRUE;
            s.first = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.first == upper;
}

// The processes started by `parent` whose program is `name`.
std::vector<DWORD> childrenNamed(DWORD parent, const std::wstring& name) {
    std::vector<DWORD> found;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && ::lstrcmpiW(entry.szExeFile, name.c_str()) == 0)
            found.push_back(entry.th32ProcessID);
    ::CloseHandle(snapshot);
    return found;
}

// How many pixels of `window`'s client area in `area` are light: the
// wizard's labels are light grey on black.
int lightPixels(HWND window, RECT area) {
    POINT corner{area.left, area.top};
    ::ClientToScreen(window, &corner);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, corner.x, corner.y, SRCCOPY);
    ::SelectObject(memory, previous);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    int light = 0;
    for (const std::uint32_t pixel : pixels)
        if ((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF) > 3 * 160)
            ++light;
    return light;
}

// Step 1 as it shows when the game's tool is there: the window's client area
// has the design's size, and the row of "Todo parece correcto, pulsa
// Siguiente para continuar." holds text (without the tool it is blank).
void expectStepOneWithTheTool(HWND main) {
    RECT client{};
    ::GetClientRect(main, &client);
    EXPECT_EQ(client.right, 548);
    EXPECT_EQ(client.bottom, 340);
    const RECT label4{16 + 32, 16 + 168, 16 + 32 + 300, 16 + 168 + 13};
    EXPECT_GT(lightPixels(main, label4), 100) << "step 1 does not say that all looks right";
    const RECT belowIt{16 + 32, 16 + 200, 16 + 32 + 300, 16 + 200 + 13};
    EXPECT_EQ(lightPixels(main, belowIt), 0);
}

// The program and what the build laid beside it for it to start (listed in
// tavrin.runtime.txt), copied into the root of a game folder.
void installProgram(const fs::path& gameRoot) {
    const fs::path program(TAVRIN_EXE);
    fs::copy_file(program, gameRoot / program.filename());
    for (const std::string& line :
         linesOf(readFile(program.parent_path() / "tavrin.runtime.txt"))) {
        if (line.empty())
            continue;
        fs::create_directories((gameRoot / line).parent_path());
        fs::copy_file(program.parent_path() / line, gameRoot / line);
    }
}

// The running program, ended by its id if the test leaves it running.
class RunningProgram {
public:
    RunningProgram(const fs::path& program, const fs::path& folder) {
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        std::wstring line = L"\"" + program.wstring() + L"\"";
        started_ = ::CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, FALSE,
                                    0, nullptr, folder.wstring().c_str(), &startup, &info_) != 0;
        if (started_)
            ::CloseHandle(info_.hThread);
    }
    ~RunningProgram() {
        if (!started_)
            return;
        if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(info_.hProcess, 1);
        ::CloseHandle(info_.hProcess);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return started_; }
    DWORD id() const { return info_.dwProcessId; }
    // The exit code once it has ended within `patience`.
    std::optional<DWORD> exitCode(std::chrono::milliseconds patience) const {
        if (::WaitForSingleObject(info_.hProcess, static_cast<DWORD>(patience.count())) !=
            WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        ::GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION info_ = {};
    bool started_ = false;
};

// The file-name field of the system's file dialog: its one edit box.
HWND nameField(HWND dialog) {
    HWND found = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            if (classOf(child) == L"Edit" && ::IsWindowVisible(child)) {
                *reinterpret_cast<HWND*>(data) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Confirms `file` in the system's file dialog `dialog`, as a person who types
// its path into the name field and presses Enter.
void confirmInDialog(HWND dialog, const fs::path& file) {
    HWND field = nameField(dialog);
    ASSERT_NE(field, nullptr) << "no name field in the file dialog";
    ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ::SetForegroundWindow(dialog);
    ::SetFocus(field);
    clickAt(field, 5, 5);
    type(file.wstring());
    press(VK_RETURN);
}

// Where the main window's controls are, in its client area: the group box
// lies at 16, 16 and holds most of them.
struct Spot {
    int x;
    int y;
};
constexpr Spot inGroup(int left, int top, int width, int height) {
    return {16 + left + width / 2, 16 + top + height / 2};
}
constexpr Spot kNext{416 + 97 / 2, 296 + 25 / 2};
constexpr Spot kPictureButton = inGroup(392, 184, 57, 25);
constexpr Spot kSoundButton = inGroup(392, 232, 57, 25);
constexpr Spot kCompile = inGroup(168, 128, 153, 25);
// The size chooser's "128x128".
constexpr Spot kSize128{72 + 49 / 2, 200 + 17 / 2};

TEST(WindowsProgram, AWholeRunOnTheSystemsWindows) {
    GameFolder game({ToolPlacement::Copy, stockConfiguration(), true});
    installProgram(game.root());
    const fs::path widePicture = game.root() / "Media" / "ancho24.pcx";
    writeFile(widePicture, pcxBytes(128, 64, 8, 3));
    // No picture at all: its header's two messages, and nothing to convert.
    const fs::path notAPicture = game.root() / "Media" / "notas.pcx";
    writeFile(notAPicture, std::string(200, 'x'));
    Screenshots screenshots;

    // The stand-in tool takes its time, so that the build can be seen.
    ::SetEnvironmentVariableW(L"UCC_STANDIN_DELAY_BEFORE_MS", L"3000");
    RunningProgram program(game.root() / "tavrin.exe", game.root());
    ::SetEnvironmentVariableW(L"UCC_STANDIN_DELAY_BEFORE_MS", nullptr);
    ASSERT_TRUE(program.started());

    // Step 1: the tool is there.
    HWND main = waitForWindow(program.id(), L"tavrin");
    ASSERT_NE(main, nullptr) << screenListing();
    std::this_thread::sleep_for(1s);
    screenshots.take("paso-1");
    expectStepOneWithTheTool(main);
    clickAt(main, kNext.x, kNext.y);
    screenshots.take("paso-2");

    // The picture's dialog: a file the check turns down, with nothing in it
    // to convert, whose two messages come over the dialog, which still
    // shows; then a picture the game cannot take; then the logo.
    clickAt(main, kPictureButton.x, kPictureButton.y);
    HWND dialog = waitForWindow(program.id(), L"Seleccionar imagen");
    ASSERT_NE(dialog, nullptr) << screenListing();
    screenshots.take("dialogo-imagen");
    confirmInDialog(dialog, notAPicture);
    for (const char* message : {"no-es-pcx", "tamano"}) {
        HWND box = waitForWindow(program.id(), L"tavrin", main, 10s);
        ASSERT_NE(box, nullptr) << "no message for " << message << "\n" << screenListing();
        EXPECT_TRUE(::IsWindow(dialog) && ::IsWindowVisible(dialog))
            << "the dialog closed before the check spoke";
        // The message belongs to the dialog, as the dialog's own would, and
        // the dialog stays over the main window when a message goes.
        EXPECT_TRUE(waitUntil(
            [&] {
                return ::GetWindow(box, GW_OWNER) == dialog && isAbove(box, dialog) &&
                       isAbove(dialog, main);
            },
            5s))
            << "the message for " << message
            << " is not the dialog's, over it, over the main window\n"
            << screenListing();
        screenshots.take(std::string("mensaje-") + message);
        ::SetForegroundWindow(box);
        press(VK_RETURN);
        ASSERT_TRUE(waitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, 10s));
    }
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(dialog); }, 10s))
        << "the dialog stayed open after the check";

    // A picture the game cannot take: once the dialog has closed, one box
    // says why, with the offer to convert it. Not now.
    clickAt(main, kPictureButton.x, kPictureButton.y);
    dialog = waitForWindow(program.id(), L"Seleccionar imagen");
    ASSERT_NE(dialog, nullptr) << screenListing();
    confirmInDialog(dialog, widePicture);
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(dialog); }, 10s))
        << "the dialog stayed open after the check";
    HWND offer = waitForWindow(program.id(), L"tavrin", main, 10s);
    ASSERT_NE(offer, nullptr) << "no conversion offer\n" << screenListing();
    screenshots.take("oferta-conversion");
    ::SetForegroundWindow(offer);
    press(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(offer) || !::IsWindowVisible(offer); }, 10s));

    clickAt(main, kPictureButton.x, kPictureButton.y);
    dialog = waitForWindow(program.id(), L"Seleccionar imagen");
    ASSERT_NE(dialog, nullptr) << screenListing();
    confirmInDialog(dialog, game.picture());
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(dialog); }, 10s)) << screenListing();
    EXPECT_EQ(waitForWindow(program.id(), L"tavrin", main, 1s), nullptr)
        << "the good picture brought a message";

    clickAt(main, kSoundButton.x, kSoundButton.y);
    dialog = waitForWindow(program.id(), L"Seleccionar audio");
    ASSERT_NE(dialog, nullptr) << screenListing();
    screenshots.take("dialogo-audio");
    confirmInDialog(dialog, game.sound());
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(dialog); }, 10s)) << screenListing();
    screenshots.take("paso-2-relleno");

    // Next: the package folder, then the size chooser.
    clickAt(main, kNext.x, kNext.y);
    HWND chooser = waitForWindow(program.id(), L"Tamaño del logo");
    ASSERT_NE(chooser, nullptr) << screenListing();
    EXPECT_TRUE(fs::is_regular_file(game.root() / "milogo" / "Textures" / "logo.pcx"));
    EXPECT_TRUE(fs::is_regular_file(game.root() / "milogo" / "Sounds" / "audio.wav"));
    screenshots.take("tamano");
    clickAt(chooser, kSize128.x, kSize128.y);
    ASSERT_TRUE(waitUntil([&] { return !::IsWindowVisible(chooser); }, 10s)) << screenListing();
    screenshots.take("paso-3");

    // "Compilar": the tool runs in a console of its own while the bar creeps.
    clickAt(main, kCompile.x, kCompile.y);
    ASSERT_TRUE(waitUntil([&] { return !childrenNamed(program.id(), L"ucc.exe").empty(); }, 20s))
        << "the tool was not started";
    std::this_thread::sleep_for(1500ms);
    screenshots.take("compilando");
    std::cout << "While the tool ran:\n" << screenListing();
    const fs::path package = game.system() / "milogo.u";
    ASSERT_TRUE(waitUntil([&] { return fs::exists(package); }, 60s)) << screenListing();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !fs::exists(game.system() / "utaux2.ini") &&
                   !fs::exists(game.system() / "tavrin.journal") &&
                   !fs::exists(game.root() / "milogo");
        },
        30s));
    std::this_thread::sleep_for(1s);
    screenshots.take("paso-4");

    // The user's configuration is back byte for byte, and nothing else of
    // the build is left beside it but the tool's own log.
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), stockConfiguration());
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UCC.log", "UnrealTournament.ini", "milogo.u", "ucc.exe"}));
    const std::vector<std::string> lines = linesOf(readFile(package));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "Package milogo, written by the stand-in for ucc.exe; the game cannot load it.");
    const auto holds = [&lines](const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    };
    // The 64 x 64 picture, drawn at the 128 chosen: the texture is made that size.
    EXPECT_TRUE(holds("Texture: KestalLogo from Textures\\logo.pcx, 128x128"));
    EXPECT_TRUE(holds("Sound: KestalVoice from Sounds\\audio.wav"));

    // "Terminar": the About window, whose Esc ends the program.
    clickAt(main, kNext.x, kNext.y);
    HWND about = waitForWindow(program.id(), L"s0bre Tavr1n...");
    ASSERT_NE(about, nullptr) << screenListing();
    std::this_thread::sleep_for(1500ms);
    screenshots.take("acerca-de");
    EXPECT_FALSE(::IsWindowVisible(main)) << "the main window shows beside the About window";
    ::SetForegroundWindow(about);
    press(VK_ESCAPE);
    EXPECT_EQ(program.exitCode(20s), std::optional<DWORD>(0));
}

} // namespace

namespace {

// The Windows zip, unzipped into the root of a game folder (TAVRIN_UNZIPPED)
// on a system that has nothing else: the program starts and shows step 1.
TEST(WindowsZip, StartsAndShowsStepOne) {
    const char* unzipped = std::getenv("TAVRIN_UNZIPPED");
    if (unzipped == nullptr)
        GTEST_SKIP() << "TAVRIN_UNZIPPED names no unzipped copy";
    const fs::path root(unzipped);
    ASSERT_TRUE(fs::is_regular_file(root / "System" / "ucc.exe"));
    Screenshots screenshots;
    RunningProgram program(root / "tavrin.exe", root);
    ASSERT_TRUE(program.started());
    HWND main = waitForWindow(program.id(), L"tavrin");
    ASSERT_NE(main, nullptr) << screenListing();
    std::this_thread::sleep_for(1s);
    screenshots.take("zip-paso-1");
    expectStepOneWithTheTool(main);
    EXPECT_EQ(windowsOf(program.id()), std::vector<HWND>{main}) << screenListing();
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20s), std::optional<DWORD>(0));
}

} // namespace
