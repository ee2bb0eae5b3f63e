#pragma once

#include "platform/Fonts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Every installed face that might show characters a face lacks, in the configuration's
// order of preference for a family, weight and slant, with the characters each covers.
class TFallbackCandidates
{
public:
    explicit TFallbackCandidates(const TFontQuery& query);
    TFallbackCandidates(const TFallbackCandidates&) = delete;
    TFallbackCandidates& operator=(const TFallbackCandidates&) = delete;
    ~TFallbackCandidates();

    size_t Count() const;
    // Whether any candidate covers the character: when none does, no face is searched.
    bool AnyCovers(char32_t c) const;
    bool Covers(size_t index, char32_t c) const;
    // A face of colour pictures rather than outlines.
    bool IsColor(size_t index) const;
    // The candidate prepared for the query: its file, and the weight or slant to imitate.
    TFontMatch Match(size_t index) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

// What the face says about its character sets and kind; read once per face file.
struct TFaceInfo
{
    bool Usable { false };
    // Supported character sets in enumeration order; never empty for a usable face.
    std::vector<uint8_t> CharSets;
    uint8_t PitchAndFamily { 0 };
    // The missing glyph has no outline: a box is drawn in its place.
    bool BlankMissingGlyph { false };

    bool Supports(uint8_t charSet) const;
};
const TFaceInfo& QueryFaceInfo(const TFontFileRef& file);

// Whether the face's Unicode map has a glyph for the character.
bool FaceHasChar(const TFontFileRef& file, char32_t c);

// The face that shows a character which the face of style.File lacks, chosen once per
// style and block of characters: a face already chosen for the block when it has the
// character, else the configuration's first candidate that has it (a colour face first
// for pictographs). Returns an index for FallbackFace, or -1 when no installed face has it.
int32_t ChooseFallbackFace(const TFontFileRef& file, const TFontQuery& style, char32_t c);
const TFontMatch& FallbackFace(int32_t index);

// The code page of a font character set's 8-bit codes (symbol fonts: 42).
int32_t CodePageOfFontCharset(uint8_t charSet);
