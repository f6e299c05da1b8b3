# The libFuzzer programs (TARVIK_BUILD_FUZZERS, the "fuzz" preset): each fuzz
# folder of tests/ lists its programs in a Fuzzers.cmake, linked against the
# libraries the build makes, so a program has the sources and the
# dependencies of the code it fuzzes. The run-libfuzzer scripts build and run
# them (tests/support/build-fuzzer.sh).

# tarvik_add_fuzzer(<name> TARGET <function> [SETUP <function>] SOURCES ... LIBS ...
#                   [INCLUDES ...] [DEFINES ...])
# TARGET: bool (const uint8_t* data, size_t size), false when the input broke
# a promise of the code under test. SETUP: void (), run once before the first
# input, for targets that need the engine's managers (the replay tests make
# those in their fixtures).
function(tarvik_add_fuzzer name)
    cmake_parse_arguments(F "" "TARGET;SETUP" "SOURCES;LIBS;INCLUDES;DEFINES" ${ARGN})
    add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/support/LibFuzzerMain.cpp ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_include_directories(${name} PRIVATE ${F_INCLUDES} ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE TARVIK_FUZZ_TARGET=${F_TARGET} ${F_DEFINES})
    if(F_SETUP)
        target_compile_definitions(${name} PRIVATE TARVIK_FUZZ_SETUP=${F_SETUP})
    endif()
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

file(GLOB_RECURSE fuzzer_lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/Fuzzers.cmake)
list(SORT fuzzer_lists)
foreach(list_file ${fuzzer_lists})
    include(${list_file})
endforeach()
