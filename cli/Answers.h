#pragma once

#include "cli/Options.h"
#include "job/LogoJob.h"

#include <optional>
#include <string>

namespace tavrin::cli {

// The job's questions answered by the command line's options, since nobody
// is there to ask: a conversion is made when --convertir says so, beside its
// source or where --convertir-a says; the one configuration a server reads is
// taken, several are a question the command line must answer; a running game
// is told, not waited for; a stop signal stops the tool.
class Answers : public job::Conversions, public job::Questions {
public:
    explicit Answers(const Options& options) : options_(options) {}

    std::optional<std::string> convertPicture(const job::PictureCheck& check) override;
    std::optional<std::string> convertSound(const job::SoundCheck& check) override;
    bool tryAgainWhileTheGameRuns(const build::RunningGame&) override { return false; }
    std::optional<std::string> whichConfiguration(const std::vector<std::string>& files) override;
    bool replaceOtherLogos(const std::vector<std::string>&) override {
        return options_.replaceLogos;
    }
    bool stopTheTool() override;

    // The exit code of the last answer that ends the run (told already).
    std::optional<int> code() const { return code_; }

private:
    std::optional<std::string> refused(int code) {
        code_ = code;
        return std::nullopt;
    }

    const Options& options_;
    std::optional<int> code_;
};

} // namespace tavrin::cli
