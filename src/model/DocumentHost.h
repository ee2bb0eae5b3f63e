#pragma once

#include "foundation/FileList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TDocObject;

// A template document: either an open document (Doc only) or a hidden document that the
// holder owns and frees.
struct TTemplateDoc
{
    TDoc* Doc { nullptr };
    std::unique_ptr<TDoc> Owned;

    bool IsOpenDocument() const { return Doc && !Owned; }
};

// What the document engine asks of the program's document manager: the program-wide
// modes and lists it reads and writes, the budget its pictures share, and the few services
// (finding, opening, reformatting documents, templates) that only the manager can give.
// The manager derives from it and installs itself; without one, the engine gets the
// answers of a manager with no open documents, and its requests to open do nothing.
class TDocumentHost
{
public:
    TDocumentHost();
    TDocumentHost(const TDocumentHost&) = delete;
    TDocumentHost& operator=(const TDocumentHost&) = delete;
    virtual ~TDocumentHost() = default;

    // --- Program-wide modes ------------------------------------------------------------
    bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { Flags = on ? Flags | flag : Flags & ~flag; }

    // Bits of Flags: modes raised around an operation, each cleared by the code that set
    // it on every path.
    enum : uint32_t
    {
        ddStartingUp = 0x1,          // start-up runs: no reload question, projects open
        ddLoading = 0x2,             // OpenDocument is loading a file
        ddReopening = 0x4,           // the previous run's documents are reopened
        ddReadOnly = 0x8,            // the open routine opens the file read-only
        ddPainting = 0x10,           // a document is being painted: painting does not nest
        ddLoadingTemplate = 0x20,    // a template is being loaded
        ddInsertingFile = 0x40,      // a file is being inserted into a document
        ddInsertingDocument = 0x80,  // a document is being inserted into another
        ddInsertingClip = 0x100,     // a clip of the clip library is being inserted
        ddInsertingWithCtrl = 0x200, // a file is inserted with Ctrl held
        ddLoadingProject = 0x400,    // a document project is being loaded
        ddSideBySide = 0x800,        // View Side by Side shows the two SideBySideDocs
        ddKeepPictureFile = 0x1000,  // a picture holder takes its source file as it is
        ddRenderingPreview = 0x2000, // a document preview image is being drawn
        ddKeepingClipFonts = 0x4000, // an inserted clip keeps its fonts (a symbol clip)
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
    // A sixteenth of the physical memory, taken when the host is made.
    int64_t PictureMemoryLimit { 0 };
    // The object whose picture was painted last; holders clear it when they go.
    const TDocObject* LastPaintedObject { nullptr };

    // --- Files ---------------------------------------------------------------------
    // With a trailing separator; empty until the templates are set up.
    std::string TemplatesFolder;
    // Whether the file lies in the templates folder (or below it).
    bool IsInTemplatesFolder(const std::string& fileName) const;
    // The recent-documents list ("RecentDocs"): opened and saved documents, newest first.
    TFileList RecentDocs { TFileListKind::Files };
    // Folder histories of the Open, Save As and picture dialogs, and the Insert Document
    // and Insert Picture histories.
    TFileList OpenDocFolders { TFileListKind::Folders };
    TFileList SaveDocAsFolders { TFileListKind::Folders };
    TFileList InsertDocFiles { TFileListKind::Files };
    TFileList InsertPictureFolders { TFileListKind::Folders };
    TFileList InsertPictureFiles { TFileListKind::Files };
    // The document projects opened, for the "Open Document Project" dialog.
    TFileList DocProjectFiles { TFileListKind::Files };
    // The reopen pair: a file that a save dialog is about to show, with its password
    // (protected), so that opening that file next does not ask for the password again.
    // Absolute; kept for this run only, never written anywhere.
    std::string ReopenFileName;
    std::string ReopenPassword;

    // --- Services of the manager ---------------------------------------------------
    // The open document with that file name, the most recently opened first, or nullptr.
    // File names on this system are case-sensitive, so they are compared exactly; with
    // expand the name is first made absolute.
    virtual TDoc* FindDoc(const std::string& fileName, bool expand = false) const;
    bool IsDocOpen(const std::string& fileName) const { return FindDoc(fileName, true); }
    // Opens any file by its kind (document, picture, project); true when a document was
    // opened, false when nothing new was (an open document is only activated).
    virtual bool OpenFile(const std::string& fileName);
    // Opens a document file in the format (0-6 expected, 7 or more detected) with flags
    // (ofRestoredSafeCopy, ofKeepOutOfHistory); true when it was opened, false when nothing
    // new was (an open document is only activated, a failure has been reported).
    virtual bool OpenDocument(const std::string& fileName, uint8_t formatCode, uint32_t flags);
    enum : uint32_t
    {
        ofRestoredSafeCopy = 0x2,
        ofKeepOutOfHistory = 0x4,
    };
    // Lays out every open document again, after the installed fonts changed.
    virtual void ReformatAllDocuments();
    // Shows the rulers, scroll bars, status bar and mouse mode of the document's view: those
    // of Print Preview or the normal ones. Nothing without a document.
    virtual void ApplyDocDisplayOptions(TDoc* doc);

    // What a drop of files does: open each, insert each, or insert hyperlinks to them.
    enum class TDropMode
    {
        Open,
        Insert,
        InsertHyperlinks,
    };
    // Files dropped on the program, in drop order: opened (stopping at the document
    // limit), or inserted at the command's document (a new one when none is open) as
    // one undo step. Empty names are dropped and shortcuts followed. Inserting puts in
    // the content of documents and pictures only; other files go in as links to them.
    virtual void HandleDroppedFiles(const std::vector<std::string>& fileNames, TDropMode mode);

    // The template document of a name relative to the templates folder (empty: Normal), or
    // of an open document's full name; no document when there are no templates.
    virtual TTemplateDoc OpenTemplate(const std::string& name);
    // The template file of a document format, relative to the templates folder.
    virtual std::string TemplateForFormat(int32_t format) const;

    // The open documents, in the order they were opened.
    virtual std::vector<TDoc*> OpenDocuments() const { return {}; }
};

// The document host installed last that is still installed, or a host of no documents
// when there is none.
TDocumentHost& GetDocumentHost();
// The manager installs itself when it is made and takes itself out when it goes. A
// stand-in installed later takes over until it is taken out again.
void InstallDocumentHost(TDocumentHost* host);
void RemoveDocumentHost(const TDocumentHost* host);

// The templates folder with a trailing "/": the host's TemplatesFolder, set to
// "Templates/" in the program's data folder on first use. Empty when the system names no
// data folder.
std::string GetTemplatesFolder();

// The document whose window is active, or nullptr.
TDoc* GetActiveDoc();
void SetActiveDoc(TDoc* doc);
