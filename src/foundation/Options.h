#pragma once

#include "foundation/DateTimeFormats.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The program's preferences: one global record, loaded at start-up and saved at
// shut-down by the options holder. Each group keeps the values of one settings
// section; on/off options of a section are bits of one flag word.

// The program version that last saved the settings is compared with these numbers
// (major * 10,000,000 + minor * 100,000 + release * 1,000 + build).
inline constexpr int32_t ProgramSettingsVersion = 10402001;
// This program's versions keep major version 1: settings from ProgramSettingsVersion up
// to this one were written by it, lower numbers of any kind by older programs.
inline constexpr int32_t FirstForeignSettingsVersion = 20000000;

class TDoc;

// The table-of-contents builder's settings ("Internal\TOC"). A TOC field instruction
// carries the same values: \n page numbers off, \r and the digit Leader + 1 for
// right-aligned page numbers, \o "1-Levels", \e and the title.
struct TGenerateTOC_Options
{
    uint8_t PageNumbers { 1 };
    uint8_t RightAligned { 1 }; // the page number at a right tab stop, else after a blank
    uint8_t Leader { 1 };       // tab leader code; 255 takes the entry paragraph's own
    int32_t Levels { 3 };       // deepest heading level, 1..9
    uint8_t HasTitle { 1 };
    std::u16string Title { u"Table Of Contents" };
    std::string TemplateName;
    // Table of contents builder (editing/TocBuilder.cpp): per build, never stored.
    TDoc* StyleSource { nullptr }; // a document whose styles are taken first
    uint8_t Update { 0 }; // rebuild the table at the caret, keeping its switches and looks
};

// The Insert Symbol window's font and last symbol ("InsSymbol_Font", "InsSymbol_Symbol").
struct TInsertSymbolFormState
{
    std::string FontName { "Symbol" };
    int32_t Symbol { 32 };
};

// The envelope dialog's settings ("Internal\Envelopes"); lengths in twips.
struct TEnvelopeOptions
{
    std::string LastAddressBook; // full path
    std::string LastAddress;
    std::string CsvNames; // column names of CSV address files, one a line
    std::string CsvTemplate;
    uint8_t OmitReturnAddress { 0 };
    std::string ReturnAddress;
    int32_t Width { 9360 };
    int32_t Height { 5220 };
    int32_t DeliveryLeft { 4000 };
    int32_t DeliveryTop { 5000 };
    int32_t ReturnLeft { 1000 };
    int32_t ReturnTop { 1000 };
    uint8_t FeedMethod { 5 };
    uint8_t FeedFaceUp { 0 };
    // "AddrFont": the envelope style template, an RTF text on one line whose style sheet
    // defines the envelope address and return styles; empty for the built-in one.
    std::string AddressFont;
};

struct TInternalOptions
{
    // Bits of Flags, the internal flag word. Bits not named here are kept as stored.
    enum : uint32_t
    {
        ifForcePersonalization = 1 << 2,
        ifOmitHRDialog = 1 << 3,
        ifCheckForUpdates = 1 << 4,
        ifRevealForDoc = 1 << 5,
        ifRevealDirect = 1 << 6,
        ifRelativeHyperlinks = 1 << 7,
        ifApplyTemplatePreview = 1 << 8,
        ifListGalleryModified = 1 << 9,
        ifFormatPaletteDescriptions = 1 << 10,
        ifStylePaletteDescriptions = 1 << 11,
        ifSideBySideSyncScroll = 1 << 12, // side-by-side windows scroll together
        ifDeleteCellsLeft = 1 << 13,
        ifInsertCellsDown = 1 << 14,
        ifStyleListByName = 1 << 15,
        ifStyleManagerTree = 1 << 16,
        ifBookmarksByPosition = 1 << 17,
        ifIndexEntriesByPosition = 1 << 18,
        ifSideBySideVertical = 1 << 19,
        ifSymbolCodesHex = 1 << 20,
    };

    uint32_t Flags { 80368 };
    int32_t RunCount { 0 };
    // "LastRunVer" of the settings read at start-up; 0 when there was none.
    int32_t SettingsVersion { 0 };
    uint8_t SectionManagerCategories { 255 };
    uint8_t RevealCategories { 255 };
    int32_t SavePictureIndex { 1 };
    int32_t SavePictureDigits { 3 };
    std::string SavePictureTemplate { "Picture%s.%s" };
    TInsertSymbolFormState InsertSymbol;
    int32_t LastFontScaleFactor { 200 }; // percent
    int32_t PasteSpecialFormat { 0 };    // a clipboard format id
    std::string LastUsedDocTemplate;
    std::string ImportStylesLastUsedFile;
    int32_t HighlightColor { 65535 }; // yellow
    int32_t FontColor { 255 };        // red
    // Day of the last update check, year * 365 + month * 31 + day; set at load.
    int32_t LastCheckForUpdates { 0 };
    std::u16string IndexInstruction { u"INDEX" };
    uint8_t OpenDialogPreview { 1 };
    uint8_t TemplateDialogPreview { 2 };
    int32_t OpenDialogSize { 4915275 }; // two 16-bit halves
    std::string LastFavoritesSubfolder;
    uint8_t SaveSelectionFormat { 0 }; // a document format index
    int32_t DefaultBulletedList { 0 };
    int32_t DefaultNumberedList { 0 };
    int32_t DefaultOutlineList { 0 };
    std::string LastBulletPicture; // full path
    uint8_t NoteKind { 1 };        // 1 footnotes, 2 endnotes
    std::string NoteCustomMarkFont { "Wingdings" };
    int32_t NoteCustomMarkSymbol { 61569 };
    int32_t NoteCustomMarkLanguage { 0 };
    int32_t SideBySideZoom { 100 };
    uint8_t SideBySideZoomKind { 2 };
    uint8_t NavigationObjectType { 4 };
    int32_t InsertTableColumns { 5 };
    int32_t InsertTableRows { 5 };
    int32_t SplitCellsColumns { 2 };
    int32_t SplitCellsRows { 1 };
    int32_t TableToTextSeparator { 2 };
    int32_t WritingTarget { 500 };
    uint8_t WritingTargetType { 2 };
    std::string HorizontalRuleProperties {
        "{\\sp{\\sn fillColor}{\\sv 8421504}}{\\sp{\\sn alignHR}{\\sv 1}}"
    };
    TGenerateTOC_Options Toc;
    TEnvelopeOptions Envelopes;
    // One byte per optional message ("OptMsgs"): bit 7 set = not to be shown again, bits
    // 0-6 the button of the remembered answer.
    std::vector<uint8_t> OptionalMessageAnswers;
};

// Parameters of new documents ("NewDocParams").
struct TNewDocOptions
{
    uint8_t Maximize { 1 }; // new document windows open maximized
    uint8_t ViewMode { 0 }; // 0 print layout, 1 draft, 2 draft wrapped to the window
};

// The print preview's zoom ("Preview").
struct TPreviewOptions
{
    int32_t ZoomFactor { 100 }; // percent, 10..500
    uint8_t ZoomKind { 4 };     // a zoom mode: two pages
};

// The default format of new documents and the template of each format that can be
// saved ("DefDocTemplates").
struct TDefDocTemplates
{
    uint8_t DefaultFormat { 0 }; // a document format index, 0 RTF
    // Template file names for RTF, DOC, DOCX, COD and TXT, in this order.
    std::array<std::string, 5> Templates { "Normal.rtf", "Normal.rtf", "Normal.rtf", "Normal.rtf",
                                           "Plain.rtf" };
};

struct TGeneralOptions
{
    // Bits of Flags.
    enum : uint8_t
    {
        gfNewDocAtStartUp = 1 << 0,
        gfAlwaysShowTemplateWindow = 1 << 1,
        gfNewDocsNumberedOn = 1 << 2,
        gfFullPaths = 1 << 3,
        gfFavouriteFonts = 1 << 4,
        gfUpdateFields = 1 << 5,
    };

    uint8_t Flags { 37 };
    int32_t NewDocIndex { 1 };  // number of the next new document, 1..99
    int32_t DocsToKeep { 10 };  // length of the recent-file lists and histories
    uint8_t Measurements { 0 }; // measurement unit
    TDefDocTemplates DefDocTemplates;
    std::string UserName;
    std::vector<int32_t> FontSizes; // half points, ascending
};

struct TLoadSaveOptions
{
    // Bits of Flags.
    enum : uint16_t
    {
        lsCompactSave = 1 << 0,
        lsFileNameFromText = 1 << 1,
        lsOfferDocProperties = 1 << 2,
        lsSaveCaretPosition = 1 << 3,
        lsCreateBackups = 1 << 4,
        lsBackupFolderPerDocument = 1 << 5,
        lsReopenDocuments = 1 << 6,
        lsUseDocFolder = 1 << 7,
        lsOpenLinkedDocuments = 1 << 8,
        lsDownloadPictures = 1 << 9,
        lsEbookSaveMargins = 1 << 10,
        lsEbookNotesNumberedOn = 1 << 11,
        lsEbookEncloseNoteRefs = 1 << 12,
        lsBatchIncludeSubfolders = 1 << 13,
    };

    uint16_t Flags { 6835 };
    int32_t BackupMaxFiles { 5 };
    int32_t BackupMinDiff { 2 };
    int32_t BackupMaxAmount { 100 };
    int32_t AutoSaveMinutes { 3 };
    std::string DocFolder; // with a trailing separator
    // The "DocFolder" value as read, when that folder was missing at start-up and
    // DocFolder fell back to the default for this run: saved again as it was, so a
    // drive or share that is away for one run does not lose the setting. Whoever lets
    // the user choose the folder clears it.
    std::string UnavailableDocFolder;
    // The documents to reopen at the next start ("DocsToReload"): each stored path
    // preceded by ";"; and the stored path of the one to activate.
    std::string DocsToReload;
    std::string DocToActivate;
    uint8_t ReusePasswords { 0 };
    uint8_t EbookMarginUnit { 2 };
    std::array<std::string, 4> EbookMargins { "0.5", "0.5", "0.5",
                                              "0.5" }; // left, right, top, bottom
    uint8_t EbookFontSaving { 1 };
    std::string EbookEmbeddedFonts;
    uint8_t EbookForceManualLists { 0 };
    uint8_t Ebook300KB { 1 };
    std::string EbookConverterCommandLine { "\"%1\"" };
    std::string EbookLastSavedDoc;
    std::string BatchDestinationFormat;
};

// A colour scheme the user saved under a name; Colors in the scheme text form.
struct TUserColorScheme
{
    std::string Name;
    std::string Colors;
    bool operator==(const TUserColorScheme&) const = default;
};

// Custom colours of the colour dialog that were never set.
inline constexpr std::array<uint32_t, 16> UnsetCustomColors = [] {
    std::array<uint32_t, 16> colors {};
    colors.fill(0xFFFFFFFF);
    return colors;
}();

// The 72 colours of the default palette, in order, after the automatic colour.
std::vector<uint32_t> DefaultPaletteColorsWithAutomatic();

struct TColorSchemeOptions
{
    // The screen colours of the user's current colour scheme in the scheme text form:
    // eight hexadecimal digits per colour up to the last one set; empty = all defaults.
    std::string Colors;
    // Text on a page of automatic colour is drawn for contrast against the scheme's
    // page colour ("SmrtClrs").
    uint8_t SmartColors { 1 };
    // The user's own schemes, in the order the user sees them.
    std::vector<TUserColorScheme> UserSchemes;
    // The colour lists' palette: entry 0 is always the automatic colour 0xFF000000,
    // then the user's colours (0x00BBGGRR) in display order.
    std::vector<uint32_t> PaletteColors { DefaultPaletteColorsWithAutomatic() };
    // The colour last chosen through "More Colors..." ("MoreCols").
    int32_t MoreColorsColor { 0 };
    // The 16 custom colours of the colour dialog ("ColDlg_CustCols").
    std::array<uint32_t, 16> CustomColors { UnsetCustomColors };
};

// The view settings the document window and its painting read ("View" section).
// The narrowest a document bar at the left or right lets itself be made, pixels at the
// screen's standard resolution: a width the user sized it to comes back as it was.
inline constexpr int32_t DocBarMinimumSideWidth = 60;

struct TViewOptions
{
    // Bits of Flags, the view flag word.
    enum : uint16_t
    {
        vfPicturePlaceholders = 1 << 0,
        vfCenteredDraft = 1 << 1,
        vfTableGridLines = 1 << 2,
        vfHideWhiteSpace = 1 << 3,
        vfClipboardWindows = 1 << 4, // command 6400 was checked at the last save
        vfMarginBorders = 1 << 5,
        vfSpecialSymbols = 1 << 6,
        vfDocBarFileExts = 1 << 7,
        vfDocBarHideForOneDoc = 1 << 8,
        vfControlBoardPreviews = 1 << 9,
        vfDocBarSorted = 1 << 10, // the Document Bar's buttons in name order
    };
    // Bits of FullScreenInterface: the window elements full screen keeps.
    enum : uint8_t
    {
        fgToolbars = 0x02,
        fgRulers = 0x04,
        fgScrollBars = 0x08,
        fgControlBoard = 0x10,
        fgDocBar = 0x20,
        fgStatusBar = 0x40,
    };
    // Bits of SpecialSymbolTypes: which marks the special-symbols view shows.
    enum : uint8_t
    {
        stTabs = 0x01,
        stSpaces = 0x02,
        stParagraphEnds = 0x04,
        stOptionalHyphens = 0x08,
        stBookmarks = 0x10,
        stNoteMarks = 0x20,
        stIndexEntries = 0x40,
    };
    // Bits of Spotlight.
    enum : uint16_t
    {
        soBlur = 0x01,
        soDimLight = 0x02,
        soDimModerate = 0x04,
        soDimStrong = 0x08,
        soDimHeavy = 0x10,
        soParagraph = 0x20,
        soCentred = 0x40,
    };
    // Field shading modes.
    enum : uint8_t
    {
        fsNever = 0,
        fsWithSpecialSymbols = 1,
        fsAlways = 2,
    };
    // "Toolbars" values.
    enum : uint8_t
    {
        ToolbarsHidden = 0,
        ToolbarsShown = 1,
        ToolbarsAutoHide = 2, // the bars hide by themselves
    };

    bool Has(uint16_t flag) const { return (Flags & flag) != 0; }
    bool SpotlightHas(uint16_t bit) const { return (Spotlight & bit) != 0; }
    // The toolbar alignment in effect: the text-only style has one place only.
    uint8_t GetToolbarAlign() const { return ToolbarStyle == 1 ? 0 : ToolbarAlign; }
    // Shows the first Control Board page again when every page is hidden.
    void EnsureControlBoardTab()
    {
        if ((HiddenControlBoardPages & AllControlBoardPages) == AllControlBoardPages)
            HiddenControlBoardPages &= ~1u;
    }

    static constexpr int32_t ControlBoardPageCount = 10;
    static constexpr uint32_t AllControlBoardPages = (1u << ControlBoardPageCount) - 1;

    uint16_t Flags { 806 };
    uint8_t SpecialSymbolTypes { 255 };
    uint8_t FieldShading { fsAlways };
    uint16_t Spotlight { 201 };
    int32_t SpotlightHeight { 72 }; // pixels; 0 = no minimum

    // The normal view's bars (the view-option record of the normal view).
    uint8_t Ruler { 0 };
    uint8_t VerticalRuler { 0 };
    uint8_t ScrollBars { 3 }; // 0 none, 1 horizontal, 2 vertical, 3 both
    uint8_t StatusBar { 1 };

    uint8_t Toolbars { 1 }; // toolbar set
    uint8_t ToolbarStyle { 0 };
    uint8_t ToolbarAlign { 0 }; // as stored; GetToolbarAlign gives the one in effect
    uint8_t DocBar { 1 };
    uint8_t DocBarAlign { 2 };
    int32_t DocBarWidth { 170 }; // pixels
    int32_t DocBarRows { 1 };
    int32_t StatusBarPanels { 0 }; // bit set; set at load
    uint8_t ControlBoard { 1 };
    uint8_t ControlBoardAlign { 3 };
    int32_t ControlBoardWidth { 0 };
    int32_t ControlBoardPage { 0 }; // a page position
    // Hidden Control Board pages, a bit per page position.
    uint32_t HiddenControlBoardPages { 0 };
    int32_t DocMapLevels { 8 };
    uint8_t DocMapFontSize { 2 };
    uint8_t ListManagerShowLists { 3 };
    uint8_t FullScreenInterface { 128 }; // bit set
    int32_t DefaultZoom { 0 };           // percent, or 0 and below a zoom kind
};

struct TSpellCheckOptions
{
    // Bits of Flags2.
    enum : uint16_t
    {
        scReportDoubledWords = 0x40,
        scCheckAsYouType = 0x80,
        scShowMarks = 0x100,
    };
    uint16_t Flags2 { 496 };
};

// The "Edit" section.
struct TEditOptions
{
    // Bits of Flags, the edit flag word.
    enum : uint16_t
    {
        efDragAndDrop = 1 << 0,        // text and files can be dragged and dropped
        efGroupUndo = 1 << 1,          // one undo takes back a run of typed or deleted characters
        efUndoAfterSave = 1 << 2,      // saving keeps the undo history
        efFindWordAtCursor = 1 << 3,   // Find starts with the word at the cursor
        efSelWholeWords = 1 << 4,      // the selection extends by whole words
        efWiseCutAndPaste = 1 << 5,    // smart spacing when whole words are cut and pasted
        efDiscreteVertScroll = 1 << 6, // vertical scrolling by whole lines
        efFmtWithoutSel = 1 << 7,      // formatting without a selection applies to the caret's word
        efTreatURLsAsWords = 1 << 8,   // word movement and selection take a web address whole
        efClipBankPlainText = 1 << 9,  // the clipboard bank collects plain text
        efTabChangesListLevel = 1 << 10,
        efClipboardHistory = 1 << 11,
        efWordCompletion = 1 << 12,
        efWordCompletionAutoOff = 1 << 13, // word completion was switched off automatically
        efNoCompletionFromEncrypted = 1 << 14,
        efCtrlClickFollowsLinks = 1 << 15,
    };

    bool Has(uint16_t flag) const { return (Flags & flag) != 0; }

    uint16_t Flags { 38335 };
    // The look of hyperlinks: underline kind and colour ("HLinkULine", "HLinkColor").
    int32_t HLinkULine { 1 };
    int32_t HLinkColor { 16711680 };
    // Characters a word completion must add at least.
    int32_t SuggestionAddedLength { 2 };
    // The Duvave Zidu collects what comes onto the clipboard; a switch of the running
    // program, never stored.
    bool DuvaveZiduCollects { false };
};

// The "Autocorrect" section and the lists that go with it.
struct TAutocorrectOptions
{
    // File-name extensions recognised in file names ("FileExts"), lower case, sorted.
    std::vector<std::string> FileExts {
        "asp", "avi", "bak",  "bat",  "bmp", "cab", "cfg", "chm",   "cod",  "com", "css",
        "dat", "dll", "doc",  "docx", "dot", "emf", "exe", "gif",   "hlp",  "htm", "html",
        "inf", "ini", "jpeg", "jpg",  "js",  "lnk", "log", "mp3",   "mpeg", "mpg", "ocx",
        "pcx", "pdf", "php",  "pl",   "png", "rar", "rtf", "shtml", "tga",  "tif", "tiff",
        "tmp", "ttf", "txt",  "wav",  "wmf", "wmv", "wri", "xhtml", "xls",  "xml", "zip"
    };
    // Bits of Flags.
    enum : uint16_t
    {
        acAsYouType = 1 << 0,
        acInitialCaps = 1 << 1,
        acCapitalizeSentences = 1 << 2,
        acCapsLock = 1 << 3,
        acRemoveSpaces = 1 << 4,
        acReplaceText = 1 << 5,
        acSuperscriptOrdinals = 1 << 6,
        acFractions = 1 << 7,
        acFormatWebAddresses = 1 << 8,
        acAutomaticLists = 1 << 9,
        acSpellCheckerAdditions = 1 << 10,
        acCorrectTables = 1 << 11,
        acHorizontalRules = 1 << 12,
    };
    uint16_t Flags { 7167 };
    // Top-level domains that make a text look like a web address; sorted, never stored.
    std::vector<std::string> TopLevelDomains { "au",  "com", "de",  "edu", "fr", "gov",
                                               "net", "nz",  "org", "tv",  "uk" };
};

// The "Print" section.
struct TPrintOptions
{
    // Bits of Flags.
    enum : uint8_t
    {
        pfCollate = 1 << 0,
        pfTwoSided = 1 << 1,
        pfCutGrid = 1 << 2,
    };
    // The booklet size that sets no limit.
    static constexpr int32_t NoBookletLimit = INT32_MAX;

    uint8_t Flags { 5 };
    std::string DuplexInfo; // the printers' stored duplex information ("PrnDuplexInfoEx")
    int32_t BookletSize { NoBookletLimit }; // pages per booklet: a multiple of 4 up to 64
};

// The "PageNum" section: where Insert Page Numbers puts the PAGE fields.
struct TPageNumberOptions
{
    enum : uint8_t
    {
        ppTop = 0,    // the headers
        ppBottom = 1, // the footers
    };
    enum : uint8_t
    {
        paLeft = 0,
        paCentre = 1,
        paRight = 2,
        paInside = 3,
        paOutside = 4,
    };
    uint8_t Position { ppBottom };
    uint8_t Alignment { paRight };
    uint8_t ShowOnFirstPage { 1 }; // numbered on the first page too
};

// The "SaveAsWeb" section.
struct TSaveAsWebOptions
{
    // The background colour that sets none.
    static constexpr int32_t NoBackground = INT32_MIN;

    std::string Keywords;
    std::string Author;           // empty until loaded: then the user's account name
    uint8_t SeparateFolder { 1 }; // pictures go into a folder of their own
    int32_t BackgroundColor { NoBackground };
    std::string BackgroundImage; // a full path
};

// The "ClipLib" section. The clip library folder itself is not stored.
struct TClipLibraryOptions
{
    // Bits of Flags.
    enum : uint8_t
    {
        clThumbnails = 1 << 0,
        clPreview = 1 << 1,
        clReplaceAsYouType = 1 << 2,
    };

    uint8_t Flags { 3 };
    std::string RecentClip; // a full path
    std::string RecentTextClipFolder;
    std::string RecentGraphicClipFolder { "Images" };
};

// The user's lists of the overused-words checker for one language.
struct TLangCustomData
{
    int32_t LangId { 0 };
    std::array<std::string, 4> Lists;
    bool operator==(const TLangCustomData&) const = default;
};

// The "OverusedWords" section.
struct TOverusedWordsOptions
{
    // Bits of Flags.
    enum : uint8_t
    {
        owReportInflected = 1 << 0,
        owReportHomophones = 1 << 1,
        owAlphabeticalOrder = 1 << 2,
        owUnwantedFirst = 1 << 3,
        owGroupInflected = 1 << 4,
        owReportNumerals = 1 << 5,
        owReportPhrases = 1 << 6,
    };
    // The window position that means none was kept.
    static constexpr int32_t NoPosition = INT32_MIN;

    uint8_t Flags { 91 };
    int32_t X { NoPosition };
    int32_t Y { NoPosition };
    int32_t MinDistance { 15 };
    int32_t SentenceSize { 25 };
    // "LangCustomData" as stored, until the checker first needs a language; then
    // LangData holds it decoded and LangDataDecoded is set.
    std::vector<uint8_t> RawLangCustomData;
    std::vector<TLangCustomData> LangData;
    bool LangDataDecoded { false };
};

// Writing-target data of one document ("WritingData"). The meaning of the first two
// values belongs to the writing-target feature.
struct TWritingDataEntry
{
    std::string FileName;
    std::array<int32_t, 3> Values {}; // [2]: day number of the last use (WritingDataDay)
    bool operator==(const TWritingDataEntry&) const = default;
};

// The e-book properties of one document ("EbookMeta"), as the e-book feature packs them.
struct TEbookMetaEntry
{
    std::string FileName;
    std::vector<uint8_t> Data;
    bool operator==(const TEbookMetaEntry&) const = default;
};

// The keyboard settings.
struct TKeyboardOptions
{
    // Bits of Flags.
    enum : uint8_t
    {
        kfGradualScroll = 1 << 0, // navigation keys bring the caret a third into the view
    };

    bool Has(uint8_t flag) const { return (Flags & flag) != 0; }

    uint8_t Flags { 0 };
};

struct TOptions
{
    TInternalOptions Internal;
    TNewDocOptions NewDoc;
    TPreviewOptions Preview;
    TGeneralOptions General;
    TLoadSaveOptions LoadSave;
    TColorSchemeOptions ColorScheme;
    TViewOptions View;
    TSpellCheckOptions SpellCheck;
    TKeyboardOptions Keyboard;
    TEditOptions Edit;
    TAutocorrectOptions Autocorrect;
    TPrintOptions Print;
    TPageNumberOptions PageNumbers;
    TSaveAsWebOptions SaveAsWeb;
    TClipLibraryOptions ClipLibrary;
    TDateTimeFormatInfo DateTimeFormats;
    // The list gallery's document as rich text ("ListGallery"), kept up to date by the
    // program's gallery once it is loaded; empty while it was never loaded.
    std::string ListGalleryRtf;
    TOverusedWordsOptions OverusedWords;
    // The document dispatcher's per-document lists, sorted by file name.
    std::vector<TWritingDataEntry> WritingData;
    std::vector<TEbookMetaEntry> EbookMeta;
};

// The one options record of the program.
TOptions& GetOptions();
