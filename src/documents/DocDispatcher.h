#pragma once

#include "foundation/FileList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TDocObject;

// Keeps the open documents. Opening, creating and closing documents through it, with
// their windows, build on this list.
// Stand-in until document management is built: a list only; nothing opens or closes here.
class TDocDispatcher
{
public:
    TDocDispatcher();
    TDocDispatcher(const TDocDispatcher&) = delete;
    TDocDispatcher& operator=(const TDocDispatcher&) = delete;
    ~TDocDispatcher();

    // The open document with that file name, or nullptr. File names on this system are
    // case-sensitive, so they are compared exactly.
    TDoc* FindDoc(const std::string& fileName) const;
    // Whether the file lies in the templates folder (or below it).
    bool IsInTemplatesFolder(const std::string& fileName) const;
    // Opens any file by its kind (document, picture, project); true when it was opened.
    // Stand-in until document management is built: opens nothing and answers false.
    bool OpenFile(const std::string& fileName);
    // Opens a document file in the format (0-6 expected, 7 or more detected) with flags
    // (ofRestoredSafeCopy, ofKeepOutOfHistory); true when it was opened.
    // Stand-in until document management is built: opens nothing and answers false.
    bool OpenDocument(const std::string& fileName, uint8_t formatCode, uint32_t flags);
    enum : uint32_t
    {
        ofRestoredSafeCopy = 0x2,
        ofKeepOutOfHistory = 0x4,
    };
    // Lays out every open document again, after the installed fonts changed.
    // Stand-in until document management is built: does nothing.
    void ReformatAllDocuments();

    bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { Flags = on ? Flags | flag : Flags & ~flag; }

    // Bits of Flags.
    enum : uint32_t
    {
        ddSideBySide = 0x08,         // View Side by Side shows the two SideBySideDocs
        ddPainting = 0x10,           // a document is being painted: painting does not nest
        ddInsertingClip = 0x80,      // a clip of the clip library is being inserted
        ddKeepPictureFile = 0x1000,  // a picture holder takes its source file as it is
        ddRenderingPreview = 0x2000, // a document preview image is being drawn
    };
    uint32_t Flags { 0 };
    std::array<TDoc*, 2> SideBySideDocs { nullptr, nullptr };

    // --- Picture memory ------------------------------------------------------------
    // Loaded pictures of all open documents share one budget; the image holders add
    // and subtract their memory sizes.
    bool MemoryBudgetExceeded() const { return PictureMemory > PictureMemoryLimit; }
    // Makes room for the object's picture by unloading the least used picture of any
    // open document. True when the object may stay loaded: it is not loaded, the
    // budget holds, or another picture was unloaded. False when nothing could go (none
    // is loaded, or the object was not painted last and every candidate has been used
    // at least as often).
    bool FreeImageMemoryFor(const TDocObject* object);

    // Bytes of all loaded pictures.
    int64_t PictureMemory { 0 };
    // A sixteenth of the physical memory, taken when the dispatcher is made.
    int64_t PictureMemoryLimit { 0 };
    // The object whose picture was painted last; holders clear it when they go.
    const TDocObject* LastPaintedObject { nullptr };

    // Owned, in the order they were opened.
    std::vector<std::unique_ptr<TDoc>> Documents;
    // With a trailing separator; empty until the templates are set up.
    std::string TemplatesFolder;
    // The recent-documents list ("RecentDocs"): opened and saved documents, newest first.
    TFileList RecentDocs { TFileListKind::Files };
    // Folder histories of the Open, Save As and picture dialogs, and the Insert Document
    // and Insert Picture histories.
    TFileList OpenDocFolders { TFileListKind::Folders };
    TFileList SaveDocAsFolders { TFileListKind::Folders };
    TFileList InsertDocFiles { TFileListKind::Files };
    TFileList InsertPictureFolders { TFileListKind::Folders };
    TFileList InsertPictureFiles { TFileListKind::Files };
};

// The picture format of a file by its extension (lower-cased): 0 bmp, 1 emf, 2 wmf,
// 3 jpg/jpeg, 4 gif, 5 png, 6 tif/tiff, 7 pcd, 8 pcx, 9 tga; 255 not a picture.
uint8_t PictureTypeOfFile(const std::string& fileName);

// The one document dispatcher of the program.
TDocDispatcher& GetDocDispatcher();

// The document whose window is active, or nullptr.
TDoc* GetActiveDoc();
void SetActiveDoc(TDoc* doc);

// Makes the painters use the fixed standard colours while the document is in print
// preview, the user's screen colours otherwise (also with no document).
void ApplyDocColorMode(const TDoc* doc);
