#include "dialogs/TocIndexCore.h"

#include "foundation/CodePages.h"
#include "foundation/ProgramPaths.h"
#include "model/FieldInstructions.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

// The leader of a contents style list whose last stops differ.
constexpr uint8_t MixedLeader = 255;

const TTabTable* StyleTabs(const TStyle& style)
{
    const int32_t index = style.ParDiffs[TParAttr::TabTable];
    if (index == NotSet)
        return nullptr;
    const TTabTable* table = GetTabManager().Table(index);
    return table && table->Count() > 0 ? table : nullptr;
}

char16_t AsciiLowerChar(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

// --- Table of contents -----------------------------------------------------------------------

TTocControlsView TocControlsView(const TGenerateTOC_Options& options,
                                 const std::vector<std::string>& templates)
{
    TTocControlsView view;
    view.TitleEditEnabled = options.HasTitle != 0;
    view.RightAlignEnabled = options.PageNumbers != 0;
    view.LeaderEnabled = options.PageNumbers != 0 && options.RightAligned != 0;
    const auto found = std::find(templates.begin(), templates.end(), options.TemplateName);
    if (!options.TemplateName.empty() && found != templates.end())
        view.FormatIndex = static_cast<int32_t>(found - templates.begin()) + 1;
    return view;
}

bool HasTocLevelOneStyle(const TStyleList& styles)
{
    return styles.IndexOfType(TocLevelOneStyleType) >= 0;
}

std::vector<std::string> TocTemplateList(const std::vector<std::string>& files,
                                         const std::string& folder,
                                         const std::function<bool(const std::string&)>& hasTocStyle)
{
    std::vector<std::string> names;
    for (const std::string& file : files) {
        const std::string relative =
            file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file;
        if (hasTocStyle(relative))
            names.push_back(relative);
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareTextLocale(Utf8ToWide(a), Utf8ToWide(b), TLetterCase::Ignore) < 0;
    });
    return names;
}

std::string TemplateDisplayName(const std::string& relativeName)
{
    return ExtractFileName(relativeName);
}

void ForgetUnlistedTemplate(TGenerateTOC_Options& options, const std::vector<std::string>& templates)
{
    if (std::find(templates.begin(), templates.end(), options.TemplateName) == templates.end())
        options.TemplateName.clear();
}

void TakeTocLayoutFromStyles(const TStyleList& styles, TGenerateTOC_Options& options)
{
    bool allHaveTabs = true;
    bool anyHasTabs = false;
    int32_t leader = -1;
    for (int32_t type = TocLevelOneStyleType; type <= TocLevelNineStyleType; ++type) {
        const int32_t index = styles.IndexOfType(type);
        if (index < 0)
            continue;
        const TTabTable* tabs = StyleTabs(styles[index]);
        if (!tabs) {
            allHaveTabs = false;
            continue;
        }
        anyHasTabs = true;
        const int32_t last = UnpackTabStop((*tabs)[tabs->Count() - 1]).Leader;
        leader = leader < 0 || leader == last ? last : MixedLeader;
    }
    options.RightAligned = allHaveTabs ? 1 : 0;
    if (anyHasTabs)
        options.Leader = static_cast<uint8_t>(leader);
}

// --- Index -----------------------------------------------------------------------------------

TIndexDialogState ParseIndexDialogState(std::u16string_view instruction, bool columnsAllowed)
{
    TIndexOptions options;
    ParseIndexInstruction(instruction, options);
    TIndexDialogState state;
    state.ColumnsAllowed = columnsAllowed;
    state.RunIn = options.RunIn != 0;
    state.RightAlign = options.TabSeparator != 0;
    state.Leader = std::clamp<int32_t>(options.LetterHeadingLevel, tlNone, tlUnderline);
    state.Columns = columnsAllowed ? options.Columns : 0;
    state.Language = options.Language;
    state.Headings = options.Headings != 0;
    return state;
}

std::u16string BuildIndexInstruction(const TIndexDialogState& state)
{
    std::u16string instruction = u"INDEX";
    if (state.ColumnsAllowed && state.Columns > 0)
        instruction += u" \\c \"" + Utf8ToWide(std::to_string(state.Columns)) + u"\"";
    if (state.Headings)
        instruction += u" \\h \"A\"";
    if (state.RunIn) {
        instruction += u" \\r";
    } else if (state.RightAlign) {
        instruction += u" \\e \"\t\" \\y";
        instruction += static_cast<char16_t>(u'1' + std::clamp<int32_t>(state.Leader, tlNone, tlUnderline));
    }
    instruction += u" \\z \"" + Utf8ToWide(std::to_string(state.Language)) + u"\"";
    return instruction;
}

int32_t IndexLeaderItem(int32_t leader)
{
    const auto found = std::find(IndexLeaderCodes.begin(), IndexLeaderCodes.end(), leader);
    return found == IndexLeaderCodes.end() ? 0
                                           : static_cast<int32_t>(found - IndexLeaderCodes.begin());
}

bool ParseAutoColumns(std::u16string_view text, int32_t& value)
{
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    if (text.size() != AutoColumnsText.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (AsciiLowerChar(text[i]) != AsciiLowerChar(AutoColumnsText[i]))
            return false;
    value = 0;
    return true;
}

bool FormatAutoColumns(int32_t value, std::u16string& text)
{
    if (value != 0)
        return false;
    text = AutoColumnsText;
    return true;
}
