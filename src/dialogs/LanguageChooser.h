#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>
#include <string>

class QListWidget;

// The language chooser: the recently used languages first, then (on request) "<none>",
// then every language the system names. OK or a double click takes the selected language
// and puts it at the front of the recent languages.
class TChooseLangForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // flags: clOfferNone and clAcceptUnchanged of ListChoosersCore.h.
    TChooseLangForm(int32_t languageId, uint8_t flags, const std::string& caption,
                    int32_t helpTopic, QWidget* owner = nullptr);

    QListWidget* LangLstBx() const { return m_langLstBx; }
    // The language taken on OK; NoLanguageChosen when nothing was selected.
    int32_t ChosenLanguage() const { return m_chosen; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    QListWidget* m_langLstBx { nullptr };
    int32_t m_chosen;
};

// The language chooser with the signature of TLanguageDialogServices::ChooseLanguage: true
// when OK was pressed and the language changed (or flag 0x02 is set); the language is then
// the chosen one, 0x80000000 when none was selected.
bool ChooseLanguage(int32_t& languageId, uint8_t flags, const std::string& caption,
                    int32_t helpTopic);
