#include "dialogs/TableBorderPages.h"

#include <QWidget>

// Stand-in until the pages are built: two empty pages.
TTableBorderPages::TTableBorderPages(TTableBorderHost& host, QWidget* parent)
    : m_host(host), m_bordersPage(new QWidget(parent)), m_shadingPage(new QWidget(parent))
{
}

TTableBorderPages::~TTableBorderPages() = default;

QWidget* TTableBorderPages::BordersPage() const
{
    return m_bordersPage;
}

QWidget* TTableBorderPages::ShadingPage() const
{
    return m_shadingPage;
}

void TTableBorderPages::Read(bool /*fullRead*/) {}

void TTableBorderPages::RememberScopes() {}
