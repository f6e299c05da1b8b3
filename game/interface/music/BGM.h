#pragma once

#include <cstdint>

// The game's background music, one singleton: an OggBGM when the
// configuration's "BGM" option is on, a DummyBGM that does nothing when it is
// off. Scenes, maps and battles request tracks by name; the configuration
// sets the volume. Main thread only.
class BGM {
public:
    // Makes the singleton unless it exists, and lets the configuration reach
    // its volume.
    static void create();
    static BGM* instance();
    static void destroy();

    // The track of that name; a name no track has requests silence, null the
    // first track.
    virtual void play(const char* name) = 0;
    // The track at that position of the list; a position outside it requests
    // silence.
    virtual void playIndex(int32_t index) = 0;
    // The base volume, 0 .. 100.
    virtual void setVolume(int32_t volume) = 0;
    // Seconds into the decoded stream; runs ahead of what is heard by up to
    // the streaming ring.
    virtual double position() = 0;
    virtual ~BGM();

protected:
    BGM() = default;
    BGM(const BGM&) = delete;
    BGM& operator=(const BGM&) = delete;
};

// The music when it is switched off.
class DummyBGM : public BGM {
public:
    void play(const char*) override {}
    void playIndex(int32_t) override {}
    void setVolume(int32_t) override {}
    double position() override { return 0.0; }
};
