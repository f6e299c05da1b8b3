# Ogg tracks through the music decoder (run-libfuzzer.sh).
tarvik_add_fuzzer(fuzz-ogg TARGET oggFuzzOneInput SETUP oggFuzzSetup
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL sound
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/OggFuzzTarget.cpp
    LIBS game_interface)
