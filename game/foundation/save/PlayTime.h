#pragma once

#include <cstdint>

class String;
namespace Nml {
class Attribute;
class Element;
class NumberCheck;
} // namespace Nml

// The time a game has been played, in frames at 60 a second: a 24-bit frame
// counter and the number of times it wrapped, as the saves store them.
class PlayTime {
public:
    // One lap of the frame counter: frames run from 0 to kWrap - 1.
    static constexpr int32_t kWrap = 0xFFFFFF;

    PlayTime() = default;

    void set(int32_t totalFrames);
    // Once per frame of play.
    void tick();
    // Value 0 the frames (0 to kWrap - 1), value 1 the wraps (0 and up);
    // a number outside them fails the check and reads as 0.
    void read(const Nml::Attribute& attribute, Nml::NumberCheck& check);
    void write(Nml::Element& element, const char* name) const;
    // Hours right-aligned in four characters, "時間", two-digit minutes, "分".
    void format(String& out) const;

    int32_t frames() const { return mFrames; }
    int32_t wraps() const { return mWraps; }

private:
    int32_t mFrames = 0;
    int32_t mWraps = 0;
};
