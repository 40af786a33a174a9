# Everything every target of the project shares: the language level, the
# warnings (as errors) and the defines that keep Qt code honest.
add_library(tavrin_options INTERFACE)
target_compile_features(tavrin_options INTERFACE cxx_std_20)
target_compile_options(tavrin_options INTERFACE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wformat=2
    -Wimplicit-fallthrough)
target_compile_definitions(tavrin_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT _GNU_SOURCE)

option(TAVRIN_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(TAVRIN_SANITIZE)
    target_compile_options(tavrin_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tavrin_options INTERFACE -fsanitize=address,undefined)
endif()
