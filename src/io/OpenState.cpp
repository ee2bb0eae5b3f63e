#include "io/OpenState.h"

#include "formats/CompoundFile.h"
#include "formats/ZipPackage.h"
#include "foundation/Abort.h"
#include "foundation/MessageDialog.h"
#include "foundation/Stream.h"
#include "io/Encryption.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

TOpenState::TOpenState(TDoc& doc, const TDocOpeningOptions& options) : Options(options), Doc(doc)
{
    DefaultParFormat = ::DefaultParFormat();
    DefaultCharFormat = doc.DefaultCharFormat;
    CurrentParagraph = doc.Paragraphs.empty() ? nullptr : doc.Paragraphs.back();
}

TOpenState::~TOpenState()
{
    // Story paragraphs of a read that failed never reached the document.
    for (std::vector<TPar*>* list :
         { &FootnoteParagraphs, &EndnoteParagraphs, &HeaderFooterParagraphs }) {
        for (TPar* par : *list)
            FreeParagraph(par);
    }
}

void TOpenState::UseOwnBuffer(int32_t size)
{
    // Zeroed, so that the bytes after the data and the closing sentinel read as 0.
    m_ownBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    std::memset(m_ownBuffer.get(), 0, static_cast<size_t>(size));
    Buffer = m_ownBuffer.get();
}

void TOpenState::UseMemoryBlock(const uint8_t* data, size_t length)
{
    // The block is copied so that the readers' look-ahead finds the zero slack and
    // sentinel behind the data, as it does in a file's buffer.
    const size_t capped = std::min(length, static_cast<size_t>(INT32_MAX - ReadBufferSlack - 4));
    UseOwnBuffer(static_cast<int32_t>(capped) + ReadBufferSlack + 4);
    if (capped != 0)
        std::memcpy(Buffer, data, capped);
    Position = 0;
    Limit = static_cast<int32_t>(capped);
    BufferFileOffset = 0;
    FileSize = static_cast<int64_t>(capped);
    EndOfData = true;
}

bool ReadWithRetry(TStream& file, const std::string& name, uint8_t* into, int32_t count)
{
    const int64_t at = file.Position();
    for (;;) {
        file.Seek(at);
        if (file.Read(into, count) == count)
            return true;
        if (MessageDialog(FormatMessageText("Error reading file \"%s\".", { name }), mtError,
                          ButtonSet({ mbRetry, mbCancel })) != mrRetry)
            return false;
    }
}

int32_t TOpenState::ReadFromFile(uint8_t* into, int32_t count)
{
    // A short read where the file's size promised more is a read error.
    if (!ReadWithRetry(*File, OpenedName, into, count))
        throw EAbort();
    return count;
}

void TOpenState::FillReadBuffer()
{
    if (!File || Buffer == nullptr)
        return;
    const int32_t unread = std::max(0, Limit - Position);
    if (unread > 0 && Position > 0)
        std::memmove(Buffer, Buffer + Position, static_cast<size_t>(unread));
    BufferFileOffset += Position;

    const int64_t beyond = FileSize - BufferFileOffset - unread;
    int64_t wanted = FileSize - BufferFileOffset > ReadBufferData + ReadBufferSlack
                         ? ReadBufferData
                         : std::max<int64_t>(0, beyond);
    // A caller that left more than the slack unread must not overflow the buffer.
    wanted = std::min<int64_t>(wanted, ReadBufferData + ReadBufferSlack - unread);
    const int32_t count = static_cast<int32_t>(wanted);
    File->Seek(BufferFileOffset + unread);
    const int32_t read = count > 0 ? ReadFromFile(Buffer + unread, count) : 0;

    Limit = unread + read;
    Position = 0;
    std::memset(Buffer + Limit, 0, static_cast<size_t>(ReadBufferSize - Limit));
    EndOfData = BufferFileOffset + Limit >= FileSize;

    if (!RawMode && Doc.FormatCode == fmtEncrypted && read > 0) {
        if (BufferFileOffset == 0) {
            if (!ObtainDocumentPassword(*this))
                throw EAbort();
            // The container's signature and key block come before the enciphered body.
            DecryptReadBuffer(*this, std::max(unread, EncryptionHeaderSize));
        } else {
            DecryptReadBuffer(*this, unread);
        }
    }
    UpdateOpenProgress();
}

void TOpenState::UpdateOpenProgress()
{
    TMainFormServices* mainForm = GetMainForm();
    if (mainForm != nullptr && mainForm->IsProgressShown())
        mainForm->SetProgressPosition(static_cast<int32_t>(BufferFileOffset + Position));
}

int32_t TOpenState::OpenProgressTotal() const
{
    return static_cast<int32_t>(std::min<int64_t>(FileSize, INT32_MAX));
}

void TOpenState::BeginOpenProgress(TMainFormServices& mainForm) const
{
    mainForm.BeginProgress(OpenProgressTotal(),
                           FormatMessageText("Loading document \"%s\" ...", { Options.FileName }));
}
