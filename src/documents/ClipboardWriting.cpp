#include "documents/ClipboardManager.h"

#include "documents/ClipboardHtml.h"
#include "documents/DuvaveZidu.h"
#include "documents/SaveAsWebPage.h"
#include "foundation/CommandState.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Stream.h"
#include "imaging/PngImage.h"
#include "io/SaveDocument.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "platform/ClipboardFormats.h"
#include "platform/CodePageConverter.h"
#include "platform/SystemClipboard.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

namespace fs = std::filesystem;

using TRenderedFormats = std::vector<std::pair<int32_t, std::string>>;

// The exit question about a copy from an encrypted document left on the clipboard.
constexpr int32_t omEncryptedCopyOnClipboard = 12;
constexpr int32_t ClipboardOpenTimeout = 10000;
// The system's ANSI code page, as the code page converter names it.
constexpr int32_t AnsiCodePage = 0;
constexpr std::string_view HtmlClipFileName = "clip.htm";

std::string ToBytes(const TMemory& memory)
{
    return std::string(reinterpret_cast<const char*>(memory.Data()),
                       static_cast<size_t>(memory.Size()));
}

std::string ToBytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A temporary Duvave Zidu that holds exactly the source's selection. Every format is
// rendered from its document, so that the pieces of a multiple selection come out as one
// text and the source may change right after the copy. nullptr when nothing was copied.
std::unique_ptr<TDuvaveZidu> CopyOfSelection(TDoc& source)
{
    auto bank = std::make_unique<TDuvaveZidu>(&source);
    {
        // The pieces go into the bank as they are: no spaces added or taken around them.
        const TClearedBits<uint16_t> noSmartSpacing(GetOptions().Edit.Flags,
                                                    TEditOptions::efWiseCutAndPaste);
        bank->CopyFrom(source);
    }
    if (!bank->Document())
        return nullptr;
    // The copy's RTF tells a paste what kind of table selection it came from.
    bank->Document()->TableSelectionType =
        source.IsWholeCellsSelection(*source.Selection) ? source.GetTableSelectionKind() : 255;
    return bank;
}

// The copy's main text without its final paragraph mark (a document without a window
// may end without one); an empty last paragraph leaves the mark before it in the range.
TTextRange CopiedRange(const TDoc& copy)
{
    TTextRange range;
    range.Start.Paragraph = copy.StoryFirst(siMainText);
    range.End.Paragraph = copy.StoryLast(siMainText);
    const TPar& last = *copy.Par(range.End.Paragraph);
    range.End.Offset = last.Length();
    if (range.End.Offset > 0 && last.Codes.Data()[range.End.Offset - 1] == ccParagraphMark)
        --range.End.Offset;
    if (range.End.Offset == 0 && range.End.Paragraph > range.Start.Paragraph) {
        --range.End.Paragraph;
        range.End.Offset = copy.Par(range.End.Paragraph)->Length();
    }
    return range;
}

std::optional<std::string> SaveRange(TDoc& copy, const TTextRange& range, uint8_t format,
                                     uint16_t flags)
{
    TMemory memory;
    if (!SaveRangeToMemory(copy, range, format, flags, memory) || memory.Size() == 0)
        return std::nullopt;
    return ToBytes(memory);
}

std::optional<std::string> Utf16Text(TDoc& copy, const TTextRange& range)
{
    std::optional<std::string> text = SaveRange(copy, range, fmtPlainText, sfUtf16);
    if (!text)
        return std::nullopt;
    // The clipboard's text has no byte order mark.
    if (text->size() >= 2 && static_cast<unsigned char>((*text)[0]) == 0xFF &&
        static_cast<unsigned char>((*text)[1]) == 0xFE)
        text->erase(0, 2);
    if (text->empty())
        return std::nullopt;
    return text;
}

// The addresses of the hyperlinks a Copy Hyperlink copies, one a line: the one field it
// named, or every hyperlink of the source's selection.
std::string HyperlinkAddresses(TDoc& source, const std::vector<TField*>& named)
{
    std::vector<TField*> links = named;
    if (links.size() != 1) {
        links.clear();
        source.CollectFieldsInFragment(*source.Selection, 255, links, ftHyperlink);
    }
    std::string lines;
    for (const TField* link : links) {
        const THyperlinkParts parts = ParseHyperlinkInstruction(link->Instruction);
        if (!lines.empty())
            lines += "\r\n";
        lines += parts.Target;
        if (!parts.Bookmark.empty())
            lines += "#" + parts.Bookmark;
    }
    return lines;
}

// The picture as PNG: a PNG file as it is, other kinds drawn into a bitmap first.
std::optional<std::string> PictureAsPng(TDocObject& picture)
{
    TDocObjectImage& image = *picture.Image;
    if (image.Kind == pkPng) {
        std::string bytes = ToBytes(image.ReadFileBytes());
        return bytes.empty() ? std::nullopt : std::optional<std::string>(std::move(bytes));
    }
    if (image.Kind == pkMetafile) {
        image.CachePng();
        return image.PngBytes.empty() ? std::nullopt
                                      : std::optional<std::string>(ToBytes(image.PngBytes));
    }
    image.SetUnloaded(false);
    TPNGImage png;
    if (!image.MakeBitmap(png))
        return std::nullopt;
    try {
        TMemoryStream stream;
        png.SaveToStream(stream);
        return ToBytes(stream.TakeBytes());
    } catch (...) {
        return std::nullopt;
    }
}

// Whether metafile bytes are an enhanced metafile (its header record carries " EMF").
bool IsEnhancedMetafile(std::string_view bytes)
{
    constexpr size_t SignatureOffset = 40;
    constexpr std::string_view Signature = " EMF";
    return bytes.size() >= SignatureOffset + Signature.size() &&
           bytes.substr(SignatureOffset, Signature.size()) == Signature;
}

std::optional<std::string> ReadAndDelete(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    std::error_code error;
    fs::remove(fileName, error);
    return content;
}

// The "HTML Format" block of the copy. The page of an encrypted source never touches the
// disk: it is written into memory, without picture files beside it.
std::optional<std::string> RenderHtml(TDoc& copy, bool encryptedSource)
{
    TCommandState& commands = GetCommandState();
    // Without a command manager nothing copies as a web page.
    if (!commands.RunsCommands())
        return std::nullopt;
    // The copying state makes the HTML writer mark the fragment and lets the web-page
    // export run without its dialog.
    const TRaisedBits<uint32_t> copying(commands.Flags, TCommandState::cfCopyingToMemory);
    std::optional<std::string> page;
    if (encryptedSource) {
        TSaveAsWebOptions& web = GetOptions().SaveAsWeb;
        const TSaveAsWebOptions kept = web;
        const TScopeGuard restore([&web, &kept] { web = kept; });
        web.BackgroundColor = TSaveAsWebOptions::NoBackground;
        web.BackgroundImage.clear();
        TTextRange whole;
        whole.Start.Paragraph = 0;
        whole.End.Paragraph = copy.ParCount() - 1;
        whole.End.Offset = copy.Par(whole.End.Paragraph)->Length();
        page = SaveRange(copy, whole, fmtPlainText, sfHtml);
    } else {
        SaveAsWebPage(copy);
        page = ReadAndDelete(HtmlClipFolder() + std::string(HtmlClipFileName));
    }
    if (!page || page->empty())
        return std::nullopt;
    return MakeClipboardHtml(*page);
}

} // namespace

std::optional<std::string> TClipboardManager::RenderFormat(TDoc& source, TDoc& copy,
                                                           int32_t format)
{
    const TTextRange range = CopiedRange(copy);
    switch (format) {
    case CF_UNICODETEXT:
        if (HyperlinkFields) {
            const std::string lines = HyperlinkAddresses(source, *HyperlinkFields);
            if (lines.empty())
                return std::nullopt;
            return ClipboardUnicodeBytes(MultiByteToWide(AnsiCodePage, lines));
        }
        return Utf16Text(copy, range);
    case CF_TEXT: {
        if (HyperlinkFields) {
            std::string lines = HyperlinkAddresses(source, *HyperlinkFields);
            return lines.empty() ? std::nullopt : std::optional<std::string>(std::move(lines));
        }
        return SaveRange(copy, range, fmtPlainText, 0);
    }
    case RtfClipFormat:
        return SaveRange(copy, range, fmtRtf, 0);
    case HtmlClipFormat:
        return RenderHtml(copy, source.FormatCode == fmtEncrypted);
    case CF_BITMAP:
    case CF_DIB:
    case CF_ENHMETAFILE:
    case CF_METAFILEPICT: {
        TDocObject* picture = copy.GetObjectAt(range.Start);
        if (!picture)
            return std::nullopt;
        if (format == CF_BITMAP || format == CF_DIB)
            return PictureAsPng(*picture);
        // Only a metafile picture is offered as one, in the kind it was kept as.
        if (picture->Image->Kind != pkMetafile)
            return std::nullopt;
        std::string bytes = ToBytes(picture->Image->ReadFileBytes());
        if (IsEnhancedMetafile(bytes) != (format == CF_ENHMETAFILE))
            return std::nullopt;
        return bytes;
    }
    case ColumnBlockClipFormat:
    case NonWholeWordsClipFormat:
        return std::string(1, '\0');
    case TableSelectionClipFormat:
        return std::string(1, static_cast<char>(source.GetTableSelectionKind()));
    default:
        return std::nullopt;
    }
}

std::vector<int32_t> TClipboardManager::CopyFormats(TDoc& source, TDoc& copy) const
{
    std::vector<int32_t> formats;
    const bool plain = (GetCommandState().Flags & TCommandState::cfPlainCopy) != 0;
    if (!plain) {
        formats.push_back(HtmlClipFormat);
        formats.push_back(RtfClipFormat);
    }
    const TTextRange range = CopiedRange(copy);
    const TDocObject* object = copy.IsObjectRange(range) ? copy.GetObjectAt(range.Start) : nullptr;
    if (object && !object->IsHorizontalRule()) {
        formats.push_back(CF_ENHMETAFILE);
        formats.push_back(CF_METAFILEPICT);
        formats.push_back(CF_BITMAP);
    } else {
        formats.push_back(CF_UNICODETEXT);
    }
    const TCompoundFragment& selection = *source.Selection;
    if (selection.Block)
        formats.push_back(ColumnBlockClipFormat);
    if (selection.Block || !source.HasSingleSelection() ||
        !source.IsWholeWordsSelection(selection))
        formats.push_back(NonWholeWordsClipFormat);
    if (!plain && source.IsWholeCellsSelection(*source.Selection))
        formats.push_back(TableSelectionClipFormat);
    return formats;
}

void TClipboardManager::CopySelection(TDoc& doc)
{
    const std::unique_ptr<TDuvaveZidu> bank = CopyOfSelection(doc);
    if (!bank)
        throw std::runtime_error("the selection could not be copied");
    TDoc& copy = *bank->Document();
    TRenderedFormats rendered;
    for (const int32_t format : CopyFormats(doc, copy)) {
        if (std::optional<std::string> bytes = RenderFormat(doc, copy, format))
            rendered.emplace_back(format, std::move(*bytes));
    }
    if (rendered.empty())
        throw std::runtime_error("the selection gave nothing to copy");
    rendered.emplace_back(OwnerClipFormat, OwnerMarker(++m_copySerial));
    GetSystemClipboard().Publish(MimeItemsForFormats(rendered));
    CopySourceFormat = doc.FormatCode;
    m_encryptedCopyKept = false;
    // The caller keeps the clipboard open: what it reads next is the new content.
    if (IsOpen)
        Formats = GetSystemClipboard().Formats();
}

std::optional<std::string> TClipboardManager::CopySelection(TDoc& doc, int32_t format)
{
    const std::unique_ptr<TDuvaveZidu> bank = CopyOfSelection(doc);
    if (!bank)
        return std::nullopt;
    return RenderFormat(doc, *bank->Document(), format);
}

void TClipboardManager::SetText(std::string_view text)
{
    // The desktop takes text as Unicode: the 8-bit text is in the ANSI code page.
    SetUnicodeText(MultiByteToWide(AnsiCodePage, text), false);
}

void TClipboardManager::SetUnicodeText(std::u16string_view text, bool nonWholeWords)
{
    if (text.empty())
        return;
    std::vector<std::pair<int32_t, std::string>> items { { CF_UNICODETEXT,
                                                           ClipboardUnicodeBytes(text) } };
    if (nonWholeWords)
        items.push_back({ NonWholeWordsClipFormat, std::string(1, '\0') });
    GetSystemClipboard().Publish(MimeItemsForFormats(items));
    if (IsOpen)
        Formats = GetSystemClipboard().Formats();
}

bool TClipboardManager::CheckBeforeExit()
{
    if (HasDuvaveZidu()) {
        TDuvaveZidu& zidu = GetDuvaveZidu();
        if (TDoc* bank = zidu.Document(); bank && zidu.NeedsSaving())
            bank->Save();
    }

    bool result = true;
    if (CopySourceFormat == fmtEncrypted && !m_encryptedCopyKept && OwnsClipboard()) {
        const int32_t answer =
            MessageDialogOptional(OptionalMessage(omEncryptedCopyOnClipboard).Text, mtWarning,
                                  omEncryptedCopyOnClipboard);
        if (answer == mrCancel) {
            result = false;
        } else if (answer == mrNo) {
            Open(ClipboardOpenTimeout);
            GetSystemClipboard().Clear();
            Close();
        } else {
            // Left there on purpose: a second close query of this exit does not ask again.
            m_encryptedCopyKept = true;
        }
    }

    std::error_code error;
    if (fs::is_directory(HtmlClipFolder, error) && fs::is_empty(HtmlClipFolder, error))
        fs::remove(HtmlClipFolder, error);
    return result;
}
