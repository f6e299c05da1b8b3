# The WAV reader (run-libfuzzer.sh).
tarvik_add_fuzzer(fuzz-wave TARGET waveFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL sound
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaveFuzzTarget.cpp
    LIBS tarvik_sound platform_audio
    INCLUDES ${PROJECT_SOURCE_DIR}/engine/Modules/Sound/src)
