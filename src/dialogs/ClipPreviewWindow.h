#pragma once

#include <string>

#include <QImage>

// A picture clip read by the program's own picture readers; a null image when it is no
// picture they can read.
QImage LoadPictureClipImage(const std::string& path);

// Shows a clip enlarged: a picture in the sizeable picture window, a document's first page
// at 100 % in the scrolling one. A clip that cannot be read shows nothing.
void ShowClipPreviewWindow(const std::string& path);
