#pragma once

#include <string>
#include <string_view>
#include <vector>

class TDoc;

// Runs small scripts of editing operations on a document, one operation a line, so that
// an operation can be checked by rendering the document before and after it (docprobe
// run) and driven at random (the table fuzz target). Paragraphs are indexes into the
// document's paragraph list, offsets positions within them. A line is its name and
// whole-number arguments, e.g.
//   select 3 0 5 2        caret 4 0        insert-table 3 2       table-to-text ,
// The search lines take texts (a word, or a double-quoted text that may hold blanks)
// and option words, and say what they did in Output():
//   find "the cat" exact   replace-all colour color words
// Blank lines and lines starting with '#' do nothing.
class TOperationScript
{
public:
    explicit TOperationScript(TDoc& doc) : m_doc(doc) {}

    // Runs one line; false, with Error() telling why, for a line it cannot run. An
    // operation that finds nothing to do is not an error.
    bool RunLine(std::string_view line);
    const std::string& Error() const { return m_error; }
    // What the last line reports (search lines: what was found or replaced); empty for
    // the others.
    const std::string& Output() const { return m_output; }

    // One line per operation: its name and arguments, for the help text.
    static std::vector<std::string> Synopsis();

private:
    bool Fail(std::string message);
    bool RunSearchLine(std::string_view name, std::string_view arguments);
    // Types the text character by character as the document window does, AutoCorrect
    // after every separator and apostrophe while "Autocorrect as you type" is on.
    void TypeWithAutocorrect(std::string_view text);

    TDoc& m_doc;
    std::string m_error;
    std::string m_output;
};
