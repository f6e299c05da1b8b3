# The doubles of the link-time seams (SeamDoubles.h), for the tests, the fuzz
# programs and the benchmarks. Each double_<name> stands in for one of the
# game's service objects; a program links the doubles of the layers it leaves
# out, and the answers the tests set live in seam_answers.
add_library(seam_answers STATIC ${CMAKE_CURRENT_LIST_DIR}/SeamAnswers.cpp)
target_include_directories(seam_answers PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(seam_answers PUBLIC game_foundation)

# tarvik_add_objects(<name> <sources>...): the objects go into every program
# that links <name>, however far down its links, as the game's own service
# objects do; a library that links it passes them on.
function(tarvik_add_objects name)
    add_library(${name}_objects OBJECT ${ARGN})
    add_library(${name} INTERFACE)
    target_sources(${name} INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:${name}_objects>>)
endfunction()

tarvik_add_objects(double_expressions ${CMAKE_CURRENT_LIST_DIR}/ExpressionDoubles.cpp)
tarvik_add_objects(double_random ${CMAKE_CURRENT_LIST_DIR}/RandomDoubles.cpp)
tarvik_add_objects(double_faces ${CMAKE_CURRENT_LIST_DIR}/FaceDoubles.cpp)
tarvik_add_objects(double_units ${CMAKE_CURRENT_LIST_DIR}/UnitDoubles.cpp)
tarvik_add_objects(double_sequence ${CMAKE_CURRENT_LIST_DIR}/SequenceDoubles.cpp)
tarvik_add_objects(double_terrain ${CMAKE_CURRENT_LIST_DIR}/TerrainDoubles.cpp)
foreach(double expressions random faces units sequence terrain)
    target_link_libraries(double_${double}_objects PUBLIC seam_answers)
    target_link_libraries(double_${double} INTERFACE seam_answers)
endforeach()
target_link_libraries(double_faces INTERFACE game_picture)
