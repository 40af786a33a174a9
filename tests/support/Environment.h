#pragma once

namespace tavrin::testing {

// Sets a variable of our own environment, which the programs we start inherit.
void setVariable(const char* name, const char* value);

// Takes a variable out of our own environment.
void clearVariable(const char* name);

} // namespace tavrin::testing
