#pragma once

#include "io/SavingPassword.h"

#include <string>
#include <utility>

// Answers the question for a saving password while it lives: with Password when Give is
// set, else as cancelled; Asked counts the questions.
class TScriptedSavingPassword
{
public:
    explicit TScriptedSavingPassword(std::string password)
    {
        Password = std::move(password);
        Asked = 0;
        Give = true;
        SetSavingPasswordSource(Answer);
    }
    TScriptedSavingPassword(const TScriptedSavingPassword&) = delete;
    TScriptedSavingPassword& operator=(const TScriptedSavingPassword&) = delete;
    ~TScriptedSavingPassword() { SetSavingPasswordSource(nullptr); }

    static inline std::string Password;
    static inline int Asked = 0;
    static inline bool Give = true;

private:
    static bool Answer(std::string& password)
    {
        ++Asked;
        password = Password;
        return Give;
    }
};
