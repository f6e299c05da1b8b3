# The save dialog's rows over any save text (run-libfuzzer.sh), with the save
# tests' stand-in for the flow layer's play state.
tarvik_add_fuzzer(fuzz-save-row TARGET saveRowFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL foundation
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveRowFuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/../FakePlayState.cpp
    LIBS game_save
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}/..)
