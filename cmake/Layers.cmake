# The layers of the product, lowest first, as the layer check reads them
# (cmake/CheckLayers.cmake): each is a folder, from the source root, whose
# libraries, tools and programs form that layer; a deeper folder listed
# apart is a layer of its own, not part of the folder around it. A target
# links only targets of its own layer or a lower one.
set(TARVIK_LAYERS
    platform
    engine
    game/foundation
    game/picture
    game/interface
    game/database
    game/panels
    game/script
    game/terrain
    game/member
    game/flow
    game/field
    game/battle
    game/effect
    game/menu
    game
    tools
)

# The links that run against the order, each "from -> to" and after a bar
# why the link stays.
set(TARVIK_LAYER_EXCEPTIONS
    "game_picture_services -> game_database|the database's random services stand with the picture layer's generator they answer from"
    "game_interface_services -> game_database|the database's face and icon look-ups stand with the interface's faces and GUI pictures they answer from"
)

# The libraries beneath the product, each "name|the imported targets that
# carry it|the include names of its headers, as regular expressions|the
# folders whose targets alone may include and link it". The window, the
# drawing device, the fonts, the text conversion and the input are the
# platform's; the music's Ogg Vorbis decoding is the interface's, the sound
# maker encodes the tracks data/ builds, and the data check reads a track's
# Ogg pages for the end of its stream, which a file cut short lacks.
set(TARVIK_BENEATH
    "SDL|PkgConfig::SDL2|^SDL[_.] ^SDL2/|platform"
    "libepoxy|PkgConfig::EPOXY|^epoxy/|platform"
    "FreeType|PkgConfig::FREETYPE|^ft2build\\.h$ ^freetype2?/|platform"
    "fontconfig|PkgConfig::FONTCONFIG|^fontconfig/|platform"
    "iconv||^iconv\\.h$|platform"
    "libvorbis|PkgConfig::VORBISFILE PkgConfig::VORBISENC|^vorbis/|game/interface tools/sound-maker"
    "libogg|PkgConfig::VORBISFILE PkgConfig::VORBISENC PkgConfig::OGG|^ogg/|game/interface tools/sound-maker tools/data-check"
)
