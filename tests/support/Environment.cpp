#include "tests/support/Environment.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavrin::testing {

// On Windows both the C runtime's copy and the system's are set: getenv reads
// the first, CreateProcess hands on the second.
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    ::_putenv_s(name, value);
    ::SetEnvironmentVariableA(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

void clearVariable(const char* name) {
#ifdef _WIN32
    ::_putenv_s(name, "");
    ::SetEnvironmentVariableA(name, nullptr);
#else
    ::unsetenv(name);
#endif
}

VariableGuard::VariableGuard(const char* name) : name_(name) {
    if (const char* value = std::getenv(name))
        saved_ = value;
}

VariableGuard::~VariableGuard() {
    if (saved_)
        setVariable(name_.c_str(), saved_->c_str());
    else
        clearVariable(name_.c_str());
}

} // namespace tavrin::testing
