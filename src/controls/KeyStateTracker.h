#pragma once

#include <bitset>
#include <cstdint>

#include <QObject>

// Remembers which keys are held down, for IsKeyDown: the window system answers only for
// the modifiers and the mouse buttons. An application event filter, installed once at
// start-up; it forgets every key when the program loses the focus, since it cannot see
// the keys released elsewhere.
class TKeyStateTracker : public QObject
{
    Q_OBJECT

public:
    // Installs the one tracker on the application and registers it with the platform
    // layer; Uninstall undoes both.
    static void Install();
    static void Uninstall();

    // The Windows virtual-key code of a Qt key; 0 for keys the program's tables do not name.
    static int32_t VirtualKeyFromQtKey(int key);

    bool IsDown(int32_t virtualKey) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::bitset<256> m_down;
};
