#include "foundation/Abort.h"
#include "foundation/CodePages.h"
#include "foundation/NumberTexts.h"
#include "io/SaveState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

bool IsFinalMark(uint8_t code)
{
    return code == ccParagraphMark || code == ccSectionBreak;
}

class TPlainTextWriter
{
public:
    TPlainTextWriter(TSaveState& state, bool utf16)
        : m_state(state), m_doc(state.Doc), m_utf16(utf16),
          m_singleLine((state.Options.Flags & sfSingleLine) != 0)
    {}

    void Write()
    {
        TTextRange range = m_state.Options.Range;
        const int32_t first = range.Start.Paragraph;
        m_last = range.End.Paragraph;
        if (first < 0 || m_last >= m_doc.ParCount() || first > m_last)
            return;
        // A text file should not end with a line break of its own.
        // The document's last paragraph may end without a mark: only a mark is dropped.
        const TPar& lastPar = *m_doc.Par(m_last);
        if (!m_state.IsMemoryTarget() && range.End.Offset >= lastPar.Length() &&
            range.End.Offset > 0 && IsFinalMark(lastPar.CodeAt(lastPar.Length() - 1))) {
            range.End.Offset = m_doc.Par(m_last)->Length() - 1;
            m_trimmedEnd = true;
        }
        if (first == m_last) {
            WriteParagraph(first, range.Start.Offset, range.End.Offset);
        } else {
            WriteParagraph(first, range.Start.Offset, m_doc.Par(first)->Length());
            NextProgress();
            for (int32_t p = first + 1; p < m_last; ++p) {
                WriteParagraph(p, 0, m_doc.Par(p)->Length());
                NextProgress();
            }
            WriteParagraph(m_last, 0, range.End.Offset);
        }
        m_state.FlushSaveBuffer();
    }

private:
    void NextProgress()
    {
        ++m_state.ProgressCount;
        m_state.UpdateSaveProgress();
    }

    void WriteParagraph(int32_t p, int32_t from, int32_t to)
    {
        TPar& par = *m_doc.Par(p);
        to = std::min(to, par.Length());
        if (from == 0 && (to == par.Length() || (m_trimmedEnd && p == m_last)))
            WriteListLabel(par);
        if (from >= to)
            return;
        if (m_utf16)
            WriteWide(p, from, to);
        else
            WriteAnsi(p, from, to);
    }

    // Labels are part of what a reader of the file sees; copies to the clipboard leave
    // them out, as pasting gives the list its own labels again.
    void WriteListLabel(TPar& par)
    {
        if (m_state.IsMemoryTarget() || par.ListLabel == nullptr)
            return;
        const TAutoList* list = m_doc.ListById(par.Format[TParAttr::List]);
        if (list == nullptr)
            return;
        const TListLevel* level = list->Level(par.ListLevelInEffect);
        std::u16string label;
        if (level != nullptr && IsBulletNumberingType(level->NumberingType)) {
            label.assign(1, u'*');
        } else {
            label = ParagraphListLabel(par);
            if (!label.empty()) // its own follower: a space takes its place
                label.pop_back();
        }
        label += u' ';
        if (m_utf16)
            WriteUnits(label);
        else
            m_state.WriteSaveString(WideToAnsi(label, GetDefaultCodePage()));
    }

    void WriteUnits(std::u16string_view text)
    {
        for (const char16_t unit : text)
            m_state.WriteSaveWord(static_cast<uint16_t>(unit));
    }

    void WriteWide(int32_t p, int32_t from, int32_t to)
    {
        TTextSpan span;
        MakePosition(p, from, span.Start);
        span.Length = to - from;
        std::u16string text;
        {
            TPushedFlags cellEnds(m_doc, { dfCellEndAsTab });
            text = m_doc.GetSpanTextW(span, 0);
        }
        WriteUnits(text);
    }

    void WriteAnsi(int32_t p, int32_t from, int32_t to)
    {
        const TPar& par = *m_doc.Par(p);
        const uint8_t* codes = par.Codes.Data();
        int32_t i = from;
        while (i < to) {
            int32_t run = i;
            while (run < to && codes[run] >= 32)
                ++run;
            if (run > i) {
                m_state.WriteSaveBytes(codes + i, run - i);
                i = run;
                continue;
            }
            WriteControl(codes[i], p);
            ++i;
        }
    }

    bool NextIsRowMark(int32_t p) const
    {
        if (p + 1 >= m_doc.ParCount())
            return false;
        const TPar& next = *m_doc.Par(p + 1);
        return next.Length() > 0 && next.CodeAt(0) == ccRowEnd;
    }

    void WriteControl(uint8_t code, int32_t p)
    {
        const char* text = "";
        switch (code) {
        case ccParagraphMark:
        case ccSectionBreak:
        case ccColumnBreak:
        case ccLineBreak:
            text = m_singleLine ? " " : "\r\n";
            break;
        case ccCellEnd:
            text = m_singleLine ? " " : (NextIsRowMark(p) ? "\r\n" : "\t");
            break;
        case ccPageBreak:
            text = m_singleLine ? " " : "\f";
            break;
        case ccTab:
            text = m_singleLine ? " " : "\t";
            break;
        case ccPicture:
        case ccOleObject:
        case ccNoBreakSpace:
        case ccEnSpace:
        case ccEmSpace:
        case ccQuarterEmSpace:
            text = " ";
            break;
        case ccNoBreakHyphen:
            text = "-";
            break;
        case ccEmDash:
            text = m_singleLine ? "-" : "\x97";
            break;
        case ccEnDash:
            text = m_singleLine ? "-" : "\x96";
            break;
        case ccOptionalHyphen:
            text = m_singleLine ? "-" : "";
            break;
        case ccUnicodeChar:
            text = "?";
            break;
        default: // row marks, note numbers and the like have no text
            break;
        }
        m_state.WriteSaveString(text);
    }

    TSaveState& m_state;
    TDoc& m_doc;
    const bool m_utf16;
    const bool m_singleLine;
    bool m_trimmedEnd { false };
    int32_t m_last { 0 };
};

} // namespace

bool WritePlainText(TSaveState& state, bool utf16)
{
    try {
        TPlainTextWriter(state, utf16).Write();
        return true;
    } catch (...) {
        NoteWriterFailure(state);
        return false;
    }
}
