/*
 * Covers the document's creation as a new empty document, its flag stack, story index arithmetic,
 * proposed file names and the program-wide record of the document a sensitive operation works on.
 * Flags pushed with PushFlagOn or PushFlagOff come back with PopFlag in reverse order. The
 * sensitive-operation pair keeps a nesting depth and the last document named. The destructor's
 * ForgetProgramReferences drops that document when it is the one going.
 */
#include "model/Doc.h"

#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/AutoList.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/PostActions.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstdio>

namespace {

// The depth counts nesting; the document is replaced by each Begin and cleared only by
// ForgetProgramReferences, never by End or Reset.
TDoc* g_sensitiveDocument = nullptr;
int32_t g_sensitiveDepth = 0;

} // namespace

bool IsFileNameInvalidChar(uint8_t c)
{
    switch (c) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '{':
    case '|':
    case '}':
    case 0x84:
    case 0x93:
    case 0x94:
    case 0xAB:
    case 0xBB:
        return true;
    default:
        return false;
    }
}

void TDoc::ForgetProgramReferences()
{
    if (GetActiveDoc() == this)
        SetActiveDoc(nullptr);
    // Only the pointer is cleared here; the depth stays as it was.
    if (SensitiveDocument() == this)
        g_sensitiveDocument = nullptr;
}

void TDoc::InitNew()
{
    Author = AnsiToWide(GetOptions().General.UserName, GetDefaultCodePage());
    LastAuthor = Author;
    CreationTime = Now();
    ModificationTime = CreationTime;

    SetFlag(dfWindowFeedback, false);
    SetFlag(dfPaginated, false);
    // These flags stay on while the setup below runs and go off again at the end, so the steps
    // between need not scroll, repaint or update the view.
    static constexpr TDocFlag quietFlags[] = { dfScrollWithoutPaint, dfArrangingControls,
                                               dfNoRepaintAfterZoom, dfNoViewUpdate,
                                               dfNoCaretScroll };
    for (TDocFlag flag : quietFlags)
        SetFlag(flag, true);

    TPar* first = Paragraphs.front();
    // Only an empty first paragraph gets these items; the size tag's 20 is in half points. The
    // mark goes into both Stream and Codes so the two stay in step.
    if (first->Length() == 0) {
        // A new document's empty paragraph is 10-point.
        AppendObjectItem(first->Stream, static_cast<int>(TCharAttr::Size), 20);
        AppendObjectItem(first->Stream, tkSpecialChar, ccParagraphMark);
        first->Codes.AppendByte(ccParagraphMark);
    }
    ResetPagination();
    GetStyleManager().EnsureNormalStyle(*Styles);
    // Placing the caret joins here as the caret code arrives.

    for (TDocFlag flag :
         { dfViewReady, dfUnscrolled, dfWindowFeedback, dfUntouched, dfUntitled, dfStartedNew })
        SetFlag(flag, true);
    for (TDocFlag flag : quietFlags)
        SetFlag(flag, false);
}

void TDoc::PushFlagOn(TDocFlag flag)
{
    // Packs the old value into the high 16 bits and the flag number into the low 16: flag 5 that
    // was on pushes 0x10005.
    m_flagStack.push_back(Flags[static_cast<size_t>(flag)] << 16 | flag);
    SetFlag(flag, true);
}

void TDoc::PushFlagOff(TDocFlag flag)
{
    m_flagStack.push_back(Flags[static_cast<size_t>(flag)] << 16 | flag);
    SetFlag(flag, false);
}

void TDoc::PopFlag()
{
    if (m_flagStack.empty())
        return; // an unbalanced pop must not corrupt another flag
    const int32_t entry = m_flagStack.back();
    m_flagStack.pop_back();
    // Writes the stored byte straight back, so a pop restores the exact earlier value without
    // going through SetFlag.
    Flags[static_cast<size_t>(entry & 0xFFFF)] = static_cast<uint8_t>(entry >> 16);
}

void TDoc::PopFlags(int count)
{
    for (int i = 0; i < count; ++i)
        PopFlag();
}

void TDoc::SetModified(bool modified)
{
    const uint8_t value = modified ? 1 : 0;
    // An unchanged state asks the main window for nothing.
    if (Modified == value)
        return;
    Modified = value;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

int32_t TDoc::StoryOfParagraph(int32_t paragraph) const
{
    int32_t end = 0;
    // Walks the running sum over every story but the last. With counts {10, 2, 3, 5}, paragraph 11
    // passes end 10 and falls in story 1; paragraph 20 passes them all and gets siHeadersFooters.
    for (int32_t story = 0; story < StoryCount - 1; ++story) {
        end += StoryCounts[story];
        if (paragraph < end)
            return story;
    }
    return siHeadersFooters;
}

int32_t TDoc::StoryFirst(int32_t story) const
{
    int32_t first = 0;
    for (int32_t s = 0; s < story; ++s)
        first += StoryCounts[s];
    return first;
}

int32_t TDoc::StoryLast(int32_t story) const
{
    // An empty story gives StoryFirst - 1, so a loop from first to last does nothing.
    return StoryFirst(story) + StoryCounts[story] - 1;
}

std::string TDoc::DefaultName() const
{
    int32_t& index = GetOptions().General.NewDocIndex;
    const std::string extension = std::string(".") + DocumentFormatExtension(FormatCode);
    const std::string folder = GetDocumentsFolder();
    // Each attempt advances the shared NewDocIndex, wrapping 99 to 1. The first 100 attempts use
    // that index as two digits; later ones use the attempt number. An index of 99 gives "Doc99"
    // and leaves 1 for the next call. The loop ends only on a name no open document has.
    for (int32_t attempt = 0;; ++attempt) {
        char number[16];
        if (attempt < 100)
            std::snprintf(number, sizeof number, "%02d", std::clamp(index, 1, 99));
        else
            std::snprintf(number, sizeof number, "%d", attempt);
        index = index >= 99 ? 1 : index + 1;
        const std::string name = folder + "Doc" + number + extension;
        if (!GetDocumentHost().FindDoc(name))
            return name;
    }
}

std::string TDoc::NameFromFirstLine(const std::string& defaultName, TCleanChars which)
{
    // Longer names would be unwieldy in dialogs and lists.
    constexpr size_t LongestProposedName = 100;
    std::string text;
    const int32_t last = GetMainTextRange().End.Paragraph;
    // Stops at the first paragraph that yields text; paragraphs of at most one position, the mark
    // alone, are passed over.
    for (int32_t p = 0; p <= last && p < ParCount() && text.empty(); ++p) {
        if (Par(p)->Length() <= 1)
            continue;
        const TTextRange sentence = SentenceAt({ p, 0 });
        if (IsEmptyRange(sentence))
            continue;
        text = GetRangeHeadText(sentence);
        while (!text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?'))
            text.pop_back();
        text = CleanFileNameChars(text, which);
    }
    if (text.empty())
        return defaultName;
    // With All the text is cut to 100 bytes and cleaned again, which trims blanks the cut left at
    // the end, and gets the default name's extension. ControlsOnly keeps the full text without an
    // extension.
    if (which == TCleanChars::All) {
        text = CleanFileNameChars(text.substr(0, LongestProposedName), which) +
               ExtractFileExt(defaultName);
    }
    return WideToUtf8(AnsiToWide(text, GetDefaultCodePage()));
}

bool TDoc::IsTemplate() const
{
    return !Flag(dfUntitled) && GetDocumentHost().IsInTemplatesFolder(FileName);
}

TPostActions& TDoc::GetPostActions()
{
    // Changes made while a non-recording operation is open are not the open step's
    // business: they go to the spare record.
    if (!OpenOperations.empty() && !OpenOperations.back())
        return *m_sparePostActions;
    return *m_postActions;
}

std::string CleanFileNameChars(const std::string& text, TCleanChars which)
{
    std::string clean = text;
    for (char& c : clean) {
        const auto byte = static_cast<uint8_t>(c);
        // Control bytes always become blanks; the other forbidden bytes only with All. For
        // example, "  a:b\t" with All becomes "a b".
        if (byte < 32 || (which == TCleanChars::All && IsFileNameInvalidChar(byte)))
            c = ' ';
    }
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

void BeginSensitiveOperation(TDoc* doc)
{
    // A nested Begin replaces the document named by an outer one.
    g_sensitiveDocument = doc;
    ++g_sensitiveDepth;
}

void EndSensitiveOperation()
{
    // An unbalanced End leaves the depth at 0 rather than going negative.
    if (g_sensitiveDepth > 0)
        --g_sensitiveDepth;
}

TDoc* SensitiveDocument()
{
    return g_sensitiveDocument;
}

int32_t SensitiveOperationDepth()
{
    return g_sensitiveDepth;
}

void ResetSensitiveOperations()
{
    g_sensitiveDepth = 0;
}
