# The fuzz programs: each fuzz folder of tests/ lists its programs in a
# Fuzzers.cmake, linked against the libraries the build makes, so a program
# has the sources and the dependencies of the code it fuzzes.
# - In the fuzz preset (TARVIK_BUILD_FUZZERS, clang) they are libFuzzer
#   programs; the run-libfuzzer scripts build and run them
#   (tests/support/build-fuzzer.sh).
# - In a test tree (TARVIK_BUILD_TESTS) the same entry, on the same link line,
#   is built with a plain main (tests/support/FuzzReplayMain.cpp) and run as a
#   test over its corpus folder, so that every fuzz program links and keeps
#   its promises for its corpus in every test run.

# tarvik_add_fuzzer(<name> TARGET <function> [SETUP <function>] CORPUS <folder>
#                   LABEL <label>... SOURCES ... LIBS ... [INCLUDES ...] [DEFINES ...])
# TARGET: bool (const uint8_t* data, size_t size), false when the input broke
# a promise of the code under test. SETUP: void (), run once before the first
# input, for targets that need the engine's managers (the replay tests make
# those in their fixtures). CORPUS: the folder of seeds and of inputs a fuzz
# run found faulty, which the test replays. LABEL: the test's labels.
function(tarvik_add_fuzzer name)
    cmake_parse_arguments(F "" "TARGET;SETUP;CORPUS" "LABEL;SOURCES;LIBS;INCLUDES;DEFINES" ${ARGN})
    if(NOT F_CORPUS OR NOT F_LABEL)
        message(FATAL_ERROR "tarvik_add_fuzzer(${name}): CORPUS and LABEL are required")
    endif()
    set(entry ${PROJECT_SOURCE_DIR}/tests/support/LibFuzzerMain.cpp)
    if(TARVIK_BUILD_FUZZERS)
        add_executable(${name} ${entry} ${F_SOURCES})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp ${entry} ${F_SOURCES})
        list(GET F_LABEL 0 area)
        add_test(NAME ${area}.${name} COMMAND ${name} ${F_CORPUS})
        set_tests_properties(${area}.${name} PROPERTIES LABELS "${F_LABEL}")
        tarvik_note_programs(LABEL ${F_LABEL} PROGRAMS ${name})
    endif()
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_include_directories(${name} PRIVATE ${F_INCLUDES} ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE TARVIK_FUZZ_TARGET=${F_TARGET} ${F_DEFINES})
    if(F_SETUP)
        target_compile_definitions(${name} PRIVATE TARVIK_FUZZ_SETUP=${F_SETUP})
    endif()
endfunction()

file(GLOB_RECURSE fuzzer_lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/Fuzzers.cmake)
list(SORT fuzzer_lists)
foreach(list_file ${fuzzer_lists})
    include(${list_file})
endforeach()
