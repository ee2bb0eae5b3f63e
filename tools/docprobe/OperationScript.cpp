/*
 * Interprets a line-based script of editing operations on a TDoc. RunLine splits a line into words
 * and handles caret, select, undo, redo, find, replace-all, type and type-autocorrect itself. It
 * looks every other name up in a static table, whose entries turn the parsed numbers into requests
 * passed to TDoc::Perform. A failing line returns false with its reason in m_error, and a search
 * line leaves its result in m_output; both are cleared at the start of each line. Search lines run
 * the program's search core with a message presenter that records messages instead of showing
 * them. Synopsis lists the accepted line forms from the same table.
 */
#include "OperationScript.h"

#include "editing/OperationRequests.h"
#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "panels/FindFormat.h"
#include "panels/FindReplaceCore.h"
#include "panels/SearchMatcher.h"
#include "panels/SearchPattern.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace {

// The most rows and columns a script may ask for: enough to try any layout, few enough
// that a random script cannot make the document huge.
inline constexpr int32_t MaxScriptCount = 200;

struct TWords
{
    std::vector<std::string_view> Items;
    std::string_view Rest; // the text after the name, for typed text
};

// Skips runs of blanks and tabs and cuts out the words between them. Rest is taken when the second
// word starts, so it runs to the line's end with inner and trailing blanks kept: for "type  a  b "
// Items is type, a, b and Rest is "a  b ".
TWords SplitWords(std::string_view line)
{
    TWords words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) {
            if (words.Items.size() == 1)
                words.Rest = line.substr(start);
            words.Items.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Accepts only a text that is wholly a decimal number with an optional leading minus: "12" gives
// 12, while "12a", "+3" and an empty text fail.
bool ParseInt(std::string_view text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

// A separator of the table conversions: a word for the usual ones, one character for
// itself, or a number for its code.
bool ParseSeparator(std::string_view text, int32_t& code)
{
    // Words are tried before single characters, and single characters before numbers. So "9" is
    // the character '9' (code 57), not a tab, and a code is read as a number only when it has two
    // or more characters, as "59". Codes outside 0..255 fail.
    if (text == "paragraphs" || text == "paragraph") {
        code = 2;
    } else if (text == "tab" || text == "tabs") {
        code = 9;
    } else if (text == "comma" || text == "commas") {
        code = 44;
    } else if (text.size() == 1) {
        // The byte value is taken unsigned, so a single non-ASCII byte gives 128..255 rather than
        // a negative code.
        code = static_cast<uint8_t>(text[0]);
    } else {
        return ParseInt(text, code) && code >= 0 && code <= 255;
    }
    return true;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

} // namespace

// Stores the reason and returns false, so a check can end with return Fail(...).
bool TOperationScript::Fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

namespace {

// The operations a script names: each takes its arguments (already numbers, or the
// separator) and performs the operation.
struct TScriptOperation
{
    const char* Arguments; // for the synopsis
    // RunLine requires exactly this many arguments after the name.
    int Count;             // how many whole numbers it takes
    // The first two numbers are counts of rows or columns, bounded by MaxScriptCount.
    bool Counts { false };
    // Receives exactly Count numbers; the last is a separator code when TakesSeparator holds for
    // the name.
    std::function<void(TDoc&, const std::vector<int32_t>&)> Run;
};

// Builds a paragraph format from UnsetParFormat with only the given attribute set and applies it
// to the selection in one request.
void SelectionFormat(TDoc& doc, TParAttr attr, int32_t value)
{
    TParFormat format = UnsetParFormat();
    format[attr] = value;
    doc.Perform(TFormatParagraphsRequest { .Fragment = doc.Selection.get(), .Format = format });
}

const std::map<std::string, TScriptOperation, std::less<>>& Operations()
{
    using A = const std::vector<int32_t>&;
    // Built once, on the first call. std::less<> lets RunLine look a string_view name up without
    // building a string, and the map's order gives Synopsis its alphabetical listing.
    static const std::map<std::string, TScriptOperation, std::less<>> operations = {
        // Tables.
        { "insert-table",
          { "ROWS COLUMNS", 2, true,
            [](TDoc& d, A a) {
                d.Perform(TInsertTableRequest { .Rows = a[0], .Columns = a[1] });
            } } },
        { "next-cell", { "", 0, false, [](TDoc& d, A) { d.Perform(TGoToNextCellRequest {}); } } },
        { "insert-row-or-column",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TInsertRowOrColumnRequest {}); } } },
        { "insert-rows-above",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TInsertRowsAboveRequest {}); } } },
        { "insert-rows-below",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TInsertRowsBelowRequest {}); } } },
        { "insert-columns-left",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TInsertColumnsLeftRequest {}); } } },
        { "insert-columns-right",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TInsertColumnsRightRequest {}); } } },
        { "insert-cells-down",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TInsertCellsRequest { .Down = 1 }); } } },
        { "insert-cells-right",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TInsertCellsRequest { .Down = 0 }); } } },
        { "merge-cells", { "", 0, false, [](TDoc& d, A) { d.Perform(TMergeCellsRequest {}); } } },
        { "split-cells",
          { "COLUMNS ROWS", 2, true,
            [](TDoc& d, A a) {
                // Split Cells takes its counts from the internal options, so they are set before
                // the request; they stay set after the line.
                GetOptions().Internal.SplitCellsColumns = a[0];
                GetOptions().Internal.SplitCellsRows = a[1];
                d.Perform(TSplitCellsRequest {});
            } } },
        { "split-table", { "", 0, false, [](TDoc& d, A) { d.Perform(TSplitTableRequest {}); } } },
        { "delete-cells-up",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TDeleteTablePartRequest { .Kind = 0 }); } } },
        { "delete-cells-left",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TDeleteTablePartRequest { .Kind = 1 }); } } },
        { "delete-rows",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TDeleteTablePartRequest { .Kind = 2 }); } } },
        { "delete-table",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TDeleteTablePartRequest { .Kind = 3 }); } } },
        { "distribute-rows",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TDistributeRowsRequest {}); } } },
        { "distribute-columns",
          { "", 0, false, [](TDoc& d, A) { d.Perform(TDistributeColumnsRequest {}); } } },
        { "join-with-preceding-table",
          { "PARAGRAPH", 1, false,
            [](TDoc& d, A a) {
                d.Perform(TJoinWithPrecedingTableRequest { .Paragraph = a[0] });
            } } },
        { "table-to-text",
          { "SEPARATOR", 1, false,
            [](TDoc& d, A a) {
                // The separator is passed through the options as well and remains there
                // afterwards.
                GetOptions().Internal.TableToTextSeparator = a[0];
                d.Perform(TTableToTextRequest {});
            } } },
        { "text-to-table",
          { "COLUMNS ROWS SEPARATOR", 3, true,
            [](TDoc& d, A a) {
                // Columns come first on the line. Counts bounds the columns and rows but not the
                // separator.
                d.Perform(TTextToTableRequest { .Columns = a[0], .Rows = a[1], .Separator = a[2] });
            } } },
        // Paragraphs.
        { "join-paragraphs",
          { "FIRST LAST", 2, false,
            [](TDoc& d, A a) {
                d.Perform(TJoinParagraphsRequest { .First = a[0], .Last = a[1] });
            } } },
        { "split-at-lines",
          { "FIRST LAST", 2, false,
            [](TDoc& d, A a) {
                d.Perform(TSplitParagraphsAtLinesRequest { .First = a[0], .Last = a[1] });
            } } },
        { "sort-paragraphs",
          { "FIRST LAST ORDER", 3, false,
            [](TDoc& d, A a) {
                // Any nonzero ORDER becomes 1, and zero stays 0.
                d.Perform(TSortParagraphsRequest {
                    .First = a[0], .Last = a[1], .Order = static_cast<uint8_t>(a[2] != 0) });
            } } },
        { "move-paragraphs",
          { "DIRECTION", 1, false,
            [](TDoc& d, A a) {
                // Only the sign matters: negatives give -1, and zero and positives give 1.
                d.Perform(TMoveParagraphsRequest { .Direction = a[0] < 0 ? -1 : 1 });
            } } },
        // Formatting of the selection.
        { "align",
          { "ALIGNMENT", 1, false,
            [](TDoc& d, A a) {
                // Alignments outside 0..3 are clamped: 7 becomes 3 and -2 becomes 0.
                SelectionFormat(d, TParAttr::Alignment, std::clamp(a[0], 0, 3));
            } } },
        { "step-paragraph",
          { "KIND STEP", 2, false,
            [](TDoc& d, A a) {
                // KIND is cast to eight bits, so 257 arrives as 1.
                d.Perform(TStepParagraphFormatRequest { .Fragment = d.Selection.get(),
                                                        .Kind = static_cast<uint8_t>(a[0]),
                                                        .Step = a[1] });
            } } },
        { "step-char",
          { "ATTRIBUTE STEP", 2, false,
            [](TDoc& d, A a) {
                d.Perform(TStepCharAttributeRequest { .Attribute = a[0], .Step = a[1] });
            } } },
        // Text.
        { "delete",
          { "", 0, false,
            [](TDoc& d, A) {
                // Deletes only the selection's first range, even when select made several.
                const TTextRange range = d.Selection->Item(0);
                d.Perform(TDeleteRangeRequest {
                    .Fragment = d.Selection.get(), .Start = range.Start, .End = range.End });
            } } },
    };
    return operations;
}

// Whether the operation takes a conversion separator as its last argument.
bool TakesSeparator(std::string_view name)
{
    return name == "table-to-text" || name == "text-to-table";
}

} // namespace

namespace {

// The texts and options of a search line: each text a word or a double-quoted text
// (blanks kept; a quote itself is written "^34"), then option words.
bool ParseSearchArguments(std::string_view rest, size_t texts, std::vector<std::u16string>& out,
                          uint8_t& options, std::string& error)
{
    // Option words must match exactly. Each adds its flag, so repeating one changes nothing.
    static const std::map<std::string_view, uint8_t, std::less<>> optionWords = {
        { "exact", soExactMatch },
        { "words", soWholeWords },
        { "wildcards", soWildcards },
        { "backward", soBackward },
    };
    options = 0;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
            ++i;
        if (i >= rest.size())
            break;
        std::string_view word;
        // A quoted text runs to the next quote; an empty pair "" gives an empty text.
        if (rest[i] == '"') {
            const size_t close = rest.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "a quoted text without its closing quote";
                return false;
            }
            word = rest.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t start = i;
            while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t')
                ++i;
            word = rest.substr(start, i - start);
        }
        // The first texts words are the texts, quoted or not, and every later word must be an
        // option. An option word in a text's place is taken as text: "find exact" searches for
        // "exact".
        if (out.size() < texts) {
            out.push_back(Utf8ToWide(word));
            continue;
        }
        const auto option = optionWords.find(word);
        if (option == optionWords.end()) {
            error = "unknown search option " + Quoted(word) +
                    " (exact, words, wildcards, backward)";
            return false;
        }
        options |= option->second;
    }
    // Reached when the line ran out before all texts were read, including a line with nothing
    // after the name.
    if (out.size() < texts) {
        error = texts == 1 ? "takes the text to find" : "takes the text to find and its replacement";
        return false;
    }
    return true;
}

std::string PositionText(const TTextPosition& position)
{
    return std::to_string(position.Paragraph) + ":" + std::to_string(position.Offset);
}

// The search commands speak through messages: a script collects them as its output and
// answers their questions with No, so that a line searches once from where the script
// stands (a script that means the whole document puts the caret at its start first).
class TScriptMessages
{
public:
    // Turns suppression off so that the presenter is reached, keeping the earlier setting to
    // restore, and empties the texts left by an earlier line.
    TScriptMessages() : m_wereSuppressed(SetMessagesSuppressed(false))
    {
        Texts().clear();
        SetMessagePresenter(Present);
    }
    TScriptMessages(const TScriptMessages&) = delete;
    TScriptMessages& operator=(const TScriptMessages&) = delete;
    ~TScriptMessages()
    {
        // The presenter is removed before suppression is restored, undoing the constructor's steps
        // in reverse.
        SetMessagePresenter(nullptr);
        SetMessagesSuppressed(m_wereSuppressed);
    }

    // Static because Present is a plain function with no object. The texts outlive each
    // TScriptMessages and are cleared only by the next one's constructor.
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static std::string Joined()
    {
        std::string joined;
        for (const std::string& text : Texts())
            joined += (joined.empty() ? "" : "\n") + text;
        return joined;
    }

private:
    // Records the text with its carriage returns turned into blanks. A question that offers No is
    // answered No; anything else is answered OK.
    static int32_t Present(TMsgDlgType /*type*/, const std::string& text, TMsgDlgButtons buttons)
    {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\r', ' ');
        Texts().push_back(std::move(line));
        return (buttons & ButtonSet({ mbNo })) ? mrNo : mrOk;
    }

    bool m_wereSuppressed;
};

} // namespace

// find: Find Next from the selection in the search direction; the occurrence becomes the
// selection. replace-all: Replace All from the caret, one undoable step. Both run the
// program's own search commands on a search core of the script's own.
bool TOperationScript::RunSearchLine(std::string_view name, std::string_view arguments)
{
    const bool replacing = name == "replace-all";
    std::vector<std::u16string> texts;
    uint8_t options = 0;
    std::string error;
    // replace-all needs two texts and find needs one; an error is prefixed with the quoted
    // operation name.
    if (!ParseSearchArguments(arguments, replacing ? 2 : 1, texts, options, error))
        return Fail(Quoted(name) + ": " + error);

    // A pair of patterns of the script's own: the program's pair belongs to its window.
    TSearchPatterns patterns;
    TFindReplaceCore core(patterns);
    core.FindText = texts[0];
    if (replacing)
        core.ReplaceText = texts[1];
    core.Options = options;
    // Refusals are the script's errors; the commands would show them in the window.
    const TCompileResult find = patterns.CompileFind(core.FindText, (options & soWildcards) != 0,
                                                     (options & soWholeWords) != 0, core.FindFormat);
    // A refusal with no text still fails the line, with only the general message.
    if (!find.Ok)
        return Fail("the find pattern is invalid" + (find.Refusal.empty() ? "" : ": " + find.Refusal));
    if (replacing) {
        const TCompileResult replace =
            patterns.CompileReplace(core.ReplaceText, (options & soWildcards) != 0);
        if (!replace.Ok)
            return Fail("the replacement is invalid" +
                        (replace.Refusal.empty() ? "" : ": " + replace.Refusal));
    }

    // Installed only after the argument and pattern checks have passed, and removed when the
    // function returns.
    TScriptMessages messages;
    if (replacing)
        core.FindAllOrReplaceAll(m_doc, 1);
    else
        core.FindNext(m_doc);
    // Find Next says nothing when it finds.
    if (!replacing && TScriptMessages::Texts().empty()) {
        // The occurrence found is now the selection, so its bounds and text form the output, as
        // found 0:4-0:7 "the", with the text in the find-escape form.
        TTextRange selected;
        FragmentBounds(*m_doc.Selection, selected);
        m_output = "found " + PositionText(selected.Start) + "-" + PositionText(selected.End) +
                   " \"" +
                   WideToUtf8(m_doc.GetRangeFullTextW(selected, TDoc::stFindEscapes)) + "\"";
        return true;
    }
    // Otherwise the collected messages, joined by line feeds, are the output; no messages give an
    // empty output.
    m_output = TScriptMessages::Joined();
    return true;
}

namespace {

// The typed text with "\t" as a tab and "\r" as Enter ("\\" for a backslash).
std::string Unescaped(std::string_view text)
{
    std::string codes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            codes += text[i];
            continue;
        }
        const char escaped = text[++i];
        codes += escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
    }
    return codes;
}

} // namespace

// Types one byte at a time, as key presses would. After each word separator or apostrophe it asks
// AutoCorrect to look at the word before it, but only while the as-you-type option is set; the
// option is read again for each character.
void TOperationScript::TypeWithAutocorrect(std::string_view text)
{
    for (const char c : Unescaped(text)) {
        const auto code = static_cast<uint8_t>(c);
        // After Enter AutoCorrect looks back from the paragraph mark it put in, as the
        // window does.
        const TTextPosition typedAt = m_doc.Caret;
        TMemory character;
        character.AppendByte(code);
        m_doc.Perform(TInsertAtCaretRequest { .Text = character, .Flags = 0 });
        const bool asYouType =
            (GetOptions().Autocorrect.Flags & TAutocorrectOptions::acAsYouType) != 0;
        if (asYouType && (IsWordSeparator(code) || code == '\'')) {
            // For Enter the position from before the insertion is used; otherwise it is the caret
            // after the typed character.
            const TTextPosition position = code == '\r' ? typedAt : m_doc.Caret;
            m_doc.Perform(TAutocorrectTypedWordRequest { .Typed = code, .Position = position });
        }
    }
}

bool TOperationScript::RunLine(std::string_view line)
{
    // Both are cleared first, so they describe only the line being run.
    m_error.clear();
    m_output.clear();
    const TWords words = SplitWords(line);
    // Empty lines and lines whose first word starts with # succeed and do nothing; the # need not
    // be followed by a blank.
    if (words.Items.empty() || words.Items[0].front() == '#')
        return true;
    const std::string_view name = words.Items[0];
    std::vector<int32_t> numbers;
    // Demands exactly wanted arguments and parses them in order into numbers, reading the last as
    // a separator when separator is set. On the first bad word it returns false, leaving the
    // earlier numbers pushed.
    const auto numbersOf = [&](size_t wanted, bool separator) {
        if (words.Items.size() != wanted + 1)
            return Fail(Quoted(name) + " takes " + std::to_string(wanted) + " argument(s)");
        for (size_t i = 1; i <= wanted; ++i) {
            int32_t value = 0;
            const bool ok = separator && i == wanted ? ParseSeparator(words.Items[i], value)
                                                     : ParseInt(words.Items[i], value);
            if (!ok)
                return Fail("not a number: " + Quoted(words.Items[i]));
            numbers.push_back(value);
        }
        return true;
    };
    // A range may end after a paragraph's mark; the caret stands before it at the latest.
    const auto validPlace = [&](int32_t paragraph, int32_t offset, bool rangeEnd) {
        return paragraph >= 0 && paragraph < m_doc.ParCount() && offset >= 0 &&
               offset < m_doc.Par(paragraph)->Length() + (rangeEnd ? 1 : 0);
    };

    if (name == "caret") {
        if (!numbersOf(2, false))
            return false;
        if (!validPlace(numbers[0], numbers[1], false))
            return Fail("no such place in the document");
        // The caret moves first, then the selection is cleared and the current format is refreshed
        // for the new place.
        m_doc.SetCursorPos(numbers[0], numbers[1], 0, 0);
        m_doc.ClearSelection(0);
        m_doc.UpdateCurrentFormat();
        return true;
    }
    if (name == "select") {
        const size_t count = words.Items.size() - 1;
        // 4, 8 or 12 numbers give one, two or three ranges; 3 or 6 numbers fail.
        if (count == 0 || count % 4 != 0)
            return Fail("\"select\" takes four numbers a range: P1 O1 P2 O2 ...");
        if (!numbersOf(count, false))
            return false;
        // Every pair, starts and ends alike, is checked as a range end, so a start may also stand
        // after a paragraph mark.
        for (size_t i = 0; i < count; i += 2) {
            if (!validPlace(numbers[i], numbers[i + 1], true))
                return Fail("no such place in the document");
        }
        // The caret is put at the first range's end before SetSelection makes that range the
        // selection. Further ranges are appended after it, and the set is normalized only when
        // there are several.
        m_doc.SetCursorPos(numbers[2], numbers[3], 0, 0);
        m_doc.SetSelection(numbers[0], numbers[1], numbers[2], numbers[3], 0);
        for (size_t i = 4; i < count; i += 4) {
            TTextRange range;
            MakeRange(numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3], range);
            m_doc.Selection->Insert(m_doc.Selection->Count(), range);
        }
        if (count > 4)
            m_doc.NormalizeSelection(*m_doc.Selection);
        m_doc.UpdateCurrentFormat();
        return true;
    }
    if (name == "undo" || name == "redo") {
        if (!numbersOf(0, false))
            return false;
        const bool undo = name == "undo";
        // Fails with "nothing to undo" or "nothing to redo" instead of calling on an empty
        // history.
        if (undo ? !m_doc.CanUndo() : !m_doc.CanRedo())
            return Fail(std::string("nothing to ") + std::string(name));
        if (undo)
            m_doc.Undo(true);
        else
            m_doc.Redo();
        return true;
    }
    // The rest of the line is passed, so quoted texts keep their blanks.
    if (name == "find" || name == "replace-all")
        return RunSearchLine(name, words.Rest);
    if (name == "type") {
        if (words.Items.size() < 2)
            return Fail("\"type\" takes the text to type");
        TMemory text;
        // Inserts the rest of the line as one insertion, with no AutoCorrect and no escapes: "\t"
        // stays two characters.
        text.AppendString(std::string(words.Rest));
        m_doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
        return true;
    }

    if (name == "type-autocorrect") {
        if (words.Items.size() < 2)
            return Fail("\"type-autocorrect\" takes the text to type");
        TypeWithAutocorrect(words.Rest);
        return true;
    }

    const auto& operations = Operations();
    const auto found = operations.find(name);
    if (found == operations.end())
        return Fail("unknown operation " + Quoted(name));
    const TScriptOperation& operation = found->second;
    // For the two separator operations, the last number is parsed by ParseSeparator.
    if (!numbersOf(static_cast<size_t>(operation.Count), TakesSeparator(name)))
        return false;
    // For counted operations the first two numbers must lie within 0..MaxScriptCount; the third
    // number of text-to-table, its separator, is not bounded here.
    for (size_t i = 0; operation.Counts && i < 2; ++i) {
        if (numbers[i] < 0 || numbers[i] > MaxScriptCount)
            return Fail("count out of range (0.." + std::to_string(MaxScriptCount) +
                        "): " + std::to_string(numbers[i]));
    }
    // The line succeeds whatever the request did, since the operations report nothing back.
    operation.Run(m_doc, numbers);
    return true;
}

std::vector<std::string> TOperationScript::Synopsis()
{
    // The forms RunLine handles itself come first, then the table's names in the map's
    // alphabetical order with their argument words.
    std::vector<std::string> lines = { "caret PARAGRAPH OFFSET",
                                       "select P1 O1 P2 O2 [P1 O1 P2 O2 ...]", "undo", "redo",
                                       "type TEXT", "type-autocorrect TEXT (\\t tab, \\r Enter)",
                                       "find TEXT [exact] [words] [wildcards] [backward]",
                                       "replace-all TEXT REPLACEMENT [exact] [words] [wildcards]" };
    for (const auto& [name, operation] : Operations()) {
        const std::string arguments = operation.Arguments;
        lines.push_back(arguments.empty() ? name : name + " " + arguments);
    }
    return lines;
}
