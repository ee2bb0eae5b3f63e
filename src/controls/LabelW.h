#pragma once

#include <string>

#include <QLabel>

// A label showing UTF-16 text. Its text is always plain: a name from a document or
// the settings that looks like markup is shown as it stands.
class TLabelW : public QLabel
{
    Q_OBJECT

public:
    explicit TLabelW(QWidget* owner = nullptr);

    std::u16string GetTextW() const;
    // Equal text changes nothing and repaints nothing.
    void SetTextW(const std::u16string& text);
};
