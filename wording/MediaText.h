#pragma once

#include "media/PcxCheck.h"
#include "media/WavCheck.h"

#include <string>
#include <vector>

// What the user is told about a chosen picture or sound.
namespace tavrin {

// The box a picture's problem earns.
std::string pcxProblemText(media::PcxProblem problem);

// The boxes a picture earns, one for each of its problems and in their order;
// none for an accepted picture.
std::vector<std::string> pcxProblemTexts(const media::PcxProblems& problems);

// The box a sound's problem earns; empty for an accepted sound.
std::string wavProblemText(media::WavProblem problem);

// The line the memo gets beside a refusal, so the user sees what the file
// really holds ("bitrate:22051", "bps:16"); empty when the problem is not
// about the rate or the sample size.
std::string wavMemoLine(const media::WavVerdict& verdict);

// One box for a refused file and what follows from it (the offer to convert
// it, or why it cannot be): the refusals first, one a line, then, apart, the
// rest. Either may be missing.
std::string refusalAndFollowUp(const std::vector<std::string>& refusals,
                               const std::string& followUp);

} // namespace tavrin
