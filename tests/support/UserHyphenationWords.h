#pragma once

#include "language/HyphManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Puts hyphenated words into a language's user list for the life of the object, so
// that tests hyphenate known words whatever data file is present. Forms are written
// with a "-" at each break ("hy-phen-ation").
class TUserHyphenationWords
{
public:
    TUserHyphenationWords(int32_t language, std::vector<std::string> forms)
        : m_data(GetHyphManager().GetLangData(language))
    {
        m_savedKeys = std::move(m_data.UserKeys);
        m_savedForms = std::move(m_data.UserForms);
        std::sort(forms.begin(), forms.end(),
                  [](const std::string& a, const std::string& b) { return KeyOf(a) < KeyOf(b); });
        m_data.UserKeys.clear();
        m_data.UserForms.clear();
        for (std::string& form : forms) {
            m_data.UserKeys.push_back(KeyOf(form));
            m_data.UserForms.push_back(std::move(form));
        }
    }
    ~TUserHyphenationWords()
    {
        m_data.UserKeys = std::move(m_savedKeys);
        m_data.UserForms = std::move(m_savedForms);
    }
    TUserHyphenationWords(const TUserHyphenationWords&) = delete;
    TUserHyphenationWords& operator=(const TUserHyphenationWords&) = delete;

    static std::string KeyOf(const std::string& form)
    {
        std::string key;
        for (const char c : form)
            if (c != '-')
                key.push_back(c);
        return key;
    }

private:
    TLangHyphData& m_data;
    std::vector<std::string> m_savedKeys;
    std::vector<std::string> m_savedForms;
};
