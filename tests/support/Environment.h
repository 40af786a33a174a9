#pragma once

#include <optional>
#include <string>

namespace tavrin::testing {

// Sets a variable of our own environment, which the programs we start inherit.
void setVariable(const char* name, const char* value);

// Takes a variable out of our own environment.
void clearVariable(const char* name);

// Puts a variable back as it was, whatever the test did to it meanwhile.
class VariableGuard {
public:
    explicit VariableGuard(const char* name);
    ~VariableGuard();
    VariableGuard(const VariableGuard&) = delete;
    VariableGuard& operator=(const VariableGuard&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

} // namespace tavrin::testing
