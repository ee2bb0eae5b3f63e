// Feeds arbitrary bytes to the encrypted container; the low two bits of the first byte
// choose what is done with the rest:
// - 1: the rest is a file that the open routine's password loop checks with a fixed
//   password and, when it passes, deciphers in its read buffer; no damage may make the
//   check or the buffer handling crash or read out of bounds.
// - 0: the rest is a body that, sealed in a container, must pass the check and come back
//   unchanged.
// - 3: the rest is deciphered in the open routine's read buffer, under keys that need no
//   password, from a start the second byte picks (one that may lie outside the buffer).
// - 2: the rest is enciphered and deciphered again under such keys, which must give it
//   back unchanged.
// The fuzzing build derives password keys in one round instead of thousands (see
// fuzz/CMakeLists.txt): else the derivation would take nearly all of the time.
#include "FontconfigLeaks.h"
#include "FuzzCheck.h"
#include "foundation/MessageDialog.h"
#include "foundation/Stream.h"
#include "io/Encryption.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* Password = "fuzz password";
// The rest is cut here: the ciphers take some microseconds a byte, and longer input only
// repeats the same steps.
constexpr size_t MaxContainerInput = 4096;

bool TypePassword(std::string& password)
{
    password = Password;
    return true;
}

// A wrong password is not tried again: each input gets one check.
int32_t AnswerNo(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrNo;
}

// A reading state over the bytes as a file, with the first buffer read raw.
struct TFuzzOpen
{
    explicit TFuzzOpen(std::span<const uint8_t> bytes) : State(Doc, Options)
    {
        Options.FileName = "fuzz.cod";
        State.File = std::make_unique<TMemoryStream>(bytes);
        State.OpenedName = Options.FileName;
        State.FileSize = static_cast<int64_t>(bytes.size());
        State.UseOwnBuffer(ReadBufferSize);
        State.RawMode = true;
        State.FillReadBuffer();
        State.RawMode = false;
    }

    TDoc Doc;
    TDocOpeningOptions Options;
    TOpenState State;
};

void OpenContainer(std::span<const uint8_t> bytes)
{
    TFuzzOpen open(bytes);
    if (ObtainDocumentPassword(open.State))
        DecryptReadBuffer(open.State, EncryptionHeaderSize);
}

void RoundTrip(std::span<const uint8_t> body)
{
    TEncryptionManager& manager = GetEncryptionManager();
    const std::vector<uint8_t> container =
        MakeEncryptedContainer(body, manager.EncryptString(Password));
    Check(container.size() == body.size() + EncryptedContainerMinSize);

    TMemoryStream file(container);
    Check(CheckEncryptedFile(file, "fuzz.cod", manager.EncryptString(Password)));

    manager.SetupForOpening(std::span(container).first<EncryptionHeaderSize>(), Password);
    std::vector<uint8_t> rest(container.begin() + EncryptionHeaderSize, container.end());
    manager.Decrypt(rest);
    Check(std::equal(body.begin(), body.end(), rest.begin()));
}

// Installs keys without a derivation: this run's memory key with the given bytes mixed in.
void InstallCheapKeys(std::span<const uint8_t> mix)
{
    TEncryptionManager& manager = GetEncryptionManager();
    manager.UseMemoryKey();
    for (const uint8_t byte : mix) {
        manager.MixKeyA(byte);
        manager.MixKeyB(static_cast<uint8_t>(~byte));
    }
}

// Deciphers the read buffer as the open routine does once the password passed, from a
// start that may lie outside it.
void DecipherInReadBuffer(uint8_t from, std::span<const uint8_t> bytes)
{
    TFuzzOpen open(bytes);
    InstallCheapKeys(bytes.first(std::min<size_t>(bytes.size(), 16)));
    DecryptReadBuffer(open.State, static_cast<int32_t>(from) - 128);
}

void CipherRoundTrip(std::span<const uint8_t> bytes)
{
    TEncryptionManager& manager = GetEncryptionManager();
    const std::span<const uint8_t> mix = bytes.first(std::min<size_t>(bytes.size(), 16));
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    InstallCheapKeys(mix);
    manager.Encrypt(copy);
    InstallCheapKeys(mix);
    manager.Decrypt(copy);
    Check(std::equal(bytes.begin(), bytes.end(), copy.begin()));
    manager.Hash(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SetOpeningPasswordSource(TypePassword);
    SetMessagePresenter(AnswerNo);
    const std::span<const uint8_t> rest(data + 1, std::min(size - 1, MaxContainerInput));
    switch (data[0] & 3) {
    case 0:
        RoundTrip(rest);
        break;
    case 1:
        OpenContainer(rest);
        break;
    case 2:
        CipherRoundTrip(rest);
        break;
    default:
        if (!rest.empty())
            DecipherInReadBuffer(rest[0], rest.subspan(1));
        break;
    }
    return 0;
}
