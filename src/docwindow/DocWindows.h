#pragma once

#include "documents/DocWindowFactory.h"

class QMdiArea;

// The document windows of the main window's document area, as the dispatcher asks for
// them. The main window installs one at start-up (TDocDispatcher::WindowFactory).
class TMdiDocWindows : public TDocWindowFactory
{
public:
    explicit TMdiDocWindows(QMdiArea& area) : m_area(area) {}

    void CreateWindow(TDoc& doc, bool maximized) override;
    void DestroyWindow(std::unique_ptr<TDoc> doc, bool closeWindow) override;
    void ShowWindow(TDoc& doc, bool maximized) override;
    void HideWindow(TDoc& doc) override;
    bool IsActiveWindow(const TDoc& doc) const override;
    bool IsMaximized(const TDoc& doc) const override;
    TWindowPlacement GetPlacement(const TDoc& doc) const override;
    void SetPlacement(TDoc& doc, const TWindowPlacement& placement) override;
    TPixelRect DocumentArea() const override;

private:
    QMdiArea& m_area;
};
