#pragma once

#include "tools/ucc/PackageCompiler.h"

#include <string>

namespace tavrin::ucc {

// The contents of the stand-in's NAME.u: a short text, CR LF line ends, that
// says where it comes from and lists what went into it.
std::string packageText(const CompiledPackage& package);

// Writes NAME.u into `folder` (empty: the working directory) under a
// temporary name first, so that whoever waits for it never sees it half
// written. False when it cannot be put in place; throws platform::IoFailure
// when the writing fails.
bool savePackage(const CompiledPackage& package, const std::string& folder = {});

} // namespace tavrin::ucc
