# cmake -DGRAPH=<build dir>/layer-graph.cmake -DSOURCE=<source dir> -DWORK=<scratch folder>
#       -DGENERATOR=<generator> -DARCHITECTURE=<library architecture> -P CheckLayersTest.cmake
# Runs cmake/CheckLayers.cmake on a copy of the product's sources and link
# graph: as copied it must pass, and with each fault below planted alone it
# must fail with that fault's message and no other.

cmake_minimum_required(VERSION 3.25)

# Each case: a name; a path of the copy and the text to append to that
# file; a line to append to the graph (WORK stands for the copy's root, @x@
# for what the library x of tests/cmake/PlantedLinks.cmake links beside the
# project's targets); the problem the check must report, or none where the
# plant must pass. Either plant may be empty.
set(cases
    "header without a .cpp|game/interface/gui/Palette.h|#include \"member/Member.h\"||game_interface: game/interface/gui/Palette.h includes \"member/Member.h\" of game_member"
    "container header|game/foundation/containers/List.h|#include \"member/Member.h\"||game_foundation: game/foundation/containers/List.h includes \"member/Member.h\" of game_member"
    "angle brackets|game/foundation/text/String.cpp|#include <member/Member.h>||game_foundation: game/foundation/text/String.cpp includes <member/Member.h> of game_member"
    "upward include in a source|game/picture/color/Color.cpp|#include \"flow/play/Party.h\"||game_picture: game/picture/color/Color.cpp includes \"flow/play/Party.h\" of game_flow"
    "platform header in the game|game/battle/Battle.cpp|#include \"platform/input/Keyboard.h\"||game_battle: game/battle/Battle.cpp includes \"platform/input/Keyboard.h\", which its include folders do not resolve (it is platform_input's)"
    "platform header behind a private link|game/battle/Battle.cpp|#include \"platform/input/Keyboard.h\"|list(APPEND G_PUBLIC_INCLUDES_game_foundation WORK)|game_battle: game/battle/Battle.cpp includes \"platform/input/Keyboard.h\" of platform_input, which game_battle does not link, or links PRIVATE only"
    "game header in a public engine header|engine/include/Tarvik/Base/Array.h|#include \"member/Member.h\"||tarvik_base: engine/include/Tarvik/Base/Array.h includes \"member/Member.h\", which its include folders do not resolve (it is game_member's)"
    "private engine header in the game|game/script/Script.cpp|#include \"Tarvik/Base/Impl/HandleImpl.h\"||game_script: game/script/Script.cpp includes \"Tarvik/Base/Impl/HandleImpl.h\", a private header of the engine"
    "unresolvable include|game/script/Script.cpp|#include \"script/NoSuchHeader.h\"||game_script: game/script/Script.cpp includes \"script/NoSuchHeader.h\", which no include folder of the product resolves"
    "file of no target|game/loose/Loose.h|#pragma once||game/loose/Loose.h belongs to no target of the product"
    "upward link without a cycle|||list(APPEND G_LINKS_game_save game_interface)|game_save (layer game/foundation) links game_interface of the higher layer game/interface"
    "link to the platform|||list(APPEND G_LINKS_game_script platform_input)|game_script links the platform library platform_input"
    "SDL in a game file|game/interface/menu/MenuWindow.cpp|#include <SDL2/SDL.h>||game_interface: game/interface/menu/MenuWindow.cpp includes <SDL2/SDL.h> of SDL, which belongs to platform only"
    "SDL in a tool|tools/battle-sim/SimGame.cpp|#include <SDL.h>||battle-sim: tools/battle-sim/SimGame.cpp includes <SDL.h> of SDL, which belongs to platform only"
    "GL in a public engine header|engine/include/Tarvik/Graphics/Manager.h|#include <epoxy/gl.h>||tarvik_graphics: engine/include/Tarvik/Graphics/Manager.h includes <epoxy/gl.h> of libepoxy, which belongs to platform only"
    "iconv in a tool|tools/data-check/main.cpp|#include \"iconv.h\"||data-check: tools/data-check/main.cpp includes \"iconv.h\" of iconv, which belongs to platform only"
    "Vorbis outside the music|game/battle/Battle.cpp|#include <vorbis/vorbisfile.h>||game_battle: game/battle/Battle.cpp includes <vorbis/vorbisfile.h> of libvorbis, which belongs to game/interface, tools/sound-maker only"
    "Ogg behind a private link|game/interface/save/SaveMenu.cpp|#include <ogg/ogg.h>||game_interface_save: game/interface/save/SaveMenu.cpp includes <ogg/ogg.h> of libogg, which game_interface_save does not link, or links PRIVATE only"
    "link to SDL from the game|||list(APPEND G_BENEATH_game_script PkgConfig::SDL2)|game_script links PkgConfig::SDL2 of SDL, which belongs to platform only"
    "link cycle|||list(APPEND G_LINKS_tarvik_fileio tarvik_scene)|link cycle not listed in cmake/CheckLayers.cmake: tarvik_fileio,tarvik_graphics,tarvik_scene"
    "SDL by find_package from the game|||list(APPEND G_BENEATH_game_script @found_sdl@)|game_script links SDL2::SDL2, which is no target of the project nor a library beneath that cmake/Layers.cmake gives game/script"
    "SDL by its plain name from the game|||list(APPEND G_BENEATH_game_terrain @plain_sdl@)|game_terrain links SDL2, which is no target of the project nor a library beneath that cmake/Layers.cmake gives game/terrain"
    "SDL by a pkg-config prefix of its own|||list(APPEND G_BENEATH_game_effect @pkg_sdl@)|game_effect links PkgConfig::MYSDL, which is no target of the project nor a library beneath that cmake/Layers.cmake gives game/effect"
    "SDL behind a condition|||list(APPEND G_BENEATH_game_battle @debug_sdl@)|game_battle links SDL2, which is no target of the project nor a library beneath that cmake/Layers.cmake gives game/battle"
    "SDL by a flag from a tool|||list(APPEND G_BENEATH_nml-tool @flag_sdl@)|nml-tool links -lSDL2, which is no target of the project nor a library beneath that cmake/Layers.cmake gives tools/nml-tool"
    "OpenGL in a game file|game/effect/Blade.cpp|#include <GL/gl.h>||game_effect: game/effect/Blade.cpp includes <GL/gl.h> of OpenGL, which belongs to platform only"
    "EGL in a game file|game/terrain/CellGeometry.cpp|#include <EGL/egl.h>||game_terrain: game/terrain/CellGeometry.cpp includes <EGL/egl.h> of OpenGL, which belongs to platform only"
    "include through a macro|game/script/Script.cpp|#define WINDOW_HEADER <SDL.h>\n#include WINDOW_HEADER||game/script/Script.cpp includes through the macro WINDOW_HEADER: name the header"
    "FreeType's macro outside the platform|game/effect/Cast.cpp|#include FT_FREETYPE_H||game_effect: game/effect/Cast.cpp includes FT_FREETYPE_H of FreeType, which belongs to platform only"
    "include after a comment on its line|game/battle/Battle.cpp|/* the window */ #include <SDL.h>||game_battle: game/battle/Battle.cpp includes <SDL.h> of SDL, which belongs to platform only"
    "comments within the directive|game/battle/Battle.cpp|#/* a */include/* b */<SDL.h>||game_battle: game/battle/Battle.cpp includes <SDL.h> of SDL, which belongs to platform only"
    "include across a line splice|game/battle/Battle.cpp|#include \\\n<SDL.h>||game_battle: game/battle/Battle.cpp includes <SDL.h> of SDL, which belongs to platform only"
    "include after a bracket in a comment|game/battle/Battle.cpp|#include <map> // [\n#include <SDL.h>\n// ]||game_battle: game/battle/Battle.cpp includes <SDL.h> of SDL, which belongs to platform only"
    "include after a comment's opening in a string|game/battle/Battle.cpp|const char* const kPattern = \"*/*\"\n#include <SDL.h>\n// */||game_battle: game/battle/Battle.cpp includes <SDL.h> of SDL, which belongs to platform only"
    "include after a comment's opening in a line comment|game/battle/Battle.cpp|// no /* here\n#include <SDL.h>\n// */||game_battle: game/battle/Battle.cpp includes <SDL.h> of SDL, which belongs to platform only"
    "include by a path out of the tree|game/battle/Battle.cpp|#include \"../../../../../usr/include/SDL2/SDL.h\"||game/battle/Battle.cpp includes \"../../../../../usr/include/SDL2/SDL.h\" by a path out of its include folders"
    "includes that are none|game/battle/Battle.cpp|// #include <SDL.h>\n/* #include <SDL.h>\n#include <SDL.h> */\nconst char* const kHeader = R\"(\n#include <SDL.h>\n)\"\nconst char kQuote = '\"' /* \" */||"
)

file(REMOVE_RECURSE ${WORK})
foreach(root game engine platform tools)
    file(COPY ${SOURCE}/${root} DESTINATION ${WORK} FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")
endforeach()
file(COPY ${SOURCE}/cmake/Layers.cmake DESTINATION ${WORK}/cmake)
file(READ ${GRAPH} graph)
string(REPLACE "${SOURCE}" "${WORK}" graph "${graph}")
file(WRITE ${WORK}/graph.cmake "${graph}")

# The links of tests/cmake/PlantedLinks.cmake as a configuration of it
# writes them.
file(MAKE_DIRECTORY ${WORK}/links)
file(COPY_FILE ${SOURCE}/tests/cmake/PlantedLinks.cmake ${WORK}/links/CMakeLists.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -G "${GENERATOR}" -S ${WORK}/links -B ${WORK}/links/build
                        -DCMAKE_LIBRARY_ARCHITECTURE=${ARCHITECTURE} -DTARVIK_SOURCE=${SOURCE}
                        -DGRAPH=${WORK}/links-graph.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tests/cmake/PlantedLinks.cmake does not configure:\n${text}")
endif()
function(read_planted_links)
    include(${WORK}/links-graph.cmake)
    foreach(target ${G_TARGETS})
        set(PLANTED_${target} "${G_BENEATH_${target}}" PARENT_SCOPE)
    endforeach()
    set(planted_targets ${G_TARGETS} PARENT_SCOPE)
endfunction()
read_planted_links()

function(run_check out_rc out_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${WORK}/planted-graph.cmake -DSOURCE=${WORK}
                            -P ${SOURCE}/cmake/CheckLayers.cmake
                    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${out_rc} ${rc} PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(failures 0)
file(COPY_FILE ${WORK}/graph.cmake ${WORK}/planted-graph.cmake)
run_check(rc text)
if(NOT rc EQUAL 0)
    message("the unplanted copy fails the check:\n${text}")
    math(EXPR failures "${failures} + 1")
endif()

foreach(entry ${cases})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 path)
    list(GET parts 2 line)
    list(GET parts 3 graph_line)
    list(GET parts 4 expected)
    file(REMOVE ${WORK}/kept)
    if(path)
        if(EXISTS ${WORK}/${path})
            file(COPY_FILE ${WORK}/${path} ${WORK}/kept)
        endif()
        file(APPEND ${WORK}/${path} "\n${line}\n")
    endif()
    file(COPY_FILE ${WORK}/graph.cmake ${WORK}/planted-graph.cmake)
    string(REPLACE "WORK" "${WORK}" graph_line "${graph_line}")
    foreach(target ${planted_targets})
        string(REPLACE "@${target}@" "${PLANTED_${target}}" graph_line "${graph_line}")
    endforeach()
    file(APPEND ${WORK}/planted-graph.cmake "${graph_line}\n")
    run_check(rc text)
    if(expected STREQUAL "")
        if(NOT rc EQUAL 0)
            message("${name}: the check should pass but says:\n${text}")
            math(EXPR failures "${failures} + 1")
        else()
            message("${name}: passed")
        endif()
    else()
        string(FIND "${text}" "${expected}" at)
        if(rc EQUAL 0 OR at LESS 0 OR NOT text MATCHES "[^0-9]1 layer problem")
            message("${name}: the check should fail with exactly\n  ${expected}\nbut says:\n${text}")
            math(EXPR failures "${failures} + 1")
        else()
            message("${name}: refused")
        endif()
    endif()
    if(path)
        if(EXISTS ${WORK}/kept)
            file(RENAME ${WORK}/kept ${WORK}/${path})
        else()
            file(REMOVE ${WORK}/${path})
        endif()
    endif()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of the planted faults passed the layer check")
endif()
