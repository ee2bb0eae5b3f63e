#include "panels/FindReplaceCore.h"

#include "model/Doc.h"

// Stand-ins until the search commands are built: they find nothing.
void TFindReplaceCore::FindNext(TDoc& /*doc*/) {}

void TFindReplaceCore::Replace(TDoc& /*doc*/) {}

void TFindReplaceCore::FindAllOrReplaceAll(TDoc& /*doc*/, int32_t /*mode*/) {}

void TFindReplaceCore::RepeatLast(TDoc& /*doc*/, int32_t /*kind*/) {}

bool TFindReplaceCore::BrowseFindOnce(TDoc& /*doc*/, bool /*backward*/)
{
    return false;
}

bool TFindReplaceCore::SearchFrom(TDoc& doc, const TTextPosition& start, const TTextPosition& limit,
                                  TSearchResult& result, int32_t progressBase, bool showProgress)
{
    TSearchMatcher matcher(doc, m_patterns, Options, FindFormat, this);
    return matcher.SearchFrom(start, limit, result, progressBase, showProgress);
}

uint8_t TFindReplaceCore::DetermineScope(TDoc& doc)
{
    return doc.Search.Scope;
}

void TFindReplaceCore::ApplyScope(TDoc& /*doc*/) {}

void TFindReplaceCore::UpdateScopeLabel(TDoc& /*doc*/) {}

bool TFindReplaceCore::AskToContinue(TDoc& /*doc*/)
{
    return false;
}

void TFindReplaceCore::ReturnToOrigin(TDoc& /*doc*/) {}

void TFindReplaceCore::ProcessPendingMessages()
{
    if (m_host)
        m_host->ProcessPendingMessages();
}

bool TFindReplaceCore::CancelRequested() const
{
    return false;
}

void TFindReplaceCore::SetPosition(int32_t /*position*/) {}
