#pragma once

#include <QFont>

namespace tavrin {

// The small sans serif of the classic desktop dialogs ("MS Sans Serif"
// 8 pt): controls laid out for it keep their texts inside them.
QFont classicFont(bool bold = false);

// A seven/fourteen-segment display face at the given pixel height, or a bold
// monospace where none is installed.
QFont ledFont(int pixelHeight);

} // namespace tavrin
