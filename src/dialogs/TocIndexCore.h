#pragma once

#include "foundation/Options.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStyleList;

// The models behind the "Table Of Contents" and "Index" dialogs.

// --- Table of contents -----------------------------------------------------------------------

// Built-in style types of the contents: level 1 is 19, level 9 is 27.
inline constexpr int32_t TocLevelOneStyleType = 19;
inline constexpr int32_t TocLevelNineStyleType = 27;
inline constexpr int32_t TocTitleStyleType = 91;
inline constexpr int32_t MinTocLevels = 1;
inline constexpr int32_t MaxTocLevels = 9;

// Which controls of the dialog can be used for the options; the options keep their
// values whatever is disabled.
struct TTocControlsView
{
    bool TitleEditEnabled { true };
    bool RightAlignEnabled { true };
    bool LeaderEnabled { true };
    // The "Use formats from:" item: 0 this document, else the template's place + 1.
    int32_t FormatIndex { 0 };
};
TTocControlsView TocControlsView(const TGenerateTOC_Options& options,
                                 const std::vector<std::string>& templates);

// Whether the style list has a "TOC 1" style.
bool HasTocLevelOneStyle(const TStyleList& styles);

// The templates the contents can take formats from: the template files (full paths)
// given relative to the folder, those the predicate accepts, sorted by the locale's
// comparison of their names.
std::vector<std::string> TocTemplateList(const std::vector<std::string>& files,
                                         const std::string& folder,
                                         const std::function<bool(const std::string&)>& hasTocStyle);
// The file name the list shows for a template name.
std::string TemplateDisplayName(const std::string& relativeName);

// A remembered template that is not in the list is forgotten.
void ForgetUnlistedTemplate(TGenerateTOC_Options& options, const std::vector<std::string>& templates);

// Page numbers are right-aligned when every contents style of the template (levels 1-9,
// those it has) has tab stops; when any has, the leader becomes that of their last stops
// (255 when they differ).
void TakeTocLayoutFromStyles(const TStyleList& styles, TGenerateTOC_Options& options);

// The items of the "&Tab leader:" list, leader 0-3 in order.
inline constexpr std::array<const char*, 4> TocLeaderItems { "(none)", ".......", "-------",
                                                             "____" };

// --- Index -----------------------------------------------------------------------------------

// The items of the index "&Tab leader:" list and the leader codes they carry.
inline constexpr std::array<const char*, 4> IndexLeaderItems { "(none)", "_____", "..........",
                                                               "----------" };
inline constexpr std::array<int32_t, 4> IndexLeaderCodes { 0, 3, 1, 2 };
inline constexpr int32_t MaxIndexColumns = 4;
inline constexpr std::u16string_view AutoColumnsText = u"Auto";

// What the dialog edits of an INDEX instruction.
struct TIndexDialogState
{
    bool ColumnsAllowed { true };
    bool RunIn { false };
    bool RightAlign { false };
    int32_t Leader { 1 }; // 0 none, 1 dots, 2 dashes, 3 underline
    int32_t Columns { 0 }; // 0 automatic
    int32_t Language { 0 };
    bool Headings { false };

    // Right alignment is for indented indexes; the leader for right-aligned page numbers.
    bool RightAlignEnabled() const { return !RunIn; }
    bool LeaderEnabled() const { return !RunIn && RightAlign; }
};

// The instruction read into the dialog's state; columns count only where allowed.
TIndexDialogState ParseIndexDialogState(std::u16string_view instruction, bool columnsAllowed);
std::u16string BuildIndexInstruction(const TIndexDialogState& state);
// The place of a leader code in the list; 0 for an unknown code.
int32_t IndexLeaderItem(int32_t leader);

// The columns edit reads and shows 0 as "Auto" (any case).
bool ParseAutoColumns(std::u16string_view text, int32_t& value);
bool FormatAutoColumns(int32_t value, std::u16string& text);

// --- Previews --------------------------------------------------------------------------------

class TDoc;

// Puts template documents into the dispatcher's list of open documents for its life, so
// that the contents builder finds them open instead of reading their files again. Those
// already open, and nullptr, are left alone; the others leave the list on every path.
class TTemplatesInDocumentList
{
public:
    explicit TTemplatesInDocumentList(const std::vector<TDoc*>& templates);
    TTemplatesInDocumentList(const TTemplatesInDocumentList&) = delete;
    TTemplatesInDocumentList& operator=(const TTemplatesInDocumentList&) = delete;
    ~TTemplatesInDocumentList();

private:
    std::vector<TDoc*> m_added;
};

// The document the contents preview paints: the nine heading styles with their names as
// text, the contents styles taken from the sources in turn, and a table of contents made
// with the options at its start; one page widthPixels wide without margins, laid out at the
// zoom (the pixels are those of 100 %).
std::unique_ptr<TDoc> MakeTocPreviewDocument(const TGenerateTOC_Options& options,
                                             const std::vector<const TStyleList*>& sources,
                                             int32_t widthPixels, int32_t heightPixels,
                                             int32_t zoom = 100);

// The page of the index preview, in twips.
inline constexpr int32_t IndexPreviewPageHeight = 31680;
inline constexpr int32_t IndexPreviewMargin = 144;

// The document the index preview paints: the index the instruction makes from the sample
// text's entries, without the text, in the styles of the command's document (when given),
// on a page widthPixels wide (at 100 %), laid out at the zoom. With more than one column
// the index gets a section of its own, as the real one does, so that its columns are
// balanced rather than filling the long page's first column.
std::unique_ptr<TDoc> MakeIndexPreviewDocument(const TDoc* commandDoc,
                                               const std::u16string& instruction, int32_t columns,
                                               int32_t widthPixels, int32_t zoom = 100);
// The column count of a document's first section, at least 1.
int32_t FirstSectionColumns(const TDoc& doc);
