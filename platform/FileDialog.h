#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The system's own file-open dialog, where the system has one the user knows
// (Windows). Names are UTF-8.
namespace tavrin::platform {

struct OpenFileRequest {
    std::string title;
    // The filters, in order: the name the dialog shows and the patterns it
    // applies, separated by ';' ("*.png;*.jpg").
    struct Filter {
        std::string name;
        std::string patterns;
    };
    std::vector<Filter> filters;
    // The folder the dialog opens in, and the name its name field offers.
    std::string folder;
    std::string fileName;
    // The dialog insists on an existing file in an existing folder.
    bool fileMustExist = false;
    // The window the dialog belongs to (a HWND), or 0.
    std::uintptr_t owner = 0;
};

// Shows the dialog modally. When the user confirms a file, `confirmed` gets
// its full path while the dialog still shows, and the dialog takes no input
// until it returns; the dialog then closes. Returns whether a file was
// confirmed. The dialog neither moves the working directory nor adds the file
// to the system's recent documents.
bool showOpenFileDialog(const OpenFileRequest& request,
                        const std::function<void(const std::string& path)>& confirmed);

// A window that `confirmed` shows while the dialog waits for it (a message)
// belongs to the dialog, as the dialog's own message box would. Call
// `showingOverDialog` once the window shows: the dialog owns it from then on
// and takes no input. Call `hidingOverDialog` just before it hides: the
// dialog takes input again, so that the system gives the focus back to the
// dialog, not to the window behind it. Windows are HWNDs. Neither does
// anything while no confirmation is being handed on, which
// `isHandingOnConfirmation` tells.
bool isHandingOnConfirmation();
void showingOverDialog(std::uintptr_t window);
void hidingOverDialog(std::uintptr_t window);

} // namespace tavrin::platform
