/*
 * Reads the data of a paste (a file, clipboard or history data, or RTF in memory) into a new
 * hidden paste document and notes what the insertion steps need. LoadPasteDocument makes that
 * document with NewPasteDocument, whose flags tell it what kind of place the data go to, then
 * picks a reader by source kind. It drops the document when the read fails or leaves nothing to
 * paste. A kept document's main text takes the target's language, and its table rows, single-table
 * shape and clip field types are noted on the TPasteDocument. A picture file becomes one picture
 * sized to the room at the target's caret, and any other file is opened as a document.
 */
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "model/TableCache.h"

#include <memory>
#include <string>

namespace {

// What PictureTypeOfFile gives for a file that is not a picture; ReadFile then opens the file as a
// document.
constexpr uint8_t NoPictureType = 255;
// LoadPictureFile: report failures.
constexpr int32_t ReportPictureErrors = 0;

bool InTable(TDoc& doc, int32_t paragraph)
{
    // The bounds check lets callers pass any paragraph, such as the caret's; one outside the
    // document counts as not in a table.
    return paragraph >= 0 && paragraph < doc.ParCount() && doc.Par(paragraph)->IsTableParagraph();
}

bool TargetsTable(TDoc& doc)
{
    // The caret is checked even when there is a selection; then any paragraph of any selected
    // range being a table paragraph is enough.
    if (InTable(doc, doc.Caret.Paragraph))
        return true;
    if (!doc.HasSelection())
        return false;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& range = doc.Selection->Item(i);
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
            if (InTable(doc, p))
                return true;
        }
    }
    return false;
}

bool ReadMemory(TDoc& paste, const uint8_t* data, size_t length, int32_t format,
                int32_t& paragraphs)
{
    const std::optional<int32_t> read = OpenDocumentFromMemory(paste, { data, length }, format);
    if (!read)
        return false;
    paragraphs = *read;
    return true;
}

// A document file is read whole; text files come as plain text.
bool ReadDocumentFile(TDoc& paste, const TPasteData& data, TPasteDocument& result)
{
    TDocumentHost& host = GetDocumentHost();
    const bool inserting = host.Has(TDocumentHost::ddInsertingFile);
    // The inserting-file flag is set only for the open and then put back to its earlier value,
    // whether or not the open succeeds.
    host.SetFlag(TDocumentHost::ddInsertingFile, true);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osFile;
    options.FileName = data.FileName;
    options.Format = data.Option;
    const bool opened = paste.OpenDocument(options);
    host.SetFlag(TDocumentHost::ddInsertingFile, inserting);
    if (!opened)
        return false;
    result.WholeParagraphs = options.Paragraphs;
    // Format and Paragraphs are read after the open; formats from fmtPlainText up count as plain
    // text.
    result.PlainText = options.Format >= fmtPlainText;
    // The file joins the recent documents only when no clip is being inserted.
    if (!host.Has(TDocumentHost::ddInsertingClip))
        host.RecentDocs.Add(data.FileName);
    return true;
}

// A picture file becomes the paste document's one picture, sized to the room at the
// target's caret.
bool ReadPictureFile(TDoc& target, TDoc& paste, const TPasteData& data, uint8_t type)
{
    TDocPicture* picture = paste.LoadPictureFile(data.FileName, type, ReportPictureErrors);
    if (!picture)
        return false;
    PlacePicture(target, paste, *picture);
    GetDocumentHost().InsertPictureFiles.Add(data.FileName);
    return true;
}

bool ReadFile(TDoc& target, TDoc& paste, const TPasteData& data, TPasteDocument& result)
{
    const uint8_t type = PictureTypeOfFile(data.FileName);
    if (type == NoPictureType)
        return ReadDocumentFile(paste, data, result);
    result.Picture = true;
    return ReadPictureFile(target, paste, data, type);
}

// One paragraph with nothing but, perhaps, its mark (the reader leaves the last
// paragraph without one), unless the data ended that paragraph themselves: then the
// mark is what is pasted.
bool IsEmpty(const TPasteDocument& paste)
{
    const TDoc& doc = *paste.Doc;
    // Two or more main-text paragraphs, or any whole paragraph read, mean there is something to
    // paste.
    if (doc.StoryCounts[siMainText] > 1 || paste.WholeParagraphs > 0)
        return false;
    const TPar& par = *doc.Par(0);
    // With WholeParagraphs 0, one paragraph of length 0, or of length 1 holding just its mark, is
    // empty; the same paragraph with WholeParagraphs 1 is not.
    return par.Length() == 0 || (par.Length() == 1 && par.CodeAt(0) == ccParagraphMark);
}

// Notes whether the data hold table rows and whether they are exactly one table.
void NoteTables(TPasteDocument& paste)
{
    TDoc& doc = *paste.Doc;
    if (paste.WholeParagraphs < 1)
        return;
    const int32_t last = doc.StoryLast(siMainText);
    // The scan stops at the first row mark found.
    for (int32_t p = 0; p <= last && !paste.HasTableRows; ++p)
        paste.HasTableRows = doc.IsRowMarkPar(p);
    // OneTable is worked out only when the data start with a table paragraph.
    if (!paste.HasTableRows || !InTable(doc, 0))
        return;
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(0);
    // The story's final paragraph, which cannot belong to a table, does not count.
    paste.OneTable =
        table && (table->Range.End.Paragraph >= last ||
                  (table->Range.End.Paragraph == last - 1 && doc.Par(last)->Length() <= 1));
}

// The pasted text speaks the language of its new place.
void GiveTargetLanguage(TDoc& target, TDoc& paste)
{
    const int32_t language = PastedTextLanguage(target);
    // Without a known language the paste document's formats are left as they are.
    if (language <= 0)
        return;
    const int32_t last = paste.StoryLast(siMainText);
    TTextRange story;
    // The range runs to the full length of the last paragraph, so its mark is included.
    MakeRange(0, 0, last, paste.Par(last)->Length(), story);
    TCharFormat format = UnsetCharFormat();
    // Only the language is set in the format, so FormatFont changes nothing else.
    format[TCharAttr::Language] = language;
    paste.FormatFont(nullptr, &story, format, 0);
}

} // namespace

int32_t PastedTextLanguage(TDoc& target)
{
    if (target.ChosenDefaultLanguage != 0)
        return target.ChosenDefaultLanguage;
    const int32_t language = target.GetTypingLanguage();
    // A typing language of NotSet comes out as 0, the value callers treat as unknown.
    return language == NotSet ? 0 : language;
}

void PlacePicture(TDoc& target, TDoc& paste, TDocPicture& picture)
{
    int32_t width = 0;
    int32_t height = 0;
    target.GetRoomAtCaret(width, height);
    FitPictureToRoom(paste, picture, width, height);
    // The picture goes in front of the paste document's one paragraph mark, which a new
    // document's empty paragraph does not hold yet.
    TPar& par = *paste.Par(0);
    if (par.Length() == 0) {
        AppendObjectItem(par.Stream, tkSpecialChar, ccParagraphMark);
        DeriveCharCodes(par.Stream, par.Codes);
    }
    InsertPictureAtStart(par, picture.Id);
}

std::unique_ptr<TDoc> NewPasteDocument(TDoc& target, TPasteLoad load)
{
    auto paste = std::make_unique<TDoc>(TDocVisibility::Hidden);
    const int32_t story = target.StoryOfParagraph(target.Caret.Paragraph);
    paste->SetFlag(dfInsertOutsideMainText, story != siMainText);
    paste->SetFlag(dfHeaderFooterTarget, story == siHeadersFooters);
    // A Flattened load never goes into a table, even when the caret or selection is in one.
    paste->SetFlag(dfInsertIntoTable, load != TPasteLoad::Flattened && TargetsTable(target));
    // Every load but AsData flattens, so WholeTable does too.
    paste->SetFlag(dfFlattenTables, load != TPasteLoad::AsData);
    paste->SortedBookmarkNames = target.SortedBookmarkNames;
    return paste;
}

bool LoadPasteDocument(TDoc& target, const TPasteData& data, TPasteLoad load,
                       TPasteDocument& paste)
{
    // Clears every field of an earlier load and releases its document.
    paste = {};
    paste.Doc = NewPasteDocument(target, load);
    bool read = false;
    switch (data.SourceKind) {
    case TPasteData::psFile:
        // An empty file name fails without trying a read.
        read = !data.FileName.empty() && ReadFile(target, *paste.Doc, data, paste);
        break;
    case TPasteData::psClipboard:
    case TPasteData::psHistoryItem:
        read = ReadClipboardData(target, data, paste);
        break;
    case TPasteData::psMemory:
        // Empty memory fails; memory is always read as RTF.
        read = data.Memory.Size() > 0 &&
               ReadMemory(*paste.Doc, data.Memory.Data(), static_cast<size_t>(data.Memory.Size()),
                          fmtRtf, paste.WholeParagraphs);
        break;
    // Symbols and any other kind read nothing here, so the load returns false.
    default:
        break;
    }
    if (!read || IsEmpty(paste)) {
        // On failure paste.Doc is left null, so callers must check the result before using it.
        paste.Doc.reset();
        return false;
    }
    GiveTargetLanguage(target, *paste.Doc);
    NoteTables(paste);
    NoteClipFieldTypes(paste);
    return true;
}
