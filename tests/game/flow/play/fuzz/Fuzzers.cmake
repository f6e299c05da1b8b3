# The save's play-state reader (run-libfuzzer.sh), over the play state tests'
# documents and their answers to the layers below.
tarvik_add_fuzzer(fuzz-play-state TARGET playStateFuzzOneInput SETUP playStateFuzzSetup
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL flow
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayStateFuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayStateFuzzSetup.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/FuzzPlayWorld.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../PlayServices.cpp
            ${PROJECT_SOURCE_DIR}/tests/game/database/FakeDocuments.cpp
    LIBS double_faces double_units double_sequence double_terrain graphics_recording game_flow game_flow_saves game_script_services game_picture_services
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}/.. ${PROJECT_SOURCE_DIR}/tests/game/database)
