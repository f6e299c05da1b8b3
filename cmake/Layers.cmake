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

# The libraries beneath the product, each "name|the targets or names that
# link it|the include names of its headers, as regular expressions|the
# folders whose targets alone may include and link it". A target of the
# product links the project's targets and, of everything else, only what
# is listed here for its folder, whatever name it would link it by. The
# window, the drawing device (through libepoxy, whose headers stand in for
# OpenGL's and EGL's), the fonts, the text conversion, the input and the
# dynamic loader are the platform's, the threads the engine's; the music's
# Ogg Vorbis decoding is the interface's, the sound maker encodes the
# tracks data/ builds, and the data check reads a track's Ogg pages for the
# end of its stream, which a file cut short lacks. FreeType names its
# headers by macros (FT_FREETYPE_H), which count as its headers; a macro
# include of any other name is refused.
set(TARVIK_BENEATH
    "SDL|PkgConfig::SDL2|^SDL[_.] ^SDL2/|platform"
    "libepoxy|PkgConfig::EPOXY|^epoxy/|platform"
    "OpenGL|PkgConfig::EPOXY|^GL/ ^GLES[0-9]*/ ^EGL/ ^KHR/|platform"
    "FreeType|PkgConfig::FREETYPE|^ft2build\\.h$ ^freetype2?/ ^FT_[A-Z0-9_]+_H$|platform"
    "fontconfig|PkgConfig::FONTCONFIG|^fontconfig/|platform"
    "iconv||^iconv\\.h$|platform"
    "libdl|dl||platform"
    "threads|Threads::Threads||engine"
    "libvorbis|PkgConfig::VORBISFILE PkgConfig::VORBISENC|^vorbis/|game/interface tools/sound-maker"
    "libogg|PkgConfig::VORBISFILE PkgConfig::VORBISENC PkgConfig::OGG|^ogg/|game/interface tools/sound-maker tools/data-check"
)
