#pragma once

#include <cstdint>

#include <QListWidget>

// A list box with a background colour of the program's choosing. Qt paints into a
// back buffer, so the list cannot flash while it repaints.
class TNonFlickListBox : public QListWidget
{
    Q_OBJECT

public:
    // The system's window colour and the colour scheme's page background.
    static constexpr int32_t SystemWindowColor = static_cast<int32_t>(0x80000000);
    static constexpr int32_t SchemeBackgroundColor = static_cast<int32_t>(0xFF000000);

    explicit TNonFlickListBox(QWidget* owner = nullptr);

    // SystemWindowColor, SchemeBackgroundColor or a colour 0x00BBGGRR.
    int32_t BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(int32_t color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ResolvedBackground() const;

    int32_t m_backgroundColor { SystemWindowColor };
};
