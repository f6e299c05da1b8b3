# Compile options shared by every target of the project.
#
# Game text is Shift-JIS (code page 932): sources are UTF-8 and every literal is
# compiled to CP932 bytes. Floating-point contraction stays off so that results
# (damage, growth) are the same on every machine. Source paths in the
# program's texts (a failed check names its file) are written relative to the
# project, so a player's message box shows no path of the machine that built it.
add_compile_options(
    -Wall -Wextra
    -ffp-contract=off
    -finput-charset=UTF-8
    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
)

if(TARVIK_BUILD_FUZZERS)
    # clang's libFuzzer: every library is built with coverage for the fuzzer
    # and with the sanitizers; the programs link the fuzzer's own main
    # (cmake/Fuzzers.cmake). clang has no CP932 execution character set, so
    # here the literals stay UTF-8: the fuzzers look for memory faults and
    # broken promises, and the replay tests run their corpora under g++.
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TARVIK_BUILD_FUZZERS needs clang (the fuzz preset)")
    endif()
    add_compile_options(-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "the game's text is CP932, which only g++ compiles literals to; clang serves the fuzz preset alone")
else()
    add_compile_options(-fexec-charset=CP932)
endif()

if(TARVIK_SANITIZE)
    # A float out of an int's range converts to nothing defined: "undefined"
    # leaves that check out, so it is named on its own.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# ThreadSanitizer cannot share a build with AddressSanitizer: it has a tree of
# its own (the tsan preset), in which the engine heaps stay on so that the
# allocator itself runs under the sanitizer with every test.
option(TARVIK_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(TARVIK_SANITIZE_THREAD)
    if(TARVIK_SANITIZE)
        message(FATAL_ERROR "TARVIK_SANITIZE_THREAD and TARVIK_SANITIZE exclude each other")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(TARVIK_HEAPS_TO_MALLOC)
    add_compile_definitions(TARVIK_HEAPS_TO_MALLOC=1)
endif()
