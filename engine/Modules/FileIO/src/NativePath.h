#pragma once

// The conversion is public: the game's file layer asks the file system too.
#include "Tarvik/FileIO/NativePath.h"
