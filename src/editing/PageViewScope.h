#pragma once

#include "model/Doc.h"

// The index is built in page view, where its page numbers mean something; the user's
// own view comes back afterwards, also when the build fails.
class TPageViewScope
{
public:
    explicit TPageViewScope(TDoc& doc) : m_doc(doc) { doc.BeginTemporaryView(0); }
    TPageViewScope(const TPageViewScope&) = delete;
    TPageViewScope& operator=(const TPageViewScope&) = delete;
    ~TPageViewScope() { m_doc.EndTemporaryView(); }

private:
    TDoc& m_doc;
};
