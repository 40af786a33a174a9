# libimagequant, the palette quantiser. Debian's package offers only a
# pkg-config file and the Windows kit neither that nor a CMake package, so the
# header and the library are looked for by name; pkg-config, where there is
# one, only gives hints. Defines LibImageQuant::LibImageQuant.
# The build machine's pkg-config knows nothing of a cross build's libraries.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(PkgConfig QUIET)
endif()
if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_LibImageQuant QUIET imagequant)
endif()

find_path(LibImageQuant_INCLUDE_DIR libimagequant.h
    HINTS ${PC_LibImageQuant_INCLUDEDIR} ${PC_LibImageQuant_INCLUDE_DIRS})
find_library(LibImageQuant_LIBRARY NAMES imagequant libimagequant
    HINTS ${PC_LibImageQuant_LIBDIR} ${PC_LibImageQuant_LIBRARY_DIRS})

if(LibImageQuant_INCLUDE_DIR AND EXISTS "${LibImageQuant_INCLUDE_DIR}/libimagequant.h")
    file(STRINGS "${LibImageQuant_INCLUDE_DIR}/libimagequant.h" version_line
        REGEX "^#define LIQ_VERSION_STRING \"[^\"]*\"")
    string(REGEX REPLACE "^.*\"([^\"]*)\".*$" "\\1" LibImageQuant_VERSION "${version_line}")
    unset(version_line)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibImageQuant
    REQUIRED_VARS LibImageQuant_LIBRARY LibImageQuant_INCLUDE_DIR
    VERSION_VAR LibImageQuant_VERSION)

if(LibImageQuant_FOUND AND NOT TARGET LibImageQuant::LibImageQuant)
    add_library(LibImageQuant::LibImageQuant UNKNOWN IMPORTED)
    set_target_properties(LibImageQuant::LibImageQuant PROPERTIES
        IMPORTED_LOCATION "${LibImageQuant_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${LibImageQuant_INCLUDE_DIR}")
endif()
mark_as_advanced(LibImageQuant_INCLUDE_DIR LibImageQuant_LIBRARY)
