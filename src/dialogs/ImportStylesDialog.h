#pragma once

#include "controls/StdDlgForm.h"
#include "model/DocumentHost.h"

#include <string>
#include <vector>

class QListWidget;
class TStyleList;
struct TImportStylesInfo;

// "Import Styles": chooses a template or open document and the styles to take from it.
class TImportStylesForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // The destination's own document is not offered.
    TImportStylesForm(const TStyleList& destination, TImportStylesInfo& info,
                      QWidget* owner = nullptr);

    QListWidget* DocLst() const { return m_docLst; }
    QListWidget* StyleLst() const { return m_styleLst; }
    // The loaded source; the caller takes it over after OK.
    TTemplateDoc& Source() { return m_source; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    // Loads the chosen source and lists its styles.
    void DocChanged();

    TImportStylesInfo& m_info;
    std::vector<std::string> m_paths;
    TTemplateDoc m_source;
    QListWidget* m_docLst { nullptr };
    QListWidget* m_styleLst { nullptr };
};

// Runs Import Styles for the destination list; on OK the info names the source list and
// the requested styles, and source holds the source document (an open document, or one
// the caller frees). True on OK.
bool ShowImportStylesDialog(const TStyleList& destination, TImportStylesInfo& info,
                            TTemplateDoc& source);
