#include "cli/Answers.h"

#include "cli/ExitCodes.h"
#include "cli/Outcomes.h"
#include "media/ConvertedName.h"
#include "media/SoundConversion.h"
#include "picture/PictureConversion.h"
#include "platform/Console.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/NewFile.h"
#include "platform/Process.h"
#include "wording/CommandLineText.h"
#include "wording/ConversionText.h"
#include "wording/MediaText.h"
#include "wording/PictureText.h"
#include "wording/ServerLinesText.h"
#include "wording/SoundText.h"

namespace tavrin::cli {

namespace {

// Writes a conversion to `target`, whole or not at all: a run stopped half
// way leaves at most our temporary beside it, which the next run removes. A
// file already there is never replaced; one that holds this very conversion,
// as a second run of the same command finds it, is taken as it is. False:
// something else is there.
bool placeConversion(const std::string& target, const std::string& bytes) {
    platform::removeLeftoverTemporary(target);
    if (platform::fileExists(target) && platform::readWholeFile(target) == bytes)
        return true;
    try {
        platform::writeNewFile(target, bytes);
    } catch (const platform::IoFailure& failure) {
        if (failure.kind() == platform::ErrorKind::AlreadyExists)
            return false;
        throw;
    }
    return true;
}

} // namespace

std::optional<std::string> Answers::convertPicture(const job::PictureCheck& check) {
    if (!options_.convert) {
        for (const std::string& message : pcxProblemTexts(check.problems))
            say(message);
        say(needsConversionText(check.path));
        // What the file is, when it is not the PCX its problems are about.
        if (check.kind != media::PictureKind::Pcx)
            say(pictureKindText(check.kind, check.soundKind, check.empty));
        return refused(kMediaRefused);
    }
    const LogoPcx converted = logoPcxFrom(check.path, &platform::stopRequestFlag());
    // A stop during the conversion writes nothing of it.
    if (platform::stopRequested()) {
        say(stoppedText());
        return refused(stoppedBySignal());
    }
    if (!converted.pcx) {
        // Too large is its own reason, not a picture that failed to convert.
        say(converted.refusal ? pictureRefusalText(*converted.refusal) : conversionFailedText());
        return refused(kMediaRefused);
    }
    // Checking changes nothing: the picture converts, which is enough.
    if (options_.checkOnly)
        return check.path;
    const std::string target =
        options_.convertTo ? platform::absolutePath(*options_.convertTo)
                           : media::convertedFileBeside(check.path, media::Converted::Picture);
    if (!placeConversion(target, *converted.pcx)) {
        say(conversionTargetExistsText(target));
        return refused(kMediaRefused);
    }
    // The new file is judged as any chosen picture is.
    const std::vector<std::string> messages = pcxProblemTexts(media::checkPcxFile(target));
    for (const std::string& message : messages)
        say(message);
    if (!messages.empty())
        return refused(kMediaRefused);
    say(convertedText(target));
    return target;
}

std::optional<std::string> Answers::convertSound(const job::SoundCheck& check) {
    const media::WavVerdict& verdict = check.verdict;
    const bool otherKind = verdict.problem == media::WavProblem::NotWav;
    // A picture given for the sound is told as one: no conversion makes a
    // greeting of it.
    if (check.pictureKind != media::PictureKind::None) {
        say(otherSoundText(verdict.kind));
        say(soundIsPictureText(check.pictureKind));
        return refused(kMediaRefused);
    }
    if (!options_.convert) {
        say(otherKind ? otherSoundText(verdict.kind) : wavProblemText(verdict.problem));
        say(wavMemoLine(verdict));
        say(needsSoundConversionText(check.path));
        return refused(kMediaRefused);
    }
    // Ctrl+C, SIGTERM and SIGHUP stop the conversion at its next block, and a
    // stop during the conversion writes nothing of it.
    const media::GreetingSound greeting =
        media::greetingFromFile(check.path, &platform::stopRequestFlag());
    if (platform::stopRequested() || greeting.problem == media::SoundProblem::Cancelled) {
        say(stoppedText());
        return refused(stoppedBySignal());
    }
    if (greeting.readFailure)
        throw *greeting.readFailure;
    if (!greeting.converted()) {
        // A file that is no WAV and holds no other sound is told just that.
        if (otherKind && greeting.problem == media::SoundProblem::NotASound) {
            say(wavProblemText(verdict.problem));
            return refused(kMediaRefused);
        }
        say(otherKind ? otherSoundText(verdict.kind) : wavProblemText(verdict.problem));
        if (greeting.problem == media::SoundProblem::LibraryMissing)
            say(soundLibraryMissingText(greeting.libraryFailure));
        else if (const std::string refusal = greetingRefusalText(greeting); !refusal.empty())
            say(refusal);
        else
            say(soundConversionFailedText());
        return refused(kMediaRefused);
    }
    // Checking changes nothing: the sound converts, which is enough.
    if (options_.checkOnly)
        return check.path;
    const std::string target = media::convertedFileBeside(check.path, media::Converted::Sound);
    if (!placeConversion(target, greeting.wav)) {
        say(soundTargetExistsText(target));
        return refused(kMediaRefused);
    }
    // The new file is judged as any chosen sound is.
    const media::WavVerdict converted = media::checkWavFile(target);
    if (!converted.accepted()) {
        say(wavProblemText(converted.problem));
        return refused(kMediaRefused);
    }
    say(soundConvertedText(target));
    // No one to ask on a server: a long greeting is only told.
    if (greeting.isLong())
        say(greetingWeightText(greeting.seconds(), greeting.addedBytes()));
    return target;
}

std::optional<std::string> Answers::whichConfiguration(const std::vector<std::string>& files) {
    if (files.size() == 1)
        return files.front();
    std::vector<std::string> shown;
    for (const std::string& file : files)
        shown.push_back(platform::resolvePath(file));
    say(chooseServerConfigurationText(shown));
    return refused(kUsage);
}

bool Answers::stopTheTool() {
    return platform::stopRequested();
}

} // namespace tavrin::cli
