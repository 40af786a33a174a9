#include "tools/ucc/LogFile.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <ctime>

namespace tavrin::ucc {

namespace {

// The game's time stamp: 10/23/22 03:56:12.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32] = "";
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", local.tm_mon + 1,
                  local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

LogFile::LogFile(const std::string& path, bool crLf)
    : out_(platform::resolvePath(path), std::ios::binary | std::ios::trunc),
      lineEnd_(crLf ? "\r\n" : "\n") {
    write("Log", "Log file open, " + timestamp());
}

LogFile::~LogFile() {
    write("Log", "Log file closed, " + timestamp());
}

void LogFile::write(std::string_view event, std::string_view text) {
    if (!out_)
        return;
    out_ << event << ": " << text << lineEnd_;
    out_.flush();
}

std::string logName(bool nativeBuild) {
    return nativeBuild ? "ucc.log" : "UCC.log";
}

} // namespace tavrin::ucc
