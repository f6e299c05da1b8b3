#pragma once

#include "Tarvik/WindowCreator/WindowCreator.h"

namespace Tarvik {

// Turns the window creator into a game loop: starts and stops the engine's
// managers, paces frames, measures the frame rate, begins and ends drawing,
// and turns a failure inside a frame into a logged end of the program. An
// empty handle over the one global implementation. Main thread only.
class Framework {
public:
    // Handed to the game's configure; every setter writes the settings
    // directly. Setters called after start-up change the stored values, not
    // the running managers.
    class Configuration {
    public:
        void setWidth(int width);
        void setHeight(int height);
        void setTitle(const char* title);
        // The user's switches are ignored and enableFullScreen does nothing.
        void forbidFullScreen(bool forbidden);
        void enableVSync(bool vsync);
        void enableAntiAlias(bool antialias);
        // 0 and 2 are kept; every other value becomes 1.
        void setLoadMode(int loadMode);
        void setExtraThreadNumber(int extraThreadNumber);
        // Allocates that many empty archive names.
        void setArchiveNumber(int archiveNumber);
        void setArchiveName(int index, const char* name);
    };

    static void create();
    static void destroy();
    static Framework instance() { return Framework(); }

    void start(WindowHandle window);
    void preUpdate();
    void postUpdate();

    // Paces frames to 1000 / fps milliseconds (integer division).
    void setFrameRate(int framesPerSecond);
    // Frames per second measured over the last 60 frames.
    int frameRate() const;
    void enableFullScreen(bool fullScreen);
    void requestEnd();
    bool isEndRequested() const;
    int width() const;
    int height() const;
    bool isFullScreen() const;
    bool isFullScreenForbidden() const;
    const char* title() const;

    // Supplied by the game: called once before the window exists, and once
    // per frame that is not skipped, plus once more when an end is asked for
    // while frames are skipped (window minimised, device lost), so the game
    // can let go of its engine objects. Every call may draw; the last one
    // draws into a frame that is never shown. Anything it throws ends the
    // program as a failed frame.
    void configure(Configuration configuration);
    void update();

    class Impl;
};

} // namespace Tarvik
