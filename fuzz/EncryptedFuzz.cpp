// Feeds arbitrary bytes to the encrypted container. Odd first bytes: the rest is a file
// that the open routine's password loop checks with a fixed password and, when it
// passes, deciphers in its read buffer; no damage may make the check or the buffer
// handling crash or read out of bounds. Even first bytes: the rest is a body that,
// sealed in a container, must pass the check and come back unchanged.
#include "FontconfigLeaks.h"
#include "FuzzCheck.h"
#include "foundation/MessageDialog.h"
#include "foundation/Stream.h"
#include "io/Encryption.h"
#include "io/OpenDocument.h"
#include "io/OpenState.h"
#include "model/Doc.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* Password = "fuzz password";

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

void OpenContainer(std::span<const uint8_t> bytes)
{
    TDoc doc;
    TDocOpeningOptions options;
    options.FileName = "fuzz.cod";
    TOpenState state(doc, options);
    state.File = std::make_unique<TMemoryStream>(bytes);
    state.OpenedName = options.FileName;
    state.FileSize = static_cast<int64_t>(bytes.size());
    state.UseOwnBuffer(ReadBufferSize);
    state.Limit = static_cast<int32_t>(std::min<size_t>(bytes.size(), ReadBufferData));
    std::copy_n(bytes.begin(), state.Limit, state.Buffer);
    if (ObtainDocumentPassword(state))
        DecryptReadBuffer(state, EncryptionHeaderSize);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SetOpeningPasswordSource(TypePassword);
    SetMessagePresenter(AnswerNo);
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) != 0)
        OpenContainer(rest);
    else
        RoundTrip(rest);
    return 0;
}
