# What Windows shows of a program and how it starts it: the wizard's icon,
# the version information (the project's version, the words of
# wording/ProgramResources.h) and the application manifest, compiled from
# resources/windows/program.rc.in by the resource compiler (windres with
# mingw-w64, rc with MSVC).
enable_language(RC)

set(TAVRIN_WINDOWS_RESOURCES "${PROJECT_SOURCE_DIR}/resources/windows")
# Four numbers, as Windows keeps a version: 1.9 is 1.9.0.0.
set(TAVRIN_RC_VERSION_COMMAS "")
foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
        set(number 0)
    endif()
    list(APPEND TAVRIN_RC_VERSION_COMMAS "${number}")
endforeach()
string(REPLACE ";" "," TAVRIN_RC_VERSION_COMMAS "${TAVRIN_RC_VERSION_COMMAS}")

# Gives `target` its resources. DESCRIPTION names the macro of
# wording/ProgramResources.h that describes it; MANIFEST is its manifest, of
# resources/windows.
function(tavrin_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;MANIFEST" "")
    get_target_property(TAVRIN_RC_INTERNAL_NAME ${target} OUTPUT_NAME)
    if(NOT TAVRIN_RC_INTERNAL_NAME)
        set(TAVRIN_RC_INTERNAL_NAME ${target})
    endif()
    set(TAVRIN_RC_FILE_NAME "${TAVRIN_RC_INTERNAL_NAME}${CMAKE_EXECUTABLE_SUFFIX}")
    set(TAVRIN_RC_DESCRIPTION ${arg_DESCRIPTION})
    set(TAVRIN_RC_ICON "${TAVRIN_WINDOWS_RESOURCES}/tavrin.ico")
    set(manifest "${TAVRIN_WINDOWS_RESOURCES}/${arg_MANIFEST}")
    if(MSVC)
        # Microsoft's linker writes a manifest of its own, into which it
        # merges this one; a second one in the resources would clash with it.
        set(TAVRIN_RC_MANIFEST "")
        target_sources(${target} PRIVATE "${manifest}")
    else()
        set(TAVRIN_RC_MANIFEST "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"")
    endif()
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    configure_file("${TAVRIN_WINDOWS_RESOURCES}/program.rc.in" "${rc}" @ONLY)
    # Compiled on their own, with none of the C++ compilers' options, which
    # the resource compiler does not take, and linked in as they are: nothing
    # refers to them, so from a library the linker would leave them out.
    add_library(${target}_resources OBJECT "${rc}")
    target_include_directories(${target}_resources PRIVATE "${PROJECT_SOURCE_DIR}")
    # The resource compiler does not tell which files the resources hold: a
    # new icon, manifest or wording compiles them again.
    set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS
        "${TAVRIN_RC_ICON}" "${manifest}" "${PROJECT_SOURCE_DIR}/wording/ProgramResources.h")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_resources>)
endfunction()
