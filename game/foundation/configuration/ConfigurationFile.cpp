#include "foundation/configuration/Configuration.h"

#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/files/NpFile.h"
#include "foundation/text/String.h"

// The configuration's file: "config.ini" beside the program, a plain file
// that the archives never supply.

void Configuration::read()
{
    setDefaults();
    // Missing, or anything but a regular file of a sane size (a pipe, a
    // device, a folder): the defaults stay.
    String text;
    if (NpFile::readText(text, kFileName)) {
        readText(text.text());
    }
}

bool Configuration::write() const
{
    String text;
    toText(text);
    const bool written = NpFile::write(kFileName, text.text(), -1, false);
    // "saved" tells the player the file is there, so a failed write is quiet.
    if (written && gConfigurationHooks.playSavedSound) {
        gConfigurationHooks.playSavedSound();
    }
    return written;
}
