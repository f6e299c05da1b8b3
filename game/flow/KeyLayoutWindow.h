#pragma once

#include "interface/menu/MenuWindow.h"

class Configuration;

// The options page's window of pad buttons: "戻る", then one row per key
// binding of the working configuration (the pad button, two spaces and the
// key of that logical button). On a binding row the first pad button held
// becomes that binding's button; while a pad button is held there the other
// action buttons are swallowed, so a pad press meant for binding neither
// decides nor cancels. The keyboard's cancel always closes the window.
class KeyLayoutWindow : public MenuWindow {
public:
    explicit KeyLayoutWindow(Configuration& working);

    // Rebuilds the rows from the bindings; the cursor stays on its row.
    void fill(const Configuration& working);
    // One frame; true when "戻る" was chosen or the window was cancelled.
    bool update(Configuration& working);
};
