#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDeviceContext;

// The advance width of a character in the font selected into the context, in the
// context's pixels; 0 when the context has no font.
int32_t GetWideCharWidth(const TDeviceContext& dc, char32_t c);

// A caption as a menu item or button shows it literally: every "&" doubled, and the
// caption "-" made "- " so that it does not turn into a separator.
std::string EscapeAmpersands(std::string_view caption);

// The pixel width of a UTF-8 text as some canvas would draw it.
using TTextMeasurer = std::function<int32_t(std::string_view text)>;

// A path shortened to fit the width: only the file name unless full paths are shown (a
// folder always shows whole); then folders are left out after the first one and "..."
// stands for them; then a long name loses characters from its middle, with "..." there.
// Characters are whole code points, never parts of one. Without the flag, the "FullPaths"
// option decides.
std::string FitPathToWidth(std::string_view path, const TTextMeasurer& measure, int32_t width,
                           bool fullPaths);
std::string FitPathToWidth(std::string_view path, const TTextMeasurer& measure, int32_t width);

// A byte count as dialogs show it: "65 534 bytes", "64 KB", "1 MB", "16.00 MB", thousands
// grouped with blanks. The decimal separator is the user's unless one is given.
std::string FormatFileSize(int64_t bytes, char16_t decimalSeparator);
std::string FormatFileSize(int64_t bytes);
// The size of the file ("-1 bytes" when it cannot be examined), of the folder tree.
std::string FormatSizeOfFile(const std::string& fileName);
std::string FormatFolderSize(const std::string& folder);

// A number in its shortest general form ("%g": "2.54", "10.5", "72") with the decimal
// separator given.
std::string FormatGeneralNumber(double value, char16_t decimalSeparator);

// Every "," and "." made the user's decimal separator.
std::string LocalizeDecimalSeparator(std::string_view text, char16_t decimalSeparator);
std::string LocalizeDecimalSeparator(std::string_view text);
