#include "language/SpellcheckManager.h"

#include "language/ParagraphSpelling.h"
#include "model/Doc.h"

#include <algorithm>

void TSpellcheckManager::RunCheck(TDoc& doc, int32_t mode, const TTextRange& range,
                                  int32_t /*replacement*/)
{
    RunCheck(doc, mode, range);
}

void TSpellcheckManager::AddWordToDictionary(const std::u16string& word, int32_t dictionary)
{
    if (dictionary == -1) {
        UserDictionaries.emplace_back();
        dictionary = static_cast<int32_t>(UserDictionaries.size()) - 1;
    }
    if (dictionary < 0 || static_cast<size_t>(dictionary) >= UserDictionaries.size())
        return;
    UserDictionaries[static_cast<size_t>(dictionary)].push_back(word);
}

void TSpellcheckManager::EditDictionary(int32_t dictionary, const std::u16string& initialWord)
{
    EditedDictionary = dictionary;
    EditorInitialWord = initialWord;
}

void TSpellcheckManager::RunCheck(TDoc& doc, int32_t /*mode*/, const TTextRange& range)
{
    const int32_t first = std::max(0, range.Start.Paragraph);
    const int32_t last = std::min(doc.ParCount() - 1, range.End.Paragraph);
    for (int32_t p = first; p <= last; ++p) {
        TPar& paragraph = *doc.Par(p);
        const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
        const int32_t to = p == range.End.Paragraph ? range.End.Offset : paragraph.Length();
        AddParagraphCheckedSpan(paragraph, from, to);
    }
}

bool TSpellcheckManager::HasSpellchecker(int32_t language) const
{
    return std::ranges::find(SpellcheckerLanguages, language) != SpellcheckerLanguages.end();
}

void TSpellcheckManager::CheckWordAtCaret(TDoc& /*doc*/)
{
    Misspelt = false;
}

namespace {

// Makes the program's manager the one the language lists ask, for as long as it lives;
// managers made elsewhere (tests make their own) stay out of it.
class TLanguageSourceInstallation
{
public:
    explicit TLanguageSourceInstallation(TSpellcheckManager& manager)
    {
        SetSpellcheckerLanguageSource(&manager);
    }
    ~TLanguageSourceInstallation() { SetSpellcheckerLanguageSource(nullptr); }
    TLanguageSourceInstallation(const TLanguageSourceInstallation&) = delete;
    TLanguageSourceInstallation& operator=(const TLanguageSourceInstallation&) = delete;
};

} // namespace

TSpellcheckManager& SpellcheckManager()
{
    static TSpellcheckManager manager;
    static const TLanguageSourceInstallation installation(manager);
    return manager;
}
