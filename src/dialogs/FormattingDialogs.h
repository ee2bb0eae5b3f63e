#pragma once

#include <memory>

class TFieldDialogServices;
class TFormattingDialogServices;
class TListGalleryServices;
class TObjectDialogServices;

// The formatting dialogs' answers in the command system's service tables: Font, Tabs,
// Paragraph Format, the style manager and the style-name dialog (beside the List Gallery of
// the paragraph table), the note options, Symbols & Characters and the pop-up string list,
// Page Settings and Columns, and the dialogs reached through slots (Insert Page Numbers,
// the style editor).
// Made and installed at start-up; the destructor takes all of it back.
class TFormattingDialogs
{
public:
    TFormattingDialogs();
    ~TFormattingDialogs();
    TFormattingDialogs(const TFormattingDialogs&) = delete;
    TFormattingDialogs& operator=(const TFormattingDialogs&) = delete;

private:
    std::unique_ptr<TFormattingDialogServices> m_formatting;
    std::unique_ptr<TListGalleryServices> m_paragraph;
    std::unique_ptr<TFieldDialogServices> m_field;
    std::unique_ptr<TObjectDialogServices> m_object;
};
