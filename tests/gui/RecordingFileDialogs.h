#pragma once

#include "desktop/FileDialogs.h"

#include <deque>
#include <optional>

namespace tavrin::testing {

// File dialogs answered by the test instead of a person: each opening takes
// the next answer, a file name or std::nullopt for Cancel; an opening with
// none left is cancelled. They remember what the last ones offered.
class RecordingFileDialogs final : public desktop::FileDialogs {
public:
    bool open(const desktop::OpenRequest& request, Boxes& boxes,
              const Confirmed& confirmed) override {
        lastOffered = request.fileName;
        const std::optional<QString> answer = next(openAnswers_);
        if (!answer)
            return false;
        confirmed(*answer, boxes);
        return true;
    }

    std::optional<QString> savePcx(QWidget* /*parent*/, const QString& /*title*/,
                                   const QString& proposed) override {
        lastProposed = proposed;
        return next(saveAnswers_);
    }

    std::optional<QString> saveWav(QWidget* /*parent*/, const QString& /*title*/,
                                   const QString& proposed) override {
        lastProposed = proposed;
        return next(saveAnswers_);
    }

    std::optional<QString> chooseFolder(QWidget* /*parent*/, const QString& title,
                                        const QString& start) override {
        lastFolderTitle = title;
        lastFolderStart = start;
        ++folderOpenings;
        return next(folderAnswers_);
    }

    void answerNextFolder(std::optional<QString> answer) {
        folderAnswers_.push_back(std::move(answer));
    }

    void answerNextOpen(std::optional<QString> answer) {
        openAnswers_.push_back(std::move(answer));
    }
    void answerNextSave(std::optional<QString> answer) {
        saveAnswers_.push_back(std::move(answer));
    }

    // The file name the last open dialog offered, and the path the last save
    // dialog proposed.
    QString lastOffered;
    QString lastProposed;
    // The folder dialog's last title and starting folder, and how often it
    // opened.
    QString lastFolderTitle;
    QString lastFolderStart;
    int folderOpenings = 0;

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers) {
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return std::nullopt;
        return QString(*answer);
    }

    std::deque<std::optional<QString>> openAnswers_;
    std::deque<std::optional<QString>> saveAnswers_;
    std::deque<std::optional<QString>> folderAnswers_;
};

} // namespace tavrin::testing
