#include "wizard/SaveDialog.h"

#include "wizard/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <deque>

namespace tavrin {

namespace {
std::deque<std::optional<QString>> answers;
QString proposedLast;
} // namespace

void SaveDialog::answerNext(std::optional<QString> answer) {
    answers.push_back(std::move(answer));
}

void SaveDialog::forgetAnswers() {
    answers.clear();
}

QString SaveDialog::lastProposed() {
    return proposedLast;
}

std::optional<QString> SaveDialog::ask(QWidget* parent, const QString& title,
                                       const QString& proposed) {
    proposedLast = proposed;
    if (!answers.empty()) {
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return std::nullopt;
        return QString(*answer);
    }
#ifndef Q_OS_WIN
    keepDialogStateUnsaved();
#endif
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
#ifndef Q_OS_WIN
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    // Qt's save dialog asks before it lets an existing file be chosen.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.pcx"));
    dialog.setDefaultSuffix(QStringLiteral("pcx"));
    const QFileInfo info(proposed);
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace tavrin
