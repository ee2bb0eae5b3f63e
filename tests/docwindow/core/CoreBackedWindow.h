#pragma once

#include "docwindow/DocFormCore.h"

#include <cstdint>
#include <string>

// A fake document window whose FormCore() is real logic: the calls that commands make on
// a window reach that logic as the real window hands them on.
template <typename TWindow>
class TCoreBackedWindow : public TWindow
{
public:
    using TWindow::TWindow;

    bool CloseQuery() override { return this->FormCore()->FormCloseQuery(); }
    void FocusView() override { this->FormCore()->Host().TakeFocus(); }
    void ZoomAtPoint(int32_t x, int32_t y, bool zoomIn, int32_t keyFlags) override
    {
        this->FormCore()->ZoomAtPoint(x, y, zoomIn, keyFlags);
    }
    void InsertCharByCode(const std::string& codeText) override
    {
        this->FormCore()->InsertCharByCode(codeText);
    }
};
