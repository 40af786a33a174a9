#pragma once

#include <string>

namespace tavrin::mkmedia {

// The Default.ini of the demo installation: a game configuration like the
// one the game ships, with CR LF line ends, whose editor section lists the
// stock packages and ends its list with "EditPackages=UTBrowser".
std::string defaultGameConfig();

} // namespace tavrin::mkmedia
