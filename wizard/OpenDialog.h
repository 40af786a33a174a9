#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tavrin {

// Keeps Qt's own file dialogs from storing their history and layout on the
// machine; called before one is shown.
void keepDialogStateUnsaved();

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

    // Shows the dialog modally, in `folder` unless the offered name carries a
    // folder of its own; returns whether a file was confirmed.
    bool execute(QWidget* parent, const QString& folder);

    // Tests answer the next opening instead of a person: a file name, or
    // std::nullopt for Cancel. Each opening takes one answer.
    static void answerNext(std::optional<QString> answer);
    // Drops the answers no opening took, so that none is left for a later test.
    static void forgetAnswers();
    // The file name the last opening offered.
    static QString lastOffered();

Q_SIGNALS:
    void shown();
    void canClose(const QString& fileName);

private:
    QString title_;
    QString filter_;
    QString fileName_;
    bool fileMustExist_;
};

} // namespace tavrin
