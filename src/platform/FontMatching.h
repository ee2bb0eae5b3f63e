#pragma once

#include "platform/Fonts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Inside the font layer: how a request finds a face (the font configuration) and
// what a face file says about itself (FreeType), in plain types.

struct TFontMatch
{
    TFontFileRef File;
    // Every family name the face carries.
    std::vector<std::string> Families;
    bool Embolden { false };
    bool Oblique { false };
};

struct TFontQuery
{
    std::string Family; // empty: the configuration's default family
    int32_t Weight { 400 };
    bool Italic { false };
    // A character set the face should cover; csDefault for no preference.
    uint8_t CharSet { csDefault };
};

// The configuration's best face for the query, then (with AllCandidates) every other
// face in order of preference, for when the best one cannot be used.
enum class MatchScope
{
    Best,
    AllCandidates
};
std::vector<TFontMatch> MatchFonts(const TFontQuery& query, MatchScope scope);

// What the face says about its character sets and kind; read once per face file.
struct TFaceInfo
{
    bool Usable { false };
    // Supported character sets in enumeration order; never empty for a usable face.
    std::vector<uint8_t> CharSets;
    uint8_t PitchAndFamily { 0 };

    bool Supports(uint8_t charSet) const;
};
const TFaceInfo& QueryFaceInfo(const TFontFileRef& file);

// The code page of a font character set's 8-bit codes (symbol fonts: 42).
int32_t CodePageOfFontCharset(uint8_t charSet);
