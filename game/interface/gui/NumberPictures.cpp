#include "interface/gui/NumberPictures.h"

NumberPictures::NumberPictures(const char* path)
{
    mContainer.load(path);
    const char name[2] = {'0', '\0'};
    for (int32_t d = 0; d < kDigits; ++d) {
        char digitName[2] = {static_cast<char>(name[0] + d), '\0'};
        mDigits[d] = mContainer.findModel(digitName);
    }
    mMiss = mContainer.findModel("miss");
}
