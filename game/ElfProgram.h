#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which processor a Linux program is built for, read from its ELF header, and
// which of them a machine can run. The game's native tools come in one build
// per processor, each in a System folder of its own.
namespace tavrin::game {

enum class Architecture {
    Unknown, // not an ELF program, or built for a processor the game has no build for
    X86,     // 32-bit x86 (EM_386, 32-bit class)
    X86_64,  // 64-bit x86 (EM_X86_64, 64-bit class)
    Arm,     // 32-bit ARM (EM_ARM, 32-bit class)
    Arm64,   // 64-bit ARM (EM_AARCH64, 64-bit class)
};

// The bytes of an ELF header that tell the processor: the magic, the class,
// the byte order, the file type and the machine.
inline constexpr std::size_t kElfHeaderPrefix = 20;

// The processor the program whose file starts with `header` is built for. Only
// little-endian executables and shared objects whose class fits their machine
// count; anything else, or fewer than kElfHeaderPrefix bytes, is Unknown.
Architecture elfArchitecture(std::span<const unsigned char> header);

// The same for the file at `path` (as the program writes paths); a file that
// cannot be read is Unknown.
Architecture elfProgramArchitecture(const std::string& path);

// The architectures a machine runs, best first, from the processor name the
// system gives it (uname's machine field: "x86_64", "aarch64", "i686"...). An
// unknown or empty name runs none.
std::vector<Architecture> architecturesRunOn(std::string_view machine);

// "x86", "x86-64", "ARM", "ARM64"; "unknown".
std::string_view architectureName(Architecture architecture);

} // namespace tavrin::game
