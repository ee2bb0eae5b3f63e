#pragma once

#include "documents/DocWindowFactory.h"
#include "foundation/FileList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TDocObject;
class TDocWindowFactory;

// Frees a document of the open list unless it belongs elsewhere: the Duvave Zidu's
// document stands in the list while it is shown, but its bank owns it. Made implicitly
// from std::default_delete, so an owned document goes in as a plain std::unique_ptr.
struct TDocDeleter
{
    TDocDeleter() = default;
    TDocDeleter(std::default_delete<TDoc> /*owned*/) {}
    static TDocDeleter Borrowed() { return TDocDeleter(false); }
    void operator()(TDoc* doc) const;
    bool Owns { true };

private:
    explicit TDocDeleter(bool owns) : Owns(owns) {}
};
using TDocPtr = std::unique_ptr<TDoc, TDocDeleter>;

// The one owner of the open documents: their list, the active one, and every opening,
// creation and closing of a document with its window.
class TDocDispatcher
{
public:
    TDocDispatcher();
    TDocDispatcher(const TDocDispatcher&) = delete;
    TDocDispatcher& operator=(const TDocDispatcher&) = delete;
    // Closes every open document, the last first.
    ~TDocDispatcher();

    // Documents open together at most: more would make editing sluggish.
    static constexpr int32_t MaxDocuments = 100;
    // The Duvave Zidu's reserved path: a zero character and "duvavezidu". As a C string
    // it is empty, so it never reaches the file system as a path.
    static const std::string DuvaveZiduPath;

    // The open document with that file name, the most recently opened first, or nullptr.
    // File names on this system are case-sensitive, so they are compared exactly; with
    // expand the name is first made absolute.
    TDoc* FindDoc(const std::string& fileName, bool expand = false) const;
    bool IsDocOpen(const std::string& fileName) const { return FindDoc(fileName, true); }
    // The document's place in Documents; -1 when it is not open (it may have closed since
    // a caller kept its address).
    int32_t IndexOf(const TDoc* doc) const;
    // Whether the file lies in the templates folder (or below it).
    bool IsInTemplatesFolder(const std::string& fileName) const;
    // Whether another document may open; at the limit the user is told and it may not.
    bool CanOpenMoreDocuments() const;
    // Opens any file by its kind (document, picture, project); true when a document was
    // opened, false when nothing new was (an open document is only activated).
    bool OpenFile(const std::string& fileName);
    // Opens a document file in the format (0-6 expected, 7 or more detected) with flags
    // (ofRestoredSafeCopy, ofKeepOutOfHistory); true when it was opened, false when nothing
    // new was (an open document is only activated, a failure has been reported).
    bool OpenDocument(const std::string& fileName, uint8_t formatCode, uint32_t flags);
    enum : uint32_t
    {
        ofRestoredSafeCopy = 0x2,
        ofKeepOutOfHistory = 0x4,
    };
    // Creates a new document from the template of the format, or with byTemplate from the
    // named template; false after any failure, which the failing routine has reported.
    bool NewDocument(const std::string& templateName, uint8_t formatCode, bool byTemplate);
    // Takes the document out of the list and frees it with its window, asking nothing
    // (the window's close query has run). With freeWindow the window is closed here;
    // without, the window is closing itself. A document not in the list is left alone.
    // The Duvave Zidu is not freed: its window is only hidden, and it stays with its bank.
    void CloseDoc(TDoc& doc, bool freeWindow);
    // The close query of every open document's window, the newest first, as the program
    // ends: changed documents offer to be saved. False as soon as one refuses (Cancel, or
    // a save that failed); the documents asked before stay as the user left them.
    bool CloseQueryAll();
    // Closes every open document without questions, the last first.
    void CloseAll();
    // Moves the document at position from to position to of the list (the Document Bar's
    // order); false when either is outside the list or they are the same.
    bool MoveDocument(size_t from, size_t to);
    // Puts the list in name order (CompareDocumentsByName); true when the order changed.
    bool SortDocumentsByName();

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
    void HandleDroppedFiles(const std::vector<std::string>& fileNames, TDropMode mode);

    // --- Start-up (documents/StartUpDocuments.cpp) ------------------------------------
    // Lists in SafeCopies the Safe Copies that no running instance holds (empty ones are
    // deleted); true when there are any, so that the main window shows before the
    // question about them.
    bool FindSafeCopies();
    // What the user sees first: the Safe Copies restored (or deleted, as the user
    // answers), the previous run's documents, the command line's documents in the mode
    // (a TCommandLineMode), or a new document. True when the program is to end now: the
    // documents to print have been printed. Printing from the command line leaves the Safe
    // Copies for the next start.
    bool StartUp(const std::vector<std::string>& commandLineDocuments, uint8_t mode);
    std::vector<std::string> SafeCopies;
    // The path of the document to activate once start-up is over.
    std::string DocToActivate;
    // Activates that document, with sounds muted; forgets the path when it is not open.
    void ActivateDocToActivate();

private:
    // OpenDocument with the Duvave Zidu's path: its bank's document stands in the list and
    // its window is shown. False when it was shown already (it is only activated).
    bool ShowDuvaveZidu(const TDoc* previousActive);
    // A picture file becomes a new document that holds it, centred, named after it.
    bool OpenPictureAsDocument(const std::string& path);
    // Steps of StartUp.
    void RestoreSafeCopies();
    void ReopenLastSession();
    // False when the documents could not all be printed.
    bool PrintOpenDocuments();

public:

    // Lays out every open document again, after the installed fonts changed.
    void ReformatAllDocuments();
    // Lays out and repaints every open document whose window is not minimized, after a
    // change of display options or colours.
    void RefreshAllViews();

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

    // --- Several documents at once (documents/SendDocuments.cpp, SideBySide.cpp) -----
    // Writes the documents into a zip archive, each under its file name without folder;
    // changed and never-saved documents go in with their current content. False after
    // any failure (reported by the writer or the save), and then no archive is left.
    bool SaveDocsAsZip(const std::vector<TDoc*>& docs, const std::string& archiveName);
    // Hands the documents to the e-mail program, as SaveDocsAsZip prepares them.
    void SendDocsByMail(const std::vector<TDoc*>& docs);
    // Shows the two documents' windows side by side (first the active one), or with two
    // nullptrs ends the arrangement and gives the windows back their placements and zooms.
    void ArrangeSideBySide(TDoc* first, TDoc* second);
    // Synchronized scrolling of the pair on or off ("SideBySide_SyncScroll"). Each document
    // of a shown pair keeps its present distance to the other, so that scrolling together
    // starts from where the two stand.
    void ToggleSideBySideSyncScroll();
    // The two documents of a shown pair change places: their windows exchange placements,
    // and what the arrangement gives back at its end stays with each document.
    void SwapSideBySide();
    // Orders Documents[i] and Documents[j] by file name without folder, ignoring case;
    // equal names keep a fixed order.
    int CompareDocumentsByName(size_t i, size_t j) const;
    // What the arrangement gives back when it ends, per document of SideBySideDocs.
    struct TSideBySideSaved
    {
        TWindowPlacement Placement {};
        int32_t Zoom { 100 };
        uint8_t ZoomKind { 0 };
    };
    bool SideBySideSaved { false };
    std::array<TSideBySideSaved, 2> SideBySideState {};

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

    // In the order they were opened; owned but for the Duvave Zidu's (see TDocDeleter).
    std::vector<TDocPtr> Documents;
    // Documents opened or created since start-up; only the lone-new-document rule reads
    // it.
    int32_t OpenedCount { 0 };
    // Makes the documents' windows; nullptr leaves documents windowless. Not owned.
    TDocWindowFactory* WindowFactory { nullptr };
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
    // The document projects opened, for the "Open Document Project" dialog.
    TFileList DocProjectFiles { TFileListKind::Files };
    // The reopen pair: a file that a save dialog is about to show, with its password
    // (protected), so that opening that file next does not ask for the password again.
    // Absolute; kept for this run only, never written anywhere.
    std::string ReopenFileName;
    std::string ReopenPassword;
};

// Gives the document the writing time and keystrokes remembered for its file.
void RestoreWritingTime(TDoc& doc, const std::string& path);

// The view mode new documents start in (setting "ViewMode" of "NewDocParams").
uint8_t NewDocViewMode();

// The caption of a document's window: "Duvave Zidu" for the Duvave Zidu, else its file
// name (the whole path with the "FullPaths" option), marked when it is an opened copy,
// read-only or a restored Safe Copy.
std::string DocumentCaptionText(const TDoc& doc);

// The picture format of a file by its extension (lower-cased): 0 bmp, 1 emf, 2 wmf,
// 3 jpg/jpeg, 4 gif, 5 png, 6 tif/tiff, 7 pcd, 8 pcx, 9 tga; 255 not a picture.
uint8_t PictureTypeOfFile(const std::string& fileName);

// The one document dispatcher of the program.
TDocDispatcher& GetDocDispatcher();

// The document whose window is active, or nullptr.
TDoc* GetActiveDoc();
void SetActiveDoc(TDoc* doc);

// The files of documents to be sent: each document's own file, or a temporary copy of it
// (changed, never saved, or opened as a copy), deleted when this goes.
class TFilesForSending
{
public:
    TFilesForSending() = default;
    TFilesForSending(const TFilesForSending&) = delete;
    TFilesForSending& operator=(const TFilesForSending&) = delete;
    ~TFilesForSending() { DeleteTemporaryCopies(); }
    // False when a temporary save failed (the save routine reported it).
    bool PrepareFilesForSending(const std::vector<TDoc*>& docs);
    // Deletes the temporary copies, the last first.
    void DeleteTemporaryCopies();
    std::vector<std::string> Paths;

private:
    std::vector<std::string> m_temporary;
};

// Copies the files under their display names (file names made unique as "name (1).ext")
// into a new temporary folder and hands them to the e-mail program; "Error launching
// mail client." when that cannot be started.
void SendFilesByMail(const std::vector<std::string>& names, const std::vector<std::string>& paths);

// Shows the rulers, scroll bars, status bar and mouse mode of the document's view: those
// of Print Preview or the normal ones. Nothing without a document.
void ApplyDocDisplayOptions(TDoc* doc);

// Makes the painters use the fixed standard colours while the document is in print
// preview, the user's screen colours otherwise (also with no document).
void ApplyDocColorMode(const TDoc* doc);
