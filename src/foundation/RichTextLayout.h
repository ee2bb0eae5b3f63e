#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Short read-only texts with inline formatting codes: "^" and one letter, both bytes
// part of the text and never shown. ^d back to the default state; ^b ^i ^u ^s toggle
// bold, italic, underline, strikeout; ^A the viewer's text colour, ^R ^B ^G ^C ^F
// red, blue, green, cornflower blue, fuchsia; ^p a line break. Any other letter does
// nothing.
struct TRichTextState
{
    uint8_t Bold { 0 };
    uint8_t Italic { 0 };
    uint8_t Underline { 0 };
    uint8_t Strikeout { 0 };
    // The position of the colour letter in the code list: 5 A (the viewer's text
    // colour), 6 R, 7 B, 8 G, 9 C, 10 F.
    uint8_t ColorCode { 5 };

    bool operator==(const TRichTextState&) const = default;
};

inline constexpr uint8_t RichTextViewerColorCode = 5;

// One wrapped row of a rich text.
struct TMessageLine
{
    // The formatting in force where the row starts.
    TRichTextState StartState;
    // Offset of the row's first byte in the text.
    int32_t StartOffset { 0 };
    // Bytes of the row, codes included.
    int32_t ByteCount { 0 };
};

// A run of text of one formatting within a row.
struct TRichTextRun
{
    std::string_view Text;
    TRichTextState State;
};

// The width of text drawn in a formatting state.
using TRichTextMeasure = std::function<int32_t(std::string_view text, const TRichTextState& state)>;

// Applies the code letter to the running state.
void ApplyRichTextCode(char letter, TRichTextState& state, const TRichTextState& defaultState);

// The colour 0x00BBGGRR of a colour code other than the viewer's own.
uint32_t RichTextCodeColor(uint8_t colorCode);

// Wraps the text into rows of at most width (the viewer's width less its margins).
// Words break at blanks only, never at a formatting change inside a word; a word wider
// than a row gets a row of its own, and a lone punctuation mark may overhang the width
// rather than start a row. An empty text has no rows.
std::vector<TMessageLine> LayoutRichText(std::string_view text, int32_t width,
                                         const TRichTextState& defaultState,
                                         const TRichTextMeasure& measure);

// The runs of a row to draw, codes left out.
std::vector<TRichTextRun> RichTextRuns(std::string_view text, const TMessageLine& line,
                                       const TRichTextState& defaultState);
