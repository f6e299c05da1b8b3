# "config.ini" as the player's machine may leave it (run-libfuzzer.sh).
tarvik_add_fuzzer(fuzz-config TARGET configurationFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL foundation
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigurationFuzzTarget.cpp
    LIBS game_foundation)
