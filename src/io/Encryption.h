#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TStream;
struct TOpenState;

// An encrypted document: the signature, file keys A and B enciphered under the
// password key, the body (the document's RTF) enciphered under the file keys, and a
// 16-byte trailer that lets the password and the file be checked before reading.
inline constexpr std::string_view EncryptedSignature { "987D Ttcad" };
inline constexpr int32_t EncryptionHeaderSize = 42;
inline constexpr int32_t EncryptionTrailerSize = 16;
// Header and trailer without any body.
inline constexpr int32_t EncryptedContainerMinSize = EncryptionHeaderSize + EncryptionTrailerSize;

using TCipherBlock = std::array<uint8_t, 16>;

// One PC1 stream (the 128-bit-key variant): the key, into which every plaintext byte is
// mixed, and the two state words that carry over from byte to byte.
struct TCipherKeyState
{
    void Install(const TCipherBlock& key)
    {
        Key = key;
        Carry = 0;
        Chain = 0;
    }

    TCipherBlock Key {};
    uint16_t Carry { 0 };
    uint16_t Chain { 0 };
};

// Whether a long step shows its progress in the status bar.
enum class TProgress
{
    Hidden,
    Shown,
};

// The cipher of encrypted documents, its key derivation and entropy, and the protection
// of passwords kept in memory. Both key states and the checksum are shared: every
// operation installs the keys it needs right before use, so string protection must not
// run between two buffers of a save or open in progress.
class TEncryptionManager
{
public:
    // Records the start-up seed from which the memory key is made.
    TEncryptionManager();
    ~TEncryptionManager();
    TEncryptionManager(const TEncryptionManager&) = delete;
    TEncryptionManager& operator=(const TEncryptionManager&) = delete;

    // Stirs a byte of user input, and the moment it came, into the entropy pool.
    void AddEntropy(uint8_t value);

    // One keystream step of the key state XORed with the byte; the key is not mixed.
    static uint8_t CipherByte(uint8_t value, TCipherKeyState& keyState);
    void MixKeyA(uint8_t value);
    void MixKeyB(uint8_t value);

    // Enciphers in place with key state A, then with key state B, adding the plain
    // bytes to the checksum. Chunks may be of any size: the streams carry over.
    void Encrypt(std::span<uint8_t> buffer);
    // The reverse of Encrypt; the checksum gets the deciphered bytes.
    void Decrypt(std::span<uint8_t> buffer);

    // The 16-byte digest that derives keys and closes the container.
    TCipherBlock Hash(std::span<const uint8_t> data);

    // Fills the container header with the signature and fresh file keys enciphered
    // under the password (UTF-8, plain) and installs the file keys for the body.
    void SetupForSaving(std::span<uint8_t, EncryptionHeaderSize> header, std::string_view password,
                        TProgress progress);
    // Deciphers the file keys of a header with the password and installs them.
    void SetupForOpening(std::span<const uint8_t, EncryptionHeaderSize> header,
                         std::string_view password);

    // Installs the key of this run's string protection in both key states.
    void UseMemoryKey();
    // A protected copy of the text, of the same length, and back. The memory key is
    // made from this run's start-up seed and never stored, so a protected text is of
    // use only within the run that made it.
    std::string EncryptString(std::string_view text);
    std::string DecryptString(std::string_view text);

    // The running checksum of the plain bytes since the last key setup.
    const TCipherBlock& Checksum() const { return m_checksum; }

private:
    // The hash of the password's bytes, hashed 2048 times more.
    TCipherBlock DerivePasswordKey(std::string_view password, TProgress progress);
    void ClearChecksum();
    void AddToChecksum(uint8_t value);

    TCipherKeyState m_keyA;
    TCipherKeyState m_keyB;
    std::array<uint8_t, 32> m_pool {};
    int32_t m_poolIndex { 0 };
    std::array<uint8_t, 16> m_seed {};
    TCipherBlock m_checksum {};
    int32_t m_checksumIndex { 0 };
};

// The program's one encryption manager, made on first use.
TEncryptionManager& GetEncryptionManager();

// --- The container ---------------------------------------------------------------

// The whole container of a body: header, enciphered body and trailer. The password is
// in its protected form (EncryptString). For saves that hold the whole body in memory;
// a streaming save does the same steps buffer by buffer.
std::vector<uint8_t> MakeEncryptedContainer(std::span<const uint8_t> body,
                                            const std::string& protectedPassword,
                                            TProgress progress = TProgress::Hidden);

// Whether the password opens the file: deciphers the whole file and compares the
// trailer with the checksum of what came out. A wrong password and a damaged file look
// alike. Read errors offer Retry and Cancel (the name is the file's in messages); a
// cancelled read fails the check. The file's position is left where the check ended.
bool CheckEncryptedFile(TStream& file, const std::string& name,
                        const std::string& protectedPassword,
                        TProgress progress = TProgress::Hidden);

// --- The open routine's side ------------------------------------------------------

// The password loop of an encrypted document's open: tries the password the state
// already has (or the remembered one), then asks until a password passes the check or
// the user gives up (false). On success the state keeps the protected password and the
// file keys are installed for the header in the read buffer; the caller then deciphers
// the buffer from byte 42 on.
bool ObtainDocumentPassword(TOpenState& state);

// Decrypts the read buffer's bytes from the given index up to its limit.
void DecryptReadBuffer(TOpenState& state, int32_t from);

// Where the open routine's password questions go: the "Specify Password" dialog, once
// the windows register it. Returns false on Cancel, else true with the typed password
// (plain, UTF-8).
using TOpeningPasswordSource = bool (*)(std::string& password);
void SetOpeningPasswordSource(TOpeningPasswordSource source);
// Asks the registered source; without one the question counts as cancelled.
bool AskPasswordForOpening(std::string& password);

// The password last confirmed in the opening dialog, protected; offered to every
// encrypted document while bit 0 of the "ReuseEncPass" option is set. It lives for
// this run only.
const std::string& GetRememberedPassword();
void SetRememberedPassword(std::string protectedPassword);
