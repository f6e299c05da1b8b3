# The expression compiler (run-libfuzzer.sh); the database's other services
# answer nothing, as in the script bench.
tarvik_add_fuzzer(fuzz-expression TARGET expressionFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL script
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExpressionFuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/IdleServices.cpp
    LIBS double_random double_faces double_units game_script game_script_services)
# Script documents loaded with every layer's command makers
# (run-libfuzzer-document.sh), over a new game of the play state tests'
# documents, with the play and menu tests' stand-ins for the member's panels.
tarvik_add_fuzzer(fuzz-script-document TARGET scriptDocumentFuzzOneInput SETUP scriptDocumentFuzzSetup
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/document-corpus LABEL script
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptDocumentFuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptDocumentFuzzSetup.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/FuzzPlayWorld.cpp
            ${PROJECT_SOURCE_DIR}/tests/game/flow/play/PlayServices.cpp
            ${PROJECT_SOURCE_DIR}/tests/game/menu/MenuServices.cpp
            ${PROJECT_SOURCE_DIR}/tests/game/database/FakeDocuments.cpp
    LIBS double_faces double_units double_sequence double_terrain graphics_recording game_layers game_flow game_flow_saves game_script_services game_picture_services
        game_effect_services game_effect_revival
    INCLUDES ${PROJECT_SOURCE_DIR}/tests/game/flow/play ${PROJECT_SOURCE_DIR}/tests/game/database)
