#pragma once

// Stands where the sequence will be while the game root is being built, so
// that the first sub-step has something to ask before the title opens. It is
// finished at once: it lives for exactly one sub-step.
class BootScreen {
public:
    bool isFinished() const { return true; }
};
