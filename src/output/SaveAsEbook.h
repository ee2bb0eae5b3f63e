#pragma once

#include <string>

class TDoc;

// What an e-book carries besides the document's text.
struct TSaveDocAsEbook_Options
{
    std::u16string Title;
    std::u16string Author;
    std::u16string Subject;
    std::u16string Description;
    std::u16string Publisher;
    std::u16string Identifier;
    std::u16string Coverage;
    std::u16string Rights;
    std::u16string Price;
    std::u16string PublicationDate; // "2024-03-05"
};

// Writes the document as an EPUB file; true when the file was written.
// Stand-in until the e-book writer is built: writes nothing and fails.
inline bool PrepareAndWriteEbook(TDoc& /*doc*/, const std::string& /*epubPath*/,
                                 const TSaveDocAsEbook_Options& /*options*/)
{
    return false;
}

// Turns the EPUB file into a MOBI file beside it with the outside converter, offering to
// fetch the converter when it is missing.
// Stand-in until the e-book writer is built: converts nothing.
inline void ConvertEbookToMobi(const std::string& /*epubPath*/) {}
