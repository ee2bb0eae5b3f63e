#pragma once

#include <string_view>

// Whether a text found in the document reads as a file path: it starts with a drive
// ("C:\") or a network share ("\\server"), or its file name ends in one of the extensions
// of the "FileExts" setting (compared without regard to case).
bool IsFilePathText(std::u16string_view text);
