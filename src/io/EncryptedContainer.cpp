// The encrypted container on the open and save sides: writing a body into it, checking
// a file against a password, deciphering the read buffer, and the password loop.
#include "foundation/FileUtils.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Stream.h"
#include "io/Encryption.h"
#include "io/OpenState.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"

#include <algorithm>

namespace {

// Pieces in which the check reads the file.
constexpr int32_t CheckPieceSize = 16 * 1024;

TOpeningPasswordSource PasswordSource = nullptr;

std::string& RememberedPassword()
{
    static std::string password;
    return password;
}

// The progress bar of the check, when it is to be shown and there is a main window.
class TCheckProgress
{
public:
    TCheckProgress(TProgress progress, int64_t maximum)
        : m_mainForm(progress == TProgress::Shown ? GetMainForm() : nullptr)
    {
        if (m_mainForm != nullptr)
            m_mainForm->BeginProgress(static_cast<int32_t>(std::min<int64_t>(maximum, INT32_MAX)),
                                      "CRC check ...");
    }
    ~TCheckProgress()
    {
        if (m_mainForm != nullptr)
            m_mainForm->EndProgress();
    }
    TCheckProgress(const TCheckProgress&) = delete;
    TCheckProgress& operator=(const TCheckProgress&) = delete;

    void MoveTo(int64_t position)
    {
        if (m_mainForm != nullptr)
            m_mainForm->SetProgressPosition(
                static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX)));
    }

private:
    TMainFormServices* m_mainForm;
};

// Deciphers one piece of the checked range; the first piece starts with the header,
// which sets up the file keys.
void ReadDecryptedChunk(std::span<uint8_t> piece, bool first, const std::string& protectedPassword)
{
    TEncryptionManager& manager = GetEncryptionManager();
    if (!first) {
        manager.Decrypt(piece);
        return;
    }
    std::string password = manager.DecryptString(protectedPassword);
    manager.SetupForOpening(piece.first<EncryptionHeaderSize>(), password);
    std::fill(password.begin(), password.end(), '\0');
    manager.Decrypt(piece.subspan(EncryptionHeaderSize));
}

// The trailer is the hash of the body's checksum, enciphered as the stream's last bytes.
bool VerifyEncryptionTrailer(TCipherBlock trailer)
{
    TEncryptionManager& manager = GetEncryptionManager();
    const TCipherBlock checksum = manager.Checksum();
    manager.Decrypt(trailer);
    return trailer == manager.Hash(checksum);
}

// The check with a fresh manager state; false on a cancelled read or a mismatch.
bool CheckWholeFile(TStream& file, const std::string& name, const std::string& protectedPassword,
                    TCheckProgress& progress)
{
    const int64_t size = file.Size();
    if (size < EncryptedContainerMinSize)
        return false;
    TCipherBlock trailer {};
    file.Seek(size - EncryptionTrailerSize);
    if (!ReadWithRetry(file, name, trailer.data(), EncryptionTrailerSize))
        return false;

    const int64_t checked = size - EncryptionTrailerSize;
    std::vector<uint8_t> piece(static_cast<size_t>(CheckPieceSize));
    file.Seek(0);
    for (int64_t offset = 0; offset < checked;) {
        const auto count =
            static_cast<int32_t>(std::min<int64_t>(CheckPieceSize, checked - offset));
        if (!ReadWithRetry(file, name, piece.data(), count))
            return false;
        ReadDecryptedChunk(std::span(piece).first(static_cast<size_t>(count)), offset == 0,
                           protectedPassword);
        offset += count;
        progress.MoveTo(offset);
    }
    if (!VerifyEncryptionTrailer(trailer))
        return false;
    progress.MoveTo(size);
    return true;
}

} // namespace

std::vector<uint8_t> MakeEncryptedContainer(std::span<const uint8_t> body,
                                            const std::string& protectedPassword,
                                            TProgress progress)
{
    TEncryptionManager& manager = GetEncryptionManager();
    std::vector<uint8_t> container(EncryptionHeaderSize + body.size() + EncryptionTrailerSize);
    // The password is unprotected before the file keys go in: string protection
    // replaces the keys.
    std::string password = manager.DecryptString(protectedPassword);
    manager.SetupForSaving(std::span(container).first<EncryptionHeaderSize>(), password, progress);
    std::fill(password.begin(), password.end(), '\0');

    const std::span<uint8_t> bodyBytes =
        std::span(container).subspan(EncryptionHeaderSize, body.size());
    std::copy(body.begin(), body.end(), bodyBytes.begin());
    manager.Encrypt(bodyBytes);
    // The trailer continues the body's cipher stream.
    const TCipherBlock trailer = manager.Hash(manager.Checksum());
    const std::span<uint8_t> trailerBytes = std::span(container).last(EncryptionTrailerSize);
    std::copy(trailer.begin(), trailer.end(), trailerBytes.begin());
    manager.Encrypt(trailerBytes);
    return container;
}

bool CheckEncryptedFile(TStream& file, const std::string& name,
                        const std::string& protectedPassword, TProgress progress)
{
    TCheckProgress bar(progress, file.Size());
    return CheckWholeFile(file, name, protectedPassword, bar);
}

void DecryptReadBuffer(TOpenState& state, int32_t from)
{
    if (state.Buffer == nullptr)
        return;
    const int32_t start = std::clamp(from, 0, std::max(0, state.Limit));
    GetEncryptionManager().Decrypt(
        { state.Buffer + start, static_cast<size_t>(state.Limit - start) });
}

namespace {

// Runs the check as the open routine's password loop needs it: the open's progress
// gives way to the check's and comes back afterwards; the file position is kept.
bool CheckDuringOpen(TOpenState& state)
{
    TMainFormServices* mainForm = GetMainForm();
    const bool shown = mainForm != nullptr && mainForm->IsProgressShown();
    if (shown)
        mainForm->EndProgress();
    const int64_t position = state.File->Position();
    const bool passed = CheckEncryptedFile(*state.File, state.OpenedName, state.Password,
                                           shown ? TProgress::Shown : TProgress::Hidden);
    state.File->Seek(position);
    if (shown)
        state.BeginOpenProgress(*mainForm);
    return passed;
}

} // namespace

bool ObtainDocumentPassword(TOpenState& state)
{
    if (!state.File || state.Buffer == nullptr || state.Limit < EncryptionHeaderSize)
        return false;
    TEncryptionManager& manager = GetEncryptionManager();

    // A password taken without asking fails silently: the dialog follows at once.
    bool automatic = false;
    if (state.Password.empty()) {
        const TDocumentHost& host = GetDocumentHost();
        if (!host.ReopenPassword.empty() && !host.ReopenFileName.empty() &&
            SamePath(host.ReopenFileName, NormalizePathByShell(state.Options.FileName)))
            state.Password = host.ReopenPassword;
        else if ((GetOptions().LoadSave.ReusePasswords & 1) != 0)
            state.Password = GetRememberedPassword();
        automatic = !state.Password.empty();
    }
    for (;;) {
        if (state.Password.empty()) {
            std::string typed;
            // The dialog refuses a blank password; one that came through anyway
            // would be asked for again and again.
            if (!AskPasswordForOpening(typed) || typed.empty())
                return false;
            state.Password = manager.EncryptString(typed);
            std::fill(typed.begin(), typed.end(), '\0');
        }
        if (CheckDuringOpen(state))
            break;
        if (!automatic &&
            MessageDialog("Incorrect password. Would you like to try opening this encrypted "
                          "document with another password?",
                          mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes) {
            state.Password.clear();
            return false;
        }
        state.Password.clear();
        automatic = false;
    }

    std::string password = manager.DecryptString(state.Password);
    manager.SetupForOpening(
        std::span<const uint8_t, EncryptionHeaderSize>(state.Buffer, EncryptionHeaderSize),
        password);
    std::fill(password.begin(), password.end(), '\0');
    return true;
}

void SetOpeningPasswordSource(TOpeningPasswordSource source)
{
    PasswordSource = source;
}

bool AskPasswordForOpening(std::string& password)
{
    return PasswordSource != nullptr && PasswordSource(password);
}

const std::string& GetRememberedPassword()
{
    return RememberedPassword();
}

void SetRememberedPassword(std::string protectedPassword)
{
    RememberedPassword() = std::move(protectedPassword);
}
