#pragma once

#include <string>

#include <QLineEdit>

// A one-line edit box read and written as UTF-16 text.
class TEditW : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEditW(QWidget* owner = nullptr);

    std::u16string GetTextW() const;
    // Equal text changes nothing, so textChanged is emitted only for a real change.
    void SetTextW(const std::u16string& text);
    // Replaces the selection (or inserts at the cursor) with the text.
    void ReplaceSelW(const std::u16string& text);
};
