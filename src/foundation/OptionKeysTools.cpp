/*
 * Reads and writes the Print, PageNum, Spellcheck, Autocorrect, SaveAsWeb and ClipLib settings
 * sections. Each section has a Load/Save pair that opens it and reads or writes the same keys.
 * Loaders also bring values into the form the options keep: booklet sizes are rounded down to
 * multiples of 4, autocorrect file extensions are sorted without duplicates, and some paths are
 * expanded on load and encoded again on save. The spellcheck loader also changes the edit flags;
 * if LoadEditSection runs after it, that function's plain assignment of the flags overwrites the
 * change. SplitSettingLines and JoinSettingLines convert between lists and the single-string form
 * used by list-valued keys.
 */
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SettingsStorage.h"
#include "foundation/UserAccount.h"

#include <algorithm>

namespace {

using P = TPrintOptions;
using A = TAutocorrectOptions;
using C = TClipLibraryOptions;

// Each of these tables pairs a flag bit of its section with a key name and a boolean, and goes to
// ReadFlagWord together with that section's default word.
constexpr TLegacyFlag PrintLegacyFlags[] = {
    { P::pfCollate, "Collate", true },
    { P::pfTwoSided, "TwoSided", false },
    { P::pfCutGrid, "CutGrid", true },
};

constexpr TLegacyFlag AutocorrectLegacyFlags[] = {
    { A::acAsYouType, "AsYouType", true },
    { A::acInitialCaps, "IniCaps", true },
    { A::acCapitalizeSentences, "CapSent", true },
    { A::acCapsLock, "CapsLock", true },
    { A::acRemoveSpaces, "RmvSpcs", true },
    { A::acReplaceText, "ReplTxt", true },
    { A::acSuperscriptOrdinals, "SuperscriptOrdinals", true },
    { A::acFractions, "ScriptFract", true },
    { A::acFormatWebAddresses, "FmtURL", true },
    { A::acAutomaticLists, "AutoLists", true },
    { A::acSpellCheckerAdditions, "SplChkrAdds", false },
    { A::acCorrectTables, "CorrectTables", true },
    { A::acHorizontalRules, "HR", true },
};

constexpr TLegacyFlag ClipLibLegacyFlags[] = {
    { C::clThumbnails, "Thumbnails", true },
    { C::clPreview, "Preview", true },
    { C::clReplaceAsYouType, "ReplaceAsYouType", false },
};

constexpr int32_t MaxBookletSize = 64;

// Spell-checking bits the options keep fixed, and the edit bits of word completion.
constexpr uint16_t SpellcheckAlwaysOn = 1 << 5;
// The spellcheck loader moves bit 12 to bit 13 when checking as you type is off, so the completion
// choice is kept while it is disabled.
constexpr uint16_t EditWordCompletion = 1 << 12;
constexpr uint16_t EditWordCompletionSwitchedOff = 1 << 13;

// Pages per booklet: no limit, or a multiple of 4 up to 64.
int32_t BookletSizeFromSetting(int32_t stored)
{
    // The no-limit value is tested first, so it stands whatever its size. For other values: 65
    // gives 64, 62 gives 60, 10 gives 8, and anything below 4 gives 4.
    if (stored == P::NoBookletLimit)
        return stored;
    if (stored > MaxBookletSize)
        return MaxBookletSize;
    return std::max(stored, 4) / 4 * 4;
}

// "FileExts": kept sorted, once each.
std::vector<std::string> FileExtsFromSetting(const std::string& text)
{
    // Empty entries, such as those from a doubled separator, are dropped. Sorting and unique then
    // leave each extension once, compared case-sensitively: "doc||DOC||doc" gives DOC, then doc.
    std::vector<std::string> exts = SplitSettingLines(text);
    std::erase_if(exts, [](const std::string& ext) { return ext.empty(); });
    std::sort(exts.begin(), exts.end());
    exts.erase(std::unique(exts.begin(), exts.end()), exts.end());
    return exts;
}

} // namespace

// Splits at "||", at a CR LF pair, or at a lone CR or LF. The extra ++at skips the second
// character of a two-character separator. For example, "a||b\r\nc\nd" gives a, b, c, d. Empty text
// gives no lines, but a trailing separator gives a last empty line: "a||" gives a and "". A single
// '|' stays in the text.
std::vector<std::string> SplitSettingLines(std::string_view text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::string current;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool crLf = text.compare(at, 2, "\r\n") == 0;
        if (crLf || text.compare(at, 2, "||") == 0) {
            ++at;
        } else if (text[at] != '\r' && text[at] != '\n') {
            current += text[at];
            continue;
        }
        // A moved-from string has no guaranteed contents, so it is cleared before the next line is
        // gathered.
        lines.push_back(std::move(current));
        current.clear();
    }
    lines.push_back(std::move(current));
    return lines;
}

// Joins only with "||", so splitting the result gives back the same list unless an element holds
// "||" or a line break. A list holding one empty string joins to "", which splits to no lines.
std::string JoinSettingLines(std::span<const std::string> lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "||";
        text += lines[i];
    }
    return text;
}

void LoadPrintSection(TSettingsStorage& store, TOptions& options)
{
    TPrintOptions& print = options.Print;
    store.OpenSection("Print");
    print.Flags = static_cast<uint8_t>(ReadFlagWord(store, 5, PrintLegacyFlags));
    print.DuplexInfo = store.ReadString("PrnDuplexInfoEx", "");
    print.BookletSize =
        BookletSizeFromSetting(store.ReadInteger("BookletSize", 4, INT32_MAX, P::NoBookletLimit));
}

void SavePrintSection(TSettingsStorage& store, const TOptions& options)
{
    const TPrintOptions& print = options.Print;
    store.OpenSection("Print");
    store.WriteInteger("Flags", print.Flags);
    store.WriteString("PrnDuplexInfoEx", print.DuplexInfo);
    store.WriteInteger("BookletSize", print.BookletSize);
}

void LoadPageNumSection(TSettingsStorage& store, TOptions& options)
{
    TPageNumberOptions& pageNumbers = options.PageNumbers;
    store.OpenSection("PageNum");
    pageNumbers.Position = static_cast<uint8_t>(store.ReadInteger("PageNumPos", 0, 1, 1));
    pageNumbers.Alignment = static_cast<uint8_t>(store.ReadInteger("PageNumAlign", 0, 4, 2));
    pageNumbers.ShowOnFirstPage = store.ReadBool("1stPage", true);
}

void SavePageNumSection(TSettingsStorage& store, const TOptions& options)
{
    const TPageNumberOptions& pageNumbers = options.PageNumbers;
    store.OpenSection("PageNum");
    store.WriteInteger("PageNumPos", pageNumbers.Position);
    store.WriteInteger("PageNumAlign", pageNumbers.Alignment);
    store.WriteBool("1stPage", pageNumbers.ShowOnFirstPage != 0);
}

void LoadSpellcheckSection(TSettingsStorage& store, TOptions& options)
{
    store.OpenSection("Spellcheck");
    // Bit 5 is forced on whatever was stored, and the result is what the saver writes back.
    uint16_t flags = static_cast<uint16_t>(store.ReadInteger("Flags2", 0, 65535, 496));
    flags |= SpellcheckAlwaysOn;
    options.SpellCheck.Flags2 = flags;
    // With checking as you type on, the edit flags are left alone; nothing here clears bit 13 or
    // sets bit 12 again.
    if (flags & TSpellCheckOptions::scCheckAsYouType)
        return;
    // Word completion needs checking as you type; the mark lets it come back with it.
    uint16_t& edit = options.Edit.Flags;
    // For example, edit flags with bit 12 set end with bit 13 set and bit 12 clear. If bit 12 is
    // already clear, an existing bit 13 stays as it was.
    if (edit & EditWordCompletion)
        edit |= EditWordCompletionSwitchedOff;
    edit &= static_cast<uint16_t>(~EditWordCompletion);
}

void SaveSpellcheckSection(TSettingsStorage& store, const TOptions& options)
{
    store.OpenSection("Spellcheck");
    store.WriteInteger("Flags2", options.SpellCheck.Flags2);
}

void LoadAutocorrectSection(TSettingsStorage& store, TOptions& options)
{
    TAutocorrectOptions& autocorrect = options.Autocorrect;
    store.OpenSection("Autocorrect");
    autocorrect.Flags = static_cast<uint16_t>(ReadFlagWord(store, 7167, AutocorrectLegacyFlags));
    const std::string exts = store.ReadString("FileExts", "");
    // An empty FileExts setting leaves whatever list FileExts already held, rather than clearing
    // it.
    if (!exts.empty())
        autocorrect.FileExts = FileExtsFromSetting(exts);
}

void SaveAutocorrectSection(TSettingsStorage& store, const TOptions& options)
{
    const TAutocorrectOptions& autocorrect = options.Autocorrect;
    store.OpenSection("Autocorrect");
    store.WriteInteger("Flags", autocorrect.Flags);
    // Saved joined with "||", which FileExtsFromSetting splits, sorts and deduplicates again on
    // the next load.
    store.WriteString("FileExts", JoinSettingLines(autocorrect.FileExts));
    // The per-language sections follow through the AutoCorrect manager's settings hook.
}

void LoadSaveAsWebSection(TSettingsStorage& store, TOptions& options)
{
    TSaveAsWebOptions& web = options.SaveAsWeb;
    store.OpenSection("SaveAsWeb");
    web.Keywords = store.ReadString("KWrds", "");
    // GetUserNameText supplies the default author.
    web.Author = store.ReadString("Author", GetUserNameText());
    web.SeparateFolder = store.ReadBool("SepFldr", true);
    web.BackgroundColor =
        store.ReadInteger("BkClr", INT32_MIN, INT32_MAX, TSaveAsWebOptions::NoBackground);
    // Expanded here and encoded again by the saver, so the in-memory path is always the expanded
    // form.
    web.BackgroundImage = ExpandStoredPath(store.ReadString("BkImg", ""));
}

void SaveSaveAsWebSection(TSettingsStorage& store, const TOptions& options)
{
    const TSaveAsWebOptions& web = options.SaveAsWeb;
    store.OpenSection("SaveAsWeb");
    store.WriteString("KWrds", web.Keywords);
    store.WriteString("Author", web.Author);
    store.WriteBool("SepFldr", web.SeparateFolder != 0);
    store.WriteInteger("BkClr", web.BackgroundColor);
    store.WriteString("BkImg", EncodeStoredPath(web.BackgroundImage));
}

void LoadClipLibSection(TSettingsStorage& store, TOptions& options)
{
    TClipLibraryOptions& clips = options.ClipLibrary;
    store.OpenSection("ClipLib");
    clips.Flags = static_cast<uint8_t>(ReadFlagWord(store, 3, ClipLibLegacyFlags));
    clips.RecentClip = ExpandStoredPath(store.ReadString("RecentClip", ""));
    // Unlike RecentClip, the two folders are read and written as they stand, without path
    // expansion or encoding.
    clips.RecentTextClipFolder = store.ReadString("AddTextClip_RecentFolder", "");
    clips.RecentGraphicClipFolder = store.ReadString("AddGraphicClip_RecentFolder", "Images");
}

void SaveClipLibSection(TSettingsStorage& store, const TOptions& options)
{
    const TClipLibraryOptions& clips = options.ClipLibrary;
    store.OpenSection("ClipLib");
    store.WriteInteger("Flags", clips.Flags);
    store.WriteString("RecentClip", EncodeStoredPath(clips.RecentClip));
    store.WriteString("AddTextClip_RecentFolder", clips.RecentTextClipFolder);
    store.WriteString("AddGraphicClip_RecentFolder", clips.RecentGraphicClipFolder);
}
