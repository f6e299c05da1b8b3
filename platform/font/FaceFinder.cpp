/*
 * Picks an installed font file for a request through fontconfig and reports which styles must be
 * faked. findFace loads the configuration first, tries the named family, then falls back to a
 * Japanese sans-serif search. Both searches start from stylePattern, add their own family and run
 * prepare before asking fontconfig. Whichever font wins goes through describe, which copies what
 * it needs into a FontFace, since the fontconfig objects are freed when the search returns.
 */
#include "platform/font/FaceFinder.h"

#include "platform/system/Debug.h"
#include "platform/system/Text.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::font {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8* text(const char* utf8)
{
    return reinterpret_cast<const FcChar8*>(utf8);
}

// A weight of zero or less counts as unspecified and becomes 400; fontconfig has its own scale,
// where 400 is 80 and 700 is 200.
int fontconfigWeight(int weight)
{
    return FcWeightFromOpenType(weight <= 0 ? 400 : weight);
}

// A pattern of what the request asks for, family aside.
Pattern stylePattern(const FontRequest& request)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, fontconfigWeight(request.weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_SPACING, request.proportional ? FC_PROPORTIONAL : FC_MONO);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    return pattern;
}

// Must run once the pattern is complete, so the configuration's rules see the family and language;
// fontconfig expects both substitutions before a match or sort.
void prepare(FcPattern* pattern)
{
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
}

bool isScalable(const FcPattern* font)
{
    FcBool scalable = FcFalse;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

bool coversJapanese(const FcPattern* font)
{
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) {
        return false;
    }
    // Any answer but a different language will do, so a face listed for ja with another territory
    // still counts.
    return FcLangSetHasLang(languages, text("ja")) != FcLangDifferentLang;
}

// GDI's fixed pitch is met by a face whose every character is one or two cells wide.
bool hasPitch(const FcPattern* font, bool proportional)
{
    // A failed lookup leaves this value alone, so a face without a spacing entry counts as
    // proportional.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    bool fixed = spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
    return fixed != proportional;
}

// A face can carry several family names, such as one per language, so they are compared in turn
// until one fits or the lookup runs out.
bool hasFamily(const FcPattern* font, const std::string& family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, text(family.c_str())) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<FontFace> describe(const FcPattern* font, const FontRequest& request)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FontFace face;
    face.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
        face.family = reinterpret_cast<const char*>(family);
    }
    face.japanese = coversJapanese(font);

    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    // Bold is faked only when asked for and missing: a request for 700 maps to 200, above
    // demibold's 180, so a regular face at 80 gets it and a bold one at 200 does not.
    face.syntheticBold = fontconfigWeight(request.weight) >= FC_WEIGHT_DEMIBOLD && weight < FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // An oblique face already leans, so only an upright one is slanted.
    face.syntheticItalic = request.italic && slant == FC_SLANT_ROMAN;
    return face;
}

// The face under the requested family name, when fontconfig really has it.
std::optional<FontFace> findNamed(const FontRequest& request, const std::string& family)
{
    Pattern pattern = stylePattern(request);
    FcPatternAddString(pattern.get(), FC_FAMILY, text(family.c_str()));
    prepare(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    // Fontconfig answers with its nearest font even when the family is absent, so the name must be
    // checked on the result.
    if (!match || !isScalable(match.get()) || !hasFamily(match.get(), family)) {
        return std::nullopt;
    }
    return describe(match.get(), request);
}

// The game's text is Japanese, so a face that lacks the kana is no substitute.
std::optional<FontFace> findJapaneseGothic(const FontRequest& request)
{
    Pattern pattern = stylePattern(request);
    FcPatternAddString(pattern.get(), FC_FAMILY, text("sans-serif"));
    FcPatternAddString(pattern.get(), FC_LANG, text("ja"));
    prepare(pattern.get());
    FcResult result = FcResultNoMatch;
    // Untrimmed: trimming would drop a proportional face that covers nothing the fixed one lacks.
    FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) {
        return std::nullopt;
    }
    // The sort puts the closest font first, so the first one kept in either fallback is the best
    // of its kind.
    const FcPattern* japanese = nullptr;
    const FcPattern* any = nullptr;
    for (int i = 0; i < sorted->nfont; ++i) {
        const FcPattern* font = sorted->fonts[i];
        if (!isScalable(font)) {
            continue;
        }
        if (!any) {
            any = font;
        }
        if (!coversJapanese(font)) {
            continue;
        }
        if (hasPitch(font, request.proportional)) {
            return describe(font, request);
        }
        if (!japanese) {
            japanese = font;
        }
    }
    if (japanese) {
        return describe(japanese, request);
    }
    if (any) {
        debugOutput("Font : no Japanese face is installed; Japanese text will show as boxes\n");
        return describe(any, request);
    }
    return std::nullopt;
}

// fontconfig loses a block while it parses its configuration files, once per process. The block
// is the library's, so the leak checker is told not to count what the first load allocates.
void loadConfiguration()
{
    // The static's initialiser runs once even with several threads calling, so later requests skip
    // the load.
    static const bool loaded = [] {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        bool result = FcInit();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        return result;
    }();
    (void)loaded;
}

} // namespace

std::optional<FontFace> findFace(const FontRequest& request)
{
    loadConfiguration();
    std::string family = cp932ToUtf8(request.faceName ? request.faceName : "");
    // With no name left after conversion, or no usable font under it, the Japanese search decides.
    if (!family.empty()) {
        if (std::optional<FontFace> face = findNamed(request, family)) {
            return face;
        }
    }
    return findJapaneseGothic(request);
}

} // namespace platform::font
