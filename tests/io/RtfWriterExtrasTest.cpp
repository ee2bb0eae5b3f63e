// The parts of the RTF output that only this program reads back: picture bullets, style
// hot keys, the caret, the writing target and the words of a Safe Copy.

#include "DocumentIoSupport.h"
#include "RtfTestSupport.h"
#include "foundation/DateTime.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/Stream.h"
#include "imaging/PngImage.h"
#include "io/SaveDocument.h"
#include "model/AutoList.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Section.h"
#include "model/Style.h"
#include "support/PictureFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The head goes between the font table and the "\f0\fs24 " that starts the body, so stylesheets,
// list tables and info groups land in the document header.
std::string Rtf(const std::string& head, const std::string& body)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}" + head + "\\f0\\fs24 " + body + "}";
}

std::string PngHex(int32_t width, int32_t height)
{
    // Every pixel is 0, so pictures of different sizes still differ in their bytes.
    return Hex(PngFileBytes(MakeTestBitmap(width, height, [](int32_t, int32_t) { return 0u; })));
}

size_t CountOf(const std::string& out, const std::string& part)
{
    size_t count = 0;
    // Each search restarts one byte after the last hit, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1))
        ++count;
    return count;
}

// Sets load/save option bits for the time of a test.
class TLoadSaveFlags
{
public:
    // The previous flags are kept and restored by the destructor, so a failing assertion does not
    // leave option bits set for later tests. Copying is deleted so that only one restore happens.
    explicit TLoadSaveFlags(uint16_t flags) : m_saved(GetOptions().LoadSave.Flags)
    {
        GetOptions().LoadSave.Flags = flags;
    }
    TLoadSaveFlags(const TLoadSaveFlags&) = delete;
    TLoadSaveFlags& operator=(const TLoadSaveFlags&) = delete;
    ~TLoadSaveFlags() { GetOptions().LoadSave.Flags = m_saved; }

private:
    uint16_t m_saved;
};

// Two picture-bullet lists; the second one's levels name two pictures of equal bytes.
std::string PictureBulletRtf()
{
    const std::string small = PngHex(2, 2);
    const std::string large = PngHex(5, 3);
    auto level = [](int picture) {
        const std::string word = picture < 0 ? "" : "\\levelpicture" + std::to_string(picture);
        return "{\\listlevel\\levelnfc23" + word +
               "{\\leveltext \\'01\\u8226 ?;}{\\levelnumbers ;}\\fi-360\\li720}";
    };
    // The picture table holds three pictures: index 0 is the small one, and indexes 1 and 2 carry
    // the same large bytes.
    std::string rtf = "{\\*\\listtable{\\*\\listpicture";
    for (const std::string* picture : { &small, &large, &large })
        rtf += "{\\*\\shppict{\\pict\\pngblip\\picwgoal200\\pichgoal200 " + *picture + "}}";
    // List 5 is simple, and its only level names picture 0. level(-1) writes no \levelpicture
    // word.
    rtf += "}{\\list\\listsimple" + level(0) + "\\listid5}{\\list";
    for (int k = 0; k < ListLevelCount; ++k)
        rtf += level(k == 0 ? 1 : k == 1 ? 2 : -1);
    rtf += "\\listid6}}{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}"
           "{\\listoverride\\listid6\\listoverridecount0\\ls2}}";
    return rtf;
}

const TAutoList& ListOf(const TDoc& doc, int32_t paragraph)
{
    // The paragraph's List attribute holds the id that ListById resolves.
    const TAutoList* list = doc.ListById(doc.Par(paragraph)->Format[TParAttr::List]);
    EXPECT_NE(list, nullptr);
    return *list;
}

TEST(RtfWriterExtrasTest, PictureBulletsRoundTrip)
{
    TRtfTestRead doc(Rtf(PictureBulletRtf(), "\\pard\\ls1 one\\par\\pard\\ls2 two\\par three"));
    const TAutoList& simple = ListOf(doc.Doc, 0);
    const TAutoList& nine = ListOf(doc.Doc, 1);
    ASSERT_NE(simple.Levels[0].PictureBullet, nullptr);
    ASSERT_NE(nine.Levels[1].PictureBullet, nullptr);

    // The expected counts follow from the shared bytes. The two large pictures are written once,
    // so there are two \shppict groups. The small picture becomes \levelpicture0, used once. The
    // large one becomes \levelpicture1, used by both of list 6's levels.
    const std::string out = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    // In their own format even where the text's pictures become metafiles, and the
    // picture the two levels share in bytes only once.
    EXPECT_TRUE(Has(out, "{\\*\\listtable{\\*\\listpicture{\\*\\shppict{\\pict")) << out;
    EXPECT_EQ(CountOf(out, "\\shppict"), 2u) << out;
    EXPECT_EQ(CountOf(out, "\\pngblip"), 2u) << out;
    EXPECT_EQ(CountOf(out, "\\levelpicture0"), 1u) << out;
    EXPECT_EQ(CountOf(out, "\\levelpicture1"), 2u) << out;
    EXPECT_TRUE(Has(out, "\\levelnfc23\\levelpicture0\\leveljc0")) << out;

    TRtfTestRead back(out);
    const TAutoList& simpleBack = ListOf(back.Doc, 0);
    const TAutoList& nineBack = ListOf(back.Doc, 1);
    const struct
    {
        const TListLevel& Original;
        const TListLevel& Read;
    } levels[] = {
        { simple.Levels[0], simpleBack.Levels[0] },
        { nine.Levels[0], nineBack.Levels[0] },
        { nine.Levels[1], nineBack.Levels[1] },
        { nine.Levels[2], nineBack.Levels[2] },
    };
    for (size_t i = 0; i < std::size(levels); ++i) {
        SCOPED_TRACE(i);
        const TDocObject* original = levels[i].Original.PictureBullet;
        const TDocObject* read = levels[i].Read.PictureBullet;
        // List 6's level 2 had no picture, so its read-back level must have none either.
        ASSERT_EQ(read == nullptr, original == nullptr);
        if (read == nullptr)
            continue;
        ASSERT_NE(read->Image, nullptr);
        EXPECT_EQ(read->Image->Kind, pkPng);
        EXPECT_TRUE(SamePictureBullets(read, original));
        EXPECT_EQ(read->Format.Width, original->Format.Width);
    }
    // The pictures are list resources, not text.
    EXPECT_EQ(back.Codes("|"), doc.Codes("|"));
}

// The label of a picture-bullet paragraph carries the level's picture, not its text.
TEST(RtfWriterExtrasTest, PictureBulletLabelIsItsPicture)
{
    // Unlike TRtfTestRead, this goes through OpenFromMemory, and the save sees a document opened
    // by that routine.
    TDoc doc(TDocVisibility::WithWindow);
    ASSERT_TRUE(OpenFromMemory(doc, Rtf(PictureBulletRtf(), "\\pard\\ls1 one\\par\\pard two")));
    const std::string out = SaveToMemory(doc, fmtRtf, sfCopy);
    const size_t label = out.find("{\\listtext");
    ASSERT_NE(label, std::string::npos) << out;
    const std::string group = out.substr(label, out.find("one", label) - label);
    EXPECT_TRUE(Has(group, "{\\pict")) << out;
    EXPECT_FALSE(Has(group, "\\u8226")) << out;

    TDoc back(TDocVisibility::WithWindow);
    ASSERT_TRUE(OpenFromMemory(back, out));
    ASSERT_EQ(back.ParCount(), doc.ParCount());
    // Equal lengths show the read-back label adds no characters to the paragraph.
    EXPECT_EQ(back.Par(0)->Length(), doc.Par(0)->Length()) << out;
    EXPECT_NE(ListOf(back, 0).Levels[0].PictureBullet, nullptr);
}

TEST(RtfWriterExtrasTest, ListWithoutPictureBulletsHasNoListPicture)
{
    // A numbered level (\levelnfc0) without pictures checks that the writer adds no picture table
    // of its own.
    TRtfTestRead doc(
        Rtf("{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc0"
            "{\\leveltext \\'02\\'00.;}{\\levelnumbers \\'01;}}\\listid7}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}",
            "\\pard\\ls1 one"));
    const std::string out = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    EXPECT_TRUE(Has(out, "\\listtable")) << out;
    EXPECT_FALSE(Has(out, "\\listpicture")) << out;
    EXPECT_FALSE(Has(out, "\\levelpicture")) << out;
}

constexpr int32_t Shift = 1;
constexpr int32_t Alt = 2;
constexpr int32_t Ctrl = 4;
constexpr int32_t F1 = 112; // virtual keys F1 to F24 follow each other

int32_t Key(int32_t shift, int32_t virtualKey)
{
    // The shift state sits in the low byte and the virtual key above it. Key(Shift | Ctrl, 'N') is
    // 5 | 78 << 8 = 19973.
    return shift | virtualKey << 8;
}

TEST(RtfWriterExtrasTest, StyleHotKeysRoundTrip)
{
    const struct
    {
        int32_t HotKey;
        const char* Written; // nullptr: not checked
    } cases[] = {
        { Key(Shift | Ctrl, 'N'), "{\\*\\keycode \\shift\\ctrl N}" },
        { Key(Alt, F1 + 4), "{\\*\\keycode \\alt \\fn5}" },
        { Key(Shift | Ctrl | Alt, F1 + 23), "{\\*\\keycode \\shift\\ctrl\\alt \\fn24}" },
        { Key(0, F1), "{\\*\\keycode  \\fn1}" },
        { Key(Ctrl, '7'), "{\\*\\keycode \\ctrl 7}" },
        { 0, nullptr },
    };
    // One style per case, \s1 to \s6, named "Keyed 0" to "Keyed 5". The hot keys are set on them
    // after reading, by name.
    std::string sheet = "{\\stylesheet{Normal;}";
    for (size_t i = 0; i < std::size(cases); ++i)
        sheet += "{\\s" + std::to_string(i + 1) + " Keyed " + std::to_string(i) + ";}";
    sheet += "}";
    TRtfTestRead doc(Rtf(sheet, "text"));
    TStyleList& styles = *doc.Doc.Styles;
    for (size_t i = 0; i < std::size(cases); ++i)
        styles[styles.IndexOfName("Keyed " + std::to_string(i))].HotKey = cases[i].HotKey;

    const std::string out = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    // Six cases give five \keycode groups, because the zero hot key writes nothing.
    EXPECT_EQ(CountOf(out, "\\keycode"), std::size(cases) - 1) << out;
    TRtfTestRead back(out);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        if (cases[i].Written) {
            EXPECT_TRUE(Has(out, cases[i].Written)) << out;
        }
        const int32_t index = back.Doc.Styles->IndexOfName("Keyed " + std::to_string(i));
        ASSERT_GE(index, 0) << out;
        EXPECT_EQ((*back.Doc.Styles)[index].HotKey, cases[i].HotKey);
    }
}

// The reference styles carry the document's note reference formats, which the open
// routine takes back from them.
TEST(RtfWriterExtrasTest, ReferenceStylesCarryTheReferenceFormats)
{
    TRtfTestRead doc(Rtf("{\\stylesheet{Normal;}{\\s1 Other;}}", "text"));
    // Setting VertPosition to 2 on the endnote format makes the endnote reference style carry
    // \sub. The footnote one keeps \super.
    doc.Doc.EndnoteRefFormat[TCharAttr::VertPosition] = 2;
    const std::string out = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    EXPECT_TRUE(Has(out, "{\\*\\cs3\\additive\\sbasedon2\\super Footnote Reference;}")) << out;
    EXPECT_TRUE(Has(out, "{\\*\\cs4\\additive\\sbasedon2\\sub Endnote Reference;}")) << out;
}

std::string ThreeParagraphs()
{
    // The header group gives the first section a header, which CaretInHeaderWritesTheMainTextCaret
    // edits.
    return Rtf("", "{\\header head\\par}first\\par second\\par third words");
}

TEST(RtfWriterExtrasTest, CaretIsWrittenWhereItIsRestored)
{
    const struct
    {
        const char* Name;
        uint16_t Options;
        uint16_t Flags;
        std::optional<TDocFlag> DocFlag;
        bool Written;
    } cases[] = {
        { "option off", 0, 0, std::nullopt, false },
        { "option on", TLoadSaveOptions::lsSaveCaretPosition, 0, std::nullopt, true },
        { "option on, a copy", TLoadSaveOptions::lsSaveCaretPosition, sfCopy, std::nullopt, false },
        { "Safe Copy", 0, sfCopy, dfWritingSafeCopy, true },
        { "backup", 0, sfCopy, dfWritingBackup, false },
    };
    // The caret is written when the option is on and the save is not a copy. It is also written
    // for a Safe Copy even with the option off. It is not written for a plain copy or a backup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLoadSaveFlags options(c.Options);
        TRtfTestRead doc(ThreeParagraphs());
        if (c.DocFlag)
            doc.Doc.SetFlag(*c.DocFlag, true);
        doc.Doc.Caret = { 2, 4 };
        const std::string out = SaveToMemory(doc.Doc, fmtRtf, c.Flags);
        EXPECT_EQ(Has(out, "\\dskparnr2\\dskcharnr4"), c.Written) << out;
        // Besides the exact pair, no other \dskparnr may appear when the caret is not expected.
        EXPECT_EQ(Has(out, "\\dskparnr"), c.Written) << out;
        if (!c.Written)
            continue;
        TRtfTestRead back(out);
        // The reader keeps the caret in its reading state, not in the document.
        EXPECT_EQ(back.State->CaretParagraph, 2);
        EXPECT_EQ(back.State->CaretOffset, 4);
    }
}

TEST(RtfWriterExtrasTest, CaretWordsOnlyAboveZero)
{
    TLoadSaveFlags options(TLoadSaveOptions::lsSaveCaretPosition);
    const struct
    {
        TTextPosition Caret;
        const char* Words;
    } cases[] = {
        { { 0, 0 }, "" },
        { { 0, 5 }, "\\dskcharnr5" },
        { { 1, 0 }, "\\dskparnr1" },
    };
    for (const auto& c : cases) {
        TRtfTestRead doc(ThreeParagraphs());
        doc.Doc.Caret = c.Caret;
        // The default save is not a copy, so the option alone decides. Each word is written only
        // when its number is above zero: { 0, 0 } writes none, and { 0, 5 } writes only
        // \dskcharnr5.
        const std::string out = SaveToMemory(doc.Doc);
        const size_t info = out.find("{\\info");
        ASSERT_NE(info, std::string::npos) << out;
        const size_t from = out.find("\\dsk", info);
        // The words sit in the info group, so the text from the first "\dsk" after "{\info" to the
        // next brace is exactly the caret words.
        const std::string words =
            from == std::string::npos ? "" : out.substr(from, out.find('}', from) - from);
        EXPECT_EQ(words, c.Words) << out;
    }
}

TEST(RtfWriterExtrasTest, CaretInHeaderWritesTheMainTextCaret)
{
    TLoadSaveFlags options(TLoadSaveOptions::lsSaveCaretPosition);
    TRtfTestRead doc(ThreeParagraphs());
    TField* header = doc.Doc.Sections.front()->HeadersFooters[hfHeader];
    ASSERT_NE(header, nullptr);
    doc.Doc.EditedHeaderFooter = header;
    // While a header is being edited, Caret points into the header, and the writer takes
    // SavedMainCaret { 1, 3 } instead.
    doc.Doc.Caret = { doc.Doc.ParCount() - 1, 2 };
    doc.Doc.SavedMainCaret = { 1, 3 };
    const std::string out = SaveToMemory(doc.Doc);
    doc.Doc.EditedHeaderFooter = nullptr;
    EXPECT_TRUE(Has(out, "\\dskparnr1\\dskcharnr3")) << out;
}

TEST(RtfWriterExtrasTest, WritingTargetTravelsWithTheDocument)
{
    const struct
    {
        const char* Name;
        uint16_t Flags;
        std::optional<TDocFlag> DocFlag;
        int32_t Amount;
        bool Written;
    } cases[] = {
        { "save", 0, std::nullopt, 500, true },
        { "copy", sfCopy, std::nullopt, 500, false },
        { "Safe Copy", sfCopy, dfWritingSafeCopy, 500, true },
        { "backup", sfCopy, dfWritingBackup, 500, true },
        { "Duvave Zidu", sfCopy, dfIsDuvaveZidu, 500, true },
        { "no target", 0, std::nullopt, 0, false },
        { "target reached", 0, std::nullopt, TWritingTarget::Reached, false },
    };
    // The target is written for a save, a Safe Copy, a backup and a Duvave Zidu copy, but not for
    // a plain copy. It is also not written when the amount is 0 or TWritingTarget::Reached.
    // wtCharsWithSpaces is written as type 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRtfTestRead doc(ThreeParagraphs());
        if (c.DocFlag)
            doc.Doc.SetFlag(*c.DocFlag, true);
        doc.Doc.WritingTarget.Kind = TWritingTarget::wtCharsWithSpaces;
        doc.Doc.WritingTarget.Amount = c.Amount;
        doc.Doc.WritingTarget.StartCount = 37;
        const std::string out = SaveToMemory(doc.Doc, fmtRtf, c.Flags);
        EXPECT_EQ(Has(out, "\\wrttargtype1\\wrttarg500\\wrttargrelto37"), c.Written) << out;
        EXPECT_EQ(Has(out, "\\wrttarg"), c.Written) << out;
        TRtfTestRead back(out);
        // When nothing was written, the read-back target is not set.
        EXPECT_EQ(back.Doc.WritingTarget.IsSet(), c.Written);
        if (!c.Written)
            continue;
        EXPECT_EQ(back.Doc.WritingTarget.Kind, TWritingTarget::wtCharsWithSpaces);
        EXPECT_EQ(back.Doc.WritingTarget.Amount, 500);
        EXPECT_EQ(back.Doc.WritingTarget.StartCount, 37);
    }
}

// The language the user chose as the document's default goes with the document; a
// document without one names none.
TEST(RtfWriterExtrasTest, ChosenDefaultLanguageTravelsWithTheDocument)
{
    for (const int32_t language : { 0, 1031 }) {
        SCOPED_TRACE(language);
        TRtfTestRead doc(ThreeParagraphs());
        doc.Doc.ChosenDefaultLanguage = language;
        const std::string out = SaveToMemory(doc.Doc, fmtRtf);
        // Language 0 writes no \deflangcoding and reads back as 0.
        EXPECT_EQ(Has(out, "\\deflangcoding"), language != 0) << out;
        TRtfTestRead back(out);
        EXPECT_EQ(back.Doc.ChosenDefaultLanguage, language);
    }
}

// What kind of table selection a copied selection was travels with its RTF, so that the
// paste that reads it joins a table as the selection asks; a plain document names none.
TEST(RtfWriterExtrasTest, TableSelectionTypeTravelsWithTheDocument)
{
    for (const int32_t kind : { 255, 0, 1, 2, 3 }) {
        SCOPED_TRACE(kind);
        TRtfTestRead doc(ThreeParagraphs());
        doc.Doc.TableSelectionType = kind;
        const std::string out = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
        // 255 writes no \tblseltype, yet it reads back as 255, so a document without the word
        // holds that value.
        EXPECT_EQ(Has(out, "\\tblseltype"), kind != 255) << out;
        TRtfTestRead back(out);
        EXPECT_EQ(back.Doc.TableSelectionType, kind);
    }
}

// A date group of zeros, the usual "never printed", is no date: it is not read as the
// time of reading, and saving writes no such group back. Real dates stay as they were.
TEST(RtfWriterExtrasTest, DateGroupsOfZerosMeanNoDate)
{
    const std::string zeros = "\\yr0\\mo0\\dy0\\hr0\\min0";
    // Only the creation time is a real date. The revision and backup groups are all zeros, and the
    // print group adds \sec0 to its zeros.
    TRtfTestRead doc(Rtf("{\\info{\\creatim\\yr2021\\mo3\\dy4\\hr5\\min6}{\\revtim" + zeros +
                             "}{\\printim" + zeros + "\\sec0}{\\buptim" + zeros + "}}",
                         "text"));
    EXPECT_DOUBLE_EQ(doc.Doc.CreationTime, EncodeDateTime({ 2021, 3, 4, 5, 6, 0, 0 }));
    // Zero groups leave the times at 0 rather than taking the time of reading.
    EXPECT_EQ(doc.Doc.ModificationTime, 0);
    EXPECT_EQ(doc.Doc.PrintTime, 0);
    const std::string out = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    EXPECT_TRUE(Has(out, "{\\creatim\\yr2021\\mo3\\dy4\\hr5\\min6")) << out;
    EXPECT_FALSE(Has(out, "\\revtim")) << out;
    EXPECT_FALSE(Has(out, "\\printim")) << out;
    EXPECT_FALSE(Has(out, "\\buptim")) << out;
    // An empty group says the same.
    TRtfTestRead empty(Rtf("{\\info{\\printim}}", "text"));
    EXPECT_EQ(empty.Doc.PrintTime, 0);
}

TEST(RtfWriterExtrasTest, ReaderIgnoresAnUnknownWritingTargetType)
{
    // Type 9 is unknown, so the kind keeps wtWords while the amount and start count are still
    // read.
    TRtfTestRead doc(Rtf("{\\info\\wrttargtype9\\wrttarg40\\wrttargrelto3}", "text"));
    EXPECT_EQ(doc.Doc.WritingTarget.Kind, TWritingTarget::wtWords);
    EXPECT_EQ(doc.Doc.WritingTarget.Amount, 40);
    EXPECT_EQ(doc.Doc.WritingTarget.StartCount, 3);
}

TEST(RtfWriterExtrasTest, SafeCopyNamesTheDocumentItProtects)
{
    const struct
    {
        const char* FileName;
        uint8_t Format;
        const char* Words;
    } cases[] = {
        { "/home/u/Report.odt", fmtOpenDocument,
          "{\\*\\autosavedorigname /home/u/Report.odt}"
          "{\\*\\autosavedorigfmt ODT}" },
        { "/home/u/Secret.cod", fmtEncrypted, "{\\*\\autosavedorigfmt COD}" },
        { "/home/u/notes.txt", fmtPlainText, "{\\*\\autosavedorigfmt TXT}" },
        { "/home/u/{odd}\\Caf\xc3\xa9.rtf", fmtRtf,
          "{\\*\\autosavedorigname /home/u/\\{odd\\}\\\\Caf\\'c3\\'a9.rtf}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileName);
        TRtfTestRead doc(ThreeParagraphs());
        doc.Doc.SetFlag(dfWritingSafeCopy, true);
        doc.Doc.FileName = c.FileName;
        doc.Doc.FormatCode = c.Format;
        const std::string out = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
        EXPECT_TRUE(Has(out, c.Words)) << out;
        // A Safe Copy of a document without dfIsDuvaveZidu writes no \duvavezidu. Reading back
        // restores the file name and source format from these words.
        EXPECT_FALSE(Has(out, "\\duvavezidu")) << out;
        TRtfTestRead back(out);
        EXPECT_EQ(back.Doc.FileName, c.FileName);
        EXPECT_EQ(back.State->SourceFormat, c.Format);
        EXPECT_FALSE(back.Doc.Flag(dfIsDuvaveZidu));
    }
}

TEST(RtfWriterExtrasTest, SafeCopyWordsOnlyInSafeCopies)
{
    TRtfTestRead doc(ThreeParagraphs());
    doc.Doc.FileName = "/home/u/Report.rtf";
    doc.Doc.SetFlag(dfIsDuvaveZidu, true);
    // A plain copy writes none of the Safe Copy words, even for a document flagged dfIsDuvaveZidu.
    const std::string copy = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    EXPECT_FALSE(Has(copy, "\\autosavedorig")) << copy;
    EXPECT_FALSE(Has(copy, "\\duvavezidu")) << copy;

    doc.Doc.SetFlag(dfWritingSafeCopy, true);
    const std::string safeCopy = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    // Only with dfWritingSafeCopy does the flag travel, and reading it sets dfIsDuvaveZidu again.
    EXPECT_TRUE(Has(safeCopy, "\\duvavezidu")) << safeCopy;
    TRtfTestRead back(safeCopy);
    EXPECT_TRUE(back.Doc.Flag(dfIsDuvaveZidu));
    EXPECT_EQ(back.Doc.FileName, "/home/u/Report.rtf");
}

// A Safe Copy is read back only by this program: raw 8-bit text, pictures as they are.
TEST(RtfWriterExtrasTest, SafeCopyIsCompactWithNativePictures)
{
    // With all option bits cleared, only the Safe Copy flag changes the output between the two
    // saves.
    TLoadSaveFlags options(0);
    TRtfTestRead doc(
        Rtf("", "caf\\'e9 {\\pict\\pngblip\\picwgoal300\\pichgoal300 " + PngHex(3, 3) + "}"));
    const std::string copy = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    // A plain copy escapes the high byte as \'e9 and turns the PNG into \wmetafile8. The Safe Copy
    // writes the raw byte and keeps \pngblip.
    EXPECT_TRUE(Has(copy, "caf\\'e9")) << copy;
    EXPECT_TRUE(Has(copy, "\\wmetafile8")) << copy;

    doc.Doc.SetFlag(dfWritingSafeCopy, true);
    const std::string safeCopy = SaveToMemory(doc.Doc, fmtRtf, sfCopy);
    EXPECT_TRUE(Has(safeCopy, "caf\xe9")) << safeCopy;
    EXPECT_TRUE(Has(safeCopy, "\\pngblip")) << safeCopy;
    EXPECT_FALSE(Has(safeCopy, "\\wmetafile")) << safeCopy;
    TRtfTestRead back(safeCopy);
    EXPECT_EQ(back.Codes("|"), doc.Codes("|"));
}

// The Duvave Zidu keeps its caret in its own file, not in files saved from it.
TEST(RtfWriterExtrasTest, DuvaveZiduKeepsItsCaretInItsOwnFile)
{
    TLoadSaveFlags options(0);
    const fs::path folder =
        fs::temp_directory_path() / ("pelorind-extras-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    TRtfTestRead doc(ThreeParagraphs());
    doc.Doc.SetFlag(dfIsDuvaveZidu, true);
    doc.Doc.FileName = (folder / "Duvave Zidu.rtf").string();
    doc.Doc.Caret = { 1, 2 };
    // For the document's own file, save.FileName stays empty and the save goes to doc.FileName.
    // Only that file must carry the caret; "elsewhere.rtf" must not.
    for (const fs::path& target : { folder / "Duvave Zidu.rtf", folder / "elsewhere.rtf" }) {
        TDocSavingOptions save;
        save.Range = doc.Doc.GetMainTextRange();
        save.Format = fmtRtf;
        save.Flags = sfCopy;
        if (target.filename() != "Duvave Zidu.rtf")
            save.FileName = target.string();
        ASSERT_TRUE(doc.Doc.SaveToFile(save));
        std::ifstream in(target, std::ios::binary);
        const std::string out { std::istreambuf_iterator<char>(in), {} };
        EXPECT_EQ(Has(out, "\\dskparnr1\\dskcharnr2"), save.FileName.empty()) << target;
    }
    fs::remove_all(folder);
}

} // namespace
