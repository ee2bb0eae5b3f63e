/*
 * Reads and writes the Internal settings section and its TOC and Envelopes subsections, and
 * provides helpers for the stored settings version and for savable formats. Flags come from a
 * single "Flags" word when one is stored; otherwise ReadInternalFlags builds them from older
 * per-flag keys and small-integer keys. Loading also fills TOptionsHolder::Windows and changes the
 * process's current folder to the stored InitDir. Saving records the current folder, increases
 * RunCount and stamps LastRunVer. LoadInternalSection reads internal.SettingsVersion, so that
 * field must already hold the stored version, such as the one ReadSettingsVersion returns.
 */
#include "foundation/DateTime.h"
#include "foundation/Folders.h"
#include "foundation/FormatNames.h"
#include "foundation/HexText.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SettingsStorage.h"
#include "platform/ClipboardFormats.h"

#include <filesystem>

namespace {

using I = TInternalOptions;

// Each entry pairs a bit of TInternalOptions::Flags with its older key and a boolean, for
// ReadFlagWord.
constexpr TLegacyFlag InternalLegacyFlags[] = {
    { I::ifForcePersonalization, "ForcePersonalization", false },
    { I::ifOmitHRDialog, "OmitHRDlg", false },
    { I::ifCheckForUpdates, "ChkForUpdts", true },
    { I::ifRevealForDoc, "RevealForDoc", true },
    { I::ifRevealDirect, "RevealDirect", true },
    { I::ifRelativeHyperlinks, "InsHLink_RelPaths", true },
    { I::ifApplyTemplatePreview, "ApplyTemplatePreview", true },
    { I::ifListGalleryModified, "LstGal_Modified", false },
    { I::ifFormatPaletteDescriptions, "FmtPal_ShowDesc", false },
    { I::ifStylePaletteDescriptions, "StlPal_ShowDesc", true },
    { I::ifSideBySideSyncScroll, "SideBySide_SyncScroll", true },
    { I::ifDeleteCellsLeft, "DelCellsLeft", true },
    { I::ifInsertCellsDown, "InsCellsDown", false },
    { I::ifSymbolCodesHex, "InsSymbol_Hex", false },
};

// Older layouts kept these bits as small integers (or a boolean) of their own; a bit is
// set when its value equals SetWhen.
struct TLegacyValueFlag
{
    // This is the bit of TInternalOptions::Flags that the entry sets or clears.
    uint32_t Bit;
    // The key is read in the range 0 to 1.
    const char* Key;
    // This value is used when Key is absent.
    int32_t Default;
    int32_t SetWhen;
};

// Example: with no "BkmkSort" key, the default 1 differs from SetWhen 0, so ifBookmarksByPosition
// is cleared.
constexpr TLegacyValueFlag InternalLegacyValueFlags[] = {
    { I::ifStyleListByName, "StyleListViewKind", 0, 1 },
    { I::ifStyleManagerTree, "StyleManViewKind", 1, 1 },
    { I::ifBookmarksByPosition, "BkmkSort", 1, 0 },
    { I::ifIndexEntriesByPosition, "XESort", 1, 0 },
};

// "SideBySide_Orientation" false sets the bit.
constexpr uint32_t SideBySideOrientationBit = I::ifSideBySideVertical;

// "OptMsgs" is padded to this many answers; a stored text never makes the table longer
// than the largest count.
constexpr size_t LeastOptionalMessages = 54;
constexpr size_t MostOptionalMessages = 1024;

// Older programs ignored the last bullet picture and marked the list gallery changed.
constexpr int32_t LastBulletPictureVersion = 30000000;

uint32_t ReadInternalFlags(const TSettingsStorage& store)
{
    // INT32_MIN marks an absent key. A stored "Flags" of exactly INT32_MIN is therefore also
    // treated as absent.
    const bool hasFlagWord =
        store.ReadInteger("Flags", INT32_MIN, INT32_MAX, INT32_MIN) != INT32_MIN;
    // ReadFlagWord runs either way. The value keys below adjust its result only when no flag word
    // was stored.
    uint32_t flags = ReadFlagWord(store, 80368, InternalLegacyFlags);
    if (hasFlagWord)
        return flags;
    for (const TLegacyValueFlag& flag : InternalLegacyValueFlags) {
        if (store.ReadInteger(flag.Key, 0, 1, flag.Default) == flag.SetWhen)
            flags |= flag.Bit;
        else
            flags &= ~flag.Bit;
    }
    // A missing key reads as true and clears the bit.
    if (store.ReadBool("SideBySide_Orientation", true))
        flags &= ~SideBySideOrientationBit;
    else
        flags |= SideBySideOrientationBit;
    return flags;
}

std::vector<uint8_t> DecodeOptionalMessageAnswers(std::string text)
{
    // The text is capped at two hex digits per message, 2048 characters. It is then padded with
    // "00" up to 108 characters. Example: a 10-character text gains 98 zeros and yields 54
    // answers.
    if (text.size() > 2 * MostOptionalMessages)
        text.resize(2 * MostOptionalMessages);
    while (text.size() < 2 * LeastOptionalMessages)
        text += "00";
    return HexToBytes(text);
}

int32_t TodayDayNumber()
{
    const TDateTimeParts today = DecodeDateTime(Now());
    // This number is built from year, month and day, weighted by 365 and 31. It is not an exact
    // count of days. It serves as the default for LastChkForUpd.
    return today.Year * 365 + today.Month * 31 + today.Day;
}

// The current folder at save: a removable drive may be gone at the next start, so outside
// portable mode the user's data folder is kept instead.
std::string FolderToKeep()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    // A current folder that cannot be read also falls back to GetProgramFolder(4), even in
    // portable mode.
    if (error || (!PortableMode() && IsRemovableDrive(folder)))
        folder = GetProgramFolder(4);
    // The trailing backslash is added before encoding, so it is part of the stored InitDir text.
    IncludeTrailingBackslash(folder);
    return EncodeStoredPath(folder);
}

void ChangeToFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::current_path(folder, error); // a folder that is gone leaves it as it is
}

} // namespace

int32_t ReadSettingsVersion(TSettingsStorage& store)
{
    store.OpenSection("Internal");
    // An absent key gives 0. The full int32 range is accepted, so any stored value passes through
    // unchanged.
    return store.ReadInteger("LastRunVer", INT32_MIN, INT32_MAX, 0);
}

bool IsOlderSettingsVersion(int32_t version, int32_t threshold)
{
    // Versions from ProgramSettingsVersion up to, but not including, FirstForeignSettingsVersion
    // belong to this program and never count as older. Any other version is older when it is below
    // threshold.
    const bool ours = version >= ProgramSettingsVersion && version < FirstForeignSettingsVersion;
    return !ours && version < threshold;
}

uint8_t SavableFormatIndex(std::string_view upperCaseName)
{
    // FormatIndexOfName is negative for unknown names. Those, and indices 3, 5 and anything above
    // 6, become 0.
    const int32_t format = FormatIndexOfName(upperCaseName);
    // ODT and WRI documents are opened, never saved.
    if (format < 0 || format > 6 || format == 3 || format == 5)
        return 0;
    return static_cast<uint8_t>(format);
}

void LoadInternalSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder)
{
    TInternalOptions& internal = options.Internal;
    TSavedWindowState& windows = holder.Windows;
    store.OpenSection("Internal");
    internal.RunCount = store.ReadInteger("RunCount", 0, INT32_MAX, 0);
    internal.Flags = ReadInternalFlags(store);
    internal.SectionManagerCategories =
        OptionByte(store.ReadInteger("SectMan_PropCategories", 0, 255, 255));
    internal.RevealCategories = OptionByte(store.ReadInteger("RevealCategories", 0, 255, 255));
    // The dialog filter positions go to TOptionsHolder::Windows rather than TOptions.
    windows.OpenDocDialogFilter = store.ReadInteger("OpenDocDlgFilter", 1, 9, 8);
    windows.OpenPictureDialogFilter = store.ReadInteger("OpenPictDlgFilter", 1, 12, 11);
    windows.SavePictureDialogFilter = store.ReadInteger("SavePictDlgFilter", 1, 7, 1);
    // Loading changes the process's current folder. The default is the Documents folder under
    // GetProgramFolder(4).
    ChangeToFolder(ExpandStoredPath(
        store.ReadString("InitDir", EncodeStoredPath(GetProgramFolder(4) + "Documents/"))));
    internal.SavePictureIndex = store.ReadInteger("SavePict_Index", 1, INT32_MAX, 1);
    internal.SavePictureDigits = store.ReadInteger("SavePict_Digits", 1, 10, 3);
    internal.SavePictureTemplate = store.ReadString("SavePict_Template", "Picture%s.%s");
    internal.InsertSymbol.FontName = store.ReadString("InsSymbol_Font", "Symbol");
    internal.InsertSymbol.Symbol = store.ReadInteger("InsSymbol_Symbol", 32, 65535, 32);
    internal.LastFontScaleFactor = store.ReadInteger("LastFntScaleFactor", 1, 1000, 200);
    internal.PasteSpecialFormat =
        store.ReadInteger("PasteSpec_Fmt", INT32_MIN, INT32_MAX, RtfClipFormat);
    internal.LastUsedDocTemplate = store.ReadString("LastUsedDocTemplate", "");
    internal.ImportStylesLastUsedFile = store.ReadString("ImportStyles_LastUsedFile", "");
    internal.HighlightColor = store.ReadInteger("HiliteCol", INT32_MIN, INT32_MAX, 65535);
    internal.FontColor = store.ReadInteger("FontCol", INT32_MIN, INT32_MAX, 255);
    internal.LastCheckForUpdates =
        store.ReadInteger("LastChkForUpd", 0, INT32_MAX, TodayDayNumber());
    internal.IndexInstruction = store.ReadWideString("INDEX_Instr", u"INDEX");
    internal.OpenDialogPreview = OptionByte(store.ReadInteger("OpenDlgPreview", 0, 3, 1));
    internal.TemplateDialogPreview = OptionByte(store.ReadInteger("TemplateDlgPreview", 0, 3, 2));
    internal.OpenDialogSize = store.ReadInteger("OpenDlgSize", 0, 6226015, 4915275);
    internal.LastFavoritesSubfolder = store.ReadString("LastFavSubfolder", "");
    internal.SaveSelectionFormat = SavableFormatIndex(store.ReadString("SaveSelAs_DefDocFmt", ""));
    internal.DefaultBulletedList = store.ReadInteger("DefBulList", 0, INT32_MAX, 0);
    internal.DefaultNumberedList = store.ReadInteger("DefNumList", 0, INT32_MAX, 0);
    internal.DefaultOutlineList = store.ReadInteger("DefOutlList", 0, INT32_MAX, 0);
    // This uses whatever SettingsVersion already holds; nothing in this function reads LastRunVer
    // into it.
    const int32_t version = internal.SettingsVersion;
    // A version of 0 means no LastRunVer was stored. Only a real older version drops LastBulPic
    // and forces ifListGalleryModified on, over the flag read above.
    if (version >= 1 && IsOlderSettingsVersion(version, LastBulletPictureVersion)) {
        internal.LastBulletPicture.clear();
        internal.Flags |= I::ifListGalleryModified;
    } else {
        internal.LastBulletPicture = ExpandStoredPath(store.ReadString("LastBulPic", ""));
    }
    // NoteKind becomes 1 or 2 from a stored boolean. Saving writes true only for values above 1.
    internal.NoteKind = OptionByte(1 + (store.ReadBool("NoteKind", false) ? 1 : 0));
    internal.NoteCustomMarkFont = store.ReadString("Ftn_CustomMarkFont", "Wingdings");
    internal.NoteCustomMarkSymbol = store.ReadInteger("Ftn_CustMarkSymb", 32, 65535, 61569);
    internal.NoteCustomMarkLanguage =
        store.ReadInteger("Ftn_CustomMarkLang", INT32_MIN, INT32_MAX, 0);
    internal.OptionalMessageAnswers = DecodeOptionalMessageAnswers(store.ReadString("OptMsgs", ""));
    internal.SideBySideZoom = store.ReadInteger("SideBySide_Zoom", 10, 500, 100);
    internal.SideBySideZoomKind = OptionByte(store.ReadInteger("SideBySide_ZoomKind", 0, 4, 2));
    internal.NavigationObjectType = OptionByte(store.ReadInteger("NavObjType", 0, 12, 4));
    internal.InsertTableColumns = store.ReadInteger("InsTableCols", 1, 63, 5);
    internal.InsertTableRows = store.ReadInteger("InsTableRows", 1, 16384, 5);
    internal.SplitCellsColumns = store.ReadInteger("SplitCellsCols", 1, 63, 2);
    internal.SplitCellsRows = store.ReadInteger("SplitCellsRows", 1, 63, 1);
    internal.TableToTextSeparator = store.ReadInteger("TableToText_CellSep", 0, 255, 2);
    internal.WritingTarget = store.ReadInteger("WritingTarget", 10, 1000000, 500);
    internal.WritingTargetType = OptionByte(store.ReadInteger("WritingTargetType", 0, 2, 2));
    // The default comes from a default-constructed TInternalOptions, so both use the same text.
    internal.HorizontalRuleProperties =
        store.ReadString("HRProps", TInternalOptions {}.HorizontalRuleProperties);
    // This is kept in TOptionsHolder::Windows, like the dialog filters.
    windows.FileDialogViewMode = store.ReadInteger("OpenDlg_ViewMode", 28713, 28718, 28715);
}

void SaveInternalSection(TSettingsStorage& store, const TOptions& options,
                         const TOptionsHolder& holder)
{
    const TInternalOptions& internal = options.Internal;
    const TSavedWindowState& windows = holder.Windows;
    store.OpenSection("Internal");
    const int32_t runCount = internal.RunCount;
    // RunCount goes up by one on each save and is held at INT32_MAX instead of overflowing.
    store.WriteInteger("RunCount", runCount < INT32_MAX ? runCount + 1 : runCount);
    // This is the value that ReadSettingsVersion returns on the next load.
    store.WriteInteger("LastRunVer", ProgramSettingsVersion);
    store.WriteInteger("Flags", static_cast<int32_t>(internal.Flags));
    store.WriteInteger("SectMan_PropCategories", internal.SectionManagerCategories);
    store.WriteInteger("RevealCategories", internal.RevealCategories);
    store.WriteInteger("OpenDocDlgFilter", windows.OpenDocDialogFilter);
    store.WriteInteger("OpenPictDlgFilter", windows.OpenPictureDialogFilter);
    store.WriteInteger("SavePictDlgFilter", windows.SavePictureDialogFilter);
    // InitDir records the current folder at save time, and LoadInternalSection changes back to it.
    store.WriteString("InitDir", FolderToKeep());
    store.WriteInteger("SavePict_Index", internal.SavePictureIndex);
    store.WriteInteger("SavePict_Digits", internal.SavePictureDigits);
    store.WriteString("SavePict_Template", internal.SavePictureTemplate);
    // Written whether or not the Insert Symbol window was opened in this run: a save to an
    // INI file starts from nothing, and the values read must not be lost.
    // Stand-in until the Insert Symbol window is built: it will put its font and symbol here.
    store.WriteString("InsSymbol_Font", internal.InsertSymbol.FontName);
    store.WriteInteger("InsSymbol_Symbol", internal.InsertSymbol.Symbol);
    store.WriteInteger("LastFntScaleFactor", internal.LastFontScaleFactor);
    store.WriteInteger("PasteSpec_Fmt", internal.PasteSpecialFormat);
    store.WriteString("LastUsedDocTemplate", internal.LastUsedDocTemplate);
    store.WriteString("ImportStyles_LastUsedFile", internal.ImportStylesLastUsedFile);
    store.WriteInteger("HiliteCol", internal.HighlightColor);
    store.WriteInteger("FontCol", internal.FontColor);
    store.WriteInteger("LastChkForUpd", internal.LastCheckForUpdates);
    store.WriteWideString("INDEX_Instr", internal.IndexInstruction);
    store.WriteInteger("OpenDlgPreview", internal.OpenDialogPreview);
    store.WriteInteger("TemplateDlgPreview", internal.TemplateDialogPreview);
    store.WriteInteger("OpenDlgSize", internal.OpenDialogSize);
    store.WriteString("LastFavSubfolder", internal.LastFavoritesSubfolder);
    // The format is stored by its short name and read back through SavableFormatIndex.
    store.WriteString("SaveSelAs_DefDocFmt",
                      std::string(FormatShortName(internal.SaveSelectionFormat)));
    store.WriteInteger("DefBulList", internal.DefaultBulletedList);
    store.WriteInteger("DefNumList", internal.DefaultNumberedList);
    store.WriteInteger("DefOutlList", internal.DefaultOutlineList);
    // The path is encoded in the stored form that ExpandStoredPath undoes on load.
    store.WriteString("LastBulPic", EncodeStoredPath(internal.LastBulletPicture));
    store.WriteBool("NoteKind", internal.NoteKind > 1);
    store.WriteString("Ftn_CustomMarkFont", internal.NoteCustomMarkFont);
    store.WriteInteger("Ftn_CustMarkSymb", internal.NoteCustomMarkSymbol);
    store.WriteInteger("Ftn_CustomMarkLang", internal.NoteCustomMarkLanguage);
    // The whole answers table is written as hex. It includes the padding added on load, so it
    // never shrinks below LeastOptionalMessages.
    store.WriteString("OptMsgs", BytesToHex(internal.OptionalMessageAnswers));
    store.WriteInteger("SideBySide_Zoom", internal.SideBySideZoom);
    store.WriteInteger("SideBySide_ZoomKind", internal.SideBySideZoomKind);
    store.WriteInteger("NavObjType", internal.NavigationObjectType);
    store.WriteInteger("InsTableCols", internal.InsertTableColumns);
    store.WriteInteger("InsTableRows", internal.InsertTableRows);
    store.WriteInteger("SplitCellsCols", internal.SplitCellsColumns);
    store.WriteInteger("SplitCellsRows", internal.SplitCellsRows);
    store.WriteInteger("TableToText_CellSep", internal.TableToTextSeparator);
    store.WriteInteger("WritingTarget", internal.WritingTarget);
    store.WriteInteger("WritingTargetType", internal.WritingTargetType);
    store.WriteString("HRProps", internal.HorizontalRuleProperties);
    store.WriteInteger("OpenDlg_ViewMode", windows.FileDialogViewMode);
}

void LoadTocSection(TSettingsStorage& store, TOptions& options)
{
    TGenerateTOC_Options& toc = options.Internal.Toc;
    store.OpenSection("Internal\\TOC");
    toc.PageNumbers = store.ReadBool("PageNum", true);
    toc.RightAligned = store.ReadBool("RightAlign", true);
    toc.Leader = OptionByte(store.ReadInteger("TabLeader", -1, 3, 1));
    toc.Levels = store.ReadInteger("Levels", 1, 9, 3);
    toc.HasTitle = store.ReadBool("ShowTitle", true);
    // The title is read as a wide string, with an English default.
    toc.Title = store.ReadWideString("TitleW", u"Table Of Contents");
    toc.TemplateName = store.ReadString("Template", "");
}

void SaveTocSection(TSettingsStorage& store, const TOptions& options)
{
    const TGenerateTOC_Options& toc = options.Internal.Toc;
    store.OpenSection("Internal\\TOC");
    store.WriteBool("PageNum", toc.PageNumbers != 0);
    store.WriteBool("RightAlign", toc.RightAligned != 0);
    // Casting through int8_t writes a byte of 255 as -1, which is within the -1 to 3 range the
    // reader accepts.
    store.WriteInteger("TabLeader", static_cast<int8_t>(toc.Leader));
    store.WriteInteger("Levels", toc.Levels);
    store.WriteBool("ShowTitle", toc.HasTitle != 0);
    store.WriteWideString("TitleW", toc.Title);
    store.WriteString("Template", toc.TemplateName);
}

namespace {

constexpr char EnvelopesSection[] = "Internal\\Envelopes";

// The address font is a long value kept inside the envelopes' section.
std::string ReadAddressFont(TSettingsStorage& store)
{
    // KeyPrefix is saved first and restored after the read, so later keys use the original prefix.
    const std::string prefix = store.KeyPrefix;
    // The long value is placed by this widened prefix rather than by OpenSection.
    store.KeyPrefix = prefix + EnvelopesSection + "\\";
    std::string font = store.ReadLongString("AddrFont", "");
    store.KeyPrefix = prefix;
    return font;
}

void WriteAddressFont(TSettingsStorage& store, const std::string& font)
{
    const std::string prefix = store.KeyPrefix;
    store.KeyPrefix = prefix + EnvelopesSection + "\\";
    // This uses the same prefix as ReadAddressFont, so the value is written where it will be read.
    store.WriteLongString("AddrFont", font);
    store.KeyPrefix = prefix;
}

} // namespace

void LoadEnvelopesSection(TSettingsStorage& store, TOptions& options)
{
    TEnvelopeOptions& envelopes = options.Internal.Envelopes;
    store.OpenSection(EnvelopesSection);
    envelopes.LastAddressBook = ExpandStoredPath(store.ReadString("LastAddrBook", ""));
    envelopes.LastAddress = store.ReadString("LastAddr", "");
    // CSV names are stored with bars in place of line breaks. LineBreaksToBars reverses this on
    // save.
    envelopes.CsvNames = BarsToLineBreaks(store.ReadString("CSVNames", ""));
    envelopes.CsvTemplate = store.ReadString("CSVTemplate", "");
    envelopes.OmitReturnAddress = store.ReadBool("OmitRetAddr", false);
    envelopes.ReturnAddress = store.ReadString("RetAddr", "");
    envelopes.Width = store.ReadInteger("Width", 1440, 31680, 9360);
    envelopes.Height = store.ReadInteger("Height", 1440, 31680, 5220);
    envelopes.DeliveryLeft = store.ReadInteger("DA_Left", 0, 8000, 4000);
    envelopes.DeliveryTop = store.ReadInteger("DA_Top", 4000, 8000, 5000);
    envelopes.ReturnLeft = store.ReadInteger("RA_Left", 0, 8000, 1000);
    envelopes.ReturnTop = store.ReadInteger("RA_Top", 0, 2000, 1000);
    envelopes.FeedMethod = OptionByte(store.ReadInteger("FeedMethod", 0, 5, 5));
    envelopes.FeedFaceUp = store.ReadBool("FeedFace", false);
    envelopes.AddressFont = ReadAddressFont(store);
}

void SaveEnvelopesSection(TSettingsStorage& store, const TOptions& options)
{
    const TEnvelopeOptions& envelopes = options.Internal.Envelopes;
    store.OpenSection(EnvelopesSection);
    store.WriteString("LastAddrBook", EncodeStoredPath(envelopes.LastAddressBook));
    store.WriteString("LastAddr", envelopes.LastAddress);
    store.WriteString("CSVNames", LineBreaksToBars(envelopes.CsvNames));
    store.WriteString("CSVTemplate", envelopes.CsvTemplate);
    store.WriteBool("OmitRetAddr", envelopes.OmitReturnAddress != 0);
    store.WriteString("RetAddr", envelopes.ReturnAddress);
    store.WriteInteger("Width", envelopes.Width);
    store.WriteInteger("Height", envelopes.Height);
    store.WriteInteger("DA_Left", envelopes.DeliveryLeft);
    store.WriteInteger("DA_Top", envelopes.DeliveryTop);
    store.WriteInteger("RA_Left", envelopes.ReturnLeft);
    store.WriteInteger("RA_Top", envelopes.ReturnTop);
    store.WriteInteger("FeedMethod", envelopes.FeedMethod);
    store.WriteBool("FeedFace", envelopes.FeedFaceUp != 0);
    // Written last, through WriteAddressFont, which leaves KeyPrefix as it found it.
    WriteAddressFont(store, envelopes.AddressFont);
}
