#pragma once

#include "KeyFixture.h"
#include "docwindow/ClipNameLibrary.h"
#include "docwindow/ClipNameQuery.h"
#include "foundation/Options.h"
#include "model/Par.h"

#include <optional>
#include <string>
#include <vector>

// The pop-up as the window's keys see it, without a window: it fills its list as the real
// one does and remembers how often it was shown.
class TListOnlyClipNamePopup : public TClipNamePopupServices
{
public:
    TClipNameList* ShownList() override { return List ? &*List : nullptr; }
    void Show(TDoc& doc, const TClipLibFolder* folder) override
    {
        TClipNameList list = List.value_or(TClipNameList {});
        LastFill = FillClipNameList(list, doc, folder);
        if (LastFill != TClipNameFill::Shown) {
            List.reset();
            return;
        }
        List = std::move(list);
        ++Shows;
    }
    void Hide() override { List.reset(); }

    std::optional<TClipNameList> List;
    TClipNameFill LastFill { TClipNameFill::Nothing };
    int Shows { 0 };
};

// The fixture's clip library, and a document window whose typing offers clips.
class ClipNameTest : public KeyTest
{
protected:
    ClipNameTest()
    {
        // Each typed character its own step, so that the steps can be looked at.
        GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
        SetClipNamePopup(&popup);
    }
    ~ClipNameTest() override { SetClipNamePopup(nullptr); }

    static std::string Library() { return GetClipLibraryFolder(); }

    // The paths below the library, in list order.
    static std::vector<std::string> Relative(const std::vector<TClipMatch>& entries)
    {
        std::vector<std::string> paths;
        for (const TClipMatch& entry : entries)
            paths.push_back(entry.Path.substr(Library().size()));
        return paths;
    }

    std::string Text(int32_t paragraph = 0) const { return ParagraphText(*doc.Par(paragraph)); }

    void TypeText(const std::string& text)
    {
        for (const char c : text)
            Type(static_cast<char32_t>(c), c == ' ' ? 32 : 0);
    }

    TClipNameLibrary library;
    TListOnlyClipNamePopup popup;
};
