#pragma once

#include "platform/IoFailure.h"
#include "ui/Boxes.h"
#include "wording/IoFailureText.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace tavrin::testing {

// Boxes that record their texts instead of showing them, and answer the
// questions from a list.
class RecordingBoxes final : public Boxes {
public:
    void showMessage(const QString& text) override { messages.append(text); }

    void showIoFailure(const platform::IoFailure& failure) override {
        errors.append(QString::fromStdString(ioFailureText(failure)));
    }

    bool askYesNo(const QString& text, bool /*yesIsDefault*/ = true) override {
        questions.append(text);
        if (whenAsked)
            whenAsked();
        return !answers.isEmpty() && answers.takeFirst();
    }

    QStringList messages;
    QStringList errors;
    QStringList questions;
    // The answers the next questions get, in order; a question with none
    // left is answered "No".
    QList<bool> answers;
    // Called as each question is put, to see the window as it is then.
    std::function<void()> whenAsked;
};

} // namespace tavrin::testing
