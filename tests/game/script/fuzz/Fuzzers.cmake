# The expression compiler (run-libfuzzer.sh); the database's other services
# answer nothing, as in the script bench.
tarvik_add_fuzzer(fuzz-expression TARGET expressionFuzzOneInput
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExpressionFuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/IdleServices.cpp
    LIBS game_script game_script_services)
