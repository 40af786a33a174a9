#include "wizard/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <deque>
#include <functional>

namespace tavrin {

namespace {
std::deque<std::optional<QString>> answers;
QString offered;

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

// Where Qt's file dialog keeps its history, last folder and layout: nowhere.
// The program stores nothing on the machine, and Qt offers no switch to keep
// its dialog from saving them when it is destroyed. Under a device file no
// folder can ever be made, for any user, so those writes find no place and
// nothing of another program's is read back either. Windows keeps the
// user's settings in the registry, which no path moves.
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

OpenDialog::OpenDialog(QString title, QString filter, QString fileName, bool fileMustExist,
                       QObject* parent)
    : QObject(parent), title_(std::move(title)), filter_(std::move(filter)),
      fileName_(std::move(fileName)), fileMustExist_(fileMustExist) {}

void OpenDialog::answerNext(std::optional<QString> answer) {
    answers.push_back(std::move(answer));
}

void OpenDialog::forgetAnswers() {
    answers.clear();
}

QString OpenDialog::lastOffered() {
    return offered;
}

bool OpenDialog::execute(QWidget* parent, const QString& folder) {
    // The opening keeps the name it was opened with; what the show
    // notification stores is offered next time, unless a file is confirmed.
    const QString opening = fileName_;
    offered = opening;
    Q_EMIT shown();

    // A confirmed file is offered next time, and then checked.
    bool confirmed = false;
    const auto confirm = [this, &confirmed](const QString& file) {
        confirmed = true;
        fileName_ = file;
        Q_EMIT canClose(file);
    };
    if (!answers.empty()) {
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        if (answer)
            confirm(*answer);
        return confirmed;
    }
    // Windows has a dialog of its own, which the user knows; elsewhere the
    // dialog is Qt's, kept from saving its state before it reads it.
#ifndef Q_OS_WIN
    keepDialogStateUnsaved();
#endif
    CheckingFileDialog dialog(parent, title_, confirm);
#ifndef Q_OS_WIN
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setFileMode(fileMustExist_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter_);
    const QFileInfo info(opening);
    if (info.isAbsolute()) {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    } else {
        dialog.setDirectory(folder);
        dialog.selectFile(opening);
    }
    dialog.setSizeGripEnabled(true);
    dialog.exec();
    return confirmed;
}

} // namespace tavrin
