#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/ThesaurusCore.h"

class QLabel;
class QLineEdit;
class QListWidget;

// The thesaurus window: the meanings of the looked-up word on the left, the synonyms of
// the selected meaning on the right, and the replacement below; "Replace" puts the
// replacement in, a double click on a synonym too.
class TThesaurusForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TThesaurusForm(TThesaurusChoice choice, QWidget* owner = nullptr);

    const TThesaurusChoice& Choice() const { return m_choice; }

    QLabel* HeadingLbl() const { return m_headingLbl; }
    QListWidget* MeaningsLstBx() const { return m_meaningsLstBx; }
    QListWidget* SynonymsLstBx() const { return m_synonymsLstBx; }
    QLineEdit* ReplacementEdt() const { return m_replacementEdt; }

private:
    void ShowChoice();
    void FillSynonyms();

    TThesaurusChoice m_choice;
    QLabel* m_headingLbl { nullptr };
    QListWidget* m_meaningsLstBx { nullptr };
    QListWidget* m_synonymsLstBx { nullptr };
    QLineEdit* m_replacementEdt { nullptr };
    // The meaning whose synonyms the list shows.
    int32_t m_shownMeaning { -2 };
    bool m_updating { false };
};

// The window as the thesaurus provider shows it.
TThesaurusWindowServices& ThesaurusWindow();
