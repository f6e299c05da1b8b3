/*
 * Moves a field site to another map behind a fade. request() stores the target and starts reading
 * two files of the new map; step() then counts the fade and on its 32nd call makes the change,
 * which loads the map and places the player, or hands the play state a destination choice when the
 * file name is empty. One counter holds the state: 0 and above is fading, the two negative
 * constants are idle and just changed. Arrivals are recorded so that an endless chain of changes
 * is stopped.
 */
#include "field/site/MapTransition.h"

#include "field/site/FieldSite.h"
#include "flow/destination/DestinationChoice.h"
#include "flow/play/PlayState.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/FileIO/Manager.h"

#include <cstring>

namespace {

MapTransition::DestinationMaker gDestinationMaker = nullptr;

} // namespace

void MapTransition::setDestinationMaker(DestinationMaker maker)
{
    gDestinationMaker = maker;
}

MapTransition::MapTransition(FieldSite* owner) : mOwner(owner) {}

void MapTransition::request(const Database::Site* target, const char* file, int32_t position)
{
    mTarget = target;
    mFile.assign(file ? file : "");
    mPosition = position;
    // A request made during a fade starts again from 0, so the replacement gets its full 32
    // frames.
    mCounter = 0;
    // Needs mFile already assigned, since the paths are built from it.
    mTerrainFile = prefetched(".fmf");
    mDocumentFile = prefetched(".txt");
}

Tarvik::FileIO::InFile MapTransition::prefetched(const char* extension) const
{
    if (mFile.length() == 0 || !Tarvik::FileIO::Manager::isCreated()) {
        return Tarvik::FileIO::InFile();
    }
    String path(static_cast<int32_t>(std::strlen(FieldSite::kMapFolder) + std::strlen(extension)) + mFile.length() +
                1);
    path.append(FieldSite::kMapFolder);
    path.append(mFile.text());
    path.append(extension);
    // A missing file is left to the change, which reports it as before.
    if (!Tarvik::FileIO::Manager::exists(path.text())) {
        return Tarvik::FileIO::InFile();
    }
    return Tarvik::FileIO::InFile::create(path.text());
}

bool MapTransition::step()
{
    if (mCounter < 0) {
        if (mCounter == kChanged) {
            mCounter = kIdle;
            return false;
        }
        return true;
    }
    Picture::Manager* pictures = Picture::Manager::instance();
    if (pictures) {
        pictures->fadeTo(255);
    }
    if (++mCounter >= kFadeFrames) {
        if (pictures) {
            pictures->camera().snapNextChange();
            pictures->fadeTo(0);
        }
        // Set before change(), so that a request made while the new map loads, which puts the
        // counter to 0, is not overwritten.
        mCounter = kChanged;
        change();
    }
    return false;
}

void MapTransition::change()
{
    if (mFile.length() == 0) {
        // The play state deletes this site on the choice's first frame.
        PlayState& state = mOwner->playState();
        state.setDestination(gDestinationMaker ? gDestinationMaker(state) : new DestinationChoice(state));
        return;
    }
    checkArrival();
    mArrivals.push_back({mFile.text(), mPosition});
    mOwner->loadMap(mTarget, mFile.text(), true);
    mOwner->placePlayerAt(mPosition);
    mTerrainFile.release();
    mDocumentFile.release();
}

void MapTransition::checkArrival() const
{
    // Counts the arrival about to be made: with 15 equal ones stored this reaches 16, and the
    // change is refused.
    int32_t repeats = 1;
    std::string maps;
    for (const Arrival& arrival : mArrivals) {
        if (arrival.file == mFile.text() && arrival.position == mPosition) {
            ++repeats;
        }
        // The space and comma keep one name from matching inside another: " a1," is not found in "
        // a10,".
        if (maps.find(" " + arrival.file + ",") == std::string::npos) {
            maps += " " + arrival.file + ",";
        }
    }
    if (repeats < kArrivalRepeats) {
        return;
    }
    // Drops the last comma; maps cannot be empty here, as a count of 16 needs stored arrivals.
    maps.pop_back();
    const std::string message = std::string("FieldSite : the party is sent to the position ") +
                                std::to_string(mPosition) + " of the map " + FieldSite::kMapFolder + mFile.text() +
                                " " + std::to_string(repeats) +
                                " times without standing free: the start scripts or the links of the maps" + maps +
                                " send it round for ever";
    Tarvik::dataRefused(__FILE__, __LINE__, message.c_str());
}
