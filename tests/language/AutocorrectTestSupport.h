#pragma once

// A document typed into as the document window types, with small AutoCorrect lists of
// four languages in place of the program's own.

#include "editing/OperationRequests.h"
#include "foundation/CharClasses.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/Resources.h"
#include "language/AutocorrectManager.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "platform/Keyboard.h"
#include "support/ParagraphBuilder.h"
#include "support/QuietDocWindow.h"
#include "support/TableBuilder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace actest {

constexpr int32_t German = 1031;
constexpr int32_t English = 1033;
constexpr int32_t Spanish = 1034;
constexpr int32_t French = 1036;

struct TListResource
{
    const char* Name;
    std::string Text;
};

// The lists: English replacements that differ in case and length, a superscript
// abbreviation and a fraction; the French spacing and ordinal pairs.
inline const std::vector<TListResource>& ListResources()
{
    static const std::vector<TListResource> lists {
        { "RPLCTXT_9", "(c)\t\xA9\n1/2\t\xBD\nadn\tand\ncm3\tcm^^3\ni\tI\nteh\tthe\n"
                       "THe\tThe\nwo'nt\twon't\nwich\twhich\nWich\tWich Ltd\nWICH\tWICH-1\n" },
        { "OTHEREX_9", "GHz\neBook\nKIt\n" },
        { "CAPSENTEX_9", "Dr.\netc.\n" },
        { "ORDINALS_9", "0th\n11th\n12th\n13th\n1st\n2nd\n3rd\n4th\n5th\n6th\n7th\n8th\n9th\n" },
        { "RPLCTXT_12", " !\t^s^!\n1er \t1^^er^s^\nCie\tC^^ie\n" },
        { "OTHEREX_12", "GHz\n" },
        { "ORDINALS_12", "1er\n2e\n" },
        { "RPLCTXT_10", "(c)\t\xA9\n" },
        { "RPLCTXT_DEF", "(c)\t\xA9\n--\t\x96\n...\t\x85\n" },
    };
    return lists;
}

inline std::vector<TResourceEntry> ListTable()
{
    std::vector<TResourceEntry> table;
    for (const TListResource& list : ListResources())
        table.push_back({ "TXT", list.Name, reinterpret_cast<const uint8_t*>(list.Text.data()),
                          list.Text.size() });
    return table;
}

// Every switch of the options on, as the program starts.
inline constexpr uint16_t EveryAutocorrectSwitch = 0x1BFF;

// A keyboard whose Caps Lock the test sets, counting the times it was switched off.
struct TTestCapsLock
{
    static inline TCapsLockState State = TCapsLockState::Unknown;
    static inline int SwitchedOff = 0;
    static TCapsLockState Read() { return State; }
    static bool SwitchOff()
    {
        ++SwitchedOff;
        State = TCapsLockState::Off;
        return true;
    }
};

class AutocorrectDocTest : public ::testing::Test
{
protected:
    AutocorrectDocTest()
    {
        ReplaceResourceTable(m_table);
        TAutocorrectManager::Destroy();
        // Sentence detection asks the lists from now on.
        TAutocorrectManager::Create();
        m_savedFlags = GetOptions().Autocorrect.Flags;
        GetOptions().Autocorrect.Flags = EveryAutocorrectSwitch;
        TTestCapsLock::State = TCapsLockState::Unknown;
        TTestCapsLock::SwitchedOff = 0;
        SetCapsLockSource(&m_capsLock);
        doc.DocForm = &form;
    }
    ~AutocorrectDocTest() override
    {
        doc.DocForm = nullptr;
        SetCapsLockSource(nullptr);
        GetOptions().Autocorrect.Flags = m_savedFlags;
        TAutocorrectManager::Destroy();
        ReplaceResourceTable({});
    }

    // The first paragraph holds the text in the language, the caret at its end.
    void Write(const std::string& text, int32_t language)
    {
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Language, language).Text(text).End();
        doc.ResetPagination();
        const int32_t end = doc.Par(0)->Length() - 1;
        doc.SetCursorPos(0, end, 0, TDoc::scRemoveSelection);
        doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::Yes);
        doc.TypingFormat[TCharAttr::Language] = language;
    }

    // Types the 8-bit characters at the caret as the document window does, AutoCorrect
    // after every separator and apostrophe while its switch is on. The number of steps
    // AutoCorrect recorded.
    int Type(const std::string& text)
    {
        int corrections = 0;
        for (const char c : text) {
            const auto code = static_cast<uint8_t>(c);
            TMemory memory;
            memory.AppendByte(code);
            doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
            const bool trigger = IsWordSeparator(code) || code == '\'';
            if (!trigger || !(GetOptions().Autocorrect.Flags & TAutocorrectOptions::acAsYouType))
                continue;
            const TTextPosition caret = doc.Caret;
            doc.Perform(TAutocorrectTypedWordRequest { .Typed = code, .Position = caret });
            if (doc.Flag(dfStepRecorded))
                ++corrections;
        }
        return corrections;
    }

    // Ends the paragraph as the Enter command does: AutoCorrect examines the place the
    // break went in.
    void PressEnter()
    {
        const TTextPosition at = doc.Caret;
        TMemory memory;
        memory.AppendByte(13);
        doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
        if (GetOptions().Autocorrect.Flags & TAutocorrectOptions::acAsYouType)
            doc.Perform(TAutocorrectTypedWordRequest { .Typed = 13, .Position = at });
    }

    // The paragraph's text, no-break spaces kept.
    std::u16string TextOf(int32_t paragraph = 0)
    {
        TTextSpan span;
        MakePosition(paragraph, 0, span.Start);
        span.Length = doc.Par(paragraph)->Length() - 1;
        return doc.GetSpanTextW(span, TDoc::stKeepNoBreakSpace);
    }

    // One attribute of each character of the paragraph, as digits ("0011" for two plain
    // and two superscript characters).
    std::string AttributeOf(TCharAttr attr, int32_t paragraph = 0)
    {
        std::string values;
        for (int32_t i = 0; i + 1 < doc.Par(paragraph)->Length(); ++i) {
            TCharFormat format;
            doc.GetCharFormatInPar(paragraph, i + 1, format);
            values += static_cast<char>('0' + format[attr]);
        }
        return values;
    }

private:
    std::vector<TResourceEntry> m_table = ListTable();
    uint16_t m_savedFlags { 0 };
    TCapsLockSource m_capsLock { &TTestCapsLock::Read, &TTestCapsLock::SwitchOff };

protected:
    TQuietDocWindow form;
    TDoc doc { TDocVisibility::WithWindow };
};

} // namespace actest
