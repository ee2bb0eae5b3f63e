#include "editing/Operation.h"
#include "editing/PasteSteps.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Formats.h"
#include "model/PushedFlags.h"

namespace {

// The paragraph fields a clip always takes from its place: its own indents and line
// spacing were made for wherever it was written.
bool FollowsTargetParagraph(TParAttr attr)
{
    switch (attr) {
    case TParAttr::FirstIndent:
    case TParAttr::LeftIndent:
    case TParAttr::RightIndent:
    case TParAttr::LineSpacing:
    case TParAttr::LineSpacingMultiple:
        return true;
    default:
        return false;
    }
}

// The paragraph fields the clip keeps: its styles and tab stops are its own, and whether
// a paragraph belongs to a table is structure, not look.
bool KeptByClip(TParAttr attr)
{
    return attr == TParAttr::Style || attr == TParAttr::TabTable || attr == TParAttr::InTable;
}

// The changes that make the clip's paragraphs fit the target paragraph.
TParFormat AdaptedParFormat(const TParFormat& clip, const TParFormat& target)
{
    TParFormat change = UnsetParFormat();
    const TParFormat& defaults = DefaultParFormat();
    for (int32_t i = 0; i < TParFormat::Count; ++i) {
        const auto attr = static_cast<TParAttr>(i);
        if (KeptByClip(attr) || target[attr] == NotSet || target[attr] == clip[attr])
            continue;
        if (FollowsTargetParagraph(attr) || clip[attr] == defaults[attr])
            change[attr] = target[attr];
    }
    return change;
}

// A text font gives way to the target's when both write the same character set; a
// symbol font's characters mean something only in that font.
bool FontFollowsTarget(int32_t clipFont, int32_t targetFont)
{
    if (IsSymbolFont(clipFont))
        return false;
    TFontManager& fonts = GetFontManager();
    const TRegFont* clip = fonts.RegFont(clipFont);
    const TRegFont* target = fonts.RegFont(targetFont);
    return clip && target && clip->Charset == target->Charset;
}

// The changes that make the clip's characters fit the text at the target.
TCharFormat AdaptedCharFormat(const TCharFormat& clip, const TCharFormat& target, bool keepFonts)
{
    TCharFormat change = UnsetCharFormat();
    const TCharFormat& defaults = DefaultCharFormat();
    for (int32_t i = 0; i < TCharFormat::Count; ++i) {
        const auto attr = static_cast<TCharAttr>(i);
        if (clip[attr] == NotSet || target[attr] == NotSet || clip[attr] == target[attr])
            continue;
        bool follows = clip[attr] == defaults[attr];
        if (attr == TCharAttr::Size || attr == TCharAttr::Language)
            follows = true;
        else if (attr == TCharAttr::Font)
            follows = !keepFonts && FontFollowsTarget(clip[attr], target[attr]);
        if (follows)
            change[attr] = target[attr];
    }
    return change;
}

} // namespace

bool ClipAdaptsToSurroundings()
{
    const TDocumentHost& host = GetDocumentHost();
    return host.Has(TDocumentHost::ddInsertingClip) &&
           !host.Has(TDocumentHost::ddInsertingWithCtrl);
}

void AdaptClipToSurroundings(TDoc& doc, TDoc& clipDoc, const TTextRange& pasted,
                             const TClipSurroundings& surroundings)
{
    if (ComparePositions(pasted.Start, pasted.End) >= 0)
        return;
    if (pasted.End.Paragraph > pasted.Start.Paragraph) {
        // Read in the clip itself: at the target its last paragraph is the target's.
        const int32_t last = clipDoc.StoryLast(siMainText);
        TTextRange whole;
        MakeRange(0, 0, last, clipDoc.Par(last)->Length(), whole);
        TParFormat clip;
        clipDoc.GetCommonParFormat(whole, clip);
        doc.FormatParagraphs(nullptr, &pasted, AdaptedParFormat(clip, surroundings.Paragraph));
    }
    TCharFormat clip;
    doc.GetCommonCharFormat(pasted, clip);
    const bool keepFonts = GetDocumentHost().Has(TDocumentHost::ddKeepingClipFonts);
    doc.FormatFont(nullptr, &pasted, AdaptedCharFormat(clip, surroundings.Character, keepFonts),
                   0);
}

void NoteClipFieldTypes(TPasteDocument& paste)
{
    if (!GetDocumentHost().Has(TDocumentHost::ddInsertingClip))
        return;
    const TFieldTypeSet computed = AutoUpdatedFieldTypes();
    TDoc& doc = *paste.Doc;
    doc.UpdateFieldList();
    for (const TField* field : doc.FieldList) {
        const auto type = static_cast<size_t>(field->TypeCode);
        if (field->Kind == fkField && type < computed.size() && computed.test(type))
            paste.ClipFieldTypes.set(type);
    }
}

void UpdateClipFields(TDoc& doc, const TPasteDocument& paste)
{
    if (paste.ClipFieldTypes.none() || doc.Flag(dfHidden) || !doc.OpenOperation ||
        doc.OpenOperation->IsEmpty())
        return;
    const int32_t story = doc.StoryOfParagraph(doc.Caret.Paragraph);
    const int32_t last = doc.StoryLast(story);
    TTextRange range;
    MakeRange(doc.StoryFirst(story), 0, last, doc.Par(last)->Length(), range);
    // The results change out of the user's sight: the caret and rulers stay put.
    TPushedFlags quiet(doc, { dfWindowFeedback }, TPushedFlags::TValue::Off);
    TFieldTypeSet types = paste.ClipFieldTypes;
    doc.UpdateFieldResults(nullptr, range, types);
}
