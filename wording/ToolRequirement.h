#pragma once

// What a game folder must hold for a build, in the words of every message
// that finds it missing (the command line's and the wizard's).
namespace tavrin {

inline constexpr const char* kNoToolIn = "No se encuentra la herramienta del juego en ";
inline constexpr const char* kToolRequirement =
    "debe tener System/ucc.exe, o una versión para Linux que este equipo ejecute";
inline constexpr const char* kNativeToolsShown =
    "(System64/ucc-bin-amd64, SystemARM64/ucc-bin-arm64, System/ucc-bin)";

} // namespace tavrin
