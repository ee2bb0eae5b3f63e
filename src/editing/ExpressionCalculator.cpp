#include "editing/ExpressionEvaluator.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "io/SaveDocument.h"
#include "model/ClipboardAccess.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/Locale.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t CalculateSound = 2660;
// The optional question whether to look for an expression around the caret.
constexpr int32_t DetectExpressionQuestion = 34;
// Detection reads this many positions to each side of the caret, and this many in all
// when one side has fewer.
constexpr int32_t DetectionReach = 32;
constexpr int32_t DetectionWindow = 2 * DetectionReach;

// A piece of one paragraph, from Start to End.
struct TPiece
{
    int32_t Paragraph { 0 };
    int32_t Start { 0 };
    int32_t End { 0 };
};

// The piece as the evaluator reads it: single-line 8-bit text, a byte per position.
std::string PieceText(TDoc& doc, const TPiece& piece)
{
    TTextRange range;
    MakeRange(piece.Paragraph, piece.Start, piece.Paragraph, piece.End, range);
    TMemory memory;
    if (!SaveRangeToMemory(doc, range, fmtPlainText, sfCopy | sfSingleLine, memory))
        return {};
    return std::string(reinterpret_cast<const char*>(memory.Data()),
                       static_cast<size_t>(memory.Size()));
}

// The pieces of the ranges, a piece per paragraph a range touches, without paragraph marks
// and without empty pieces.
std::vector<TPiece> SelectedPieces(const TDoc& doc, const TCompoundFragment& selection)
{
    std::vector<TPiece> pieces;
    for (int32_t i = 0; i < selection.Count(); ++i) {
        const TTextRange& range = selection.Item(i);
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
            const int32_t length = doc.Par(p)->Length();
            const int32_t start = p == range.Start.Paragraph ? range.Start.Offset : 0;
            int32_t end = p == range.End.Paragraph ? range.End.Offset : length;
            if (end >= length)
                end = length - 1;
            if (end > start)
                pieces.push_back({ p, start, end });
        }
    }
    return pieces;
}

// Selects the faulty part of the piece, the caret at its start, and names the fault.
void ReportCalculationError(TDoc& doc, const TPiece& piece, const TCalculationError& error)
{
    const int32_t start = std::clamp(piece.Start + error.Offset, piece.Start, piece.End);
    const int32_t end = std::clamp(start + error.Length, start, piece.End);
    {
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.SetCursorPos(piece.Paragraph, start, 0, TDoc::scRemoveSelection);
        if (end > start)
            doc.SetSelection(piece.Paragraph, start, piece.Paragraph, end, 0);
    }
    doc.ScrollCaretIntoView(TDoc::svCentre);
    // The message quotes the document's text, which is in its code page.
    const std::string message = WideToUtf8(AnsiToWide(error.Message, GetDefaultCodePage()));
    ShowError(FormatMessageText("Calculation error: %s.", { message }));
}

void OfferDetection(TDoc& doc)
{
    const int32_t answer = MessageDialogOptional(OptionalMessage(DetectExpressionQuestion).Text,
                                                 mtConfirm, DetectExpressionQuestion);
    if (answer != mrYes) {
        ShowInformation(FormatMessageText("The \"%s\" operation can only be applied to a "
                                          "selection of text.\rMake a selection and try again.",
                                          { UndoName(unCalculateExpression) }));
        return;
    }
    if (!doc.DetectExpressionAtCaret())
        ShowInformation("Pelorind could not detect any calculable expression in this "
                        "document.\rPlease, select the desired expression manually and try "
                        "again.");
}

// What a detected expression is not to start with: blanks, and the division signs that make
// a stretch like "/ 4" evaluate (as a reciprocal) though it is only the end of a division.
bool IsCandidateLead(char c)
{
    return IsExpressionBlank(c) || c == '/' || c == ':';
}

} // namespace

// Every selected line is evaluated and the values summed; a line that fails is selected
// and named, and then nothing goes on the clipboard.
void TDoc::CalculateExpression()
{
    if (!HasSelection()) {
        OfferDetection(*this);
        return;
    }
    // Errors select their own text: the pieces are taken from the selection beforehand.
    const std::vector<TPiece> pieces = SelectedPieces(*this, *Selection);
    TCalculationTally tally;
    long double sum = 0;
    bool allEvaluated = true;
    for (const TPiece& piece : pieces) {
        const std::string text = PieceText(*this, piece);
        long double value = 0;
        TCalculationError error;
        bool evaluated = TryEvaluateExpression(text, value, tally, error);
        if (evaluated && !std::isfinite(sum + value)) {
            error = { "overflow", 0, static_cast<int32_t>(text.size()) };
            evaluated = false;
        }
        if (!evaluated) {
            ReportCalculationError(*this, piece, error);
            allEvaluated = false;
            continue;
        }
        sum += value;
    }
    if (!allEvaluated)
        return;

    // Marked as not made of whole words, so that pasting it next to a word adds no space.
    GetClipboardAccess().SetUnicodeText(
        FormatCalculationResult(sum, tally, GetUserDecimalSeparator()), true);
    PlayEventSound(CalculateSound);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

// Tries every stretch of text around the caret, up to DetectionReach positions to each
// side, and selects the longest that evaluates; of equally long ones the leftmost.
bool TDoc::DetectExpressionAtCaret()
{
    const int32_t paragraph = Caret.Paragraph;
    const int32_t offset = Caret.Offset;
    const int32_t after = std::max(0, Par(paragraph)->Length() - offset - 1);
    int32_t left = std::min(offset, DetectionReach);
    int32_t right = std::min(after, DetectionReach);
    if (left == DetectionReach && right < DetectionReach)
        left = std::min(offset, DetectionWindow - right);
    if (right == DetectionReach && left < DetectionReach)
        right = std::min(DetectionWindow - left, after);
    if (left + right == 0)
        return false;

    const std::string text = PieceText(*this, { paragraph, offset - left, offset + right });
    const int32_t size = static_cast<int32_t>(text.size());
    int32_t bestStart = 0;
    int32_t bestEnd = 0;
    bool found = false;
    for (int32_t n = left; n >= 0; --n) {
        for (int32_t c = 0; c <= right; ++c) {
            const int32_t from = left - n;
            const int32_t to = std::min(left + c, size);
            if (n + c == 0 || from >= to)
                continue;
            long double value = 0;
            TCalculationTally tally;
            TCalculationError error;
            if (!TryEvaluateExpression(std::string_view(text).substr(from, to - from), value, tally,
                                       error))
                continue;
            int32_t start = from;
            int32_t end = to;
            while (start < end && IsCandidateLead(text[start]))
                ++start;
            while (end > start && IsExpressionBlank(text[end - 1]))
                --end;
            if (!found || end - start > bestEnd - bestStart) {
                found = true;
                bestStart = start;
                bestEnd = end;
            }
        }
    }
    if (!found)
        return false;

    const int32_t base = offset - left;
    {
        TPushedFlags noScroll(*this, { dfNoCaretScroll });
        SetCursorPos(paragraph, base + bestEnd, 0, scRemoveSelection);
        SetSelection(paragraph, base + bestStart, paragraph, base + bestEnd, 0);
    }
    ScrollCaretIntoView(svPlain);
    return true;
}
