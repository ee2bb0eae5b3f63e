#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <string>
#include <string_view>

class TDoc;
class TField;

// --- Targets ---------------------------------------------------------------------------

// A target taken apart at its first "#": the part before it and the bookmark after it.
struct THyperlinkTarget
{
    std::u16string Target;
    std::u16string Bookmark;
};
THyperlinkTarget SplitAtFirstHash(std::u16string_view target);

// Whether the name (the part of a target before "#") ends in what reads as a file
// extension: one to three characters after the last dot of its file name, or one of
// the known extensions of the "FileExts" setting.
bool HasFileExtension(std::u16string_view name);

// The "%" with its two hexadecimal digits that makes a target look like an encoded file
// name: the rightmost one whose "%" stands at the fourth-last character or before;
// empty when there is none (always for targets shorter than four characters).
std::u16string FindHexEscape(std::u16string_view target);

// The file's path relative to the document's folder ("../a.rtf"), or the path as it is
// when the document has no folder yet or the two have no common root.
std::string RelativeLinkPath(const std::string& file, const std::string& documentFileName);

// --- The form's model ------------------------------------------------------------------

// Shown in the disabled display-text box when the selection itself becomes the link.
inline constexpr std::string_view LockedDisplayText = "<<< Current document selection >>>";

// What the dialog shows at opening, found (and the selection set) by
// OpenHyperlinkForm.
struct THyperlinkOpening
{
    // The link being edited; nullptr when a new one is inserted.
    TField* Link { nullptr };
    // The address box: the target, with "#" and the bookmark when there is one.
    std::u16string Target;
    std::u16string ScreenTip;
    std::u16string DisplayText;
    // The selection (more than plain text, or mixed formats) becomes the link text.
    bool DisplayLocked { false };
    // More than one range is selected: the ranges themselves become links.
    bool SeveralRanges { false };
    // Nothing was selected at opening and the dialog selected an address it found.
    bool SelectionMadeByForm { false };
};

// Command 4541 edits the first link at the caret; any other mode edits the innermost
// link at a single selection, else prepares a new link. Selects the link being edited,
// or an address or file path found at the caret; a selection ending with its paragraph
// mark leaves the mark out.
THyperlinkOpening OpenHyperlinkForm(TDoc& doc, int32_t mode);

// What the dialog holds when OK is pressed.
struct THyperlinkEntry
{
    std::u16string Target;
    std::u16string DisplayText;
    std::u16string ScreenTip;
    bool DisplayLocked { false };
};

// What OK decided.
enum class THyperlinkCheck : uint8_t
{
    Accepted,
    KeepOpen,       // the dialog stays open with the focus in the address box
    ChooseBookmark, // the same, with the bookmark chooser opened for the user
};
struct THyperlinkOkResult
{
    THyperlinkCheck Check { THyperlinkCheck::KeepOpen };
    std::u16string Instruction;
    // The text the link shows once accepted (empty when locked: the selection stays).
    std::u16string DisplayText;
};
// The checks and questions of OK, in their order, with the messages shown through the
// message dialog; on acceptance the HYPERLINK instruction.
THyperlinkOkResult CheckHyperlinkEntry(TDoc& doc, const THyperlinkEntry& entry);

// Puts the accepted link into the document: a new link over the selection (operation
// 36), or the edited link's new instruction and typed display text as one undo step.
void ApplyHyperlink(TDoc& doc, const THyperlinkOpening& opening,
                    const THyperlinkOkResult& accepted);
// "&Deactivate": the link being edited goes, its text stays.
void DeactivateHyperlink(TDoc& doc, const THyperlinkOpening& opening);
// Cancel: a selection the dialog made ends, with the caret at its end.
void CancelHyperlinkForm(TDoc& doc, const THyperlinkOpening& opening);
