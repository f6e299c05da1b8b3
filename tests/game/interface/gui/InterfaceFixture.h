#pragma once

#include "RecordingManager.h"

#include "interface/menu/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

// The interface over the recording graphics device: an 800 x 600 picture
// manager with its text layer, and the logical buttons driven by key
// events as a player's keyboard would send them, one game step at a time.
class InterfaceTest : public RecordingManager {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo data tree as the working directory, read through the file
    // layer and the resource cache (as the game reads it).
    void useDataTree();
    // The same over another folder.
    void useTree(const std::string& folder);

    static void press(int key);
    static void release(int key);
    // One game step: the devices sampled, the buttons updated.
    static void step();
    // Pressed for one step, then released (the release is seen next step).
    static void tap(int key);

private:
    bool mDataTree = false;
    std::string mPrevious;
};

// The doubles of what the layers above define (the sequence's count is the
// seams' double, SeamDoubles::setSequenceCount).
namespace InterfaceDoubles {

struct PanelCall {
    const Widget::GhostPanel* member;
    int32_t x, y;
    bool withFrame, focused;
};
std::vector<PanelCall>& panelCalls();

// A member's panel that records each drawing in panelCalls.
class RecordingPanel : public Widget::GhostPanel {
public:
    void drawPanel(int32_t x, int32_t y, bool withFrame, bool focused) const override;
};

} // namespace InterfaceDoubles
