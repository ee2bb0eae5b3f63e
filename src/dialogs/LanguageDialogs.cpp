#include "dialogs/LanguageDialogs.h"

#include "dialogs/LanguageChooser.h"

namespace {

class TProgramLanguageDialogs final : public TLanguageDialogServices
{
public:
    bool HasChooseLanguageDialog() const override { return true; }
    bool ChooseLanguage(int32_t& language, uint8_t flags, const std::string& caption,
                        int32_t helpTopic) override
    {
        return ::ChooseLanguage(language, flags, caption, helpTopic);
    }
};

} // namespace

TLanguageDialogServices& LanguageDialogs()
{
    static TProgramLanguageDialogs dialogs;
    return dialogs;
}
