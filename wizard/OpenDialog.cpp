#include "wizard/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <deque>

namespace tavrin {

namespace {
std::deque<std::optional<QString>> answers;
QString offered;
} // namespace

OpenDialog::OpenDialog(QString title, QString filter, QString fileName, bool fileMustExist,
                       QObject* parent)
    : QObject(parent), title_(std::move(title)), filter_(std::move(filter)),
      fileName_(std::move(fileName)), fileMustExist_(fileMustExist) {}

void OpenDialog::answerNext(std::optional<QString> answer) {
    answers.push_back(std::move(answer));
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

    std::optional<QString> chosen;
    if (!answers.empty()) {
        chosen = answers.front();
        answers.pop_front();
    } else {
        QFileDialog dialog(parent, title_);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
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
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
    if (!chosen)
        return false;
    fileName_ = *chosen;
    Q_EMIT canClose(*chosen);
    return true;
}

} // namespace tavrin
