/*
 * Keeps the Format Palette, a list of named formats stored as the styles of a hidden document, and
 * carries out the commands of its page. TFormatPalette loads that document from the settings or
 * from the program's resource, edits its styles as entries, saves it back as one-line RTF and
 * draws each entry as a sample laid out in a throw-away one-line document. A single palette is
 * made on first use by GetFormatPalette and held until FreeFormatPalette. TFormatPalPage maps the
 * highlighted row to an entry and flags the main window for a rebuild or repaint after each
 * change. The free functions at the end hand an entry's formats to the copied-format store and
 * then apply them or load them into the Format Brush.
 */
#include "panels/FormatPalette.h"

#include "commands/CommandManager.h"
#include "commands/FormattingDialogServices.h"
#include "commands/HotKeys.h"
#include "commands/ParagraphDialogServices.h"
#include "documents/DocPreviews.h"
#include "foundation/CodePages.h"
#include "foundation/CommandLine.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionsHolder.h"
#include "foundation/Resources.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SettingsStorage.h"
#include "foundation/StringPrompt.h"
#include "io/SaveDocument.h"
#include "layout/DeviceScaling.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "platform/DeviceContext.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

constexpr int32_t cmAddFormat = 15800;
constexpr int32_t cmEditFormatFont = 15811;
constexpr int32_t cmEditFormatParagraph = 15812;
constexpr int32_t cmRenameFormat = 15813;
constexpr int32_t cmFormatHotKey = 15814;
constexpr int32_t cmDeleteFormat = 15820;
constexpr int32_t cmRestorePalette = 15825;
constexpr int32_t cmLoadFormatIntoBrush = 15830;
constexpr int32_t cmApplyFormat = 15835;
constexpr int32_t FontDialogHelpTopic = 9100;
constexpr int32_t ParagraphDialogHelpTopic = 10100;
// The dialogs may leave fields unset: an entry sets only what it names.
constexpr uint8_t UnsetAllowed = 1;

constexpr int32_t Red = 0x000000FF;
constexpr int32_t Blue = 0x00FF0000;

// Holds the one palette: GetFormatPalette fills it on first use, FreeFormatPalette empties it, and
// ExistingFormatPalette reads it without making one.
std::unique_ptr<TFormatPalette>& PaletteSlot()
{
    static std::unique_ptr<TFormatPalette> palette;
    return palette;
}

// Views the string's bytes without copying, so the span is valid only while the string lives;
// GetFormatPalette uses it only within the LoadStored call.
std::span<const uint8_t> AsBytes(std::string_view text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// A hidden document holding one line of text in the format, laid out at the zoom.
std::unique_ptr<TDoc> MakeSampleDocument(const std::u16string& text, const TCharFormat& format,
                                         int32_t zoom)
{
    std::unique_ptr<TDoc> doc = MakeOneLineDocument(text);
    if (!doc)
        return nullptr;
    // The format and the default paragraph format cover the whole main text, so the single line
    // takes the entry's look throughout.
    const TTextRange range = doc->GetMainTextRange();
    doc->FormatFont(nullptr, &range, format, 0);
    doc->FormatParagraphs(nullptr, &range, DefaultParFormat());
    LayOutPreview(*doc, 0, zoom, 1, 1);
    return doc;
}

// Returns nullptr when the layout produced no page, no paragraph or no line, and callers then draw
// or measure nothing.
const TLine* FirstLine(const TDoc& doc)
{
    if (doc.PageCount() == 0 || doc.ParCount() == 0 || doc.Par(0)->Lines.empty())
        return nullptr;
    return doc.Par(0)->Lines.front();
}

// The line's text width in pixels at the zoom (the layout measures at 100 %).
int32_t LineTextWidth(const TLine& line, int32_t zoom)
{
    return LayoutUnitsToPixels(line.LastBoundary() - line.Boundary(0)) * zoom / 100;
}

// Moves every edge inward by the amount; a negative amount grows the rectangle.
TPixelRect Shrunk(const TPixelRect& rect, int32_t by)
{
    return { rect.Left + by, rect.Top + by, rect.Right - by, rect.Bottom - by };
}

// Only flags the rebuild and asks for an update; the main form does the work later, and nothing
// happens without a main form.
void RequestPaletteRebuild()
{
    if (TMainFormServices* mainForm = GetMainForm()) {
        if (TPanelRefreshFlags* flags = mainForm->PanelRefreshFlags())
            flags->PaletteRebuild = true;
        mainForm->RequestUpdate();
    }
}

// Like RequestPaletteRebuild, but for changes to how entries look rather than to the list itself.
void RequestPaletteRepaint()
{
    if (TMainFormServices* mainForm = GetMainForm()) {
        if (TPanelRefreshFlags* flags = mainForm->PanelRefreshFlags())
            flags->PaletteRepaint = true;
        mainForm->RequestUpdate();
    }
}

// The entry's formats become the copied formats that the brush and command 15550 use.
void CopyEntryFormats(const TStyle& style)
{
    StoreCopiedFontFormat(style.CharDiffs);
    StoreCopiedParaFormat(style.ParDiffs, {});
}

} // namespace

// Does nothing when there is no active document or it has no window.
void FocusDocumentWindow()
{
    if (TDoc* doc = GetActiveDoc(); doc && doc->DocForm)
        doc->DocForm->FocusView();
}

// --- The palette ---------------------------------------------------------------------------

TFormatPalette::TFormatPalette()
{
    Reset();
}

TFormatPalette::~TFormatPalette() = default;

void TFormatPalette::Reset()
{
    // Replacing the document drops every style, so the palette has no entries until a load or
    // InitNew; the version bump makes every cached sample stale.
    m_doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    m_doc->SetFlag(dfQuietOpen, true);
    m_doc->SetFlag(dfKeepZoom, true);
    ++m_version;
}

bool TFormatPalette::LoadStored(std::span<const uint8_t> rtf)
{
    Reset();
    // The palette's styles are its own: none of them is a standard style.
    TStyleManager& styles = GetStyleManager();
    // The old value is put back by the guard on every way out of this method, including an
    // exception from the open.
    const uint8_t suspended = std::exchange(styles.SuspendIdentification, 1);
    const TScopeGuard resume([&styles, suspended] { styles.SuspendIdentification = suspended; });
    // An empty span fails here without trying to open; a document that opens without a style list
    // also counts as unreadable.
    const bool opened =
        !rtf.empty() && OpenDocumentFromMemory(*m_doc, rtf).has_value() && m_doc->Styles != nullptr;
    if (!opened) {
        // Discards whatever the failed open left and starts a new document, so the palette ends up
        // empty but with a style list.
        Reset();
        m_doc->InitNew();
    }
    // Set on both paths so that entries are always measured and drawn from a document at 100 %.
    m_doc->SetZoom(100);
    return opened;
}

void TFormatPalette::LoadDefaults()
{
    // A missing resource becomes an empty span, which LoadStored treats as unreadable, leaving an
    // empty palette.
    const std::optional<std::span<const uint8_t>> defaults =
        LoadResourceData("FMTPALETTE", "FMTPALETTE");
    LoadStored(defaults.value_or(std::span<const uint8_t>()));
    m_changed = false;
}

void TFormatPalette::Save(TSettingsStorage& store) const
{
    std::string text;
    // m_changed starts true and only LoadDefaults clears it, so a palette read from the settings
    // is written back even when not edited, while unchanged defaults are saved as an empty string.
    if (m_changed) {
        TMemory memory;
        if (SaveRangeToMemory(*m_doc, m_doc->GetWholeRange(), fmtRtf, sfCopy, memory))
            text.assign(reinterpret_cast<const char*>(memory.Data()), memory.Size());
        // The setting is kept on one line; line breaks carry no meaning in RTF.
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    }
    // The prefix applies only while this scope lives, matching the scope GetFormatPalette reads
    // the setting under.
    const TKeyPrefixScope root(store, SettingsKeyPrefix);
    store.WriteLongString(FormatPaletteSetting, text);
}

int32_t TFormatPalette::EntryCount() const
{
    // Style 0 is not an entry, so a list of 4 styles gives 3 entries; an empty list or no list
    // gives 0.
    return m_doc->Styles ? std::max(0, m_doc->Styles->Count() - 1) : 0;
}

TStyle* TFormatPalette::Entry(int32_t entry)
{
    // Entry 0 and negative numbers are refused here; numbers past the end are left to Find.
    return entry >= 1 && m_doc->Styles ? m_doc->Styles->Find(entry) : nullptr;
}

const TStyle* TFormatPalette::Entry(int32_t entry) const
{
    return entry >= 1 && m_doc->Styles ? std::as_const(*m_doc->Styles).Find(entry) : nullptr;
}

void TFormatPalette::MarkChanged()
{
    // Both the saved setting and the samples depend on every edit, so the flag and the version
    // change together.
    m_changed = true;
    ++m_version;
}

int32_t TFormatPalette::AddEntry(const TCharFormat* format)
{
    if (!m_doc->Styles)
        m_doc->InitNew();
    TStyleList& styles = *m_doc->Styles;
    auto style = std::make_unique<TStyle>(&styles);
    if (format)
        style->CharDiffs = *format;
    // Tries "Format 1", "Format 2" and so on; with "Format 1" and "Format 2" taken, the new entry
    // is named "Format 3".
    for (int32_t n = 1;; ++n) {
        style->Name = "Format " + std::to_string(n);
        if (styles.IndexOfName(style->Name) < 0)
            break;
    }
    style->DisplayName = style->Name;
    // The index that Add returns is the entry number, and AddFormat highlights row entry - 1.
    const int32_t entry = styles.Add(std::move(style));
    MarkChanged();
    return entry;
}

void TFormatPalette::DeleteEntry(int32_t entry)
{
    if (!Entry(entry))
        return;
    m_doc->Styles->Delete(entry);
    MarkChanged();
}

bool TFormatPalette::MoveEntry(int32_t from, int32_t to)
{
    // Both ends must be entries, so moving entry 1 up asks for entry 0 and fails without changing
    // anything.
    if (!Entry(from) || !Entry(to) || from == to)
        return false;
    m_doc->Styles->Move(from, to);
    MarkChanged();
    return true;
}

std::string TFormatPalette::NameRefusal(int32_t entry, std::string_view name) const
{
    if (name.empty())
        return "Format name cannot be blank.";
    // The limit counts UTF-16 units, the same measure the rename prompt is given.
    if (Utf8ToWide(name).size() > static_cast<size_t>(MaxFormatNameLength))
        return FillPlaceholder("Format name cannot be longer than %d characters.", "%d",
                               std::to_string(MaxFormatNameLength));
    const std::u16string wide = Utf8ToWide(name);
    for (int32_t other = 1; other <= EntryCount(); ++other) {
        // Names are compared case-insensitively under the locale, and the entry's own name is
        // skipped, so renaming "bold" to "Bold" is allowed while taking another entry's "Bold" is
        // refused.
        if (other != entry &&
            CompareTextLocale(Utf8ToWide(Entry(other)->Name), wide, TLetterCase::Ignore) == 0)
            return FormatMessageText("The Format Palette already includes a format with the "
                                     "\"%s\" name.\rPlease choose another name.",
                                     { std::string(name) });
    }
    return {};
}

bool TFormatPalette::IsBrushFormat(int32_t entry) const
{
    const TStyle* style = Entry(entry);
    // Both copied formats must be present; with either missing, no entry counts as the brush
    // format.
    if (!style || !FontFormatClipboard().Present || !ParFormatClipboard().Present)
        return false;
    // Compared as the copied format keeps it: without what belongs to where a paragraph
    // stands (style, outline level, list, list level, table).
    TParFormat paragraph = style->ParDiffs;
    for (const TParAttr attr : { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                 TParAttr::ListLevel, TParAttr::InTable })
        paragraph[attr] = NotSet;
    // Character formats must match field for field; the paragraph formats match once the placement
    // fields are cleared on the entry's side.
    return FontFormatClipboard().Format == style->CharDiffs &&
           ParFormatClipboard().Format == paragraph;
}

std::string TFormatPalette::SampleText(int32_t entry, bool showHotKey) const
{
    const TStyle* style = Entry(entry);
    if (!style)
        return {};
    // A hot key of 0 means none, so the sample then shows only the name.
    if (showHotKey && style->HotKey != 0)
        return FormatMessageText(
            "%s (%s)",
            { style->Name, THotKeyManager::KeyToText(static_cast<uint32_t>(style->HotKey)) });
    return style->Name;
}

int32_t TFormatPalette::SampleWidth(int32_t entry, bool showHotKey, int32_t zoom) const
{
    const TStyle* style = Entry(entry);
    if (!style)
        return 0;
    const std::unique_ptr<TDoc> sample = MakeSampleDocument(
        Utf8ToWide(SampleText(entry, showHotKey)), SampleCharFormat(style->CharDiffs), zoom);
    const TLine* line = sample ? FirstLine(*sample) : nullptr;
    // The inset is added unscaled, and a sample that fails to lay out still asks for the inset
    // alone.
    return (line ? LineTextWidth(*line, zoom) : 0) + SampleTextInset;
}

void TFormatPalette::DrawItem(int32_t entry, TDeviceContext& dc, const TPixelRect& rect,
                              const TSampleLook& look) const
{
    const TColorPalette& colors = GetColorManager().ActivePalette();
    const int32_t background = colors.Color(psPageBackground);
    // Leaves a two-pixel border that the frames below paint, so each call repaints the whole
    // rectangle.
    dc.FillRect(Shrunk(rect, 2), background);
    if (const TStyle* style = Entry(entry)) {
        const std::unique_ptr<TDoc> sample =
            MakeSampleDocument(Utf8ToWide(SampleText(entry, look.ShowHotKey)),
                               SampleCharFormat(style->CharDiffs), look.Zoom);
        if (const TLine* line = sample ? FirstLine(*sample) : nullptr) {
            const TPixelRect page = sample->GetPageRect(0);
            // Centres the line vertically: in a 30-pixel row with a 20-pixel line, the line starts
            // 5 pixels below the top.
            const int32_t y = rect.Top + (rect.Height() - LineHeightPixels(*line)) / 2;
            TPreviewPaintView view;
            view.Width = rect.Right;
            view.Height = rect.Bottom;
            // Scrolls the sample page so that its left edge lands the scaled inset right of the
            // rectangle's left, 15 pixels at zoom 150.
            view.ScrollX = page.Left - rect.Left - SampleTextInset * look.Zoom / 100;
            // Shifts the view so that the line's top, converted from twips, falls on y.
            view.ScrollY = page.Top + sample->TwipsToPixelsVert(line->Top) - y;
            view.FirstPageOnly = true;
            PaintPreviewPages(*sample, dc, view);
        }
    }
    dc.FrameRect(Shrunk(rect, 1), colors.Color(psPageBorder));
    if (look.BrushMark) {
        // Three nested frames (insets 0, 1 and 2) give a thick mark over the border for the entry
        // that matches the brush.
        for (int32_t by = 0; by <= 2; ++by)
            dc.FrameRect(Shrunk(rect, by), Red);
    }
    // Drawn last, and in the page colour when not highlighted, so a highlight left from an earlier
    // paint is erased.
    dc.FrameRect(Shrunk(rect, look.HighlightInset), look.Highlight ? Blue : background);
}

TCharFormat SampleCharFormat(const TCharFormat& entryFormat)
{
    TCharFormat format = DefaultCharFormat();
    // The default size goes in first, so an entry without a size of its own is drawn at 22 half
    // points.
    format[TCharAttr::Size] = SampleSizeDefault;
    ApplyCharFormatDiffs(format, entryFormat);
    // A symbol font would show the name as symbols, so the default font takes its place.
    if (IsSymbolFont(format[TCharAttr::Font]))
        format[TCharAttr::Font] = DefaultCharFormat()[TCharAttr::Font];
    // Keeps every row readable: an entry at 48 half points is drawn at 28, and one at 4 at 8.
    format[TCharAttr::Size] = std::clamp(format[TCharAttr::Size], SampleSizeMin, SampleSizeMax);
    return format;
}

TFormatPalette& GetFormatPalette()
{
    std::unique_ptr<TFormatPalette>& palette = PaletteSlot();
    // Later calls return the same palette; only the first one reads the settings.
    if (palette)
        return *palette;
    palette = std::make_unique<TFormatPalette>();
    TOptionsHolder& options = GetOptionsHolder();
    std::string stored;
    // With that command-line option the stored palette is ignored, and the defaults are loaded.
    if (!HasCommandLineOption(clDontLoadSettings)) {
        TSettingsStorage& store = options.Storage();
        const TKeyPrefixScope root(store, SettingsKeyPrefix);
        stored = store.ReadLongString(FormatPaletteSetting, "");
    }
    // An empty setting means the defaults were unchanged when saved, so they are loaded again
    // rather than an empty palette.
    if (stored.empty() || !palette->LoadStored(AsBytes(stored)))
        palette->LoadDefaults();
    // The save hook reads the palette through ExistingFormatPalette, so it saves only while the
    // palette exists; FreeFormatPalette also removes the hook.
    options.SetHook(TSettingsHook::FormatPalette,
                    { nullptr, [](TSettingsStorage& store) {
                         if (const TFormatPalette* existing = ExistingFormatPalette())
                             existing->Save(store);
                     } });
    return *palette;
}

TFormatPalette* ExistingFormatPalette()
{
    return PaletteSlot().get();
}

void FreeFormatPalette()
{
    // Does nothing when no palette was made, leaving the hook as it is.
    if (!PaletteSlot())
        return;
    GetOptionsHolder().SetHook(TSettingsHook::FormatPalette, {});
    PaletteSlot().reset();
}

// --- The page's commands -----------------------------------------------------------------

int32_t TFormatPalPage::HighlightedEntry() const
{
    const TFormatPalette* palette = ExistingFormatPalette();
    // Row r shows entry r + 1; on row 0 of an empty list, entry 1 does not exist and the result is
    // 0.
    const int32_t entry = m_row + 1;
    return palette && palette->Entry(entry) ? entry : 0;
}

void TFormatPalPage::AfterListChange(int32_t row)
{
    // A negative row, as after deleting the last remaining entry, becomes row 0.
    m_row = std::max(0, row);
    RequestPaletteRebuild();
}

void TFormatPalPage::AddFormat(const TCharFormat* format)
{
    const int32_t entry = GetFormatPalette().AddEntry(format);
    // Entry n is shown on row n - 1, so the new entry is highlighted.
    AfterListChange(entry - 1);
}

void TFormatPalPage::DeleteEntry()
{
    const int32_t entry = HighlightedEntry();
    // Without a highlighted entry, nothing is asked.
    if (entry == 0 || MessageDialog("Are you sure that you want to delete the highlighted format?",
                                    mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    TFormatPalette& palette = GetFormatPalette();
    // With three entries and row 2 highlighted, deleting entry 3 leaves two, and the highlight
    // moves to row min(2, 1) = 1.
    palette.DeleteEntry(entry);
    // The highlight stays on its row unless that row is gone.
    AfterListChange(std::min(m_row, palette.EntryCount() - 1));
}

void TFormatPalPage::RestoreDefaults()
{
    if (MessageDialog("Are you sure that you want to restore the default Format Palette?",
                      mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    GetFormatPalette().LoadDefaults();
    AfterListChange(0);
}

bool TFormatPalPage::AcceptName(int32_t entry, const std::string& name) const
{
    const std::string refusal = GetFormatPalette().NameRefusal(entry, name);
    if (refusal.empty())
        return true;
    ShowInformation(refusal);
    return false;
}

bool TFormatPalPage::EditEntry(int32_t commandId)
{
    const int32_t entry = HighlightedEntry();
    if (entry == 0)
        return false;
    TFormatPalette& palette = GetFormatPalette();
    // HighlightedEntry returned a valid entry, so the style exists.
    TStyle& style = *palette.Entry(entry);
    bool edited = false;
    switch (commandId) {
    case cmEditFormatFont:
        edited = GetFormattingDialogServices().ShowFontFormatDialog(style.CharDiffs, UnsetAllowed,
                                                                    FontDialogHelpTopic);
        break;
    case cmEditFormatParagraph: {
        TPageParams page;
        SetDefaultPageParams(page);
        // The dialog is given the first section's page settings when the palette document has one,
        // and defaults otherwise.
        if (!palette.Document().Sections.empty())
            page = palette.Document().Sections.front()->PageParams;
        edited = GetParagraphDialogServices().ShowParagraphFormatDialog(
            style.ParDiffs, page, UnsetAllowed, ParagraphDialogHelpTopic);
        // After the dialog runs, the entry's paragraph format names its own style number.
        style.ParDiffs[TParAttr::Style] = entry;
        break;
    }
    case cmRenameFormat: {
        std::string name = style.Name;
        // The prompt runs AcceptName on each try and stays open while it refuses, so a name
        // reaching here has passed NameRefusal.
        edited = PromptForString(
            name, "Format Name",
            [this, entry](const std::string& text) { return AcceptName(entry, text); },
            MaxFormatNameLength);
        if (edited)
            style.Name = style.DisplayName = name;
        break;
    }
    case cmFormatHotKey: {
        auto key = static_cast<uint32_t>(style.HotKey);
        // With no editor installed, the hot-key command changes nothing and returns false.
        edited = HotKeyEditor &&
                 HotKeyEditor(key, FormatMessageText("Format Palette item (%s)", { style.Name }));
        if (edited)
            style.HotKey = static_cast<int32_t>(key);
        break;
    }
    default:
        break;
    }
    // Only a real change marks the palette and repaints it; a cancelled dialog leaves the changed
    // flag and the version alone.
    if (edited) {
        palette.MarkChanged();
        RequestPaletteRepaint();
    }
    return edited;
}

bool TFormatPalPage::MoveHighlighted(int32_t delta)
{
    const int32_t entry = HighlightedEntry();
    // The highlight follows the entry only when the move took place.
    if (entry == 0 || !GetFormatPalette().MoveEntry(entry, entry + delta))
        return false;
    AfterListChange(m_row + delta);
    return true;
}

void TFormatPalPage::RunCommand(int32_t commandId)
{
    switch (commandId) {
    case cmAddFormat:
        AddFormat(nullptr);
        break;
    case cmDeleteFormat:
        DeleteEntry();
        break;
    case cmRestorePalette:
        RestoreDefaults();
        break;
    case cmApplyFormat:
        ApplyFormatPaletteEntry(HighlightedEntry());
        break;
    case cmLoadFormatIntoBrush:
        LoadFormatPaletteEntryIntoBrush(HighlightedEntry());
        break;
    // Every other command ID goes to EditEntry, which ignores IDs it does not handle.
    default:
        EditEntry(commandId);
        break;
    }
}

TFormatPalPage& GetFormatPalPage()
{
    // A single page state shared by every caller; it does not own the palette.
    static TFormatPalPage page;
    return page;
}

// --- Applying entries ----------------------------------------------------------------------

void ApplyFormatPaletteEntry(int32_t entry)
{
    const TStyle* style = GetFormatPalette().Entry(entry);
    TCommandManager* manager = GetCommandManager();
    if (!style || !manager)
        return;
    // The copied formats must hold the entry before the brush command runs, because that command
    // applies the copied formats.
    CopyEntryFormats(*style);
    // The flag is set only while the command runs, and the guard clears it even if the command
    // throws.
    manager->Flags |= TCommandManager::cfApplyingPaletteEntry;
    const TScopeGuard clear(
        [manager] { manager->Flags &= ~uint32_t(TCommandManager::cfApplyingPaletteEntry); });
    manager->ExecuteCommand(cmApplyFormatBrush);
    FocusDocumentWindow();
}

void LoadFormatPaletteEntryIntoBrush(int32_t entry)
{
    const TStyle* style = GetFormatPalette().Entry(entry);
    TCommandManager* manager = GetCommandManager();
    if (!style || !manager)
        return;
    // Switches the brush on only when it is not already the mouse tool, so that running the
    // command again does not toggle it.
    if (CurrentMouseTool() != mtFormatBrush)
        manager->ExecuteCommand(cmFormatBrush);
    CopyEntryFormats(*style);
    // The toolbars and the palette are refreshed so that the brush state and the entry's brush
    // mark (IsBrushFormat) show the new copied formats.
    manager->RefreshToolbars();
    RequestPaletteRepaint();
    FocusDocumentWindow();
}

void UseFormatPaletteEntry(int32_t entry)
{
    const TDoc* doc = GetActiveDoc();
    // Without an active document, a selection or while the brush is active, the entry goes into
    // the brush rather than being applied.
    if (doc && doc->HasSelection() && CurrentMouseTool() != mtFormatBrush)
        ApplyFormatPaletteEntry(entry);
    else
        LoadFormatPaletteEntryIntoBrush(entry);
}

int32_t FormatPaletteEntryOfKey(uint32_t key)
{
    // A key of 0 is no hot key, so it is rejected before the palette is made.
    if (key == 0)
        return 0;
    TFormatPalette& palette = GetFormatPalette();
    // Entries are searched in order, so when two entries share a key, the lower-numbered one wins.
    for (int32_t entry = 1; entry <= palette.EntryCount(); ++entry) {
        if (static_cast<uint32_t>(palette.Entry(entry)->HotKey) == key)
            return entry;
    }
    return 0;
}
