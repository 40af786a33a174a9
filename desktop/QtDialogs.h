#pragma once

#include "desktop/FileDialogs.h"

// Qt's own file dialogs, which every system's implementation shows where the
// windows are Qt's alone.
namespace tavrin::desktop {

// Where an open dialog opens and what its name field offers: a whole path
// offered names its own folder.
struct OpenPlace {
    QString folder;
    QString fileName;
};
OpenPlace openPlace(const OpenRequest& request);

// Qt's open dialog (never the system's), with the confirmed file checked
// while it still shows. Qt has by then dealt with a folder or a missing file.
bool showQtOpenDialog(const OpenRequest& request, Boxes& boxes,
                      const FileDialogs::Confirmed& confirmed);

// Qt's save dialog for a file with the extension `suffix` ("pcx", "wav");
// `systemDialog` lets Qt show the system's own where it has one.
std::optional<QString> showQtSaveDialog(QWidget* parent, const QString& title,
                                        const QString& proposed, bool systemDialog,
                                        const QString& suffix = QStringLiteral("pcx"));

// Qt's dialog that chooses a folder; `systemDialog` as above.
std::optional<QString> showQtFolderDialog(QWidget* parent, const QString& title,
                                          const QString& start, bool systemDialog);

} // namespace tavrin::desktop
