/*
 * Holds the output side of a save and the census results that writers consult. Bytes go either
 * into a memory target or into one process-wide buffer, which is flushed to the file descriptor
 * through a replaceable writer function. A failed write offers Retry or Cancel, and Cancel marks
 * the failure reported and throws EAbort. The census queries map colours, fonts and lists to their
 * numbers in the output. Free functions decide what the file keeps (the caret, the writing target,
 * headers and footers), and others turn failures into message text.
 */
#include "io/SaveState.h"

#include "foundation/Abort.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Section.h"
#include "platform/FileSync.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// One buffer for all file saves: kept between saves so that a save allocates nothing
// per byte and, usually, nothing at all.
TMemory& SaveBuffer()
{
    // A function-local static, created on first use; this file only ever makes it larger.
    static TMemory buffer;
    return buffer;
}

// The default writer; SetSaveFileWriter falls back to it when given nullptr.
TSaveFileWriter g_fileWriter = &WriteWholeFile;

} // namespace

std::string SaveErrorText(std::string_view message, const std::string& fileName, int error)
{
    return SaveErrorText(message, fileName, SystemErrorText(error));
}

std::string SaveErrorText(std::string_view message, const std::string& fileName,
                          const std::string& reason)
{
    std::string text = FormatMessageText(message, { fileName });
    // The reason follows a carriage return so that it stands on a line of its own; an empty reason
    // adds nothing.
    if (!reason.empty())
        text += "\r" + reason;
    return text;
}

void NoteWriterFailure(TSaveState& state)
{
    // Rethrows the exception being handled to learn its type. Outside a catch block there is
    // nothing to rethrow, and std::terminate is called.
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // Only running out of memory gives a reason; any other exception leaves FailureReason as
        // it was.
        state.FailureReason = SystemErrorText(ENOMEM);
    } catch (...) {
        // Reported where it was thrown, or nothing more to say than that the write failed.
    }
}

TSaveFileWriter SetSaveFileWriter(TSaveFileWriter writer)
{
    const TSaveFileWriter previous = g_fileWriter;
    // The previous writer is returned so that a test can put it back.
    g_fileWriter = writer != nullptr ? writer : &WriteWholeFile;
    return previous;
}

TSaveState::TSaveState(TDoc& doc, const TDocSavingOptions& options) : Doc(doc), Options(options)
{
    // A memory save appends to the caller's memory and never uses the shared buffer; a file save
    // first makes the buffer at least SaveBufferMinimum bytes.
    if (Options.Target == TDocSavingOptions::stMemory)
        MemoryTarget = Options.Output;
    else if (SaveBuffer().Size() < SaveBufferMinimum)
        SaveBuffer().SetSize(SaveBufferMinimum);
}

uint8_t* TSaveState::Buffer()
{
    return SaveBuffer().Data();
}

void TSaveState::EnsureSaveBufferSpace(int32_t n)
{
    TMemory& buffer = SaveBuffer();
    // Flushing sends the bytes already buffered before room is counted, leaving BufferedCount at
    // 0. If n alone is still larger than the buffer, the buffer grows to n rounded up to even: n =
    // 70001 gives 70002.
    if (BufferedCount + n > buffer.Size())
        FlushSaveBuffer();
    if (n > buffer.Size())
        buffer.SetSize(n + (n & 1));
}

void TSaveState::FlushSaveBuffer()
{
    // A memory save has nothing buffered, and an empty buffer needs no write call.
    if (MemoryTarget != nullptr || BufferedCount == 0)
        return;
    const uint8_t* data = SaveBuffer().Data();
    // The same bytes are written again for as long as the user picks Retry. errno is read straight
    // after the failure, before the dialog can change it.
    while (!g_fileWriter(FileDescriptor, data, static_cast<size_t>(BufferedCount))) {
        const int error = errno;
        if (MessageDialog(SaveErrorText("Error writing file \"%s\".", MessageFileName, error),
                          mtError, ButtonSet({ mbRetry, mbCancel })) != mrRetry) {
            FailureReported = true;
            throw EAbort();
        }
    }
    // FlushedCount keeps the running total, so WrittenCount stays correct after the buffer
    // empties.
    FlushedCount += BufferedCount;
    BufferedCount = 0;
}

void TSaveState::WriteSaveBytes(const void* data, int32_t count)
{
    // A count of zero or below writes nothing.
    if (count <= 0)
        return;
    if (MemoryTarget != nullptr) {
        MemoryTarget->Append(data, count);
        return;
    }
    // After this call, BufferedCount + count fits: either it already did, or a flush emptied the
    // buffer and it was grown to at least count.
    EnsureSaveBufferSpace(count);
    std::memcpy(SaveBuffer().Data() + BufferedCount, data, static_cast<size_t>(count));
    BufferedCount += count;
}

void TSaveState::WriteSaveByte(uint8_t b)
{
    WriteSaveBytes(&b, 1);
}

void TSaveState::WriteSaveWord(uint16_t w)
{
    // Low byte first: 0x1234 writes 0x34, then 0x12.
    const uint8_t bytes[2] = { static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8) };
    WriteSaveBytes(bytes, 2);
}

void TSaveState::UpdateSaveProgress()
{
    // Only file saves show progress; an encrypted one writes its body into memory first.
    if (!ShowsProgress)
        return;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->SetProgressPosition(ProgressCount);
}

int64_t TSaveState::WrittenCount() const
{
    if (MemoryTarget != nullptr)
        return MemoryTarget->Size();
    return FlushedCount + BufferedCount;
}

int32_t TSaveState::SaveColorIndex(uint32_t color) const
{
    const auto it = std::find(Colors.begin(), Colors.end(), color);
    // A colour that is not listed is written as index 0, the automatic colour.
    return it == Colors.end() ? 0 : static_cast<int32_t>(it - Colors.begin());
}

void TSaveState::AddSaveColor(uint32_t color)
{
    // Colours stay unique and in first-seen order, and that order becomes their indexes.
    if (std::find(Colors.begin(), Colors.end(), color) == Colors.end())
        Colors.push_back(color);
}

bool TSaveState::IsFontUsed(int32_t fontIndex) const
{
    return fontIndex >= 0 && static_cast<size_t>(fontIndex) < FontUsed.size() &&
           FontUsed[static_cast<size_t>(fontIndex)] != 0;
}

void TSaveState::MarkFontUsed(int32_t fontIndex)
{
    // Only registered fonts are marked. FontUsed grows to cover the index, with zeros for the
    // indexes in between.
    if (fontIndex < 0 || GetFontManager().RegFont(fontIndex) == nullptr)
        return;
    if (static_cast<size_t>(fontIndex) >= FontUsed.size())
        FontUsed.resize(static_cast<size_t>(fontIndex) + 1, 0);
    FontUsed[static_cast<size_t>(fontIndex)] = 1;
}

int32_t TSaveState::ListNumberOf(int32_t listId) const
{
    // This uses the same id - 1 slots as the census; out-of-range ids give 0.
    if (listId <= 0 || static_cast<size_t>(listId) > ListNumbers.size())
        return 0;
    return ListNumbers[static_cast<size_t>(listId - 1)];
}

int32_t TSaveState::GetFontCodePage(int32_t fontIndex) const
{
    const TRegFont* font = GetFontManager().RegFont(fontIndex);
    const int32_t charset = font != nullptr ? font->Charset : 0;
    // A font that is not registered is taken as character set 0; every other character set maps
    // through CodePageOfCharset.
    if (charset == 2) // symbol fonts keep their bytes as they are
        return 1252;
    return CodePageOfCharset(static_cast<uint8_t>(charset));
}

bool SaveKeepsCaret(const TSaveState& save)
{
    const TDoc& doc = save.Doc;
    const std::string& target = save.Options.FileName;
    // The Duvave Zidu's own file is a file save with no file name or with the document's name.
    const bool ownDuvaveZidu = doc.Flag(dfIsDuvaveZidu) && !save.IsMemoryTarget() &&
                               (target.empty() || target == doc.FileName);
    const bool caretOption =
        (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsSaveCaretPosition) != 0;
    // A Safe Copy always keeps the caret; the option applies only to saves without sfCopy.
    return doc.Flag(dfWritingSafeCopy) || ownDuvaveZidu ||
           (caretOption && (save.Options.Flags & sfCopy) == 0);
}

const TTextPosition& SavedCaretOf(const TDoc& doc)
{
    return doc.EditedHeaderFooter != nullptr ? doc.SavedMainCaret : doc.Caret;
}

bool SaveKeepsWritingTarget(const TSaveState& save)
{
    const TDoc& doc = save.Doc;
    // Keeps the target in every save that is not a copy, and in a copy that is a Safe Copy, a
    // backup or the Duvave Zidu.
    return (save.Options.Flags & sfCopy) == 0 || doc.Flag(dfWritingSafeCopy) ||
           doc.Flag(dfWritingBackup) || doc.Flag(dfIsDuvaveZidu);
}

bool SavesHeaderFooter(const TSaveState& save, const TSection& section, const TField& container)
{
    const TDoc& doc = save.Doc;
    // A selection copied out of a header or footer being edited holds no other.
    if (doc.Flag(dfExportingSelection) && doc.EditedHeaderFooter != nullptr)
        return false;
    const TTextRange& saved = save.Options.Range;
    // A header or footer is written only with the section whose end lies in the saved range.
    if (!SectionEndsInRange(section, saved))
        return false;
    // An empty one of a later section is written, or it would take the one before.
    return !save.IsStoryEmpty(&container) || saved.Start.Paragraph < section.FirstParagraph;
}

bool TSaveState::IsStoryEmpty(const TField* field) const
{
    if (field == nullptr)
        return true;
    const TTextRange& range = field->Range;
    int32_t last = range.End.Paragraph;
    // A range that ends at offset 0 of a later paragraph ends after the previous paragraph's mark,
    // so that later paragraph does not count. Start paragraph 10 and end paragraph 11, offset 0,
    // leaves one paragraph, 10.
    if (range.End.Offset == 0 && last > range.Start.Paragraph)
        --last;
    const int32_t first = range.Start.Paragraph;
    // More than one paragraph is not empty, and a reversed range is. A single paragraph outside
    // the document is not empty either.
    if (first != last || first < 0 || first >= Doc.ParCount())
        return first > last;
    // A length of 1 or less is only the paragraph mark.
    return Doc.Par(first)->Length() <= 1;
}
