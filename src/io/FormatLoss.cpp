/*
 * Works out what saving a document in a given format would drop, and asks the user whether to go
 * on. ListFormatLoss returns an empty result for the formats in KeepsEverything and for a document
 * without paragraphs. Otherwise it widens the range to whole paragraphs, reports mixed paragraph
 * or character formatting, and scans the tags for Unicode characters, pictures and OLE objects.
 * ConfirmFormatLoss returns true when another format must be chosen and false when the save may go
 * on.
 */
#include "io/FormatLoss.h"

#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "io/FormatDetection.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Formats.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// The entry of the optional-message table for the question: Yes and No.
constexpr int32_t FormatLossQuestion = 2;

bool KeepsEverything(int32_t format)
{
    // Any other code, Windows Write and OpenDocument among them, goes through the checks.
    return format == fmtRtf || format == fmtWordBinary || format == fmtOfficeOpenXml ||
           format == fmtEncrypted;
}

// Every plain-text variant goes by the one plain-text name.
std::string FormatName(int32_t format)
{
    // Codes past fmtPlainText are clamped to it, so a code of 8 reads as "Plain Text" instead of
    // the empty name that DocumentFormatName gives outside 0-6.
    return DocumentFormatName(std::min<int32_t>(format, fmtPlainText));
}

// The range taken out to whole paragraphs and kept inside the document.
TTextRange WholeParagraphs(TDoc& doc, const TTextRange* range)
{
    TTextRange whole = range != nullptr ? *range : doc.GetMainTextRange();
    const int32_t last = doc.ParCount() - 1;
    // A paragraph index beyond the document is pulled back: an end of 12 in a 10-paragraph
    // document becomes 9. The caller's ParCount check keeps last from being -1.
    whole.Start.Paragraph = std::clamp(whole.Start.Paragraph, 0, last);
    whole.End.Paragraph = std::clamp(whole.End.Paragraph, whole.Start.Paragraph, last);
    whole.Start.Offset = 0;
    whole.End.Offset = doc.Par(whole.End.Paragraph)->Length();
    return whole;
}

bool ParagraphFormatMixed(TDoc& doc, const TTextRange& range)
{
    TParFormat common;
    // An attribute on which the range's paragraphs differ comes back NotSet.
    doc.GetCommonParFormat(range, common);
    // Widow control is no formatting that a reader of the text would miss.
    for (int i = 0; i < TParFormat::Count; ++i) {
        if (i != static_cast<int>(TParAttr::WidowControl) && common[i] == NotSet)
            return true;
    }
    return false;
}

bool CharacterFormatMixed(TDoc& doc, const TTextRange& range)
{
    TCharFormat common;
    doc.GetCommonCharFormat(range, common);
    // Only the attributes before Language count; Language and any after it may differ freely.
    for (int i = 0; i < static_cast<int>(TCharAttr::Language); ++i) {
        if (common[i] == NotSet)
            return true;
    }
    return false;
}

struct TContentLoss
{
    bool Unicode { false };
    bool Pictures { false };
};

TContentLoss FindContentLoss(const TDoc& doc, const TTextRange& range)
{
    TContentLoss found;
    for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
        for (const TStreamItem& item : TStreamItems(*doc.Par(p))) {
            if (!item.IsTag())
                continue;
            if (item.Tag.Kind == tkUnicodeChar)
                found.Unicode = true;
            else if (item.Tag.Kind == tkPicture || item.Tag.Kind == tkOleObject)
                found.Pictures = true;
            if (found.Unicode && found.Pictures)
                break;
        }
        if (found.Unicode && found.Pictures)
            break;
    }
    return found;
}

void AddLoss(TFormatLoss& loss, const char* text)
{
    // Every line starts with its own line break, so Text itself begins with one.
    loss.Text += "\r\n";
    loss.Text += text;
    loss.Any = true;
}

} // namespace

TFormatLoss ListFormatLoss(TDoc& doc, const TTextRange* range, int32_t format)
{
    TFormatLoss loss;
    if (KeepsEverything(format) || doc.ParCount() == 0)
        return loss;
    const TTextRange whole = WholeParagraphs(doc, range);
    if (ParagraphFormatMixed(doc, whole))
        AddLoss(loss, "* Paragraph formatting.");
    if (CharacterFormatMixed(doc, whole))
        AddLoss(loss, "* Font formatting.");
    const TContentLoss content = FindContentLoss(doc, whole);
    if (content.Unicode)
        AddLoss(loss, "* UNICODE characters that cannot be converted to ANSI.");
    if (content.Pictures)
        AddLoss(loss, "* Pictures.");
    return loss;
}

bool TDoc::ConfirmFormatLoss(const TTextRange* range, int32_t format)
{
    if (!CanWriteFormat(format)) {
        ShowInformation(UnwritableFormatText(format) + " Please choose another format.");
        // True, as for No, so that the caller has another format chosen.
        return true;
    }
    // Once a loss was accepted for the whole document, no later save asks again.
    if (Flag(dfFormatLossConfirmed))
        return false;
    const TFormatLoss loss = ListFormatLoss(*this, range, format);
    if (!loss.Any)
        return false;
    const std::string name = FormatName(format);
    const std::string list = "\rThe following formatting will be lost:\r" + loss.Text;
    const std::string question = FormatMessageText(
        "\"%s\" contains formatting which will be lost as a result of converting to format "
        "\"%s\".%s\r\rPress \"Yes\" to save in format \"%s\".\rPress \"No\" to select "
        "another format.",
        { FileName, name, list, name });
    if (MessageDialogOptional(question, mtWarning, FormatLossQuestion) == mrNo)
        return true;
    // Only an accepted loss silences the question for later whole-document saves: a user
    // who chose another format has not agreed to lose anything.
    if (range == nullptr)
        SetFlag(dfFormatLossConfirmed, true);
    return false;
}
