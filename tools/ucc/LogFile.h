#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace tavrin::ucc {

// The log the game's tool keeps of each run, written anew every time it
// starts: the Windows tool's UCC.log, with CR LF line ends, and the Linux
// builds' ucc.log, with LF, in the folder it works in (a Linux build's
// per-user folder unless told "-nohomedir"). Every line is "EVENT: TEXT", as
// the game writes it: "Log: ...", "Error: ...", "Critical: ...". Lines are
// written as they come, so a tool that is stopped leaves what it logged.
class LogFile {
public:
    // Opens the log anew; one that cannot be written is left out, as the
    // game's tool does, and the run goes on without it.
    LogFile(const std::string& path, bool crLf);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(std::string_view event, std::string_view text);

private:
    std::ofstream out_;
    const char* lineEnd_;
};

// The log's name and whether its lines end in CR LF, for the Windows tool or
// a Linux build.
std::string logName(bool nativeBuild);

} // namespace tavrin::ucc
