#pragma once

#include "model/AutoList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDoc;
class TStyle;

// What a list picture is drawn for: which paragraphs and styles give its labels their
// character format, and which style names stand on its text bars.
struct TGenerateListPreviewOptions
{
    // The document's list whose paragraphs give the labels their format (nullptr none).
    const TAutoList* PreviewList { nullptr };
    // The style being edited (nullptr none) and its index in its style list.
    const TStyle* PreviewStyle { nullptr };
    int32_t PreviewStyleIndex { -1 };
    // Style display names (UTF-8), each with the list level (0-8) it is associated with.
    std::vector<std::pair<std::string, int32_t>> SampleStyles;
    // No style names are written on the bars.
    bool NoStyleNames { false };
    // The edited style's name goes on the level the dialog started with.
    bool UseStartLevel { false };
    // The list the edited style is associated with (nullptr none).
    const TAutoList* AssociatedList { nullptr };
};

// One run of the list format dialog. The dialog lives with the windows; the engine
// asks through EditListFormat.
struct TListFormatRequest
{
    // In: a copy of the list being edited (nullptr: none). Out, on OK: the chosen list
    // (nullptr: no list), owned by the caller.
    std::unique_ptr<TAutoList> List;
    // In: the selection holds several lists, or lists and unlisted text (List is nullptr).
    bool Mixed { false };
    // In: the id of the document's list that List copies (0 none): the dialog looks up
    // the styles that use it and whether the selection covers it.
    int32_t DocumentListId { 0 };
    // Out, on OK: the id of the document's list the edited style was associated with (0
    // none); List then holds that list's new definition.
    int32_t AssociatedListId { 0 };
    // In and out, on OK: the level of a nine-level list.
    int32_t Level { 0 };
    TDoc* Document { nullptr };
    std::string Caption;
    TGenerateListPreviewOptions Preview;
    // Bit 0 the gallery part, bit 2 only the list's own kind, bit 3 the "Apply changes
    // to:" choice.
    int32_t Flags { 0 };
    // Out, with bit 3: the chosen item.
    int32_t ApplyChoice { 0 };
    // Copies of the document's lists that the dialog offers.
    std::vector<std::unique_ptr<TAutoList>> Choices;
};

// Runs the dialog; true on OK. Without a registered dialog the answer is Cancel.
bool EditListFormat(TListFormatRequest& request);

// Whether a dialog is registered.
bool HasListFormatEditor();

using TListFormatEditor = bool (*)(TListFormatRequest& request);
// The windows register the dialog here (tests a stand-in); nullptr removes it.
void SetListFormatEditor(TListFormatEditor editor);
