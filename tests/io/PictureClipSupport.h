#pragma once

#include "DocumentIoSupport.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "imaging/JpegImage.h"
#include "imaging/PngImage.h"
#include "model/Doc.h"
#include "support/IsolatedUserFolders.h"
#include "support/PictureFiles.h"
#include "support/RecordedMessages.h"

#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The save dialogs answer from scripts: each entry is the name chosen (none: Cancel), and
// an empty script cancels. The picture dialog may also switch the type. Both remember
// what they were shown.
class TScriptedPictureDialogs : public TDocumentDialogServices
{
public:
    struct TShown
    {
        std::string Title;
        std::string Folder; // the picture dialog's initial folder
        std::string Proposed;
        int32_t Index { 0 }; // filter index, or picture type
    };

    std::optional<std::string> ShowSaveDialog(const std::string& title,
                                              const std::string& proposedName,
                                              int32_t& filterIndex) override
    {
        SaveShown.push_back({ title, {}, proposedName, filterIndex });
        return Next(SaveAnswers);
    }

    std::optional<std::string> ShowSavePictureDialog(const std::string& title,
                                                     const std::string& initialFolder,
                                                     const std::string& proposedName,
                                                     int32_t& typeIndex) override
    {
        PictureShown.push_back({ title, initialFolder, proposedName, typeIndex });
        if (ChosenType)
            typeIndex = *ChosenType;
        return Next(PictureAnswers);
    }

    std::deque<std::optional<std::string>> SaveAnswers;
    std::deque<std::optional<std::string>> PictureAnswers;
    std::optional<int32_t> ChosenType;
    std::vector<TShown> SaveShown;
    std::vector<TShown> PictureShown;

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Options, dialogs, messages and the user's folders of one test, put back afterwards.
class PictureClipFixture : public ::testing::Test
{
protected:
    PictureClipFixture() : m_savedOptions(GetOptions()), m_savedWindows(GetOptionsHolder().Windows)
    {
        // The pictures of documents are kept in files of the isolated temporary folder.
        ClearProgramFolderCache();
        ClearTempFolderCache();
        SetDocumentDialogServices(&dialogs);
    }
    ~PictureClipFixture() override
    {
        GetDocDispatcher().Documents.clear();
        SetDocumentDialogServices(nullptr);
        GetOptions() = m_savedOptions;
        GetOptionsHolder().Windows = m_savedWindows;
        ClearProgramFolderCache();
        ClearTempFolderCache();
    }

    // A folder of the test outside the clip library.
    std::string File(const std::string& name) const { return folders.Root().File(name); }

    IsolatedUserFolders folders;
    TScriptedPictureDialogs dialogs;

private:
    TRecordedMessages m_messages;
    TOptions m_savedOptions;
    TSavedWindowState m_savedWindows;
};

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// A 2 x 2 picture of two colours.
inline TBitmap TwoColourBitmap()
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2, TPixelFormat::pf24bit);
    bitmap.SetPixel(0, 0, 0xFF0000);
    bitmap.SetPixel(1, 1, 0xFF0000);
    bitmap.SetPixel(1, 0, 0x0000FF);
    bitmap.SetPixel(0, 1, 0x0000FF);
    return bitmap;
}

inline std::vector<uint8_t> PngBytes()
{
    return PngFileBytes(TwoColourBitmap());
}

inline std::vector<uint8_t> JpegBytes()
{
    TJPEGImage jpeg;
    jpeg.Assign(TwoColourBitmap());
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return stream.TakeBytes();
}

// An RTF picture group of the bytes in the blip kind ("pngblip", "jpegblip", "emfblip").
inline std::string PictureGroup(const std::string& blip, const std::vector<uint8_t>& bytes)
{
    return "{\\pict\\" + blip + "\\picwgoal30\\pichgoal30 " + Hex(bytes) + "}";
}

inline bool OpenRtfBody(TDoc& doc, const std::string& body)
{
    return OpenFromMemory(doc,
                          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + body + "}");
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}
