#pragma once

#include "media/PictureKind.h"
#include "media/WavCheck.h"
#include "package/NameRule.h"

#include <cstddef>
#include <string>

// The command line's own words, beside the verdicts both front-ends share.
namespace tavrin {

// The program's name as its messages start.
inline constexpr const char* kCommandName = "tavrin-cli";

// --help: the options and the exit codes.
std::string commandHelpText();

// --version: the version, the licence and where this version's source is.
std::string commandVersionText();

// A command line that cannot be run: `problem`, then where the help is.
std::string usageErrorText(const std::string& problem);
std::string unknownOptionProblem(const std::string& option);
std::string missingValueProblem(const std::string& option);
std::string unexpectedValueProblem(const std::string& option);
std::string extraArgumentProblem(const std::string& argument);
std::string missingOptionProblem(const std::string& option);
std::string badSizeProblem(const std::string& value);
// `option` (--imagen, --uz...) asks for a build, which `linesOnly` (the
// option as typed) does not make.
std::string notWithLinesOnlyProblem(const std::string& option, const std::string& linesOnly);

// The game folder `folder` holds no tool this machine can run.
std::string noToolText(const std::string& folder);

// A picture the game cannot take, not converted: the option that would.
std::string needsConversionText(const std::string& picture);

// The converted picture would replace an existing file that holds something else.
std::string conversionTargetExistsText(const std::string& target);

// The picture was converted into `target`.
std::string convertedText(const std::string& target);

// What is at the path of a picture or a sound that is not there as a file:
// the line below the step's own message, naming it.
enum class Absence {
    Missing,  // nothing at all
    Folder,   // a folder
    NotAFile, // a link to nothing, or a special file
};
std::string absenceText(const std::string& path, Absence absence);

// The line below a picture's refusal that says what the file holds, by its
// first bytes: `picture`, or when that is none `sound`; `empty` for a file
// with no bytes at all.
std::string pictureKindText(media::PictureKind picture, media::SoundKind sound, bool empty);

// The line below a sound's refusal when the file holds a picture.
std::string soundIsPictureText(media::PictureKind picture);

// The line below a name's refusal that says which rule `name` breaks.
std::string nameRuleText(package::NameRule rule, const std::string& name);
// ... or that BASE\System\NAME.u is there already (`package` its path), or
// the folder BASE\NAME (`folder`).
std::string packageExistsText(const std::string& package);
std::string packageFolderExistsText(const std::string& folder);

// `refusal` (the step's own message) with `rule` as its second line.
std::string withRuleLine(const std::string& refusal, const std::string& rule);

// --solo-lineas for a package that was never built: `package` is the
// NAME.u looked for.
std::string noPackageForLinesText(const std::string& package);

// --solo-lineas --comprobar: the lines of `name` can go into `file`.
std::string linesCheckedText(const std::string& name, const std::string& file);

// The progress line while the tool compiles `name`: seconds gone, then the
// tool's latest line when it has written one, the whole cut to `columns`
// characters so that it stays one line of the terminal.
std::string progressText(const std::string& name, long seconds, const std::string& toolLine = {},
                         std::size_t columns = 79);

// NAME.u was built at `path`.
std::string builtText(const std::string& path);

// A stop request was carried out.
std::string stoppedText();

// --comprobar found nothing in the way of building `name`.
std::string checkedText(const std::string& name);

} // namespace tavrin
