#pragma once

#include "documents/DocWindowFactory.h"
#include "model/DocumentHost.h"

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
// creation and closing of a document with its window. It is the engine's document host
// from its making to its end.
class TDocDispatcher : public TDocumentHost
{
public:
    TDocDispatcher();
    TDocDispatcher(const TDocDispatcher&) = delete;
    TDocDispatcher& operator=(const TDocDispatcher&) = delete;
    // Closes every open document, the last first.
    ~TDocDispatcher() override;

    // Documents open together at most: more would make editing sluggish.
    static constexpr int32_t MaxDocuments = 100;
    // The Duvave Zidu's reserved path: a zero character and "duvavezidu". As a C string
    // it is empty, so it never reaches the file system as a path.
    static const std::string DuvaveZiduPath;

    // The open document with that file name, the most recently opened first, or nullptr.
    // File names on this system are case-sensitive, so they are compared exactly; with
    // expand the name is first made absolute.
    TDoc* FindDoc(const std::string& fileName, bool expand = false) const override;
    // The document's place in Documents; -1 when it is not open (it may have closed since
    // a caller kept its address).
    int32_t IndexOf(const TDoc* doc) const;
    // Whether another document may open; at the limit the user is told and it may not.
    bool CanOpenMoreDocuments() const;
    // Opens any file by its kind (document, picture, project); true when a document was
    // opened, false when nothing new was (an open document is only activated).
    bool OpenFile(const std::string& fileName) override;
    // Opens a document file in the format (0-6 expected, 7 or more detected) with flags
    // (ofRestoredSafeCopy, ofKeepOutOfHistory); true when it was opened, false when nothing
    // new was (an open document is only activated, a failure has been reported).
    bool OpenDocument(const std::string& fileName, uint8_t formatCode, uint32_t flags) override;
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

    // Files dropped on the program, in drop order: opened (stopping at the document
    // limit), or inserted at the command's document (a new one when none is open) as
    // one undo step. Empty names are dropped and shortcuts followed. Inserting puts in
    // the content of documents and pictures only; other files go in as links to them.
    void HandleDroppedFiles(const std::vector<std::string>& fileNames, TDropMode mode) override;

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
    std::vector<TDoc*> OpenDocuments() const override;

public:

    // Lays out every open document again, after the installed fonts changed.
    void ReformatAllDocuments() override;
    // Lays out and repaints every open document whose window is not minimized, after a
    // change of display options or colours.
    void RefreshAllViews();
    // The templates and display options, as the documents code gives them.
    void ApplyDocDisplayOptions(TDoc* doc) override;
    TTemplateDoc OpenTemplate(const std::string& name) override;
    std::string TemplateForFormat(int32_t format) const override;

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

    // In the order they were opened; owned but for the Duvave Zidu's (see TDocDeleter).
    std::vector<TDocPtr> Documents;
    // Documents opened or created since start-up; only the lone-new-document rule reads
    // it.
    int32_t OpenedCount { 0 };
    // Makes the documents' windows; nullptr leaves documents windowless. Not owned.
    TDocWindowFactory* WindowFactory { nullptr };
};

// Gives the document the writing time and keystrokes remembered for its file.
void RestoreWritingTime(TDoc& doc, const std::string& path);

// The view mode new documents start in (setting "ViewMode" of "NewDocParams").
uint8_t NewDocViewMode();

// The caption of a document's window: "Duvave Zidu" for the Duvave Zidu, else its file
// name (the whole path with the "FullPaths" option), marked when it is an opened copy,
// read-only or a restored Safe Copy.
std::string DocumentCaptionText(const TDoc& doc);

// The one document dispatcher of the program.
TDocDispatcher& GetDocDispatcher();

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
