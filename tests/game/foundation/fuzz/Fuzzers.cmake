# The nml reader and writers, the save files' packed form and the field-map
# files (run-libfuzzer.sh, run-libfuzzer-file-layer.sh).
tarvik_add_fuzzer(fuzz-nml TARGET nmlFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL foundation
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NmlFuzzTarget.cpp
    LIBS game_foundation)
tarvik_add_fuzzer(fuzz-packed TARGET packedFileFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/packed-corpus LABEL foundation
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PackedFileFuzzTarget.cpp
    LIBS game_foundation)
tarvik_add_fuzzer(fuzz-fmf TARGET fieldMapFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/fmf-corpus LABEL foundation
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FieldMapFuzzTarget.cpp
    LIBS game_foundation)
