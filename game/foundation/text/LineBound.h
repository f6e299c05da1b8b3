#pragma once

#include <cstdint>
#include <string>

// The log lines of one document's faults. A damaged document may repeat one
// fault thousands of times (a table of one record copied over and over, a
// map whose every link is wrong): the log shows the first kShown lines of a
// document and then one line that counts the rest, rather than a line each.
class LineBound {
public:
    static constexpr int32_t kShown = 20;

    // Whether the next line is written; one held back is counted.
    bool admit()
    {
        if (mShown < kShown) {
            ++mShown;
            return true;
        }
        ++mHeld;
        return false;
    }

    // "<source> : <document>: <n> more lines left unsaid" for the lines held
    // back since the count began, empty when none were; the count begins
    // again.
    std::string finish(const char* source, const std::string& document)
    {
        std::string line;
        if (mHeld > 0) {
            line = std::string(source) + " : " + document + ": " + std::to_string(mHeld) + " more lines left unsaid";
        }
        mShown = 0;
        mHeld = 0;
        return line;
    }

private:
    int32_t mShown = 0;
    int32_t mHeld = 0;
};
