#pragma once

// The shell's own file-open dialog, and the few calls that let a window of
// the program's belong to it as a box of the dialog's own would. UTF-8 in and
// out, as the rest of the platform layer.

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace tavrin::platform::win32 {

// One entry of the dialog's list of kinds: the name it shows and the
// patterns it applies, separated by ';' ("*.png;*.jpg").
struct ShellFilter {
    std::string name;
    std::string patterns;
};

// What the open dialog shows.
struct ShellOpenRequest {
    std::string title;
    // The first one is chosen when the dialog opens.
    std::vector<ShellFilter> filters;
    // The folder it opens in, as the program writes paths, and what its
    // name field offers.
    std::string folder;
    std::string fileName;
    // The dialog insists on an existing file in an existing folder.
    bool fileMustExist = false;
    // The window the dialog belongs to, or nullptr.
    HWND owner = nullptr;
};

// Gets a confirmed file's full path while the dialog still shows and takes no
// input, with the dialog's window (nullptr where the dialog gives none), so
// that what the check of the file says comes up over the dialog.
using ShellConfirmed = std::function<void(const std::string& path, HWND dialog)>;

// Shows the open dialog modally; returns whether a file was confirmed. It
// neither moves the working directory nor adds the file to the system's
// recent documents; the check never keeps it open.
bool showShellOpenDialog(const ShellOpenRequest& request, const ShellConfirmed& confirmed);

// Makes `box`, a window that has just shown, a window of `dialog`'s: the
// dialog owns it and takes no input, and the box comes to the top.
void ownByDialog(HWND box, HWND dialog);

// Lets `dialog` take input again, before the box it owns hides, so that the
// system gives the focus back to the dialog, not to the window behind it.
void giveInputBack(HWND dialog);

} // namespace tavrin::platform::win32
