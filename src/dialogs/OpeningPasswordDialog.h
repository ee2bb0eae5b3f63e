#pragma once

#include "dialogs/PasswordDlgForm.h"

#include <string>

// "Specify Password": asks for the password of an encrypted document being opened, and
// may keep it to try on every encrypted document (bit 0 of "ReuseEncPass").
class TEncPswdForOpeningForm : public TPasswordDlgForm
{
    Q_OBJECT

public:
    explicit TEncPswdForOpeningForm(QWidget* owner = nullptr);

protected:
    bool ValidatePassword() override;
};

// Shows the dialog modally; true on OK with the typed password (plain, UTF-8). What the
// program registers as the opening password source.
bool ShowEncPswdForOpening(std::string& password);
