#include "desktop/FileDialogs.h"
#include "desktop/QtDialogs.h"
#include "platform/win32/ShellDialog.h"
#include "ui/Boxes.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWidget>

namespace tavrin::desktop {

namespace {

// A message box that belongs to the system's dialog, as the dialog's own
// message box would. Once it shows, the dialog owns it and takes no input;
// just before it hides, the dialog takes input again, so that the system
// gives the focus back to the dialog, not to the window behind it.
class BoxOverDialog : public QMessageBox {
public:
    BoxOverDialog(HWND dialog, Icon icon, const QString& caption, const QString& text,
                  StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, caption, text, buttons, parent), dialog_(dialog) {}

    void setVisible(bool visible) override {
        // As a modal box of the system's own does: its owner takes input again
        // before the box goes, and so becomes the window the system activates.
        if (!visible && shown_)
            platform::win32::giveInputBack(dialog_);
        QMessageBox::setVisible(visible);
        if (!visible)
            return;
        shown_ = true;
        platform::win32::ownByDialog(reinterpret_cast<HWND>(winId()), dialog_);
    }

private:
    HWND dialog_;
    bool shown_ = false;
};

// The boxes shown while the system's dialog waits for the check of the file
// it confirmed. Qt does not know that dialog: a box modal in Qt's terms would
// give the main window input back when it closes, with the dialog still open,
// and the main window would come up over the dialog. So the boxes are not
// modal for Qt; the dialog's own modality keeps the main window from input
// meanwhile.
class BoxesOverDialog final : public ScreenBoxes {
public:
    explicit BoxesOverDialog(HWND dialog) : dialog_(dialog) {}

protected:
    std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString& caption,
                                         const QString& text, QMessageBox::StandardButtons buttons,
                                         QWidget* parent) override {
        return std::make_unique<BoxOverDialog>(dialog_, icon, caption, text, buttons, parent);
    }

    void run(QMessageBox& box) override {
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec(QEventLoop::DialogExec);
    }

private:
    HWND dialog_;
};

// The shell's own open dialog, with the check's boxes over it.
bool showSystemOpenDialog(const OpenRequest& request, Boxes& boxes,
                          const FileDialogs::Confirmed& confirmed) {
    platform::win32::ShellOpenRequest shell;
    shell.title = request.title.toStdString();
    // Each entry as the name the dialog shows and the patterns it applies.
    for (const QString& entry : request.filters) {
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        QString patterns = entry;
        if (open >= 0 && entry.endsWith(QLatin1Char(')')))
            patterns = entry.mid(open + 1, entry.size() - open - 2);
        shell.filters.push_back(
            {entry.toStdString(),
             patterns.split(QLatin1Char(' ')).join(QLatin1Char(';')).toStdString()});
    }
    const OpenPlace place = openPlace(request);
    shell.folder = QDir::toNativeSeparators(place.folder).toStdString();
    shell.fileName = place.fileName.toStdString();
    shell.fileMustExist = request.fileMustExist;
    if (request.owner != nullptr)
        shell.owner = reinterpret_cast<HWND>(request.owner->window()->winId());
    return platform::win32::showShellOpenDialog(shell, [&](const std::string& path, HWND dialog) {
        const QString chosen = QString::fromStdString(path);
        if (dialog == nullptr) {
            confirmed(chosen, boxes);
            return;
        }
        BoxesOverDialog overDialog(dialog);
        confirmed(chosen, overDialog);
    });
}

// The system's dialogs where the windows are the system's; Qt's stand in only
// where they are not (the tests' offscreen platform). The system's dialogs
// keep nothing of ours: Windows keeps the user's settings in the registry,
// which no path moves.
class Win32FileDialogs final : public FileDialogs {
public:
    bool open(const OpenRequest& request, Boxes& boxes, const Confirmed& confirmed) override {
        if (QGuiApplication::platformName() == QStringLiteral("windows"))
            return showSystemOpenDialog(request, boxes, confirmed);
        return showQtOpenDialog(request, boxes, confirmed);
    }

    std::optional<QString> savePcx(QWidget* parent, const QString& title,
                                   const QString& proposed) override {
        return showQtSaveDialog(parent, title, proposed, true);
    }

    std::optional<QString> saveWav(QWidget* parent, const QString& title,
                                   const QString& proposed) override {
        return showQtSaveDialog(parent, title, proposed, true, QStringLiteral("wav"));
    }

    // Qt shows the shell's own folder dialog where the windows are the
    // system's.
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                        const QString& start) override {
        return showQtFolderDialog(parent, title, start, true);
    }
};

} // namespace

std::unique_ptr<FileDialogs> systemFileDialogs() {
    return std::make_unique<Win32FileDialogs>();
}

} // namespace tavrin::desktop
