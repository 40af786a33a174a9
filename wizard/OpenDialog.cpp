#include "wizard/OpenDialog.h"

#include "desktop/FileDialogs.h"

#include <utility>

namespace tavrin {

OpenDialog::OpenDialog(QString title, QString filter, QString fileName, bool fileMustExist,
                       QObject* parent)
    : QObject(parent), title_(std::move(title)), filter_(std::move(filter)),
      fileName_(std::move(fileName)), fileMustExist_(fileMustExist) {}

bool OpenDialog::execute(QWidget* parent, const QString& folder, desktop::FileDialogs& dialogs,
                         Boxes& boxes) {
    // The opening keeps the name it was opened with; what the show
    // notification stores is offered next time, unless a file is confirmed.
    desktop::OpenRequest request;
    request.title = title_;
    request.filters = filter_.split(QStringLiteral(";;"));
    request.folder = folder;
    request.fileName = fileName_;
    request.fileMustExist = fileMustExist_;
    request.owner = parent;
    Q_EMIT shown();

    // A confirmed file is offered next time, and then checked.
    return dialogs.open(request, boxes, [this](const QString& file, Boxes& checkBoxes) {
        fileName_ = file;
        Q_EMIT canClose(file, checkBoxes);
    });
}

} // namespace tavrin
