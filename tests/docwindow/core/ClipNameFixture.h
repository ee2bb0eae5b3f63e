#pragma once

#include "KeyFixture.h"
#include "docwindow/ClipNameQuery.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "io/ClipLibPreviewCache.h"
#include "io/ClipLibrary.h"
#include "model/Par.h"
#include "support/IsolatedUserFolders.h"

#include <filesystem>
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

// A clip library of the fixture's clips (tests/data/clips-names) in the test's own user
// folders, and a document window whose typing offers clips.
class ClipNameTest : public KeyTest
{
protected:
    ClipNameTest()
    {
        ClearProgramFolderCache();
        FreeClipLibrary();
        std::filesystem::copy(std::string(PELORIND_TEST_DATA) + "/clips-names", Library(),
                              std::filesystem::copy_options::recursive);
        GetOptions().ClipLibrary.Flags |= TClipLibraryOptions::clReplaceAsYouType;
        GetOptions().ClipLibrary.RecentClip.clear();
        GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        SetClipNamePopup(&popup);
    }
    ~ClipNameTest() override
    {
        SetClipNamePopup(nullptr);
        FreeClipLibrary();
        FreeInlinePreviewCache();
        GetOptions().ClipLibrary = m_savedClipLibrary;
        GetOptions().Edit = m_savedEdit;
        GetOptions().Autocorrect.Flags = m_savedAutocorrect;
        ClearProgramFolderCache();
    }

    static std::string Library() { return GetClipLibraryFolder(); }

    // The paths below the library, in list order.
    static std::vector<std::string> Relative(const std::vector<TClipMatch>& entries)
    {
        std::vector<std::string> paths;
        for (const TClipMatch& entry : entries)
            paths.push_back(entry.Path.substr(Library().size()));
        return paths;
    }

    // The paragraph's text without its mark.
    std::string Text(int32_t paragraph = 0) const
    {
        const TPar& par = *doc.Par(paragraph);
        std::string text;
        for (int32_t i = 0; i + 1 < par.Length(); ++i)
            text.push_back(static_cast<char>(par.CodeAt(i)));
        return text;
    }

    void TypeText(const std::string& text)
    {
        for (const char c : text)
            Type(static_cast<char32_t>(c), c == ' ' ? 32 : 0);
    }

    IsolatedUserFolders folders;
    TListOnlyClipNamePopup popup;

private:
    TClipLibraryOptions m_savedClipLibrary { GetOptions().ClipLibrary };
    TEditOptions m_savedEdit { GetOptions().Edit };
    uint16_t m_savedAutocorrect { GetOptions().Autocorrect.Flags };
};
