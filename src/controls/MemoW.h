#pragma once

#include <string>

#include <QPlainTextEdit>

// A multi-line edit box read and written as UTF-16 text.
class TMemoW : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemoW(QWidget* owner = nullptr);

    std::u16string GetTextW() const;
    // Equal text changes nothing, so textChanged is emitted only for a real change
    // (and the undo history and cursor survive).
    void SetTextW(const std::u16string& text);
};
