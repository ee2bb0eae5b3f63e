#include "io/Encryption.h"

#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "foundation/ScopeGuard.h"
#include "model/MainFormServices.h"
#include "platform/CodePageConverter.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/RandomBytes.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// The fixed key of the hash.
constexpr TCipherBlock HashKey { 0x5e, 0x2a, 0xc7, 0x91, 0x0d, 0xf3, 0x68, 0xb4,
                                 0x27, 0x9c, 0xe0, 0x4b, 0x13, 0x86, 0xda, 0x7f };

// Rounds after the data that spread its last bytes over the whole digest.
constexpr int32_t HashFinalRounds = 160;
// Hashes of the password key after the first, to make guessing passwords slow. The
// fuzzing build keeps one: thousands would take nearly all of each input's time there.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int32_t PasswordKeyRounds = 1;
#else
constexpr int32_t PasswordKeyRounds = 2048;
#endif

// The keystream byte of the key state's next step, without mixing its key.
uint8_t KeystreamByte(TCipherKeyState& state)
{
    constexpr uint32_t multiplier = 0x4E35;
    constexpr uint32_t addend = 0x015A;
    uint16_t mixed = 0;
    uint16_t word = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        const uint16_t keyWord =
            static_cast<uint16_t>(state.Key[2 * i] << 8 | state.Key[2 * i + 1]);
        // Each word of the key is chained to the previous step's product.
        word = static_cast<uint16_t>(word ^ keyWord);
        const uint16_t previousCarry = state.Carry;
        const auto step = static_cast<uint16_t>(state.Chain + i);
        const auto cross = static_cast<uint16_t>(addend * word + multiplier * step);
        state.Carry = static_cast<uint16_t>(addend * word);
        word = static_cast<uint16_t>(multiplier * word + 1);
        state.Chain = static_cast<uint16_t>(cross + previousCarry);
        mixed = static_cast<uint16_t>(mixed ^ word ^ state.Chain);
    }
    return static_cast<uint8_t>((mixed >> 8) ^ (mixed & 0xFF));
}

void MixKey(TCipherKeyState& state, uint8_t value)
{
    for (uint8_t& byte : state.Key)
        byte ^= value;
}

// The password's bytes as the key derivation takes them: the text in the ANSI code
// page, so that keys match those of files made where passwords are ANSI strings.
// A password the code page cannot hold exactly is taken as its UTF-8 bytes instead:
// replacing its characters with "?" would let any other password of the same length
// open the document.
std::string PasswordBytes(std::string_view password)
{
    const std::u16string wide = Utf8ToWide(password);
    const int32_t codePage = GetSystemAnsiCodePage();
    std::string ansi = WideToMultiByte(codePage, wide);
    if (MultiByteToWide(codePage, ansi) == wide)
        return ansi;
    return std::string(password);
}

template <typename T>
void PutBytes(std::array<uint8_t, 16>& seed, size_t at, const T& value)
{
    std::memcpy(seed.data() + at, &value, sizeof value);
}

uint32_t FreeSpaceOfProgramDrive()
{
    const std::filesystem::path program = GetExecutablePath();
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(program.parent_path(), error);
    return error ? 0u : static_cast<uint32_t>(space.available);
}

void SecureZero(std::string& text)
{
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
}

} // namespace

TEncryptionManager::TEncryptionManager()
{
    // The seed only has to differ between runs: the time, four random bytes (the
    // engine has no pointer position to offer) and the free space of the program's
    // drive.
    PutBytes(m_seed, 0, Now());
    std::array<uint8_t, 4> varying {};
    try {
        RandomBytes(varying);
    } catch (const std::exception&) {
        const auto ticks = static_cast<uint32_t>(TickCount());
        std::memcpy(varying.data(), &ticks, varying.size());
    }
    std::memcpy(m_seed.data() + 8, varying.data(), varying.size());
    PutBytes(m_seed, 12, FreeSpaceOfProgramDrive());
}

TEncryptionManager::~TEncryptionManager()
{
    m_keyA = {};
    m_keyB = {};
}

void TEncryptionManager::AddEntropy(uint8_t value)
{
    m_pool[static_cast<size_t>(m_poolIndex)] ^= static_cast<uint8_t>(value ^ (TickCount() & 0xFF));
    m_poolIndex = (m_poolIndex + 1) % static_cast<int32_t>(m_pool.size());
}

uint8_t TEncryptionManager::CipherByte(uint8_t value, TCipherKeyState& keyState)
{
    return static_cast<uint8_t>(value ^ KeystreamByte(keyState));
}

void TEncryptionManager::MixKeyA(uint8_t value)
{
    MixKey(m_keyA, value);
}

void TEncryptionManager::MixKeyB(uint8_t value)
{
    MixKey(m_keyB, value);
}

void TEncryptionManager::AddToChecksum(uint8_t value)
{
    m_checksum[static_cast<size_t>(m_checksumIndex)] ^= value;
    m_checksumIndex = (m_checksumIndex + 1) % static_cast<int32_t>(m_checksum.size());
}

void TEncryptionManager::ClearChecksum()
{
    m_checksum = {};
    m_checksumIndex = 0;
}

void TEncryptionManager::Encrypt(std::span<uint8_t> buffer)
{
    for (uint8_t& byte : buffer) {
        const uint8_t plain = byte;
        AddToChecksum(plain);
        byte = CipherByte(plain, m_keyA);
        MixKeyA(plain);
    }
    for (uint8_t& byte : buffer) {
        const uint8_t before = byte;
        byte = CipherByte(before, m_keyB);
        MixKeyB(before);
    }
}

void TEncryptionManager::Decrypt(std::span<uint8_t> buffer)
{
    for (uint8_t& byte : buffer) {
        byte = CipherByte(byte, m_keyB);
        MixKeyB(byte);
    }
    for (uint8_t& byte : buffer) {
        byte = CipherByte(byte, m_keyA);
        MixKeyA(byte);
        AddToChecksum(byte);
    }
}

TCipherBlock TEncryptionManager::Hash(std::span<const uint8_t> data)
{
    TScopeGuard restoreKey([this, saved = m_keyA] { m_keyA = saved; });
    m_keyA.Install(HashKey);
    TCipherBlock digest {};
    size_t at = 0;
    const auto round = [&](uint8_t mixed) {
        digest[at] = KeystreamByte(m_keyA);
        MixKeyA(mixed);
        at = (at + 1) % digest.size();
    };
    for (const uint8_t byte : data)
        round(byte);
    for (int32_t i = 0; i < HashFinalRounds; ++i)
        round(digest[at]);
    return digest;
}

TCipherBlock TEncryptionManager::DerivePasswordKey(std::string_view password, TProgress progress)
{
    std::string bytes = PasswordBytes(password);
    TCipherBlock key = Hash({ reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() });
    SecureZero(bytes);
    TMainFormServices* mainForm = progress == TProgress::Shown ? GetMainForm() : nullptr;
    if (mainForm != nullptr)
        mainForm->BeginProgress(PasswordKeyRounds, "Initializing encryption ...");
    for (int32_t i = 0; i < PasswordKeyRounds; ++i) {
        key = Hash(key);
        if (mainForm != nullptr)
            mainForm->SetProgressPosition(i + 1);
    }
    if (mainForm != nullptr)
        mainForm->EndProgress();
    return key;
}

void TEncryptionManager::SetupForSaving(std::span<uint8_t, EncryptionHeaderSize> header,
                                        std::string_view password, TProgress progress)
{
    std::copy(EncryptedSignature.begin(), EncryptedSignature.end(), header.begin());
    // User input alone may have stirred little or nothing into the pool, which would
    // give every save the same file keys: fresh system randomness goes in first.
    std::array<uint8_t, 32> fresh {};
    RandomBytes(fresh);
    for (size_t i = 0; i < m_pool.size(); ++i)
        m_pool[i] ^= fresh[i];
    fresh = {};

    const TCipherBlock fileKeyA = Hash(std::span(m_pool).first<16>());
    const TCipherBlock fileKeyB = Hash(std::span(m_pool).last<16>());
    std::copy(fileKeyA.begin(), fileKeyA.end(), header.begin() + 10);
    std::copy(fileKeyB.begin(), fileKeyB.end(), header.begin() + 26);

    const TCipherBlock passwordKey = DerivePasswordKey(password, progress);
    m_keyA.Install(passwordKey);
    m_keyB.Install(passwordKey);
    // One 32-byte stream: key A's block, then key B's.
    Encrypt(header.subspan<10, 16>());
    Encrypt(header.subspan<26, 16>());

    m_keyA.Install(fileKeyA);
    m_keyB.Install(fileKeyB);
    ClearChecksum();
}

void TEncryptionManager::SetupForOpening(std::span<const uint8_t, EncryptionHeaderSize> header,
                                         std::string_view password)
{
    const TCipherBlock passwordKey = DerivePasswordKey(password, TProgress::Hidden);
    m_keyA.Install(passwordKey);
    m_keyB.Install(passwordKey);
    TCipherBlock fileKeyA {};
    TCipherBlock fileKeyB {};
    std::copy_n(header.begin() + 10, 16, fileKeyA.begin());
    std::copy_n(header.begin() + 26, 16, fileKeyB.begin());
    Decrypt(fileKeyA);
    Decrypt(fileKeyB);
    m_keyA.Install(fileKeyA);
    m_keyB.Install(fileKeyB);
    ClearChecksum();
}

void TEncryptionManager::UseMemoryKey()
{
    const TCipherBlock key = Hash(m_seed);
    m_keyA.Install(key);
    m_keyB.Install(key);
}

std::string TEncryptionManager::EncryptString(std::string_view text)
{
    UseMemoryKey();
    std::string copy(text);
    Encrypt({ reinterpret_cast<uint8_t*>(copy.data()), copy.size() });
    return copy;
}

std::string TEncryptionManager::DecryptString(std::string_view text)
{
    UseMemoryKey();
    std::string copy(text);
    Decrypt({ reinterpret_cast<uint8_t*>(copy.data()), copy.size() });
    return copy;
}

TEncryptionManager& GetEncryptionManager()
{
    static std::unique_ptr<TEncryptionManager> manager;
    if (!manager)
        manager = std::make_unique<TEncryptionManager>();
    return *manager;
}
