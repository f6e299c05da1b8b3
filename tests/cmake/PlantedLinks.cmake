# The links the layer check's own test (tests/cmake/CheckLayersTest.cmake)
# plants in the product's graph: SDL by each name a library could link it
# with, written by cmake/LinkGraph.cmake as it writes the product's graph.
# The test configures it as the CMakeLists.txt of a scratch folder:
# cmake -S <scratch> -B <scratch>/build -DTARVIK_SOURCE=<source dir> -DGRAPH=<file>
cmake_minimum_required(VERSION 3.25)
project(planted_links NONE)

include(${TARVIK_SOURCE}/cmake/LinkGraph.cmake)
find_package(SDL2 REQUIRED CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MYSDL REQUIRED IMPORTED_TARGET sdl2)

add_library(found_sdl INTERFACE)
target_link_libraries(found_sdl INTERFACE SDL2::SDL2)
add_library(plain_sdl INTERFACE)
target_link_libraries(plain_sdl INTERFACE SDL2)
add_library(pkg_sdl INTERFACE)
target_link_libraries(pkg_sdl INTERFACE PkgConfig::MYSDL)
add_library(debug_sdl INTERFACE)
target_link_libraries(debug_sdl INTERFACE $<$<CONFIG:Debug>:SDL2>)
add_library(flag_sdl INTERFACE)
target_link_libraries(flag_sdl INTERFACE -lSDL2)

tarvik_write_link_graph(${GRAPH})
