#include "desktop/FileDialogs.h"
#include "desktop/QtDialogs.h"

#include <QSettings>

namespace tavrin::desktop {

namespace {

// Where Qt's file dialog keeps its history, last folder and layout: nowhere.
// The program stores nothing on the machine, and Qt offers no switch to keep
// its dialog from saving them when it is destroyed. Under a device file no
// folder can ever be made, for any user, so those writes find no place and
// nothing of another program's is read back either. Done before a dialog
// reads them.
void keepDialogStateUnsaved() {
    static const bool done = [] {
        const QString nowhere = QStringLiteral("/dev/null/tavrin");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, nowhere);
        return true;
    }();
    (void)done;
}

// Qt's own dialogs, never the desktop's, kept from saving their state. A box
// the check shows is modal over the dialog by itself, so the check gets the
// boxes it is handed.
class QtFileDialogs final : public FileDialogs {
public:
    bool open(const OpenRequest& request, Boxes& boxes, const Confirmed& confirmed) override {
        keepDialogStateUnsaved();
        return showQtOpenDialog(request, boxes, confirmed);
    }

    std::optional<QString> savePcx(QWidget* parent, const QString& title,
                                   const QString& proposed) override {
        keepDialogStateUnsaved();
        return showQtSaveDialog(parent, title, proposed, false);
    }

    std::optional<QString> saveWav(QWidget* parent, const QString& title,
                                   const QString& proposed) override {
        keepDialogStateUnsaved();
        return showQtSaveDialog(parent, title, proposed, false, QStringLiteral("wav"));
    }

    std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                        const QString& start) override {
        keepDialogStateUnsaved();
        return showQtFolderDialog(parent, title, start, false);
    }
};

} // namespace

std::unique_ptr<FileDialogs> systemFileDialogs() {
    return std::make_unique<QtFileDialogs>();
}

} // namespace tavrin::desktop
