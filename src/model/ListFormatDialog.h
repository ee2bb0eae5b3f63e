#pragma once

#include "model/AutoList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TStyle;

// What the list format dialog previews: the style being edited (nullptr none) and its
// index.
struct TGenerateListPreviewOptions
{
    const TStyle* Style { nullptr };
    int32_t StyleIndex { -1 };
};

// One run of the list format dialog. The dialog lives with the windows; the engine
// asks through EditListFormat.
struct TListFormatRequest
{
    // In: a copy of the list being edited (nullptr: none). Out, on OK: the chosen list
    // (nullptr: no list), owned by the caller.
    std::unique_ptr<TAutoList> List;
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
