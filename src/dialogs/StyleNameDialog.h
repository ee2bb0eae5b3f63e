#pragma once

#include "controls/StdDlgForm.h"

#include <string>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TStyleList;

// "Style": chooses a paragraph style of the document by name, or none with an empty box.
// Typing a style's name selects it and shows its description; a name of no style is
// refused.
class TStyleNameForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // styles may be nullptr (no document): only an empty name is then accepted.
    TStyleNameForm(const TStyleList* styles, const std::string& name, QWidget* owner = nullptr);

    QLineEdit* NameEdt() const { return m_nameEdt; }
    QListWidget* StyleLst() const { return m_styleLst; }
    QPlainTextEdit* DescriptionMemo() const { return m_description; }
    // The name in the box, in the document's code page.
    std::string Name() const;

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void NameChanged();

    const TStyleList* m_styles { nullptr };
    bool m_reactions { true };
    QLineEdit* m_nameEdt { nullptr };
    QListWidget* m_styleLst { nullptr };
    QPlainTextEdit* m_description { nullptr };
};

// The runner of the find and replace formats' style choice, on the active document's
// styles; the name goes in and out. True on OK.
bool AskStyleName(std::string& name);
