#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tavrin {

class Boxes;
namespace desktop {
class FileDialogs;
}

// A file-open dialog as the wizard uses it: a title, one filter, the file name
// it offers, and two notifications, one when it is shown and one when the user
// confirms a file, while the dialog still shows, so that what the check says
// comes up over it. The check never keeps the dialog open.
class OpenDialog : public QObject {
    Q_OBJECT
public:
    // `filter` holds the dialog's filter entries separated by ";;", the first
    // one chosen when the dialog opens.
    OpenDialog(QString title, QString filter, QString fileName, bool fileMustExist,
               QObject* parent = nullptr);

    QString title() const { return title_; }
    QString filter() const { return filter_; }
    // What the next opening offers.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    bool fileMustExist() const { return fileMustExist_; }

    // Shows the open dialog of `dialogs` modally, in `folder` unless the
    // offered name carries a folder of its own; returns whether a file was
    // confirmed. The check gets `boxes`, or the boxes the dialog needs it to
    // show over it.
    bool execute(QWidget* parent, const QString& folder, desktop::FileDialogs& dialogs,
                 Boxes& boxes);

Q_SIGNALS:
    void shown();
    // What the check of `fileName` says goes through `boxes`.
    void canClose(const QString& fileName, tavrin::Boxes& boxes);

private:
    QString title_;
    QString filter_;
    QString fileName_;
    bool fileMustExist_;
};

} // namespace tavrin
