#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavrin {
class Boxes;
}

// The file dialogs the windows show, one implementation for each system:
// Windows has a dialog of its own that its users know; elsewhere the dialog
// is Qt's.
namespace tavrin::desktop {

// What a file-open dialog shows.
struct OpenRequest {
    QString title;
    // The filter entries, "Name (*.a *.b)" or a bare pattern that names
    // itself, the first one chosen when the dialog opens.
    QStringList filters;
    // The folder the dialog opens in, unless `fileName` carries one of its own.
    QString folder;
    // What the dialog's name field offers: a pattern, a name or a whole path.
    QString fileName;
    // The dialog insists on an existing file in an existing folder.
    bool fileMustExist = false;
    // The window the dialog belongs to, or nullptr.
    QWidget* owner = nullptr;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Gets a confirmed file's full path (native separators) while the dialog
    // still shows and takes no input, so that what the check of the file says
    // comes up over the dialog, through the boxes it is handed. The dialog
    // closes once it returns: the check never keeps it open.
    using Confirmed = std::function<void(const QString& path, Boxes& boxes)>;

    // Shows an open dialog modally; returns whether a file was confirmed.
    // The check is handed `boxes`, or, where a box of the program's does not
    // belong to the dialog by itself, boxes that make each box the dialog's.
    // The dialog neither moves the working directory nor leaves anything of
    // the user's choices on the machine.
    virtual bool open(const OpenRequest& request, Boxes& boxes, const Confirmed& confirmed) = 0;

    // Shows a save dialog for a PCX modally, in the folder and with the name
    // of `proposed`; the chosen path (native separators, ".pcx" added when
    // the name has no extension), or std::nullopt for Cancel. Replacing a
    // file that exists takes the user's yes.
    virtual std::optional<QString> savePcx(QWidget* parent, const QString& title,
                                           const QString& proposed) = 0;

    // The same for a WAV (".wav" added when the name has no extension).
    virtual std::optional<QString> saveWav(QWidget* parent, const QString& title,
                                           const QString& proposed) = 0;

    // Shows a dialog that chooses an existing folder modally, opening in
    // `start`; the folder chosen (native separators), or std::nullopt for
    // Cancel.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                                const QString& start) = 0;

protected:
    FileDialogs() = default;
    FileDialogs(const FileDialogs&) = default;
    FileDialogs& operator=(const FileDialogs&) = default;
};

// The dialogs of the system the program is built for.
std::unique_ptr<FileDialogs> systemFileDialogs();

} // namespace tavrin::desktop
