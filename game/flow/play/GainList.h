#pragma once

#include "database/Database.h"
#include "foundation/containers/PoolList.h"
#include "foundation/text/String.h"
#include "interface/gui/Palette.h"

#include <cstdint>

class MenuWindow;
class PlayState;

// Money and items handed out by a script or a battle, waiting to be shown:
// they become one message window, and are paid into "score" and the bag,
// only when the play state next runs its messages. Main thread only.
class GainList {
public:
    static constexpr const char* kMoneySuffix = "円ゲット";
    // After the name of a tool the bag has no room for: it stays behind, and
    // its row says so in the warning colour.
    static constexpr const char* kNoRoomSuffix = "は持ちきれない";
    static constexpr uint32_t kTextColor = Palette::kText;
    static constexpr uint32_t kCaptionColor = Palette::kLabel;

    explicit GainList(PlayState& owner);
    GainList(const GainList&) = delete;
    GainList& operator=(const GainList&) = delete;

    // The title of the next window; empty for none.
    void setCaption(const char* text);
    // One tool per call; the same tool may come several times.
    void addItem(const Database::Tool* tool);
    void addMoney(int32_t amount);

    // The window of everything pending (owned by the caller), which is paid
    // out now; null when nothing is pending.
    MenuWindow* makeWindow();

    int32_t money() const { return mMoney; }
    int32_t itemCount() const { return mItems.count(); }
    const String& caption() const { return mCaption; }

private:
    PlayState& mOwner;
    String mCaption;
    PoolList<const Database::Tool*> mItems;
    int32_t mMoney = 0;
};
