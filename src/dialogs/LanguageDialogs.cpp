/*
 * Supplies the program's implementation of the language dialog services. One class answers true to
 * every availability query it overrides and forwards each request, with its arguments and result,
 * to the matching dialog function or document method. LanguageDialogs creates a single instance,
 * as a function-local static, on its first call and returns that same object on every call.
 */
#include "dialogs/LanguageDialogs.h"

#include "dialogs/AutocorrectForm.h"
#include "dialogs/AutocorrectOptionsDialog.h"
#include "dialogs/HyphenationDialogs.h"
#include "dialogs/LanguageChooser.h"
#include "dialogs/SpellcheckDialog.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"

namespace {

// Every Has query here answers true, so callers always take the dialog path these overrides
// provide.
class TProgramLanguageDialogs final : public TLanguageDialogServices
{
public:
    bool HasChooseLanguageDialog() const override { return true; }
    bool ChooseLanguage(int32_t& language, uint8_t flags, const std::string& caption,
                        int32_t helpTopic) override
    {
        return ::ChooseLanguage(language, flags, caption, helpTopic);
    }

    bool HasHyphenationOptions() const override { return true; }
    int32_t ShowHyphenationOptions(THyphenationOptions& options, int32_t language) override
    {
        return ::ShowHyphenationOptions(options, language);
    }
    bool HasManualHyphenationDialog() const override { return true; }
    bool ShowManualHyphenation(const std::string& word, int32_t language,
                               const std::vector<int32_t>& breaks, int32_t rightLimit,
                               int32_t leftLimit, int32_t& chosen) override
    {
        return ::ShowManualHyphenation(word, language, breaks, rightLimit, leftLimit, chosen);
    }

    bool HasAutocorrectOptions() const override { return true; }
    void ShowAutocorrectOptions(int32_t language, const std::u16string& word) override
    {
        ::ShowAutocorrectOptions(language, word);
    }
    bool HasRunAutocorrect() const override { return true; }
    // Runs on the document itself; no dialog is opened here.
    void RunAutocorrect(TDoc& doc) override { doc.RunAutocorrect(); }
    uint8_t AskAutocorrectConfirmation(const std::u16string& message, const std::u16string& word,
                                       int32_t language, bool progressOnly) override
    {
        return ::AskAutocorrectConfirmation(message, word, language, progressOnly);
    }
    void BeginAutocorrectConfirmation() override
    {
        // Calls the base bookkeeping first and then disables the other windows for the
        // confirmation; EndAutocorrectConfirmation mirrors this order on the way out.
        TLanguageDialogServices::BeginAutocorrectConfirmation();
        DisableOtherWindows();
    }
    void EndAutocorrectConfirmation() override
    {
        TLanguageDialogServices::EndAutocorrectConfirmation();
        EndAutocorrectConfirmationWindow();
    }

    bool HasSpellcheckDialog() const override { return true; }
    int32_t RunSpellcheckDialog(const TSpellcheckDialogRequest& request,
                                std::u16string& replacement) override
    {
        // Passes the shared spellcheck manager along with the request; the returned number and the
        // replacement come straight from the form.
        return RunSpellcheckForm(SpellcheckManager(), request, replacement);
    }
    bool HasWordCaseQuestion() const override { return true; }
    bool AskWordCase(TWordCaseQuestion& question) override { return RunAdjustWordCase(question); }
    bool HasDictionaryEditor() const override { return true; }
    bool EditDictionaryWords(TDictionaryWordsEdit& edit) override
    {
        return RunDictionaryEditor(edit);
    }
};

} // namespace

TLanguageDialogServices& LanguageDialogs()
{
    // Constructed on the first call and shared by every later caller; C++ makes this
    // initialization thread-safe.
    static TProgramLanguageDialogs dialogs;
    return dialogs;
}
