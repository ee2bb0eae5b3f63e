#pragma once

#include "foundation/SavedWindowState.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TSettingsStorage;
struct TOptions;
class TOptionsHolder;

// Loaders and savers of the option sections, one pair per section. The options holder
// calls them in its fixed orders; each opens its own section.

// An on/off option that older settings kept as a value of its own.
struct TLegacyFlag
{
    uint32_t Bit { 0 };
    const char* Key { nullptr };
    bool Default { false };
};

// Reads the section's "Flags". Settings without it start from startValue and take
// each bit from its legacy value.
uint32_t ReadFlagWord(const TSettingsStorage& store, uint32_t startValue,
                      std::span<const TLegacyFlag> legacy);

// A value read for a byte-sized option (its range already fits).
inline uint8_t OptionByte(int32_t value)
{
    return static_cast<uint8_t>(value);
}

// Multi-line texts are stored with "||" for each line break (CR LF).
std::string LineBreaksToBars(std::string_view text);
std::string BarsToLineBreaks(std::string_view text);

// The "LastRunVer" of the settings: the version of the program that saved them last, 0
// when none did.
int32_t ReadSettingsVersion(TSettingsStorage& store);
// Whether settings of that version come from a program older than the threshold. This
// program's own versions (from ProgramSettingsVersion on) never do, though their numbers
// are lower; an absent version (0) always does.
bool IsOlderSettingsVersion(int32_t version, int32_t threshold);
// The index of a document format that can be saved, by its upper-case name ("RTF",
// "DOC", "DOCX", "COD", "TXT"); 0 (RTF) for any other name.
uint8_t SavableFormatIndex(std::string_view upperCaseName);

// The Control Board's pages are kept in the settings ("ControlBoardTab",
// "DisabledControlBoardTabs") by a key of their own, which differs from the page's
// position on the board: the key of each page, by position.
inline constexpr std::array<uint8_t, 10> ControlBoardPageKeys { 0, 1, 7, 2, 3, 4, 9, 8, 5, 6 };
// What ControlBoardPageFromKey answers for a key no page has.
inline constexpr uint8_t NoControlBoardPage = 255;
// The position of the page stored under the key, NoControlBoardPage for none.
uint8_t ControlBoardPageFromKey(int32_t key);
// The set of pages (a bit per position) whose keys are set in the stored set (a bit per
// key), and back; bits no page stands for are dropped.
uint32_t ControlBoardPagesFromKeys(uint32_t keys);
uint32_t ControlBoardKeysFromPages(uint32_t pages);

// "Internal", with "Internal\TOC" and "Internal\Envelopes" (and its "AddrFont").
void LoadInternalSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder);
void SaveInternalSection(TSettingsStorage& store, const TOptions& options,
                         const TOptionsHolder& holder);
void LoadTocSection(TSettingsStorage& store, TOptions& options);
void SaveTocSection(TSettingsStorage& store, const TOptions& options);
void LoadEnvelopesSection(TSettingsStorage& store, TOptions& options);
void SaveEnvelopesSection(TSettingsStorage& store, const TOptions& options);

// The main window's placement, kept per screen size. A placement that meets no screen of
// the desktop is moved back to the primary screen's default.
TSavedWindowState::TMainWindow DefaultMainWindowPlacement();
void LoadMainWindowSection(TSettingsStorage& store, TOptionsHolder& holder);
void SaveMainWindowSection(TSettingsStorage& store, const TOptionsHolder& holder);
void LoadFindReplaceSection(TSettingsStorage& store, TOptionsHolder& holder);
void SaveFindReplaceSection(TSettingsStorage& store, const TOptionsHolder& holder);
void LoadNewDocSection(TSettingsStorage& store, TOptions& options);
void SaveNewDocSection(TSettingsStorage& store, const TOptions& options);
// "Preview"; the load also reads the long values "FontHistory" and "FavSymbols", which
// the save writes at a later place with SaveFontHistoryAndSymbols.
void LoadPreviewSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder);
void SavePreviewSection(TSettingsStorage& store, const TOptions& options,
                        const TOptionsHolder& holder);
void SaveFontHistoryAndSymbols(TSettingsStorage& store, const TOptionsHolder& holder);

void LoadGeneralSection(TSettingsStorage& store, TOptions& options);
void SaveGeneralSection(TSettingsStorage& store, const TOptions& options);
void LoadDefDocTemplatesSection(TSettingsStorage& store, TOptions& options);
void SaveDefDocTemplatesSection(TSettingsStorage& store, const TOptions& options);
// The six recent-file lists of the document dispatcher.
void LoadRecentFileSections(TSettingsStorage& store);
void SaveRecentFileSections(TSettingsStorage& store);
// "View" also gives the normal view's bars to the holder.
void LoadViewSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder);
void SaveViewSection(TSettingsStorage& store, const TOptions& options,
                     const TOptionsHolder& holder);
void LoadEditSection(TSettingsStorage& store, TOptions& options);
void SaveEditSection(TSettingsStorage& store, const TOptions& options);

void LoadLoadSaveSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder);
void SaveLoadSaveSection(TSettingsStorage& store, const TOptions& options,
                         const TOptionsHolder& holder);

void LoadPrintSection(TSettingsStorage& store, TOptions& options);
void SavePrintSection(TSettingsStorage& store, const TOptions& options);

void LoadPageNumSection(TSettingsStorage& store, TOptions& options);
void SavePageNumSection(TSettingsStorage& store, const TOptions& options);

// "ColorScheme": the current scheme, smart colours, the palette and the dialog colours.
void LoadColorSchemeSection(TSettingsStorage& store, TOptions& options);
void SaveColorSchemeSection(TSettingsStorage& store, const TOptions& options);

// "ColorScheme\UsrSchemes2": the user's named colour schemes.
void LoadUserColorSchemesSection(TSettingsStorage& store, TOptions& options);
void SaveUserColorSchemesSection(TSettingsStorage& store, const TOptions& options);

void LoadSpellcheckSection(TSettingsStorage& store, TOptions& options);
void SaveSpellcheckSection(TSettingsStorage& store, const TOptions& options);

void LoadAutocorrectSection(TSettingsStorage& store, TOptions& options);
void SaveAutocorrectSection(TSettingsStorage& store, const TOptions& options);

void LoadSaveAsWebSection(TSettingsStorage& store, TOptions& options);
void SaveSaveAsWebSection(TSettingsStorage& store, const TOptions& options);

void LoadClipLibSection(TSettingsStorage& store, TOptions& options);
void SaveClipLibSection(TSettingsStorage& store, const TOptions& options);

// "DateTime" and one subsection per stored language entry ("DateTime\0", ...).
void LoadDateTimeSection(TSettingsStorage& store, TOptions& options);
void SaveDateTimeSection(TSettingsStorage& store, const TOptions& options);

// "ListGallery" is read by the list gallery itself. Without a gallery document, a save
// to an INI file (or one for "sd") copies the value from the holder's load store, since
// that file starts empty.
void SaveListGallerySection(TSettingsStorage& store, const TOptions& options,
                            TOptionsHolder& holder);
// Rich text as "ListGallery" keeps it: a backslash before a line break (CR LF, LF or CR)
// is a paragraph mark and is kept as the control word "\par ".
std::string ListGallerySetting(std::string_view rtf);

// "OverusedWords" with its binary value "OverusedWords\LangCustomData".
void LoadOverusedWordsSection(TSettingsStorage& store, TOptions& options);
void SaveOverusedWordsSection(TSettingsStorage& store, const TOptions& options);
struct TOverusedWordsOptions;
// Decodes the raw "LangCustomData" the first time the overused-words checker needs it.
void DecodeLangCustomData(TOverusedWordsOptions& options);

// The binary values "WritingData" and "EbookMeta" below the key prefix. The savers
// drop entries whose file is gone (outside portable mode, only files on the program's
// own drive are looked at) and "WritingData" entries unused for more than 180 days.
void LoadWritingDataSection(TSettingsStorage& store, TOptions& options);
void SaveWritingDataSection(TSettingsStorage& store, const TOptions& options);
void LoadEbookMetaSection(TSettingsStorage& store, TOptions& options);
void SaveEbookMetaSection(TSettingsStorage& store, const TOptions& options);

// Multi-line texts of the settings: lines separated by "||" (as INI files keep line
// breaks), CR LF, CR or LF. An empty text has no lines.
std::vector<std::string> SplitSettingLines(std::string_view text);
std::string JoinSettingLines(std::span<const std::string> lines);
