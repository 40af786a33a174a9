#include "wizard/OpenDialog.h"

#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QWidget>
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
    const QFileInfo info(opening);
    const QString openIn = info.isAbsolute() ? info.absolutePath() : folder;
    const QString offer = info.isAbsolute() ? info.fileName() : opening;
#ifdef Q_OS_WIN
    // Windows has a dialog of its own, which the user knows and which keeps
    // nothing of ours; Qt's stands in only where the windows are not the
    // system's (the tests' offscreen platform).
    if (QGuiApplication::platformName() == QStringLiteral("windows")) {
        platform::OpenFileRequest request;
        request.title = title_.toStdString();
        // "Name (*.a *.b)" entries, or a bare pattern that names itself.
        for (const QString& entry : filter_.split(QStringLiteral(";;"))) {
            const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
            QString patterns = entry;
            if (open >= 0 && entry.endsWith(QLatin1Char(')')))
                patterns = entry.mid(open + 1, entry.size() - open - 2);
            request.filters.push_back(
                {entry.toStdString(),
                 patterns.split(QLatin1Char(' ')).join(QLatin1Char(';')).toStdString()});
        }
        request.folder = QDir::toNativeSeparators(openIn).toStdString();
        request.fileName = offer.toStdString();
        request.fileMustExist = fileMustExist_;
        request.owner =
            parent != nullptr ? static_cast<std::uintptr_t>(parent->window()->winId()) : 0;
        platform::showOpenFileDialog(request, [&confirm](const std::string& path) {
            confirm(QString::fromStdString(path));
        });
        return confirmed;
    }
#else
    // Elsewhere the dialog is Qt's, kept from saving its state before it
    // reads it.
    keepDialogStateUnsaved();
#endif
    CheckingFileDialog dialog(parent, title_, confirm);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setFileMode(fileMustExist_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter_);
    dialog.setDirectory(openIn);
    dialog.selectFile(offer);
    dialog.setSizeGripEnabled(true);
    dialog.exec();
    return confirmed;
}

} // namespace tavrin
