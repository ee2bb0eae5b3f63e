/*
 * Runs the document-view commands: header and footer editing, the view modes, the white-space
 * toggle and the Spotlight. HandlesDocumentViewCommand tells which ids belong here, and
 * RunDocumentViewCommand dispatches them. The white-space and Spotlight-settings commands act on
 * every open document through the dispatcher and need no target document; every other command
 * needs one. Header and footer navigation works from doc.EditedPage and doc.EditedHeaderFooter,
 * and walking forwards lays out more pages as it goes.
 */
#include "commands/CommandManager.h"
#include "commands/ViewCommandParts.h"
#include "commands/ViewCommands.h"
#include "commands/ViewServices.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "platform/CurrentScreen.h"

#include <optional>

namespace {

using V = TViewOptions;

// "Do you want to remove this header/footer and use that of the previous section
// instead?"
constexpr int32_t LinkHeaderFooterQuestion = 20;
// The Spotlight option bit that asks for its settings before it switches on.
constexpr uint16_t SpotlightAsksSettings = 0x80;

// Mode numbers handed to doc.SwitchViewMode; print layout is the only mode that leaves
// dfDraftAreaValid untouched.
constexpr uint8_t PrintLayoutMode = 0;
constexpr uint8_t DraftMode = 1;
constexpr uint8_t DraftWrappedMode = 2;

// Gives nullptr for any index outside 0..PageCount()-1, so callers can pass EditedPage or a walk
// index without checking it first.
TPage* PageAt(TDoc& doc, int32_t index)
{
    if (index < 0 || index >= doc.PageCount())
        return nullptr;
    return doc.Pages[static_cast<size_t>(index)];
}

// Hidden white space is first shown by running its toggle command through the manager, because the
// option is flipped rather than set.
void ToggleHeaderFooter(TCommandManager& manager, TDoc& doc)
{
    // Headers and footers live in the white space between pages.
    if (GetOptions().View.Has(V::vfHideWhiteSpace))
        manager.ExecuteCommand(cmHideShowWhiteSpace);
    // The toggle gets no field and a position marked NoParagraph, so only the caret's page matters
    // here.
    TTextPosition noCaret;
    noCaret.Paragraph = NoParagraph;
    doc.ToggleHeaderFooterEdit(nullptr, doc.Caret.Page, noCaret);
}

void ToggleSameAsPrevious(TCommandManager& manager, TDoc& doc)
{
    // Linking throws this header or footer away: the user confirms that; unlinking
    // only makes a copy.
    const bool linking = manager.GetCommandCheckState(cmSameAsPrevious) != csChecked;
    // The question is optional and uses the same number as its id; any answer other than Yes
    // leaves the link unchanged.
    if (linking && MessageDialogOptional(OptionalMessage(LinkHeaderFooterQuestion).Text, mtConfirm,
                                         LinkHeaderFooterQuestion) != mrYes)
        return;
    doc.Perform(THeadersFootersSameAsPreviousRequest {});
}

// True only while a header is being edited on a valid page; editing a footer, or editing nothing,
// gives false.
bool EditsHeader(TDoc& doc)
{
    const TPage* page = PageAt(doc, doc.EditedPage);
    return page && doc.EditedHeaderFooter && doc.EditedHeaderFooter == page->HeaderField;
}

void SwitchHeaderFooter(TDoc& doc)
{
    TPage* page = PageAt(doc, doc.EditedPage);
    if (!page || !doc.EditedHeaderFooter)
        return;
    // Jumps to the other kind on the same page; when the page has none of that kind, the current
    // edit stays.
    TField* other = EditsHeader(doc) ? page->FooterField : page->HeaderField;
    if (other)
        doc.BeginHeaderFooterEdit(other, doc.EditedPage);
}

// A section shows at most a first-page, an even-page and an odd-page header: pages
// past those repeat one already seen.
bool AmongSectionsOwnHeaderPages(TDoc& doc, int32_t index, const TSection& section)
{
    const int32_t firstPage = doc.PageOfParagraph(section.FirstParagraph);
    const int32_t titlePage = section.PageParams.Flag(TPageParams::pfTitlePage) ? 1 : 0;
    const int32_t evenPages = section.PageParams.Flag(TPageParams::pfFacingPages) ? 1 : 0;
    // The page's offset from the section's first page must not exceed the count of extra kinds.
    // With both title page and facing pages, offsets 0, 1 and 2 pass; with neither, only offset 0.
    // A first page of -1 rejects every page.
    return firstPage >= 0 && index - firstPage <= titlePage + evenPages;
}

// The header (or footer) the page shows when it shows another one than the one edited.
TField* OtherHeaderFooterOn(TDoc& doc, int32_t index, bool header, const TSection* editedSection)
{
    TPage* page = PageAt(doc, index);
    if (!page || !page->Section)
        return nullptr;
    TField* container = header ? page->HeaderField : page->FooterField;
    if (!container)
        return nullptr;
    // The same container counts as the one edited only within the edited section.
    if (page->Section == editedSection && container == doc.EditedHeaderFooter)
        return nullptr;
    return AmongSectionsOwnHeaderPages(doc, index, *page->Section) ? container : nullptr;
}

// More pages are laid out one at a time while the walk needs them.
bool EnsurePage(TDoc& doc, int32_t index)
{
    // Lays out one more page per pass until the index exists or pagination is done; the break
    // stops the loop when a pass adds no page, so a stalled layout cannot spin forever.
    while (index >= doc.PageCount() && !doc.Flag(dfPaginated)) {
        const int32_t before = doc.PageCount();
        doc.Paginate(before, before);
        if (doc.PageCount() == before)
            break;
    }
    return index < doc.PageCount();
}

void SetSpotlight(TDoc& doc, bool on)
{
    const V& view = GetOptions().View;
    // Without the centred option, only the flag changes before the repaint.
    doc.SpotlightOn = on ? 1 : 0;
    if (view.SpotlightHas(V::soCentred)) {
        // The arrangement keeps room for centring while the Spotlight is on.
        const int32_t y0 = doc.ScrollOrigin.Y;
        doc.ArrangePages();
        if (on) {
            doc.SetFlag(dfSpotlightRepaint, true);
        } else {
            const TPushedFlags noPaint(doc, { dfScrollWithoutPaint });
            // Switching off scrolls up by half the screen height from the old origin without
            // painting: y0 of 1000 on an 800-high screen gives 600. The single Repaint below then
            // draws the result.
            doc.SetScrollY(y0 - CurrentScreen().Height / 2);
        }
    }
    doc.Repaint();
}

void ToggleSpotlight(TDoc& doc)
{
    const bool on = !doc.IsSpotlightOn();
    // Only switching on can ask for the settings, and only when the option bit is set; cancelling
    // the dialog leaves the Spotlight off.
    if (on && GetOptions().View.SpotlightHas(SpotlightAsksSettings) &&
        !GetViewServices().EditSpotlightSettings())
        return;
    SetSpotlight(doc, on);
}

void EditSpotlightSettings()
{
    // Nothing changes unless the settings are accepted; after that, only documents whose Spotlight
    // is on are rearranged and repainted.
    if (!GetViewServices().EditSpotlightSettings())
        return;
    for (const auto& doc : GetDocDispatcher().Documents) {
        if (!doc->IsSpotlightOn())
            continue;
        doc->ArrangePages();
        doc->SetFlag(dfSpotlightRepaint, true);
        doc->Repaint();
    }
}

void SwitchViewMode(TDoc& doc, uint8_t mode)
{
    // The continuous views measure their text area again.
    if (mode != PrintLayoutMode)
        doc.SetFlag(dfDraftAreaValid, false);
    doc.SwitchViewMode(mode);
}

// Lays the document out again with its last visible page kept at its screen position.
void ReflowKeepingLastPage(TDoc& doc)
{
    // Painting and caret scrolling stay suppressed during the reflow; the pushed flags are
    // restored when quiet goes out of scope.
    const TPushedFlags quiet(doc, { dfScrollWithoutPaint, dfNoCaretScroll });
    const int32_t y0 = doc.ScrollOrigin.Y;
    const int32_t page = doc.LastVisiblePage();
    const int32_t t0 = doc.GetPageRect(page).Top;
    doc.ReformatAll();
    doc.Paginate(doc.PageCount(), page);
    // The page keeps its distance from the scroll origin. With y0 5000 and t0 4800, the offset is
    // 200; if the page's top moves to 5300, the scroll becomes 5500.
    doc.SetScrollY(doc.GetPageRect(page).Top + y0 - t0);
}

bool IsSpotlightCommand(int32_t id)
{
    return id == cmSpotlight || id == cmCloseSpotlight;
}

// The Spotlight switches on only after its settings were asked for when the option says
// so; without the settings dialog it does not offer itself.
bool CanSwitchSpotlight()
{
    // Switching is allowed when the settings dialog exists or the option does not ask for it.
    // Otherwise it is allowed only while the target document's Spotlight is on, so that it can be
    // switched off.
    if (GetViewServices().HasSpotlightSettings() ||
        !GetOptions().View.SpotlightHas(SpotlightAsksSettings))
        return true;
    const TDoc* doc = GetCommandTargetDocument();
    return doc && doc->IsSpotlightOn();
}

} // namespace

// Steps one page at a time from the edited page. Forwards, it lays out pages as needed and gives
// false at the end of the document; backwards, it stops after page 0. The first page that shows
// another container of the same kind, header or footer, starts editing there, and true is
// returned.
bool ShowNeighbourHeaderFooter(TDoc& doc, bool forwards)
{
    const TPage* edited = PageAt(doc, doc.EditedPage);
    if (!edited || !doc.EditedHeaderFooter)
        return false;
    const TSection* editedSection = edited->Section;
    const bool header = EditsHeader(doc);
    const int32_t step = forwards ? 1 : -1;
    for (int32_t index = doc.EditedPage + step; index >= 0; index += step) {
        if (forwards && !EnsurePage(doc, index))
            return false;
        if (TField* container = OtherHeaderFooterOn(doc, index, header, editedSection)) {
            doc.BeginHeaderFooterEdit(container, index);
            return true;
        }
    }
    return false;
}

void ToggleWhiteSpace()
{
    // The global option is flipped once, then every open document is reflowed, from the last to
    // the first.
    GetOptions().View.Flags ^= V::vfHideWhiteSpace;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    for (size_t i = dispatcher.Documents.size(); i-- > 0;) {
        TDoc& doc = *dispatcher.Documents[i];
        {
            // ddPainting stays set only during the reflow; the guard clears it even when the
            // reflow throws, and the repaint comes after it is cleared.
            dispatcher.SetFlag(TDocDispatcher::ddPainting, true);
            const TScopeGuard arranged(
                [&dispatcher] { dispatcher.SetFlag(TDocDispatcher::ddPainting, false); });
            ReflowKeepingLastPage(doc);
        }
        doc.Repaint();
    }
}

// Spotlight ids are claimed only when CanSwitchSpotlight allows them, and the settings id only
// when the settings dialog exists.
bool HandlesDocumentViewCommand(int32_t commandId)
{
    switch (commandId) {
    case cmHeaderFooter:
    case cmHeaderFooterAreasOnly:
    case cmSameAsPrevious:
    case cmSwitchHeaderFooter:
    case cmShowPreviousHeaderFooter:
    case cmShowNextHeaderFooter:
    case cmCloseHeaderFooter:
    case cmShowMoreSelections:
    case cmDraftView:
    case cmPrintLayoutView:
    case cmDraftWrappedView:
    case cmHideShowWhiteSpace:
        return true;
    case cmSpotlight:
    case cmCloseSpotlight:
        return CanSwitchSpotlight();
    case cmSpotlightSettings:
        return GetViewServices().HasSpotlightSettings();
    default:
        return false;
    }
}

void RunDocumentViewCommand(TCommandManager& manager, TDoc* doc, int32_t commandId)
{
    // These two commands act on every document, so they run even without a target document.
    if (commandId == cmHideShowWhiteSpace) {
        ToggleWhiteSpace();
        return;
    }
    if (commandId == cmSpotlightSettings) {
        EditSpotlightSettings();
        return;
    }
    // Every other command needs a document; with none, nothing happens.
    if (!doc)
        return;
    switch (commandId) {
    case cmHeaderFooter:
        ToggleHeaderFooter(manager, *doc);
        break;
    case cmCloseHeaderFooter:
        // Closing runs the header/footer toggle through the manager.
        manager.ExecuteCommand(cmHeaderFooter);
        break;
    case cmHeaderFooterAreasOnly:
        doc->SetFlag(dfHeaderFooterAreasOnly, !doc->Flag(dfHeaderFooterAreasOnly));
        doc->Repaint();
        break;
    case cmSameAsPrevious:
        ToggleSameAsPrevious(manager, *doc);
        break;
    case cmSwitchHeaderFooter:
        SwitchHeaderFooter(*doc);
        break;
    case cmShowPreviousHeaderFooter:
    case cmShowNextHeaderFooter:
        ShowNeighbourHeaderFooter(*doc, commandId == cmShowNextHeaderFooter);
        break;
    case cmShowMoreSelections:
        doc->ScrollSelectionIntoView();
        break;
    case cmDraftView:
        SwitchViewMode(*doc, DraftMode);
        break;
    case cmPrintLayoutView:
        SwitchViewMode(*doc, PrintLayoutMode);
        break;
    case cmDraftWrappedView:
        SwitchViewMode(*doc, DraftWrappedMode);
        break;
    default:
        // The remaining ids reaching here are the Spotlight ones; anything else is ignored.
        if (IsSpotlightCommand(commandId))
            ToggleSpotlight(*doc);
        break;
    }
}
