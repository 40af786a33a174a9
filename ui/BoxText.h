#pragma once

#include <QString>
#include <functional>

// How a box lays out its text: paths are kept whole between their
// separators, so that a folder's name never ends one line and goes on in the
// next.
namespace tavrin {

// `text` with its lines broken so that none is wider than `width`, as
// `advance` measures a line: between words, and inside a path only after one
// of its separators (a name longer than the width stays whole). A path is a
// word with "/" or "\" in it; it goes on past a blank when what follows holds
// more of its folders, when `exists` says the longer name is on the disk (a
// folder called "Unreal Tournament"), and up to the closing quote of a
// quoted one. The lines the text had stay.
QString wrapForBox(const QString& text, int width,
                   const std::function<int(const QString&)>& advance,
                   const std::function<bool(const QString&)>& exists);

} // namespace tavrin
