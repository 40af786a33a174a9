#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tavrin {

// The dialog that asks where the converted picture goes: a PCX name, offered
// in the folder and under the name the wizard proposes. Replacing a file that
// exists takes the user's yes.
class SaveDialog {
public:
    // Shows the dialog modally; the chosen path (native separators, ".pcx"
    // added when the name has no extension), or std::nullopt for Cancel.
    static std::optional<QString> ask(QWidget* parent, const QString& title,
                                      const QString& proposed);

    // Tests answer the next opening instead of a person, as with OpenDialog.
    static void answerNext(std::optional<QString> answer);
    static void forgetAnswers();
    // The path the last opening proposed.
    static QString lastProposed();
};

} // namespace tavrin
