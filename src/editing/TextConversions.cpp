#include "editing/DefaultLanguageOperation.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/TextSubOperations.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "layout/CharTables.h"
#include "layout/MeasuringState.h"
#include "layout/ParagraphQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/LayoutManager.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"
#include "platform/Locale.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

enum : uint8_t
{
    ckKeyboardLayouts = 0,
    ckUpper = 1,
    ckLower = 2,
    ckInvert = 3,
    ckSentence = 4,
    ckHeading = 5,
    ckCharset = 6,
};

constexpr uint16_t cfReselect = 2;

// How a retyping picks its keyboard layouts (the first parameter).
enum : int32_t
{
    // From the active layout to the one before it in the installed list.
    lmActiveToPrevious = 0,
    // From the layout of the caret's language to the one before it, as the user confirms.
    lmConfirmed = 1,
    // Between the layouts whose indexes the second and third parameters give.
    lmGiven = 2,
};

// The source and target of a retyping, as indexes into the installed list.
struct TLayoutPair
{
    int32_t Source { 0 };
    int32_t Target { 0 };
};

// The layout before the index in the installed list; the first one's is the last.
int32_t PreviousLayout(int32_t index, int32_t count)
{
    return index > 0 ? index - 1 : count - 1;
}

// The layouts a retyping goes between; none when the user cancels or the parameters
// name no installed layout.
std::optional<TLayoutPair> PickLayouts(const TDoc& doc, const void* extra)
{
    const TLayoutManager& layouts = GetLayoutManager();
    const auto count = static_cast<int32_t>(layouts.Layouts().size());
    const auto* parameters = static_cast<const int32_t*>(extra);
    TLayoutPair pair;
    switch (parameters ? parameters[0] : lmActiveToPrevious) {
    case lmGiven:
        pair = { parameters[1], parameters[2] };
        break;
    case lmConfirmed: {
        const int32_t language = doc.CurrentCharFormat[TCharAttr::Language];
        pair.Source = layouts.IndexOfLanguage(language);
        pair.Target = PreviousLayout(pair.Source, count);
        if (!ChooseKeyboardLayouts(pair.Source, pair.Target))
            return std::nullopt;
        break;
    }
    default:
        pair.Source = layouts.ActiveIndex();
        pair.Target = PreviousLayout(pair.Source, count);
        break;
    }
    const auto installed = [count](int32_t index) { return index >= 0 && index < count; };
    if (!installed(pair.Source) || !installed(pair.Target))
        return std::nullopt;
    return pair;
}

// One paragraph's piece of a converted range: each position's character as UTF-16, its
// language and the code page its byte is read in (0 for positions that hold no byte:
// marks, breaks, objects and Unicode characters, which stay as they are).
struct TPiece
{
    int32_t Paragraph { 0 };
    int32_t From { 0 };
    int32_t To { 0 };
    std::u16string Text;
    std::vector<int32_t> Languages;
    std::vector<int32_t> CodePages;
    std::vector<int32_t> Fonts;
};

TPiece ReadPiece(TDoc& doc, int32_t paragraph, int32_t from, int32_t to)
{
    TPiece piece;
    piece.Paragraph = paragraph;
    piece.From = from;
    piece.To = to;
    TCharFormat format;
    doc.GetCharFormatInPar(paragraph, 0, format);
    int32_t font = format[TCharAttr::Font];
    int32_t language = format[TCharAttr::Language];
    int32_t position = 0;
    for (const TStreamItem& item : TStreamItems(*doc.Par(paragraph))) {
        if (item.IsTag()) {
            if (item.Tag.Kind == static_cast<int>(TCharAttr::Font))
                font = item.Tag.Value;
            else if (item.Tag.Kind == static_cast<int>(TCharAttr::Language))
                language = item.Tag.Value;
            if (item.Code >= 0) {
                if (position >= from && position < to) {
                    piece.Text.push_back(doc.WideCharAt(paragraph, position));
                    piece.Languages.push_back(language);
                    piece.CodePages.push_back(0);
                    piece.Fonts.push_back(font);
                }
                ++position;
            }
            continue;
        }
        const int32_t codePage = FontStreamCodePage(font);
        const auto& table = ByteToWideTable(codePage);
        for (int32_t i = 0; i < item.Length; ++i, ++position) {
            if (position < from || position >= to)
                continue;
            piece.Text.push_back(table[item.Bytes[i]]);
            piece.Languages.push_back(language);
            piece.CodePages.push_back(codePage);
            piece.Fonts.push_back(font);
        }
    }
    return piece;
}

char16_t MapCase(char16_t c, int32_t language, bool upper)
{
    const std::u16string one(1, c);
    const std::u16string mapped =
        upper ? ToUpperLocale(one, language) : ToLowerLocale(one, language);
    // A mapping that changes the length ("ß" to "SS") would move every position after
    // it; such characters keep their case.
    return mapped.size() == 1 ? mapped[0] : c;
}

bool IsWordChar(const std::u16string& text, size_t i)
{
    if (IsAlphaNumericW(text[i]))
        return true;
    // An apostrophe between letters belongs to the word ("don't").
    const bool apostrophe = text[i] == u'\'' || text[i] == u'\u2019';
    return apostrophe && i > 0 && i + 1 < text.size() && IsAlphaNumericW(text[i - 1]) &&
           IsAlphaNumericW(text[i + 1]);
}

// Applies sentence (ckSentence) or heading (ckHeading) case to one sentence of the text.
void CaseSentence(std::u16string& text, const std::vector<int32_t>& languages, size_t start,
                  size_t end, uint8_t kind)
{
    const auto upper = [&](size_t i) { return MapCase(text[i], languages[i], true); };
    const auto lower = [&](size_t i) { return MapCase(text[i], languages[i], false); };
    size_t first = start;
    while (first < end && !IsAlphaNumericW(text[first]))
        ++first;
    if (first == end)
        return;
    bool sentenceAllCaps = true;
    for (size_t i = first; i < end && sentenceAllCaps; ++i)
        sentenceAllCaps = upper(i) == text[i];

    std::u16string result = text;
    for (size_t i = first; i < end;) {
        if (!IsWordChar(text, i)) {
            ++i;
            continue;
        }
        size_t wordEnd = i;
        bool wordAllCaps = true;
        while (wordEnd < end && IsWordChar(text, wordEnd)) {
            wordAllCaps = wordAllCaps && upper(wordEnd) == text[wordEnd];
            ++wordEnd;
        }
        const bool keepWord = wordAllCaps && !sentenceAllCaps;
        for (size_t j = i; j < wordEnd; ++j) {
            if (j == first || (kind == ckHeading && j == i && !keepWord))
                result[j] = upper(j);
            else if (j != i && !keepWord)
                result[j] = lower(j);
            else if (j == i && kind == ckSentence && sentenceAllCaps)
                result[j] = lower(j);
        }
        i = wordEnd;
    }
    text = std::move(result);
}

// The converted text of a piece, for the kinds that work character by character or
// sentence by sentence.
std::u16string ConvertPiece(TDoc& doc, const TPiece& piece, uint8_t kind)
{
    std::u16string text = piece.Text;
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t language = piece.Languages[i];
        switch (kind) {
        case ckUpper:
            text[i] = MapCase(text[i], language, true);
            break;
        case ckLower:
            text[i] = MapCase(text[i], language, false);
            break;
        case ckInvert: {
            const char16_t lowered = MapCase(text[i], language, false);
            text[i] = lowered != text[i] ? lowered : MapCase(text[i], language, true);
            break;
        }
        default:
            break;
        }
    }
    if (kind != ckSentence && kind != ckHeading)
        return text;
    TTextPosition at;
    for (int32_t offset = piece.From; offset < piece.To;) {
        MakePosition(piece.Paragraph, offset, at);
        const TTextRange sentence = doc.SentenceAt(at);
        int32_t start = offset;
        int32_t end = offset + 1;
        if (sentence.Start.Paragraph == piece.Paragraph &&
            sentence.End.Paragraph == piece.Paragraph && sentence.End.Offset > offset) {
            start = std::max(sentence.Start.Offset, piece.From);
            end = std::min(sentence.End.Offset, piece.To);
        }
        CaseSentence(text, piece.Languages, static_cast<size_t>(start - piece.From),
                     static_cast<size_t>(end - piece.From), kind);
        offset = std::max(end, offset + 1);
    }
    return text;
}

// The text as the same keys type it on the target layout. A character that the source
// layout's code page cannot write, and one whose key types nothing there, stays.
std::u16string RetypePiece(const TPiece& piece, const TLayout& source, const TLayout& target)
{
    std::u16string text = piece.Text;
    const auto& sourceChars = ByteToWideTable(source.CodePage);
    const auto& targetChars = ByteToWideTable(target.CodePage);
    for (size_t i = 0; i < text.size(); ++i) {
        if (piece.CodePages[i] == 0)
            continue;
        const std::string byte = WideToAnsi(std::u16string_view(&text[i], 1), source.CodePage);
        if (byte.size() != 1 || sourceChars[static_cast<uint8_t>(byte[0])] != text[i])
            continue;
        const uint8_t typed = GetLayoutManager().KeyToChar(static_cast<uint8_t>(byte[0]),
                                                           source.Handle, target.Handle);
        if (targetChars[typed] != u'\uFFFD')
            text[i] = targetChars[typed];
    }
    return text;
}

// Writes the converted characters back into the paragraph, stretch by stretch of
// plain bytes, as recorded exchanges; returns whether anything changed.
bool WritePiece(TDoc& doc, const TPiece& piece, const std::u16string& converted)
{
    bool changed = false;
    const size_t count = piece.Text.size();
    for (size_t i = 0; i < count;) {
        if (piece.CodePages[i] == 0) {
            ++i;
            continue;
        }
        const size_t start = i;
        std::string original;
        std::string bytes;
        for (; i < count && piece.CodePages[i] != 0; ++i) {
            const uint8_t byte =
                doc.Par(piece.Paragraph)->CodeAt(piece.From + static_cast<int32_t>(i));
            original.push_back(static_cast<char>(byte));
            char replacement = static_cast<char>(byte);
            if (converted[i] != piece.Text[i]) {
                // Only a character that the byte's own code page holds can replace it.
                const std::string encoded =
                    WideToAnsi(std::u16string_view(&converted[i], 1), piece.CodePages[i]);
                if (encoded.size() == 1 &&
                    ByteToWideTable(piece.CodePages[i])[static_cast<uint8_t>(encoded[0])] ==
                        converted[i])
                    replacement = encoded[0];
            }
            bytes.push_back(replacement);
        }
        if (bytes == original)
            continue;
        auto step = std::make_unique<TFastReplaceTextOperation>(
            doc, piece.Paragraph, piece.From + static_cast<int32_t>(start), std::move(bytes));
        step->Redo();
        doc.AddSubOperation(std::move(step));
        changed = true;
    }
    return changed;
}

// Replaces the piece by a copy of itself whose fonts are the same typefaces in the
// character set; the bytes stay, so the text now reads in that set's code page.
void SwitchPieceCharset(TDoc& doc, const TPiece& piece, int32_t charset)
{
    TFontManager& fonts = GetFontManager();
    const auto switched = [&](int32_t font) {
        const TRegFont* registered = fonts.RegFont(font);
        const int32_t target =
            registered ? fonts.FindFontForCharset(registered->FontId, charset) : -1;
        return target >= 0 ? target : font;
    };
    TPar& par = *doc.Par(piece.Paragraph);
    TCharFormat start;
    doc.GetCharFormatInPar(piece.Paragraph, piece.From + 1, start);
    bool changed = false;
    start[TCharAttr::Font] = switched(start[TCharAttr::Font]);
    changed = changed || start[TCharAttr::Font] != piece.Fonts.front();
    TMemory memory;
    AppendWholeFormat(memory, start);
    const int32_t from = ParagraphStreamOffset(par, piece.From);
    const int32_t to = ParagraphStreamOffset(par, piece.To);
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), to, from, piece.From)) {
        if (item.IsRun()) {
            memory.Append(item.Bytes, item.Length);
            continue;
        }
        int32_t value = item.Tag.Value;
        if (item.Tag.Kind == static_cast<int>(TCharAttr::Font)) {
            value = switched(value);
            changed = changed || value != item.Tag.Value;
        }
        AppendObjectItem(memory, item.Tag.Kind, value);
    }
    if (!changed)
        return;
    TTextPosition first;
    TTextPosition last;
    MakePosition(piece.Paragraph, piece.From, first);
    MakePosition(piece.Paragraph, piece.To, last);
    TPushedFlags callerMarkers(doc, { dfCallerHandlesMarkers });
    doc.ReplaceRangeWithMemory(first, last, memory, 0, dlNotOwned | dlKeepEndFormat);
}

// The character set that kind 6 switches to: a language's, or a code page's given as its
// negative; -1 when the parameter names none.
int32_t TargetCharset(const void* extra)
{
    if (!extra)
        return -1;
    const int32_t value = *static_cast<const int32_t*>(extra);
    if (value < 0)
        return CharsetOfCodePage(-value);
    if (value == 0)
        return -1;
    return GetLanguageCharset(value, CharsetFallback::No);
}

// Retypes the piece as its keys type on the target layout: its fonts go over to the
// target's character set first, so that the retyped characters can be written.
void RetypeInPlace(TDoc& doc, const TPiece& piece, const TLayoutPair& pair)
{
    const std::vector<TLayout>& layouts = GetLayoutManager().Layouts();
    const TLayout& source = layouts[static_cast<size_t>(pair.Source)];
    const TLayout& target = layouts[static_cast<size_t>(pair.Target)];
    const std::u16string retyped = RetypePiece(piece, source, target);
    SwitchPieceCharset(doc, piece, target.Charset);
    WritePiece(doc, ReadPiece(doc, piece.Paragraph, piece.From, piece.To), retyped);
}

// The retyped text is in the target layout's language, and that layout is the one the
// user goes on typing with.
void FinishRetyping(TDoc& doc, const std::vector<TTextRange>& ranges, int32_t target)
{
    TLayoutManager& layouts = GetLayoutManager();
    TCharFormat language = UnsetCharFormat();
    language[TCharAttr::Language] = layouts.Layouts()[static_cast<size_t>(target)].LanguageId();
    for (const TTextRange& range : ranges)
        doc.FormatFont(nullptr, &range, language, 0);
    layouts.Activate(target);
}

// Moves the range's end back over paragraph marks until it ends inside text.
void EndInsideText(TDoc& doc, TTextRange& range)
{
    TTextPosition& end = range.End;
    end.Paragraph = std::min(end.Paragraph, doc.ParCount() - 1);
    while (end.Paragraph >= range.Start.Paragraph) {
        const int32_t length = doc.Par(end.Paragraph)->Length();
        if (end.Offset > length - 1) {
            end.Offset = length - 1;
            continue;
        }
        if (end.Offset > 0 || end.Paragraph == range.Start.Paragraph)
            return;
        --end.Paragraph;
        end.Offset = end.Paragraph >= 0 ? doc.Par(end.Paragraph)->Length() : 0;
    }
}

} // namespace

void TChangeDefLangOperation::Undo()
{
    std::swap(Doc.ChosenDefaultLanguage, m_language);
}

void TDoc::ConvertSelectionText(void* source, void* target, uint8_t kind, uint16_t flags,
                                void* extra)
{
    auto* fragment = static_cast<TCompoundFragment*>(source);
    const auto* range = static_cast<const TTextRange*>(target);
    if (kind > ckCharset || ParCount() == 0)
        return;
    std::vector<TTextRange> ranges;
    if (fragment) {
        for (int32_t i = 0; i < fragment->Count(); ++i)
            ranges.push_back(fragment->Item(i));
        // Without a selection the caret's word or sentence may still be converted.
        if (ranges.empty())
            ranges.push_back({ Caret, Caret });
    } else if (range) {
        ranges.push_back(*range);
    }
    if (ranges.empty())
        return;

    TPooledFragment before(NewFragment());
    before->Assign(*Selection);
    const TTextPosition caret = Caret;
    const bool wholeWords = (GetOptions().Edit.Flags & TEditOptions::efFmtWithoutSel) != 0;
    for (TTextRange& r : ranges) {
        if (!wholeWords || !IsEmptyRange(r))
            continue;
        if (kind == ckSentence) {
            TTextPosition at = r.Start;
            at.Offset = std::max(0, at.Offset - 1);
            r = SentenceAt(at);
        } else {
            const TTextSpan word = WordAt(r.Start);
            r.Start = word.Start;
            r.End = word.Start;
            r.End.Offset += word.Length;
        }
        flags &= static_cast<uint16_t>(~cfReselect);
    }

    std::optional<TLayoutPair> layouts;
    if (kind == ckKeyboardLayouts) {
        GetLayoutManager().Refresh();
        if (GetLayoutManager().Layouts().size() < 2) {
            ShowInformation(std::string("The \"") + UndoName(unConvertKeyboardLayouts) +
                            "\" operation requires at least two keyboard layouts to be "
                            "installed.");
            return;
        }
        layouts = PickLayouts(*this, extra);
        if (!layouts)
            return;
    }
    const int32_t charset = kind == ckCharset ? TargetCharset(extra) : -1;
    if (kind == ckCharset && charset < 0)
        return;

    std::vector<TTextRange> converted;
    for (TTextRange r : ranges) {
        r.Start.Paragraph = std::clamp(r.Start.Paragraph, 0, ParCount() - 1);
        EndInsideText(*this, r);
        for (int32_t p = r.Start.Paragraph; p <= r.End.Paragraph && p < ParCount(); ++p) {
            const int32_t from = p == r.Start.Paragraph ? std::max(0, r.Start.Offset) : 0;
            const int32_t to =
                p == r.End.Paragraph ? r.End.Offset : std::max(0, Par(p)->Length() - 1);
            if (from >= to)
                continue;
            const TPiece piece = ReadPiece(*this, p, from, to);
            if (kind == ckCharset) {
                SwitchPieceCharset(*this, piece, charset);
            } else if (kind == ckKeyboardLayouts) {
                RetypeInPlace(*this, piece, *layouts);
            } else {
                WritePiece(*this, piece, ConvertPiece(*this, piece, kind));
            }
        }
        if (!IsEmptyRange(r))
            converted.push_back(r);
    }
    if (kind == ckKeyboardLayouts)
        FinishRetyping(*this, converted, layouts->Target);

    TPostActions& post = GetPostActions();
    post.Caret = caret;
    Caret = caret;
    if (flags & cfReselect)
        post.Selection->Assign(*before);
}

void TDoc::ChangeDefaultLanguage(int32_t language)
{
    if (language == ChosenDefaultLanguage || !OpenOperation)
        return;
    auto step = std::make_unique<TChangeDefLangOperation>(*this, language);
    step->Redo();
    AddSubOperation(std::move(step));
    TPostActions& post = GetPostActions();
    post.Selection->Assign(*Selection);
    post.Caret = Caret;
}
