# The TGA and DDS readers (run-libfuzzer.sh).
tarvik_add_fuzzer(fuzz-image TARGET imageFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL texture
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageFuzzTarget.cpp
    LIBS tarvik_graphics platform_gpu
    INCLUDES ${PROJECT_SOURCE_DIR}/engine/Modules/Graphics/src)
