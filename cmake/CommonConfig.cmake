# Everything every target of the project shares: the language level, the
# warnings (as errors) and the defines that keep Qt code honest.
add_library(tavrin_options INTERFACE)
target_compile_features(tavrin_options INTERFACE cxx_std_20)
# GCC and Clang spell the warnings one way, MSVC another; sources are UTF-8
# (the Spanish texts), which MSVC has to be told.
set(tavrin_gcc_like "$<CXX_COMPILER_ID:GNU,Clang,AppleClang>")
set(tavrin_msvc "$<CXX_COMPILER_ID:MSVC>")
target_compile_options(tavrin_options INTERFACE
    "$<${tavrin_gcc_like}:-Wall;-Wextra;-Wpedantic;-Werror>"
    "$<${tavrin_gcc_like}:-Wshadow;-Wnon-virtual-dtor;-Wold-style-cast;-Wcast-align>"
    "$<${tavrin_gcc_like}:-Woverloaded-virtual;-Wformat=2>"
    "$<${tavrin_gcc_like}:-Wimplicit-fallthrough>"
    "$<${tavrin_msvc}:/W4;/WX;/permissive-;/utf-8;/Zc:__cplusplus>")
target_compile_definitions(tavrin_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(WIN32)
    # windows.h without its min and max macros, which break std::min and std::max;
    # MSVC without its advice against getenv and strerror, which /WX would make fatal.
    target_compile_definitions(tavrin_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN
        "$<${tavrin_msvc}:_CRT_SECURE_NO_WARNINGS>")
endif()

option(TAVRIN_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(TAVRIN_SANITIZE)
    target_compile_options(tavrin_options INTERFACE
        "$<${tavrin_gcc_like}:-fsanitize=address,undefined;-fno-sanitize-recover=all>"
        "$<${tavrin_gcc_like}:-fno-omit-frame-pointer>"
        "$<${tavrin_msvc}:/fsanitize=address>")
    target_link_options(tavrin_options INTERFACE
        "$<${tavrin_gcc_like}:-fsanitize=address,undefined>")
endif()
