#include "documents/ClipLibrary.h"

#include "PictureClipSupport.h"
#include "documents/SavePictures.h"
#include "model/DocumentFormat.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string OpenDocumentWarningStart = "You cannot overwrite open documents.";

class ClipLibraryTest : public PictureClipFixture
{
protected:
    ClipLibraryTest()
    {
        GetOptions().Internal.SaveSelectionFormat = fmtRtf;
        GetOptions().ClipLibrary.RecentTextClipFolder.clear();
    }

    std::string Library() const { return GetClipLibraryFolder(); }

    // A document open in the dispatcher, read from the RTF body.
    TDoc& OpenDoc(const std::string& body, const std::string& fileName = {})
    {
        auto& documents = GetDocDispatcher().Documents;
        documents.push_back(std::make_unique<TDoc>());
        TDoc& doc = *documents.back();
        EXPECT_TRUE(OpenRtfBody(doc, body));
        doc.FileName = fileName.empty() ? File("doc.rtf") : fileName;
        doc.FormatCode = fmtRtf;
        doc.SetFlag(dfUntitled, false);
        return doc;
    }
};

TEST_F(ClipLibraryTest, ProposedNamesStopAtTheSentenceAndLeaveOutDelimitersAndForbiddenCharacters)
{
    struct TCase
    {
        const char* Text;
        int32_t From;
        int32_t To; // -1: to the paragraph's end
        const char* Name;
    };
    for (const TCase& c : {
             TCase { "First sentence. Second one.", 0, -1, "First sentence" },
             TCase { "First sentence. Second one.", 0, 9, "First sen" },
             TCase { "Ends with dots...   ", 0, -1, "Ends with dots" },
             TCase { "a/b:c*d?e\\\\\"f<g>h|i.", 0, -1, "a b c d e  f g h i" },
             TCase { "   ...", 0, -1, "" },
             TCase { "An uncommonly long first sentence that goes on well past fifty "
                     "characters.",
                     0, -1, "An uncommonly long first sentence that goes on wel" },
         }) {
        TDoc doc;
        ASSERT_TRUE(OpenRtfBody(doc, std::string(c.Text) + "\\par second paragraph\\par"));
        const int32_t end = c.To < 0 ? doc.Par(0)->Length() - 1 : c.To;
        // Past the paragraph's end, into the next one.
        doc.SetSelection(0, c.From, c.To < 0 ? 1 : 0, c.To < 0 ? 3 : end, 0);
        EXPECT_EQ(ProposeClipName(doc), c.Name) << c.Text;
    }
}

TEST_F(ClipLibraryTest, FirstFreeClipNameCountsOnFromOneAndSubstitutesOnlyTheLastPlaceholder)
{
    const std::string folder = File("50%d") + "/";
    fs::create_directories(folder);
    EXPECT_EQ(FirstFreeClipName(folder + "Clip %d.rtf"), folder + "Clip 1.rtf");
    std::ofstream(folder + "Clip 1.rtf") << "x";
    std::ofstream(folder + "Clip 2.rtf") << "x";
    EXPECT_EQ(FirstFreeClipName(folder + "Clip %d.rtf"), folder + "Clip 3.rtf");
    EXPECT_EQ(FirstFreeClipName(File("Clip.rtf")), File("Clip.rtf"));
}

TEST_F(ClipLibraryTest, IsInTheLibraryComparesWholePathComponents)
{
    const std::string library = Library();
    EXPECT_TRUE(IsInClipLibraryFolder(library + "a.rtf"));
    EXPECT_TRUE(IsInClipLibraryFolder(library + "Images/a.png"));
    EXPECT_FALSE(IsInClipLibraryFolder(library.substr(0, library.size() - 1) + "2/a.rtf"));
    EXPECT_FALSE(IsInClipLibraryFolder(library + "../a.rtf"));
}

TEST_F(ClipLibraryTest, ADocumentClipMustGoIntoTheLibraryAndIsNamedFromTheSentence)
{
    TDoc& doc = OpenDoc("Dear reader. More text\\par");
    doc.SetSelection(0, 0, 0, 20, 0);
    const std::string library = Library();
    const std::string sibling = library.substr(0, library.size() - 1) + "2/x.rtf";
    dialogs.SaveAnswers = { File("outside.rtf"), sibling, library + "Letters/dear.rtf" };
    fs::create_directories(library + "Letters");

    doc.AddToClipLibrary();

    EXPECT_TRUE(fs::is_directory(library + "Images"));
    EXPECT_TRUE(fs::is_directory(library + "Tables"));
    ASSERT_EQ(dialogs.SaveShown.size(), 3u);
    EXPECT_EQ(dialogs.SaveShown[0].Title, "Add To Clip Library");
    EXPECT_EQ(dialogs.SaveShown[0].Proposed, library + "Dear reader.rtf");
    ASSERT_EQ(TRecordedMessages::Texts().size(), 2u);
    const std::string refusal = "Clips must be saved to the \"" +
                                library.substr(0, library.size() - 1) +
                                "\" folder, or any of its subfolders.";
    EXPECT_EQ(TRecordedMessages::Texts()[0], refusal);
    EXPECT_EQ(TRecordedMessages::Texts()[1], refusal);
    EXPECT_FALSE(fs::exists(File("outside.rtf")));
    EXPECT_FALSE(fs::exists(sibling));
    const std::vector<uint8_t> clip = ReadBytes(library + "Letters/dear.rtf");
    EXPECT_NE(std::string(clip.begin(), clip.end()).find("Dear reader. More te"),
              std::string::npos);
    EXPECT_EQ(GetOptions().ClipLibrary.RecentClip, library + "Letters/dear.rtf");
    EXPECT_EQ(GetOptions().ClipLibrary.RecentTextClipFolder, "Letters");

    // The next clip starts in that subfolder; an empty name gets the first free one.
    doc.SetSelection(0, 12, 0, 13, 0);
    doc.AddToClipLibrary();
    ASSERT_EQ(dialogs.SaveShown.size(), 4u);
    EXPECT_EQ(dialogs.SaveShown[3].Proposed, library + "Letters/Clip 1.rtf");
}

TEST_F(ClipLibraryTest, TheDocumentsOwnFileIsRefusedAsAClip)
{
    const std::string library = Library();
    fs::create_directories(library);
    std::ofstream(library + "own.rtf") << "the whole document";
    TDoc& doc = OpenDoc("Part of it. And more.\\par", library + "own.rtf");
    doc.SetSelection(0, 0, 0, 4, 0);
    dialogs.SaveAnswers = { library + "own.rtf" };

    doc.AddToClipLibrary();

    EXPECT_EQ(dialogs.SaveShown.size(), 2u);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0].rfind(OpenDocumentWarningStart, 0), 0u)
        << TRecordedMessages::Texts()[0];
    EXPECT_EQ(ReadBytes(library + "own.rtf").size(), std::string("the whole document").size());
}

TEST_F(ClipLibraryTest, ASinglePictureBecomesAPictureClipAndAHorizontalRuleADocumentClip)
{
    const std::string library = Library();
    TDoc& doc = OpenDoc("a" + PictureGroup("pngblip", PngBytes()) +
                        "b{\\pict{\\*\\picprop{\\sp{\\sn fHorizRule}{\\sv 1}}}\\pngblip " +
                        Hex(PngBytes()) + "}c\\par");
    fs::create_directories(library + "Images");
    std::ofstream(library + "Images/Clip 1.png") << "taken";
    dialogs.ChosenType = pftPng;
    dialogs.PictureAnswers = { library + "Images/Clip 2.png" };
    GetOptionsHolder().Windows.SavePictureDialogFilter = pftPng + 1;

    doc.SetSelection(0, 1, 0, 2, 0);
    doc.AddToClipLibrary();

    ASSERT_EQ(dialogs.PictureShown.size(), 1u);
    EXPECT_TRUE(dialogs.SaveShown.empty());
    EXPECT_EQ(dialogs.PictureShown[0].Folder, library + "Images/");
    EXPECT_EQ(dialogs.PictureShown[0].Proposed, "Clip 2.png");
    EXPECT_EQ(ReadBytes(library + "Images/Clip 2.png"), PngBytes());
    EXPECT_EQ(GetOptions().ClipLibrary.RecentClip, library + "Images/Clip 2.png");
    EXPECT_EQ(GetOptions().ClipLibrary.RecentGraphicClipFolder, "Images");

    // The rule goes through the document save dialog.
    doc.SetSelection(0, 3, 0, 4, 0);
    doc.AddToClipLibrary();
    EXPECT_EQ(dialogs.PictureShown.size(), 1u);
    EXPECT_EQ(dialogs.SaveShown.size(), 1u);
}

} // namespace
