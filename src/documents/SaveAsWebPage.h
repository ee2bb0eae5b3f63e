#pragma once

#include <string>

class TDoc;
struct THtmlPageInputs;

// Save as Web Page: the user picks the page's file name, title, keywords, author, whether
// pictures go into a folder of their own and a background; the save routine's HTML writer
// writes the page under the picture names chosen here. In the command manager's
// selection-export mode the same routine writes the clipboard's HTML copy without a dialog.

// The folder of the clipboard's HTML copy, "KyvHTMLClip" in the temporary folder, with "/".
std::string HtmlClipFolder();

// The whole export of the document; footnote and endnote numbering is made continuous for
// the page and put back afterwards. Option changes made in a cancelled dialog are dropped.
void SaveAsWebPage(TDoc& doc);

// The page's file and the texts of its head. The writer takes them from the document's
// properties, which hold them only while the page is written.
struct TWebPageTexts
{
    std::string FileName;
    std::u16string Title;
    std::u16string Keywords;
    std::u16string Author;
};

// Writes the page into its file with the picture names of NameWebPictures; the document
// keeps its name, format, state and properties. False when the save routine failed (it
// has said why).
bool WriteWebPage(TDoc& doc, const TWebPageTexts& page);

// Writes the page under its file name without folder into a new temporary folder, the
// previous preview's folder of this run deleted, and opens it in the browser. The page's
// path; empty when it could not be written.
std::string PreviewWebPage(TDoc& doc, const TWebPageTexts& page);

// Chooses the picture files of a page whose pictures go into the folder (the page's folder
// followed by page.PictureFolder): the background picture first (id 0), then picture
// bullets and the objects of the main text and the notes in text order ("Img000001.png",
// "Img000002.jpg" ...), passing over names whose files exist. In selection-export mode
// only the selected paragraphs count and the names carry the tick count.
void NameWebPictures(TDoc& doc, const std::string& folder, THtmlPageInputs& page);
