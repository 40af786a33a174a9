#pragma once

#include <string>
#include <string_view>

namespace tavrin::platform {

// The folder the wizard's file work happens in, carried as a value instead of
// the process's working directory: moved before each group of file operations,
// and names without a folder are taken from it. Moving into a folder that
// cannot be entered leaves it where it was, so the operations that follow act
// there; callers that must not act elsewhere check what enter() returns.
class Cursor {
public:
    explicit Cursor(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }

    // Moves into `path` (taken from the cursor when relative) when it is an
    // existing folder; returns whether it moved.
    bool enter(std::string_view path);

    // `name` as seen from the cursor: an absolute path stays as it is, a
    // relative one is taken from the cursor's folder.
    std::string path(std::string_view name) const;

private:
    std::string folder_;
};

// Whether a path names its place without a working directory: it starts at
// the top of the file system, a drive or a network share.
bool isAbsolutePath(std::string_view path);

} // namespace tavrin::platform
