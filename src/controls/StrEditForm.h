#pragma once

#include "controls/StdDlgForm.h"
#include "foundation/StringPrompt.h"

#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;

// The one-line text prompt: an edit box above the OK and Cancel row.
class TStrEditForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TStrEditForm(QWidget* owner = nullptr);

    QLineEdit* StrEdt() const { return m_strEdt; }
    // Asked when the prompt closes with OK; a refused text keeps the prompt open.
    void SetValidator(TStringValidator validator) { m_validator = std::move(validator); }

protected:
    bool CloseQuery() override;

private:
    QLineEdit* m_strEdt { nullptr };
    TStringValidator m_validator;
};

// Asks for a line of text (a name) under the caption, starting from text; a
// validator, when given, may refuse a text and keep the prompt open. maxLength
// limits the characters (0: no limit). On OK the text is replaced and true is
// returned; on Cancel the text stays as it was. Texts are UTF-8.
bool ShowStringPrompt(std::string& text, const std::string& caption,
                      const TStringValidator& validator = {}, int32_t maxLength = 0);
// Makes ShowStringPrompt the prompt of PromptForString.
void InstallStringPrompt();
