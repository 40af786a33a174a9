#pragma once

namespace tavrin {

// The start-up sequence: application object, the three windows in their
// order, the event loop.
int runApplication(int argc, char* argv[]);

} // namespace tavrin
