#include "language/HyphManager.h"

void TLangHyphData::SaveUserList(TSettingsStorage& /*storage*/) const {}

THyphManager::THyphManager() = default;
THyphManager::~THyphManager() = default;

TLangHyphData& THyphManager::GetLangData(int32_t language)
{
    constexpr int32_t PrimaryLanguageMask = 0x3FF;
    const int32_t id = language & PrimaryLanguageMask;
    for (auto it = m_languages.rbegin(); it != m_languages.rend(); ++it) {
        if ((*it)->Language == id)
            return **it;
    }
    auto data = std::make_unique<TLangHyphData>();
    data->Language = id;
    m_languages.push_back(std::move(data));
    return *m_languages.back();
}

void THyphManager::SaveSettings(TSettingsStorage& /*storage*/) {}

THyphManager& GetHyphManager()
{
    static THyphManager manager;
    return manager;
}
