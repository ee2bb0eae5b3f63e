#include "panels/FindReplaceCore.h"

#include "editing/InsertMemoryFormat.h"
#include "editing/Operation.h"
#include "editing/PasteData.h"
#include "editing/TextSubOperations.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/StyleList.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A found occurrence is edited in place rather than deleted and typed again: the parts
// of it that the replacement names by back references stay where they are or are moved
// or copied with their own formatting, literal text is written over the parts nobody
// asked for, and only what is left over is deleted. New literal text takes what the
// found text had in common.

namespace {

// The character the text-insertion service reads for a code of a replacement.
char16_t InsertionCharacter(uint16_t code)
{
    switch (code) {
    case SearchCode::ParagraphMark:
        return u'\r';
    case SearchCode::ColumnBreak:
        return 15;
    case SearchCode::LineBreak:
        return 11;
    case SearchCode::PageBreak:
        return 12;
    case SearchCode::Tab:
        return u'\t';
    case SearchCode::NonbreakingSpace:
        return u'\u00A0';
    case SearchCode::NonbreakingHyphen:
        return 16;
    case SearchCode::LongDash:
        return u'\u2014';
    case SearchCode::ShortDash:
        return u'\u2013';
    case SearchCode::OptionalHyphen:
        return 31;
    case SearchCode::EnSpace:
        return u'\u2002';
    case SearchCode::EmSpace:
        return u'\u2003';
    case SearchCode::QuarterEmSpace:
        return u'\u2005';
    default:
        return static_cast<char16_t>(code);
    }
}

bool IsLiteral(const TToken& token)
{
    return token.Kind == TTokenKind::Character && token.Code != SearchCode::ClipboardContents;
}

bool IsAnchor(const TToken& token)
{
    return token.Kind == TTokenKind::WordStart || token.Kind == TTokenKind::WordEnd ||
           token.Kind == TTokenKind::ParagraphStart;
}

TTextPosition At(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

// A position at or past the end of its paragraph, as offset 0 of the next paragraph of
// the same story; a story's last paragraph has none.
TTextPosition PastParagraphEnd(const TDoc& doc, const TTextPosition& position)
{
    const int32_t p = position.Paragraph;
    if (p < 0 || p + 1 >= doc.ParCount() || position.Offset < doc.Par(p)->Length() ||
        doc.StoryOfParagraph(p + 1) != doc.StoryOfParagraph(p))
        return position;
    return At(p + 1, 0);
}

// An end at offset 0 of a paragraph after the start's, as the end of the paragraph
// before it: the range then takes in that paragraph's mark and nothing of the next.
TTextPosition BeforeParagraphStart(const TDoc& doc, const TTextPosition& start,
                                   const TTextPosition& end)
{
    if (end.Offset != 0 || end.Paragraph <= start.Paragraph || end.Paragraph > doc.ParCount())
        return end;
    const int32_t previous = end.Paragraph - 1;
    return At(previous, doc.Par(previous)->Length());
}

TTextRange RangeOf(const TTextPosition& start, const TTextPosition& end)
{
    TTextRange range;
    range.Start = start;
    range.End = end;
    return range;
}

TTextPosition Later(const TTextPosition& a, const TTextPosition& b)
{
    return ComparePositions(a, b) >= 0 ? a : b;
}

// Character formatting of the found text's kind: fields left unset keep what the text
// has, whatever the current format says.
void FormatCharacters(TDoc& doc, const TTextRange& range, const TCharFormat& format)
{
    if (IsEmptyRange(range))
        return;
    TPushedFlags exact(doc, { dfCharFormatStale }, TPushedFlags::TValue::Off);
    doc.FormatFont(nullptr, &range, format, 0);
}

// One replacement of a found occurrence: the pieces of the found text, where the new
// text is being built, and which piece comes next.
class TReplaceRun
{
public:
    TReplaceRun(TDoc& doc, TSearchPatterns& patterns, const TSearchResult& found)
        : m_doc(doc), m_find(patterns.FindRoot), m_replace(patterns.ReplaceRoot)
    {
        m_start = found.Start;
        m_end = PastParagraphEnd(doc, found.End);
    }

    // Builds the new text; returns where it ends (raw: possibly offset 0 of the
    // paragraph after the last one it wrote into).
    TTextPosition Run()
    {
        CollectPieces();
        m_doc.GetCommonCharFormat(RangeOf(m_start, m_end), m_common);
        m_cursor = m_start;
        PlaceCaret(m_cursor);

        const std::vector<std::unique_ptr<TToken>>& tokens = m_replace.Children;
        for (size_t i = 0; i < tokens.size();) {
            const TToken& token = *tokens[i];
            if (IsLiteral(token)) {
                i = WriteLiterals(i);
                continue;
            }
            if (token.Kind == TTokenKind::Character)
                PasteClipboard();
            else if (token.Kind == TTokenKind::BackReference)
                PlaceReference(token);
            ++i;
        }
        DeleteLeftOver();
        return m_cursor;
    }

    TTextPosition FoundStart() const { return m_start; }
    TTextPosition FoundEnd() const { return m_end; }

private:
    // The tokens of the found part (between the context parts) that matched some text;
    // with "^&" the whole found text as one piece.
    void CollectPieces()
    {
        if (UsesWholeFoundText()) {
            m_find.Start = m_start;
            m_find.End = m_end;
            m_pieces.push_back(&m_find);
        } else {
            const auto count = static_cast<int32_t>(m_find.Children.size());
            const int32_t first =
                m_find.FirstSplit == TToken::NoSplit ? 0 : std::clamp(m_find.FirstSplit, 0, count);
            const int32_t last = m_find.SecondSplit == TToken::NoSplit
                                     ? count
                                     : std::clamp(m_find.SecondSplit, first, count);
            for (int32_t i = first; i < last; ++i) {
                TToken& token = *m_find.Children[static_cast<size_t>(i)];
                if (IsAnchor(token))
                    continue;
                // Optional hyphens trimmed from the ends of the found text stay out.
                token.Start = Later(PastParagraphEnd(m_doc, token.Start), m_start);
                token.End = PastParagraphEnd(m_doc, token.End);
                if (ComparePositions(token.End, m_end) > 0)
                    token.End = m_end;
                if (ComparePositions(token.Start, token.End) < 0)
                    m_pieces.push_back(&token);
            }
        }
        for (TToken* piece : m_pieces) {
            piece->Placed = false;
            piece->NewStart = piece->Start;
            piece->NewEnd = piece->End;
        }
        m_referenced.assign(m_pieces.size(), false);
        for (const auto& token : m_replace.Children) {
            if (token->Kind == TTokenKind::BackReference)
                if (const int32_t piece = PieceOf(*token); piece >= 0)
                    m_referenced[static_cast<size_t>(piece)] = true;
        }
    }

    bool UsesWholeFoundText() const
    {
        return std::any_of(m_replace.Children.begin(), m_replace.Children.end(),
                           [](const std::unique_ptr<TToken>& token) {
                               return token->Kind == TTokenKind::BackReference &&
                                      token->GroupIndex < 0;
                           });
    }

    // The piece a back reference names; -1 when that group matched nothing here.
    int32_t PieceOf(const TToken& reference) const
    {
        const TToken* source = nullptr;
        if (reference.GroupIndex < 0)
            source = &m_find;
        else if (static_cast<size_t>(reference.GroupIndex) < m_find.Groups.size())
            source = m_find.Groups[static_cast<size_t>(reference.GroupIndex)];
        const auto at = std::find(m_pieces.begin(), m_pieces.end(), source);
        return at == m_pieces.end() ? -1 : static_cast<int32_t>(at - m_pieces.begin());
    }

    // A run of literal characters from token index first: written over the pieces that
    // no back reference still needs, else inserted. Returns the index after the run.
    size_t WriteLiterals(size_t first)
    {
        const std::vector<std::unique_ptr<TToken>>& tokens = m_replace.Children;
        std::u16string text;
        size_t i = first;
        for (; i < tokens.size() && IsLiteral(*tokens[i]); ++i)
            text += InsertionCharacter(tokens[i]->Code);

        TTextPosition end = m_cursor;
        for (; m_next < m_pieces.size(); ++m_next) {
            const TToken& piece = *m_pieces[m_next];
            if (piece.Placed)
                continue;
            if (m_referenced[m_next])
                break;
            end = Later(end, piece.End);
        }

        TMemory memory;
        memory.AppendWideString(text);
        const TTextPosition at = m_cursor;
        PlaceCaret(at);
        if (ComparePositions(end, at) == 0) {
            m_doc.PrepareTypingFormat(at, TDoc::TForceTyping::Yes);
            m_doc.InsertTextMemory(memory, at, inUtf16);
        } else {
            m_doc.ReplaceRange(at, end, memory, inUtf16);
        }
        const TTextRange inserted = RangeOf(at, m_doc.Caret);
        FollowEdit(RangeOf(at, end), inserted);

        // The new paragraph mark of a run that ends a paragraph keeps its own format.
        TTextRange formatted = inserted;
        if (formatted.End.Offset == 0 &&
            ComparePositions(formatted.End, formatted.Start) > 0)
            StepPositionBack(m_doc, formatted.End);
        FormatCharacters(m_doc, formatted, m_common);
        m_cursor = inserted.End;
        return i;
    }

    void PasteClipboard()
    {
        const TTextPosition at = m_cursor;
        PlaceCaret(at);
        TPasteData data;
        data.SourceKind = TPasteData::psClipboard;
        data.Command = TPasteData::pcPaste;
        data.ClipboardFormat = 0;
        data.Flags = TPasteData::pfAtCaret;
        {
            m_doc.Search.PastingInReplace = 1;
            TScopeGuard pasted([this] { m_doc.Search.PastingInReplace = 0; });
            m_doc.Paste(data);
        }
        AfterInsertion(at);
    }

    void PlaceReference(const TToken& reference)
    {
        const int32_t index = PieceOf(reference);
        if (index < 0)
            return;
        TToken& piece = *m_pieces[static_cast<size_t>(index)];
        if (piece.Placed) {
            const TTextPosition at = m_cursor;
            PlaceCaret(at);
            m_doc.MoveOrCopyFragment(nullptr, piece.NewStart,
                                     BeforeParagraphStart(m_doc, piece.NewStart, piece.NewEnd), at,
                                     0);
            AfterInsertion(at);
            return;
        }
        // Pieces moved away earlier are no longer in the way: the first piece still in
        // its old place is the next one.
        while (m_next < m_pieces.size() && m_pieces[m_next]->Placed)
            ++m_next;
        piece.Placed = true;
        if (static_cast<size_t>(index) == m_next) {
            // It is already where it belongs.
            piece.NewStart = piece.Start;
            piece.NewEnd = piece.End;
            m_cursor = PastParagraphEnd(m_doc, piece.End);
            m_next = static_cast<size_t>(index) + 1;
            return;
        }
        const TTextRange source =
            RangeOf(piece.Start, BeforeParagraphStart(m_doc, piece.Start, piece.End));
        TTextPosition at = m_cursor;
        PlaceCaret(at);
        m_doc.MoveOrCopyFragment(nullptr, source.Start, source.End, at, mcMove);
        const TTextRange removed = RangeOf(piece.Start, PastParagraphEnd(m_doc, piece.End));
        const TTextRange none = RangeOf(removed.Start, removed.Start);
        if (ComparePositions(m_doc.Caret, at) != 0) {
            FollowEdit(removed, none);
            FollowReplace(at, removed, none, TInsertionSide::Before);
        }
        piece.NewStart = at;
        piece.NewEnd = Later(m_doc.Caret, at);
        AfterInsertion(at);
    }

    // What is left of the found text after the last piece the replacement used goes.
    void DeleteLeftOver()
    {
        TTextPosition end = m_cursor;
        for (size_t i = m_next; i < m_pieces.size(); ++i) {
            if (!m_pieces[i]->Placed)
                end = Later(end, m_pieces[i]->End);
        }
        if (ComparePositions(end, m_cursor) <= 0)
            return;
        const TTextPosition at = m_cursor;
        PlaceCaret(at);
        m_doc.DeleteRange(nullptr, at, end, 0);
        FollowEdit(RangeOf(at, end), RangeOf(at, at));
        m_cursor = at;
        PlaceCaret(at);
    }

    // Text went in at the position, the caret is after it.
    void AfterInsertion(const TTextPosition& at)
    {
        const TTextPosition end = Later(m_doc.Caret, at);
        FollowEdit(RangeOf(at, at), RangeOf(at, end));
        m_cursor = end;
    }

    // The pieces still to be placed follow an edit of the text.
    void FollowEdit(const TTextRange& removed, const TTextRange& inserted)
    {
        for (TToken* piece : m_pieces) {
            if (piece->Placed)
                continue;
            FollowReplace(piece->Start, removed, inserted, TInsertionSide::After);
            FollowReplace(piece->End, removed, inserted, TInsertionSide::After);
        }
    }

    void PlaceCaret(const TTextPosition& at)
    {
        m_doc.Caret = at;
        m_doc.Selection->SetRange(at.Paragraph, at.Offset, at.Paragraph, at.Offset);
    }

    TDoc& m_doc;
    TToken& m_find;
    const TToken& m_replace;
    TTextPosition m_start;
    TTextPosition m_end;
    TTextPosition m_cursor;
    TCharFormat m_common;
    std::vector<TToken*> m_pieces;
    std::vector<bool> m_referenced;
    size_t m_next { 0 }; // the next piece not passed yet
};

// The scope and the search origin keep covering the same text after the replacement.
void AdjustSearchFragments(TDoc& doc, const TTextRange& removed, const TTextRange& inserted)
{
    TCompoundFragment& scope = *doc.Search.ScopeFragment;
    scope.AdjustForReplace(removed, inserted);
    scope.Normalize();
    const TTextRange body = doc.GetBodyRange();
    if (ComparePositions(scope.Last().End, body.End) > 0)
        scope.Last().End = body.End;
    if (doc.SearchOrigin) {
        doc.SearchOrigin->AdjustForReplace(removed, inserted);
        doc.SearchOrigin->Normalize();
    }
}

void ApplyReplaceFormat(TDoc& doc, const TTextRange& range, const TFindFormat& format)
{
    if (!format.StyleName.empty() && doc.Styles) {
        const int32_t style = doc.Styles->IndexOfDisplayName(format.StyleName);
        if (style >= 0)
            doc.ApplyStyle(nullptr, &range, style, 1, nullptr, nullptr);
    }
    doc.FormatParagraphs(nullptr, &range, format.Par);
    FormatCharacters(doc, range, format.Char);
}

bool InDocument(const TDoc& doc, const TTextPosition& position)
{
    return position.Paragraph >= 0 && position.Paragraph < doc.ParCount() &&
           position.Offset >= 0 && position.Offset <= doc.Par(position.Paragraph)->Length();
}

size_t OpenSubOperations(const TDoc& doc)
{
    return doc.OpenOperation ? doc.OpenOperation->SubOperations.size() : 0;
}

} // namespace

void TFindReplaceCore::ReplaceFound(TDoc& doc, const TSearchResult& found)
{
    if (!found.Found || !InDocument(doc, found.Start) || !InDocument(doc, found.End) ||
        ComparePositions(found.Start, found.End) > 0)
        return;
    BeginSensitiveOperation(&doc);
    TScopeGuard endSensitive([] { EndSensitiveOperation(); });
    const size_t subOperations = OpenSubOperations(doc);
    // The pieces go exactly where the replacement puts them: no blanks are added around
    // moved or pasted words, which would also shift the pieces still to come.
    TEditOptions& edit = GetOptions().Edit;
    TScopeGuard restoreEdit([&edit, saved = edit.Flags] { edit.Flags = saved; });
    edit.Flags = static_cast<uint16_t>(edit.Flags & ~TEditOptions::efWiseCutAndPaste);

    const bool formatOnly = m_patterns.ReplaceRoot.Children.empty();
    const bool hasFormat = !IsFindFormatEmpty(ReplaceFormat);
    const TTextPosition start = found.Start;
    TTextPosition end = PastParagraphEnd(doc, found.End);
    if (!(formatOnly && hasFormat)) {
        doc.Search.Replacing = 1;
        TScopeGuard replaced([&doc] { doc.Search.Replacing = 0; });
        TReplaceRun run(doc, m_patterns, found);
        end = run.Run();
        AdjustSearchFragments(doc, RangeOf(run.FoundStart(), run.FoundEnd()), RangeOf(start, end));
    }
    const TTextRange range = RangeOf(start, BeforeParagraphStart(doc, start, end));
    if (hasFormat && !IsEmptyRange(range)) {
        ApplyReplaceFormat(doc, range, ReplaceFormat);
        doc.Caret = end;
    }

    // The step shows in the undo history even when it changed nothing.
    if (OpenSubOperations(doc) == subOperations)
        doc.AddSubOperation(std::make_unique<TNullOperation>(doc, doc.Caret.Page));
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    post.Caret = doc.Caret;
}
