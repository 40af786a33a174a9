#include "desktop/QtDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace tavrin::desktop {

namespace {

// Qt's file dialog with the confirmation check made while it still shows, so
// that the boxes of the check come up over it. Qt has by then dealt with a
// folder or a missing file; the check itself never keeps the dialog open.
class CheckingFileDialog : public QFileDialog {
public:
    CheckingFileDialog(QWidget* parent, const QString& title,
                       std::function<void(const QString&)> confirmed)
        : QFileDialog(parent, title), confirmed_(std::move(confirmed)) {}

    void done(int result) override {
        if (result == QDialog::Accepted && !selectedFiles().isEmpty())
            confirmed_(QDir::toNativeSeparators(selectedFiles().constFirst()));
        QFileDialog::done(result);
    }

private:
    std::function<void(const QString&)> confirmed_;
};

} // namespace

OpenPlace openPlace(const OpenRequest& request) {
    const QFileInfo info(request.fileName);
    if (info.isAbsolute())
        return {info.absolutePath(), info.fileName()};
    return {request.folder, request.fileName};
}

bool showQtOpenDialog(const OpenRequest& request, Boxes& boxes,
                      const FileDialogs::Confirmed& confirmed) {
    bool wasConfirmed = false;
    const auto confirm = [&](const QString& path) {
        wasConfirmed = true;
        confirmed(path, boxes);
    };
    const OpenPlace place = openPlace(request);
    CheckingFileDialog dialog(request.owner, request.title, confirm);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(request.filters.join(QStringLiteral(";;")));
    dialog.setDirectory(place.folder);
    dialog.selectFile(place.fileName);
    dialog.setSizeGripEnabled(true);
    dialog.exec();
    return wasConfirmed;
}

std::optional<QString> showQtSaveDialog(QWidget* parent, const QString& title,
                                        const QString& proposed, bool systemDialog,
                                        const QString& suffix) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    if (!systemDialog)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's save dialog asks before it lets an existing file be chosen.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.") + suffix);
    dialog.setDefaultSuffix(suffix);
    const QFileInfo info(proposed);
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> showQtFolderDialog(QWidget* parent, const QString& title,
                                          const QString& start, bool systemDialog) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    if (!systemDialog)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(start);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace tavrin::desktop
