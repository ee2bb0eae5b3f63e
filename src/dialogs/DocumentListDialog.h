#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class TDoc;

// The window list: one open document picked from the captions of their windows.
class TDocListForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // Lists every open document but leftOut (may be nullptr), the active one selected.
    TDocListForm(const std::string& title, const TDoc* leftOut, int32_t helpTopic,
                 QWidget* owner = nullptr);

    QListWidget* WndLstBx() const { return m_wndLstBx; }
    // The document of the selected item; nullptr when none is selected.
    TDoc* SelectedDoc() const;
    // The document each item carries, in item order.
    const std::vector<TDoc*>& ListedDocs() const { return m_docs; }

private:
    QListWidget* m_wndLstBx { nullptr };
    std::vector<TDoc*> m_docs;
};

// Runs the window list modally; the chosen document, nullptr on Cancel or when nothing
// is listed.
TDoc* ChooseDocumentWindow(const std::string& title, const TDoc* leftOut, int32_t helpTopic);
