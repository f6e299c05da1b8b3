#pragma once

#include "flow/play/PlayModes.h"
#include "interface/menu/MenuWindow.h"
#include "interface/talk/TalkWindow.h"

#include <cstdint>

class PlayState;

// The world map between two field sites: a list of the sites the story has
// opened (a site's ".出現" integer is non-zero). Choosing one builds the new
// field site, enters the chosen site 30 frames later while the screen fades
// to black, and hands the site to the play state on the 121st frame. There
// is no way back: cancel does nothing. The play state owns it and deletes it
// once update reports the end.
class DestinationChoice : public PlayModes::DestinationChoice {
public:
    static constexpr const char* kTitle = "行き先";
    // The music list's track of the world map.
    static constexpr const char* kMusic = "行き先";
    static constexpr const char* kSpeaker = "ロウネ";
    static constexpr const char* kPondering = "どこに行こうかしら";
    static constexpr const char* kDecided = "決めたわ！";
    static constexpr int32_t kEnterFrame = 30;
    static constexpr int32_t kLeaveAfter = 120;
    static constexpr int32_t kVisibleRows = 12;

    explicit DestinationChoice(PlayState& state);
    ~DestinationChoice() override;
    DestinationChoice(const DestinationChoice&) = delete;
    DestinationChoice& operator=(const DestinationChoice&) = delete;

    // One frame; 1 once the new site is the play state's field.
    int32_t update() override;

    // Frames since the decision.
    int32_t counter() const { return mCounter; }
    // Null until a site was chosen and again once it was handed over.
    const PlayModes::FieldSite* site() const { return mSite; }
    const MenuWindow& menu() const { return mMenu; }
    TalkWindow& talk() { return mTalk; }

private:
    void draw();
    // True until the list shows through the fade, and then while a button it
    // reads is still held from before.
    bool pressCarriedOver();

    PlayState& mPlayState;
    PlayModes::FieldSite* mSite;
    int32_t mCounter;
    MenuWindow mMenu;
    TalkWindow mTalk;
    // The list's buttons that were held when it opened or pressed before it
    // showed, and have not been let go since, one bit per logical button.
    uint32_t mCarried;
};
