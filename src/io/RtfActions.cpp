#include "io/RtfActions.h"

#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Par.h"

void DispatchRtfControlWord(TRtfReader& reader, int32_t index, const TRtfWordScan& scan,
                            TCharFormat& charFormat, TParFormat& parFormat)
{
    if (index < 0 || index >= RtfWordCount)
        return;
    const TRtfWordArgs word { index, RtfControlWordParameter(scan), RtfControlWordValue(scan) };
    if (index == rwU) {
        // Reads the fallback that follows even in skip-text mode.
        reader.InsertRtfUnicodeChar(scan);
        return;
    }
    // Each unit says whether the word was its own; the first that takes it ends the
    // search. Words no unit takes (the header words of fonts and versions, among
    // others) do nothing.
    if (DispatchRtfCharWord(reader, word, charFormat))
        return;
    if (DispatchRtfParWord(reader, word, parFormat))
        return;
    if (DispatchRtfBreakWord(reader, word))
        return;
    if (DispatchRtfSectionWord(reader, word))
        return;
    if (DispatchRtfTableWord(reader, word))
        return;
    DispatchRtfDocWord(reader, word);
}

int32_t RtfColor(const TRtfReader& reader, int32_t n)
{
    if (n < 0 || static_cast<size_t>(n) >= reader.Colors.size())
        return ColorAuto;
    return reader.Colors[static_cast<size_t>(n)];
}

bool RtfInsertsNothing(const TRtfReader& reader)
{
    return reader.SkipText || reader.StylesheetMode;
}

void AppendRtfMark(TRtfReader& reader, int kind, int32_t value, uint8_t code)
{
    if (TPar* par = reader.Open.CurrentParagraph)
        AppendReadItem(*par, kind, value, code);
}

void AppendRtfStartFormat(const TRtfReader& reader, TPar& par)
{
    // The stream of every paragraph starts from the defaults the reader started from.
    const TCharFormat& base = reader.Open.DefaultCharFormat;
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        if (reader.CharFormat[attr] != base[attr])
            AppendObjectItem(par.Stream, attr, reader.CharFormat[attr]);
    }
}

void StartRtfParagraph(TRtfReader& reader)
{
    reader.RegisterPendingTabs();
    TPar* par = NewParagraph(&reader.Doc);
    par->Format = reader.CurrentParFormat();
    AppendRtfStartFormat(reader, *par);
    reader.Doc.Paragraphs.push_back(par);
    reader.Doc.StoryCounts[siMainText] = reader.Doc.ParCount();
    reader.Open.CurrentParagraph = par;
}
