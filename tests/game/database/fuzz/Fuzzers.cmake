# The database's tables (run-libfuzzer.sh), their documents served from
# memory and the services of the layers above answering nothing, as in the
# expression fuzz program.
tarvik_add_fuzzer(fuzz-database TARGET databaseFuzzOneInput
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus LABEL database
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DatabaseFuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/../FakeDocuments.cpp
            ${PROJECT_SOURCE_DIR}/tests/game/script/fuzz/IdleServices.cpp
    LIBS double_random double_faces double_units game_script game_script_services
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}/..)
