/*
 * Tests how a paste behaves when the dispatcher marks it as a clip from the clip library, with
 * Ctrl held, with its fonts kept, or as an ordinary paste. Each test builds a target paragraph,
 * and PasteClip sets the three dispatcher flags, pastes RTF from memory and clears the flags
 * again. It then checks undo and redo against State(), which adds every paragraph's format values
 * to the streams. The cases cover paragraph indents and spacing, character font and size, computed
 * field results and the language the pasted text takes.
 */
#include "UndoCheckingTest.h"
#include "foundation/CodePages.h"
#include "documents/DocDispatcher.h"
#include "editing/PasteData.h"
#include "foundation/Options.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "platform/Fonts.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

// How a clip of the clip library goes in.
enum class TClipMode
{
    Ordinary,  // not a clip: an ordinary paste
    Adapting,  // a clip inserted without Ctrl
    WithCtrl,  // a clip inserted with Ctrl held
    KeepFonts, // a clip whose fonts are kept
};

// The smart cut-and-paste option is switched off for the whole fixture, so no spaces are added
// around pasted text and the expected strings such as "axyb" hold exactly.
class PasteClipAdaptationTest : public UndoCheckingTest
{
protected:
    PasteClipAdaptationTest()
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags &= static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste);
    }
    // Clears all three clip marks, so a mode set by the last paste is not still set once the
    // fixture is gone.
    ~PasteClipAdaptationTest() override
    {
        GetDocDispatcher().SetFlag(ClipMarks, false);
    }

    // Pastes the RTF as the clip mode says and checks that undo and redo take the step
    // back and forth, paragraph formats included; returns whether anything was pasted.
    bool PasteClip(const std::string& rtf, TClipMode mode)
    {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        // Every mode but Ordinary sets ddInsertingClip, so WithCtrl and KeepFonts each set two
        // flags, not one.
        dispatcher.SetFlag(TDocDispatcher::ddInsertingClip, mode != TClipMode::Ordinary);
        dispatcher.SetFlag(TDocDispatcher::ddInsertingWithCtrl, mode == TClipMode::WithCtrl);
        dispatcher.SetFlag(TDocDispatcher::ddKeepingClipFonts, mode == TClipMode::KeepFonts);
        TPasteData data;
        data.SourceKind = TPasteData::psMemory;
        data.Command = TPasteData::pcPaste;
        data.Memory.AppendString(rtf);
        const std::string before = State();
        doc.Perform(TPasteRequest { data });
        // The marks are cleared right after the paste, so the undo and redo below run with no clip
        // mode set.
        dispatcher.SetFlag(ClipMarks, false);
        // When the paste records no step, the document must be exactly as before and the undo and
        // redo checks are skipped.
        if (!doc.Flag(dfStepRecorded)) {
            EXPECT_EQ(State(), before);
            return false;
        }
        const std::string after = State();
        doc.Undo(true);
        EXPECT_EQ(State(), before);
        doc.Redo();
        EXPECT_EQ(State(), after);
        doc.FreeHistory();
        return true;
    }

    // The paragraphs' streams and formats.
    std::string State()
    {
        // Each paragraph adds every TParFormat value followed by a space, one line per paragraph,
        // so a format change that Streams() alone would not show still makes the before and after
        // states differ.
        std::string state = Streams();
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            for (int32_t i = 0; i < TParFormat::Count; ++i)
                state += std::to_string(doc.Par(p)->Format[static_cast<TParAttr>(i)]) + " ";
            state += "\n";
        }
        return state;
    }

    // "ab" in 14 point bold Liberation Serif, the caret between the letters.
    void TargetText(int32_t language = 1033)
    {
        Paragraphs({ "ab" });
        // m_serif keeps the font reference, so tests can compare a character's font with it
        // directly or by its name.
        m_serif = GetFontManager().FindFont("Liberation Serif", csAnsi, false);
        TParagraphBuilder(*doc.Par(0))
            .Attr(TCharAttr::Font, m_serif)
            .Attr(TCharAttr::Size, TargetSize)
            .Attr(TCharAttr::Bold, 1)
            .Attr(TCharAttr::Language, language)
            .Text("ab")
            .End();
        Settle();
        PlaceCaret(0, 1);
    }

    std::string FontNameAt(int32_t paragraph, int32_t offset)
    {
        return GetFontManager().GetFontRefName(CharAttr(paragraph, offset, TCharAttr::Font));
    }

    // The three dispatcher flags PasteClip sets; they are cleared together after each paste and in
    // the destructor.
    static constexpr uint32_t ClipMarks = TDocDispatcher::ddInsertingClip |
                                          TDocDispatcher::ddInsertingWithCtrl |
                                          TDocDispatcher::ddKeepingClipFonts;
    static constexpr int32_t TargetSize = 28; // half points
    int32_t m_serif { -1 };
};

// The target paragraph has a left indent of 720, a first-line indent of 360, line spacing of 360
// and alignment 3. An adapting clip takes the target's indents and spacing even when it sets its
// own, and keeps its own alignment only when it sets one ("qc" gives 1). With Ctrl or in an
// ordinary paste the clip's own values come in, "li1440" for example.
TEST_F(PasteClipAdaptationTest, ParagraphsOfAClipTakeTheTargetsIndentsAndLineSpacing)
{
    struct TCase
    {
        const char* Name;
        const char* Rtf;
        TClipMode Mode;
        int32_t LeftIndent;
        int32_t FirstIndent;
        int32_t LineSpacing;
        int32_t Alignment;
    };
    // The middle paragraph is the clip's own through and through.
    const TCase cases[] = {
        { "default indents", "{\\rtf1\\ansi x\\par m\\par y}", TClipMode::Adapting, 720, 360, 360,
          3 },
        { "own indents and spacing", "{\\rtf1\\ansi\\li1440\\fi-200\\sl480\\slmult1 x\\par m\\par y}",
          TClipMode::Adapting, 720, 360, 360, 3 },
        { "own alignment stays", "{\\rtf1\\ansi\\qc x\\par m\\par y}", TClipMode::Adapting, 720, 360,
          360, 1 },
        { "with Ctrl", "{\\rtf1\\ansi\\li1440 x\\par m\\par y}", TClipMode::WithCtrl, 1440, 0, 240,
          0 },
        { "an ordinary paste", "{\\rtf1\\ansi x\\par m\\par y}", TClipMode::Ordinary, 0, 0, 240, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh "ab" paragraph, because the last case's paste has changed
        // the document.
        Paragraphs({ "ab" });
        TParFormat& target = doc.Par(0)->Format;
        target[TParAttr::LeftIndent] = 720;
        target[TParAttr::FirstIndent] = 360;
        target[TParAttr::LineSpacing] = 360;
        target[TParAttr::LineSpacingMultiple] = 1;
        target[TParAttr::Alignment] = 3;
        PlaceCaret(0, 1);
        ASSERT_TRUE(PasteClip(c.Rtf, c.Mode));
        // The first and last pasted paragraphs join "a" and "b" of the target, so only the middle
        // paragraph "m" carries the clip's paragraph format alone.
        ASSERT_EQ(Text(), "ax|m|yb");
        const TParFormat& middle = doc.Par(1)->Format;
        EXPECT_EQ(middle[TParAttr::LeftIndent], c.LeftIndent);
        EXPECT_EQ(middle[TParAttr::FirstIndent], c.FirstIndent);
        EXPECT_EQ(middle[TParAttr::LineSpacing], c.LineSpacing);
        EXPECT_EQ(middle[TParAttr::Alignment], c.Alignment);
        EXPECT_EQ(middle[TParAttr::InTable], 0);
    }
}

// The target is bold at size 28. An adapting clip takes that size and the bold, replaces a text
// font of the target's character set with the target's font, and keeps a symbol font, a font of
// another character set and its own italics. Kept fonts still take size and bold from the target.
// With Ctrl and in an ordinary paste, the clip's font, size 20 and no bold come in.
TEST_F(PasteClipAdaptationTest, CharactersOfAClipTakeTheTargetsSizeAndTextFont)
{
    struct TCase
    {
        const char* Name;
        const char* Rtf;
        TClipMode Mode;
        const char* Font; // nullptr: the target's
        int32_t Size;
        int32_t Bold;
        int32_t Italic;
    };
    // The font table offers a text font in character set 0, a symbol font in set 2 and a font in
    // set 204, so each case picks one through \f0, \f1 or \f2.
    const char* const fonts = "{\\fonttbl{\\f0\\fcharset0 Liberation Sans;}"
                              "{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset204 DejaVu Sans;}}";
    const std::string sans = std::string("{\\rtf1\\ansi") + fonts + "\\f0\\fs20 xy}";
    const std::string symbol = std::string("{\\rtf1\\ansi") + fonts + "\\f1\\fs20 xy}";
    const std::string cyrillic = std::string("{\\rtf1\\ansi") + fonts + "\\f2\\fs20 xy}";
    const std::string italic = std::string("{\\rtf1\\ansi") + fonts + "\\f0\\fs20\\i xy}";
    const TCase cases[] = {
        { "a text font of the same character set", sans.c_str(), TClipMode::Adapting, nullptr,
          TargetSize, 1, 0 },
        { "a symbol font", symbol.c_str(), TClipMode::Adapting, "Symbol", TargetSize, 1, 0 },
        { "another character set", cyrillic.c_str(), TClipMode::Adapting, "DejaVu Sans",
          TargetSize, 1, 0 },
        { "its own italics stay", italic.c_str(), TClipMode::Adapting, nullptr, TargetSize, 1, 1 },
        { "fonts kept", sans.c_str(), TClipMode::KeepFonts, "Liberation Sans", TargetSize, 1, 0 },
        { "with Ctrl", sans.c_str(), TClipMode::WithCtrl, "Liberation Sans", 20, 0, 0 },
        { "an ordinary paste", sans.c_str(), TClipMode::Ordinary, "Liberation Sans", 20, 0, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TargetText();
        ASSERT_TRUE(PasteClip(c.Rtf, c.Mode));
        ASSERT_EQ(Text(), "axyb");
        // A null Font in a case means the pasted characters must show the target's own font,
        // looked up by the reference m_serif.
        const std::string font = c.Font ? c.Font : GetFontManager().GetFontRefName(m_serif);
        // The two offsets the test reads for the pasted "x" and "y"; offset 4 below is read for
        // the target's own text.
        for (int32_t offset : { 2, 3 }) {
            EXPECT_EQ(FontNameAt(0, offset), font);
            EXPECT_EQ(CharAttr(0, offset, TCharAttr::Size), c.Size);
            EXPECT_EQ(CharAttr(0, offset, TCharAttr::Bold), c.Bold);
            EXPECT_EQ(CharAttr(0, offset, TCharAttr::Italic), c.Italic);
        }
        // The target's own text keeps its look.
        EXPECT_EQ(CharAttr(0, 4, TCharAttr::Font), m_serif);
        EXPECT_EQ(CharAttr(0, 4, TCharAttr::Size), TargetSize);
    }
}

// A DATE field with the "yyyy" picture must show the current year in an adapting clip instead of
// its stored 1999, and a PAGE field pasted with Ctrl must show 1 instead of 9. An ordinary paste
// keeps the stored result, and a QUOTE field keeps "old" even in a clip.
TEST_F(PasteClipAdaptationTest, ComputedFieldsOfAClipShowCurrentResults)
{
    const std::time_t now = std::time(nullptr);
    // The expected year comes from the local clock when the test starts, matching the field's own
    // year picture.
    const std::string year = std::to_string(std::localtime(&now)->tm_year + 1900);
    struct TCase
    {
        const char* Name;
        const char* Rtf;
        TClipMode Mode;
        std::string Result;
    };
    const TCase cases[] = {
        { "a date", "{\\rtf1\\ansi {\\field{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt 1999}}}",
          TClipMode::Adapting, year },
        { "a page number", "{\\rtf1\\ansi {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}}}",
          TClipMode::WithCtrl, "1" },
        { "not a clip", "{\\rtf1\\ansi {\\field{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt 1999}}}",
          TClipMode::Ordinary, "1999" },
        { "a field without a computed result",
          "{\\rtf1\\ansi {\\field{\\*\\fldinst QUOTE \"q\"}{\\fldrslt old}}}", TClipMode::Adapting,
          "old" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "ab" });
        PlaceCaret(0, 1);
        ASSERT_TRUE(PasteClip(c.Rtf, c.Mode));
        // The whole first paragraph is read as full text and searched for the result, because
        // field codes and the target's "a" and "b" surround it.
        const std::u16string text = doc.GetRangeFullTextW(Range(0, 0, 0, doc.Par(0)->Length()), 0);
        EXPECT_NE(WideToUtf8(text).find(c.Result), std::string::npos) << WideToUtf8(text);
    }
}

// The clip is tagged with language 1036 and the target text with 1049. When the document has a
// chosen default language (1031 here), pasted text takes it in ordinary, Ctrl and adapting pastes
// alike. With a default of 0 it takes the language at the caret, 1049; the clip's own 1036 never
// survives.
TEST_F(PasteClipAdaptationTest, PastedTextSpeaksTheLanguageOfItsPlace)
{
    const char* const french = "{\\rtf1\\ansi\\lang1036 xy}";
    struct TCase
    {
        const char* Name;
        int32_t DefaultLanguage;
        TClipMode Mode;
        int32_t Expected;
    };
    const TCase cases[] = {
        { "the document's default language", 1031, TClipMode::Ordinary, 1031 },
        { "without one, the language at the caret", 0, TClipMode::Ordinary, 1049 },
        { "a clip with Ctrl", 1031, TClipMode::WithCtrl, 1031 },
        { "an adapting clip", 1031, TClipMode::Adapting, 1031 },
        { "an adapting clip without a default language", 0, TClipMode::Adapting, 1049 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TargetText(1049);
        // Setting the default after TargetText leaves the target's own 1049 in place, which the
        // last check confirms.
        doc.ChosenDefaultLanguage = c.DefaultLanguage;
        ASSERT_TRUE(PasteClip(french, c.Mode));
        ASSERT_EQ(Text(), "axyb");
        EXPECT_EQ(CharAttr(0, 2, TCharAttr::Language), c.Expected);
        EXPECT_EQ(CharAttr(0, 3, TCharAttr::Language), c.Expected);
        EXPECT_EQ(CharAttr(0, 4, TCharAttr::Language), 1049);
    }
}

} // namespace
