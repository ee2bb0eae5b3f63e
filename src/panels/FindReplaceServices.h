#pragma once

#include <memory>

class TFindReplaceForm;
class TPanelServices;
class TParagraphDialogServices;

// The Find and Replace window's answers in the command system's service tables: the find
// entries of the panel services (the window is there, show it, repeat and browse, its
// character formats) and of the paragraph dialog services (its paragraph formats and
// style names). Every other entry goes on to the table installed before, and the
// destructor puts those tables back.
class TFindReplaceServices
{
public:
    explicit TFindReplaceServices(TFindReplaceForm& form);
    ~TFindReplaceServices();
    TFindReplaceServices(const TFindReplaceServices&) = delete;
    TFindReplaceServices& operator=(const TFindReplaceServices&) = delete;

private:
    class TPanelPart;
    class TParagraphPart;

    TPanelServices* m_installedPanel { nullptr };
    TParagraphDialogServices* m_installedParagraph { nullptr };
    std::unique_ptr<TPanelPart> m_panel;
    std::unique_ptr<TParagraphPart> m_paragraph;
};
