#include "panels/FindReplaceCore.h"

TFindReplaceCore::TFindReplaceCore(TSearchPatterns& patterns) : m_patterns(patterns)
{
    ResetFindFormat(FindFormat);
    ResetFindFormat(ReplaceFormat);
}

TFindReplaceCore::~TFindReplaceCore() = default;

TFindReplaceCore& FindReplaceCore()
{
    static TFindReplaceCore core(SearchPatterns());
    return core;
}

// Stand-ins until the window's logic is built.
void TFindReplaceCore::SetBoxText(TFindReplaceBox box, std::u16string_view text)
{
    (box == TFindReplaceBox::Find ? FindText : ReplaceText) = ConvertTabs(text);
}

std::u16string TFindReplaceCore::ConvertTabs(std::u16string_view text)
{
    return std::u16string(text);
}

void TFindReplaceCore::SetOption(TSearchOption option, bool on)
{
    Options = on ? (Options | option) : (Options & ~option);
}

void TFindReplaceCore::SetFormatChecked(TFindReplaceBox box, bool checked)
{
    (box == TFindReplaceBox::Find ? FindFormatChecked : ReplaceFormatChecked) = checked;
}

void TFindReplaceCore::ToggleExpanded()
{
    Expanded = !Expanded;
}

bool TFindReplaceCore::WholeWordsShownChecked() const
{
    return (Options & soWholeWords) && !(Options & soWildcards);
}

bool TFindReplaceCore::WholeWordsEnabled() const
{
    return !(Options & soWildcards);
}

std::string TFindReplaceCore::FormatHint(TFindReplaceBox /*box*/, TFormatButton /*button*/) const
{
    return {};
}

void TFindReplaceCore::AddToHistory(TFindReplaceBox /*box*/, std::u16string_view /*text*/) {}

bool TFindReplaceCore::CompileFindPattern(bool /*silent*/)
{
    return m_patterns
        .CompileFind(FindText, (Options & soWildcards) != 0, (Options & soWholeWords) != 0,
                     FindFormat)
        .Ok;
}

bool TFindReplaceCore::CompileReplacePattern()
{
    return m_patterns.CompileReplace(ReplaceText, (Options & soWildcards) != 0).Ok;
}

void TFindReplaceCore::PrepareToShow(TDoc* /*doc*/, int32_t tab)
{
    ActiveTab = static_cast<uint8_t>(tab);
}

void TFindReplaceCore::LoadSettings(const TSavedWindowState::TFindReplace& /*saved*/) {}

void TFindReplaceCore::SaveSettings(TSavedWindowState::TFindReplace& /*saved*/) const {}
