# libmpg123, which decodes the MP3s offered as a greeting itself, quietly
# (through libsndfile it tells every broken frame on standard error).
# Optional: without it MP3s go through libsndfile. pkg-config, where there is
# one, only gives hints. Defines Mpg123::Mpg123.
# The build machine's pkg-config knows nothing of a cross build's libraries.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(PkgConfig QUIET)
endif()
if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_Mpg123 QUIET libmpg123)
endif()

find_path(Mpg123_INCLUDE_DIR mpg123.h HINTS ${PC_Mpg123_INCLUDEDIR} ${PC_Mpg123_INCLUDE_DIRS})
find_library(Mpg123_LIBRARY NAMES mpg123 libmpg123 mpg123-0
    HINTS ${PC_Mpg123_LIBDIR} ${PC_Mpg123_LIBRARY_DIRS})
set(Mpg123_VERSION "${PC_Mpg123_VERSION}")

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Mpg123
    REQUIRED_VARS Mpg123_LIBRARY Mpg123_INCLUDE_DIR
    VERSION_VAR Mpg123_VERSION)

if(Mpg123_FOUND AND NOT TARGET Mpg123::Mpg123)
    add_library(Mpg123::Mpg123 UNKNOWN IMPORTED)
    set_target_properties(Mpg123::Mpg123 PROPERTIES
        IMPORTED_LOCATION "${Mpg123_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Mpg123_INCLUDE_DIR}")
endif()
mark_as_advanced(Mpg123_INCLUDE_DIR Mpg123_LIBRARY)
