# The save dialog's rows over any save text (tests/support/build-fuzzer.sh).
tarvik_add_fuzzer(fuzz-save-row TARGET saveRowFuzzOneInput
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveRowFuzzTarget.cpp
    LIBS game_save)
