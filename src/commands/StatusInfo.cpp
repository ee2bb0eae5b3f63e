/*
 * Builds a TStatusInfo snapshot of the document for the status bar: caret page, section, column,
 * line and vertical position, the word and character counts, and flags for saving, language,
 * spelling, file size and the writing target. GatherStatusInfo always fills the cheap fields. It
 * walks the caret's line and box chain only when the position or line panel is among the shown
 * panels. IsAnyStatusPanelShown and IsStatusBarWanted decide from the view options and the main
 * form's state whether the bar appears at all.
 */
#include "commands/StatusBarModel.h"

#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "model/Doc.h"
#include "model/LangManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Section.h"

#include <algorithm>

namespace {

// The page count is flagged as still open only from this many pages, and only while pagination is
// unfinished. A 999-page document in mid-pagination shows a plain count.
constexpr int32_t OpenPageCountLimit = 1000;

// Panels are bit positions in the mask. Panel 3 is shown when bit 1u << 3 (8) is set.
bool Shows(uint32_t panels, int32_t panel) { return (panels & (1u << panel)) != 0; }

// The caret's line, when the caret's paragraph is laid out that far.
const TLine* CaretLine(TDoc& doc)
{
    const TTextPosition& caret = doc.Caret;
    // A caret outside the paragraph list has no line. Both bounds are checked before Par is
    // touched.
    if (caret.Paragraph < 0 || caret.Paragraph >= doc.ParCount())
        return nullptr;
    const TPar* par = doc.Par(caret.Paragraph);
    // A paragraph not yet laid out down to the caret's line has fewer entries in Lines, so null is
    // returned rather than indexing past the end.
    if (caret.Line < 0 || static_cast<size_t>(caret.Line) >= par->Lines.size())
        return nullptr;
    return par->Lines[static_cast<size_t>(caret.Line)];
}

// Twips from the top of the line's page to the line.
int32_t LineTopOnPage(const TLine& line)
{
    // The line's Top is relative to its box. Each enclosing box adds its own Rect.Top on the walk
    // up the Parent chain. The sum is kept in 64 bits so deep nesting cannot overflow before the
    // clamp.
    int64_t top = line.Top;
    for (const TBox* box = line.Box; box != nullptr; box = box->Parent)
        top += box->Rect.Top;
    return ClampToInt32(top);
}

// Lines of the story's paragraphs before the caret's, plus the caret's line, from 1.
int32_t LineFromStoryStart(TDoc& doc, const TLine* line)
{
    const int32_t paragraph = doc.Caret.Paragraph;
    // StoryFirst may give a negative index, so the loop below starts at max(0, first).
    const int32_t first = doc.StoryFirst(doc.StoryOfParagraph(paragraph));
    int64_t count = 0;
    for (int32_t i = std::max(0, first); i < paragraph; ++i)
        count += static_cast<int64_t>(doc.Par(i)->Lines.size());
    // With earlier story paragraphs of 3 and 4 lines and the caret on line index 2, the result is
    // 3 + 4 + 2 + 1 = 10. A caret line that is not laid out counts as index 0.
    return ClampToInt32(count + (line != nullptr ? line->IndexInParagraph : 0) + 1);
}

void GatherPosition(TDoc& doc, TStatusInfo& info)
{
    const TTextPosition& caret = doc.Caret;
    // The count is kept at 1 or more so the clamp bounds below stay valid even for an empty
    // layout. caret.Page is 0-based and is shown from 1.
    info.PageCount = std::max(1, doc.PageCount());
    info.Page = std::clamp(caret.Page + 1, 1, info.PageCount);
    info.PageCountOpen = info.PageCount >= OpenPageCountLimit && !doc.PaginationComplete();
    // Section bounds are refreshed before Sections is read, so the count and SectionOfParagraph
    // match the current text.
    doc.UpdateSectionBounds();
    info.SectionCount = std::max<int32_t>(1, static_cast<int32_t>(doc.Sections.size()));
    if (caret.Paragraph >= 0 && caret.Paragraph < doc.ParCount()) {
        // A paragraph with no section leaves info.Section at its default.
        if (const TSection* section = doc.SectionOfParagraph(caret.Paragraph))
            info.Section = std::clamp(section->Number + 1, 1, info.SectionCount);
    }
    const TLine* line = CaretLine(doc);
    if (line != nullptr)
        info.Column = std::max(1, caret.Offset - line->FirstPosition + 1);
    // Draft view numbers lines from the start of the story and ignores boxes. Page views number
    // lines within the line's box and also report how far down the page the line sits.
    if (doc.IsDraftView()) {
        info.Line = LineFromStoryStart(doc, line);
        return;
    }
    if (line == nullptr)
        return;
    info.Line = line->IndexInBox + 1;
    info.VerticalPosition = FormatMeasurement(LineTopOnPage(*line));
}

void GatherCounts(const TDoc& doc, TStatusInfo& info)
{
    // The idle work keeps the counts, a slice at a time: counting here would walk the
    // whole document on every refresh.
    info.HasSelection = doc.HasSelection();
    info.CharsWithoutSpaces = doc.Counts.CharsWithoutSpaces;
    info.CharsWithSpaces = doc.Counts.CharsWithSpaces;
    info.Words = doc.Counts.Words;
}

} // namespace

// The panel mask is ANDed with the panels enabled in the view options. A null form counts as
// neither customizing toolbars nor full screen.
bool IsAnyStatusPanelShown(uint32_t panels, const TMainFormServices* form)
{
    const TViewOptions& view = GetOptions().View;
    return IsStatusBarWanted(view, form && form->IsCustomizingToolbars(),
                             form && form->IsFullScreen()) &&
           (static_cast<uint32_t>(view.StatusBarPanels) & panels) != 0;
}

// The bar is hidden while it is switched off or toolbars are being customized. In full screen it
// shows only if the full-screen interface includes it.
bool IsStatusBarWanted(const TViewOptions& view, bool customizingToolbars, bool fullScreen)
{
    if (view.StatusBar == 0 || customizingToolbars)
        return false;
    return !fullScreen || (view.FullScreenInterface & TViewOptions::fgStatusBar) != 0;
}

TStatusInfo GatherStatusInfo(TDoc& doc, uint32_t shownPanels)
{
    TStatusInfo info;
    info.ViewMode = doc.ViewMode;
    info.PrintPreview = doc.PrintPreview != 0;
    info.Zoom = doc.VertZoom;
    info.Modified = doc.Modified != 0;
    // Position work runs only for the position or line panel. Every other field is filled on each
    // call.
    if (Shows(shownPanels, spPosition) || Shows(shownPanels, spLine))
        GatherPosition(doc, info);
    GatherCounts(doc, info);

    // Any non-empty safe-copy file name counts as a created safe copy.
    info.SafeCopyCreated = !doc.SafeCopyFileName.empty();
    info.RestoredFromSafeCopy = doc.Flag(dfRestoredSafeCopy);
    info.Encrypted = doc.FormatCode == 4;

    const int32_t language = doc.CaretFormat[TCharAttr::Language];
    // Language codes 0 and 0x80000000 leave LanguageName empty instead of asking the language
    // manager.
    if (language != 0 && language != static_cast<int32_t>(0x80000000))
        info.LanguageName = GetLangManager().GetLanguageName(language);

    const bool asYouType =
        (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType) != 0;
    // With check-as-you-type off, the state is reported as 0 and checking as false, whatever the
    // document's own state is.
    info.SpellState = asYouType ? static_cast<uint8_t>(doc.SpellState) : 0;
    info.SpellChecking = asYouType && doc.SpellState == TDoc::TSpellState::Checking;

    // An unnamed document, or one being saved, keeps the default FileSize.
    if (!doc.FileName.empty() && !doc.Flag(dfSaving))
        info.FileSize = doc.FileSize;
    info.WritingTime = doc.EditingTime;
    info.CharsTyped = doc.Keystrokes;
    // Bookmarks are reported only when no header or footer is being edited.
    info.HasBookmarks = doc.EditedHeaderFooter == nullptr && !doc.BookmarkNames.empty();

    const TWritingTarget& target = doc.WritingTarget;
    // Reached counts only with a positive amount. The amount is reported when the target is set or
    // reached, and 0 otherwise.
    info.TargetReached = target.Progress == TWritingTarget::Reached && target.Amount > 0;
    info.TargetAmount = target.IsSet() || info.TargetReached ? target.Amount : 0;
    info.TargetProgress = target.Progress;
    info.TargetInWords = target.Kind == TWritingTarget::wtWords;
    return info;
}
