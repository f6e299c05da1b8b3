# Picture documents read into a container (run-libfuzzer.sh).
tarvik_add_fuzzer(fuzz-picture TARGET pictureFuzzOneInput SETUP pictureFuzzSetup
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL picture
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureFuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/PictureFuzzSetup.cpp
            ${PROJECT_SOURCE_DIR}/tests/game/database/FakeDocuments.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../FakeDrawServices.cpp
    LIBS graphics_recording game_picture
    INCLUDES ${PROJECT_SOURCE_DIR}/tests/game/database ${CMAKE_CURRENT_LIST_DIR}/..)
