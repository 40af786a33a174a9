#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a console program needs of the system: whether its messages go to a
// terminal, and the requests to stop it (Ctrl+C, a terminal or SSH session
// that hangs up, a service manager's stop) taken as a cancel to carry out
// rather than as the end of the process, so that a build running then still
// puts the user's configuration back.
namespace tavrin::platform {

// Whether standard error is a terminal (a console on Windows) a person reads.
bool standardErrorIsTerminal();

// Our messages are UTF-8. A Windows console shows what it is given in its own
// code page (850 and the like), so until the program ends it is told to read
// UTF-8, and given back its own page at the end, as the console outlives us.
// Elsewhere terminals read UTF-8 already: nothing to do.
void speakUtf8ToConsole();

// The program's arguments (argv without the program's own name), in UTF-8.
// Windows hands a program its arguments in the system's code page, which
// holds few of the names a user may type (a folder "日本語", or any accent on
// a system older than the UTF-8 code page): there they are read from the
// system's own UTF-16 command line instead. Elsewhere they are argv's.
std::vector<std::string> programArguments(int argc, char* argv[]);

// From now on SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C, Ctrl+Break and
// a console that closes, logs off or shuts down) only note the request; a
// second request changes nothing. A signal ignored when the program starts
// (as nohup leaves SIGHUP) stays ignored. Writing to a reader that has gone
// (a dropped SSH session) fails instead of ending the program.
void watchStopRequests();

// Whether a stop was requested since watchStopRequests().
bool stopRequested();

// The same as a flag, set once a stop is requested, for a long piece of work
// that polls one (a picture's conversion takes it as its cancellation), so
// that a stop ends the work rather than waits for it.
const std::atomic<bool>& stopRequestFlag();

// The same for a wait to sleep on (platform/Waiting.h): it goes off at the
// first request and stays so. Empty before watchStopRequests().
std::optional<std::intptr_t> stopRequestSignal();

// The signal of the first request, in POSIX numbers (SIGINT 2, SIGHUP 1,
// SIGTERM 15; a Windows console's Ctrl+C counts as SIGINT, its closing as
// SIGHUP); 0 when none came.
int stopSignal();

// The program has put everything back: a Windows console that is closing,
// held until now so that the restore could finish, may end the program.
void stopCarriedOut();

// Until restoreStandardOutput(), standard output, ours and that of the
// programs we start (a game tool that talks on its standard output), goes to
// standard error, so that standard output carries only the results a script
// reads; or nowhere, when a progress line on the terminal tells what the
// tool is doing.
enum class Diversion { ToStandardError, ToNowhere };
void divertStandardOutput(Diversion where = Diversion::ToStandardError);
void restoreStandardOutput();

} // namespace tavrin::platform
