#pragma once

#include <string>

class TDocObject;
struct TOpenState;

// Fetches linked pictures that live on web servers; replaceable so that tests and
// builds without network access need none.
class TLinkedPictureFetcher
{
public:
    virtual ~TLinkedPictureFetcher() = default;
    // Copies the resource of an http or https URL into a new local file and returns its
    // path; empty on failure. The caller deletes the file.
    virtual std::string Fetch(const std::string& url) = 0;
};
// nullptr (the default): pictures on web servers stay placeholders.
void SetLinkedPictureFetcher(TLinkedPictureFetcher* fetcher);

// The fix-ups that turn what a reader produced into the document model's invariants,
// run by the open routine after a successful read.

// MS Word documents keep the pictures of picture bullets in the text, inside a hidden
// "_PictureBullets" bookmark: the list levels that name them by number get them as
// their bullets, and the bookmark goes with its text.
void ApplyPictureBullets(TOpenState& state);
// MS Word documents carry the caret position and the writing target in hidden
// bookmarks: both are taken over and the bookmarks removed.
void RestorePositionBookmarks(TOpenState& state);
// Styles: a Normal style, each style reduced to its differences from its base, heading
// outline levels and list references made valid; paragraphs take their style's list
// and outline level.
void ResolveLoadedStyles(TOpenState& state);
// Old-style paragraph numbering gives every paragraph a list of its own: runs of such
// paragraphs share one list again so that their numbers continue.
void MergeImportedLists(TOpenState& state);
// Whether MergeImportedLists applies: lists of a format that may number paragraphs one
// by one, and no list table that already defined them.
bool NeedsImportedListMerge(const TOpenState& state);
// INCLUDEPICTURE fields become the pictures they link to: a local file, or (when the
// option allows it) a download; a field whose result already shows a real picture
// is dropped and the picture kept. A field that only links (\d) is kept, the picture
// shown as its result.
void ResolveLinkedPictures(TOpenState& state);
// A picture whose top and bottom thirds are all white: the placeholder that other
// programs leave for a picture they did not embed.
bool IsBlankPicture(TDocObject& picture);
// Every list level gets indents, and a bullet in a symbol font is moved to the
// font's symbol area.
void FixBulletSymbols(TOpenState& state);
// Note reference marks and note numbers styled with the file's "Footnote Reference" or
// "Endnote Reference" character style become note fields, and the styles' formats the
// document's formats of such marks.
void ApplyNoteReferenceStyles(TOpenState& state);
// Every table row ends in an end-of-row paragraph inside its story: a row that lacks one
// gets one, with a row record that matches its cells. Tables a reader flagged
// (dfTablesNeedNormalisation) also get shared padding, snapped left edges, drawable
// borders and consistent borders of vertically merged cells.
void NormalizeLoadedTables(TOpenState& state);
