# "config.ini" as the player's machine may leave it (run-libfuzzer.sh).
tarvik_add_fuzzer(fuzz-config TARGET configurationFuzzOneInput
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigurationFuzzTarget.cpp
    LIBS game_foundation)
