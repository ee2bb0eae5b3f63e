#pragma once

#include "commands/PanelServices.h"

class TFindReplaceForm;

// The Find and Replace window's answers in the command system's panel services: the
// window is there, it shows, repeats and browses, and lends its find and replace formats
// to the format commands. The window is made at start-up and is, so far, the only part
// that answers these services; the other entries answer as the neutral table does. The
// destructor puts back the table installed before.
class TFindReplaceServices : public TPanelServices
{
public:
    explicit TFindReplaceServices(TFindReplaceForm& form);
    ~TFindReplaceServices() override;
    TFindReplaceServices(const TFindReplaceServices&) = delete;
    TFindReplaceServices& operator=(const TFindReplaceServices&) = delete;

    bool HasFindReplace() const override { return true; }
    void ShowFindReplace(int32_t tab) override;
    void RepeatLastFindReplace(int32_t kind) override;
    bool BrowseFindOnce(bool backwards) override;
    TCharFormat* FindReplaceCharFormat(bool replace) override;
    TParFormat* FindReplaceParFormat(bool replace) override;
    std::string* FindReplaceStyleName(bool replace) override;
    void ArrangeFindReplaceControls() override;

private:
    TFindReplaceForm& m_form;
    TPanelServices* m_installedBefore;
};
