#include "io/Encryption.h"

#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Stream.h"
#include "io/OpenState.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "platform/CodePageConverter.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

// PC1 written the long way, as the register-level description of the cipher gives it:
// eight steps of swaps and multiplications a byte. The engine's compact form must
// produce the same keystream.
class TReferencePc1
{
public:
    explicit TReferencePc1(const TCipherBlock& key) : m_key(key) {}

    uint8_t Encipher(uint8_t plain)
    {
        const uint16_t mixed = Assemble();
        for (uint8_t& byte : m_key)
            byte ^= plain;
        return static_cast<uint8_t>(plain ^ ((mixed >> 8) ^ (mixed & 0xFF)));
    }

private:
    uint16_t Assemble()
    {
        uint16_t mixed = 0;
        for (uint16_t i = 0; i < 8; ++i) {
            const uint16_t keyWord = static_cast<uint16_t>(m_key[2 * i] * 256 + m_key[2 * i + 1]);
            m_words[i] = i == 0 ? keyWord : static_cast<uint16_t>(m_words[i - 1] ^ keyWord);
            mixed ^= Code(i);
        }
        return mixed;
    }

    uint16_t Code(uint16_t i)
    {
        uint16_t dx = static_cast<uint16_t>(m_x1a2 + i);
        uint16_t ax = m_words[i];
        uint16_t cx = 0x015a;
        const uint16_t bx = 0x4e35;
        std::swap(ax, m_si);
        std::swap(ax, dx);
        if (ax != 0)
            ax = static_cast<uint16_t>(ax * bx);
        std::swap(ax, cx);
        if (ax != 0) {
            ax = static_cast<uint16_t>(ax * m_si);
            cx = static_cast<uint16_t>(ax + cx);
        }
        std::swap(ax, m_si);
        ax = static_cast<uint16_t>(ax * bx);
        dx = static_cast<uint16_t>(cx + dx);
        ax = static_cast<uint16_t>(ax + 1);
        m_x1a2 = dx;
        m_words[i] = ax;
        return static_cast<uint16_t>(ax ^ dx);
    }

    TCipherBlock m_key;
    uint16_t m_words[8] {};
    uint16_t m_si { 0 };
    uint16_t m_x1a2 { 0 };
};

// One stream of the engine's cipher driven from outside: encipher, then mix the plain byte.
uint8_t EncipherWith(TCipherKeyState& state, uint8_t plain)
{
    const uint8_t out = TEncryptionManager::CipherByte(plain, state);
    for (uint8_t& byte : state.Key)
        byte ^= plain;
    return out;
}

uint8_t DecipherWith(TCipherKeyState& state, uint8_t cipher)
{
    const uint8_t plain = TEncryptionManager::CipherByte(cipher, state);
    for (uint8_t& byte : state.Key)
        byte ^= plain;
    return plain;
}

TCipherBlock BlockOf(std::string_view text)
{
    TCipherBlock block {};
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 16), block.begin());
    return block;
}

std::string Protect(std::string_view password)
{
    return GetEncryptionManager().EncryptString(password);
}

bool Opens(const std::vector<uint8_t>& container, std::string_view password)
{
    TMemoryStream file(container);
    return CheckEncryptedFile(file, "test.cod", Protect(password));
}

// Reads a container from the documented layout alone, with nothing of the engine but
// its keystream step and its hash: the password key deciphers the 32 key bytes, the
// file keys the body and trailer (key B's pass first, then key A's).
std::vector<uint8_t> DecodeByLayout(const std::vector<uint8_t>& container,
                                    std::span<const uint8_t> passwordBytes)
{
    TEncryptionManager& manager = GetEncryptionManager();
    TCipherBlock passwordKey = manager.Hash(passwordBytes);
    for (int i = 0; i < 2048; ++i)
        passwordKey = manager.Hash(passwordKey);

    const auto decipher = [](TCipherKeyState& a, TCipherKeyState& b, std::span<const uint8_t> in) {
        std::vector<uint8_t> out(in.begin(), in.end());
        for (uint8_t& byte : out)
            byte = DecipherWith(b, byte);
        for (uint8_t& byte : out)
            byte = DecipherWith(a, byte);
        return out;
    };
    TCipherKeyState a;
    TCipherKeyState b;
    a.Install(passwordKey);
    b.Install(passwordKey);
    const std::vector<uint8_t> keys = decipher(a, b, std::span(container).subspan(10, 32));
    TCipherBlock keyA {};
    TCipherBlock keyB {};
    std::copy_n(keys.begin(), 16, keyA.begin());
    std::copy_n(keys.begin() + 16, 16, keyB.begin());
    a.Install(keyA);
    b.Install(keyB);
    return decipher(a, b, std::span(container).subspan(EncryptionHeaderSize));
}

} // namespace

TEST(EncryptionCipher, CompactPc1MatchesTheRegisterLevelDescription)
{
    const TCipherBlock keys[] = {
        BlockOf("ABCDEFGHIJKLMNOP"),
        TCipherBlock {},
        TCipherBlock { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                       0xff, 0xff, 0xff },
        TCipherBlock { 0x5e, 0x2a, 0xc7, 0x91, 0x0d, 0xf3, 0x68, 0xb4, 0x27, 0x9c, 0xe0, 0x4b, 0x13,
                       0x86, 0xda, 0x7f },
    };
    std::vector<uint8_t> text = Bytes("Known answers from the long form of the cipher.");
    for (int i = 0; i < 600; ++i)
        text.push_back(static_cast<uint8_t>(i * 37));
    for (const TCipherBlock& key : keys) {
        TReferencePc1 reference(key);
        TCipherKeyState state;
        state.Install(key);
        for (size_t i = 0; i < text.size(); ++i)
            ASSERT_EQ(EncipherWith(state, text[i]), reference.Encipher(text[i])) << "byte " << i;
    }
}

TEST(EncryptionCipher, FixedVectorAndInverse)
{
    // Derived once from the long form above; pins the keystream against later change.
    const std::vector<uint8_t> plain = Bytes("Pelorind");
    TReferencePc1 reference(BlockOf("ABCDEFGHIJKLMNOP"));
    std::vector<uint8_t> expected;
    for (uint8_t byte : plain)
        expected.push_back(reference.Encipher(byte));

    TCipherKeyState encipher;
    encipher.Install(BlockOf("ABCDEFGHIJKLMNOP"));
    std::vector<uint8_t> cipher;
    for (uint8_t byte : plain)
        cipher.push_back(EncipherWith(encipher, byte));
    EXPECT_EQ(cipher, expected);
    EXPECT_EQ(cipher, (std::vector<uint8_t> { 0xd8, 0x12, 0xb8, 0x37, 0x35, 0x35, 0xab, 0xd8 }));

    TCipherKeyState decipher;
    decipher.Install(BlockOf("ABCDEFGHIJKLMNOP"));
    std::vector<uint8_t> back;
    for (uint8_t byte : cipher)
        back.push_back(DecipherWith(decipher, byte));
    EXPECT_EQ(back, plain);
}

TEST(EncryptionCipher, HashIsStableAndLeavesTheStreamAlone)
{
    TEncryptionManager& manager = GetEncryptionManager();
    const std::vector<uint8_t> data = Bytes("password");
    const TCipherBlock digest = manager.Hash(data);
    EXPECT_EQ(manager.Hash(data), digest);
    EXPECT_NE(manager.Hash(Bytes("passwore")), digest);
    EXPECT_NE(manager.Hash({}), TCipherBlock {});

    // A save hashes the checksum between two stretches of one cipher stream: hashing
    // must not disturb key state A. Opening any header installs the same keys again.
    const std::array<uint8_t, EncryptionHeaderSize> header {};
    const std::vector<uint8_t> text = Bytes("one stream, two stretches");
    std::vector<uint8_t> whole = text;
    manager.SetupForOpening(header, "pw");
    manager.Encrypt(whole);
    const TCipherBlock wholeChecksum = manager.Checksum();

    std::vector<uint8_t> split = text;
    manager.SetupForOpening(header, "pw");
    manager.Encrypt(std::span(split).first(5));
    (void)manager.Hash(data);
    manager.Encrypt(std::span(split).subspan(5));
    EXPECT_EQ(split, whole);
    EXPECT_EQ(manager.Checksum(), wholeChecksum);
}

TEST(EncryptedContainer, RoundTripThroughCheckAndReadBuffers)
{
    std::string body = "{\\rtf1\\ansi Hello encrypted world.\\par}";
    // Long enough for several 16 KB pieces of the check.
    body.append(40000, 'x');
    const std::vector<uint8_t> container = MakeEncryptedContainer(Bytes(body), Protect("secret"));

    ASSERT_EQ(container.size(), body.size() + EncryptedContainerMinSize);
    EXPECT_EQ(std::string(container.begin(), container.begin() + 10), "987D Ttcad");
    EXPECT_EQ(std::search(container.begin(), container.end(), body.begin(), body.begin() + 10),
              container.end())
        << "the body is not stored plain";
    EXPECT_TRUE(Opens(container, "secret"));

    // The reader deciphers in buffers of its own size: any split gives the same text.
    TEncryptionManager& manager = GetEncryptionManager();
    manager.SetupForOpening(std::span(container).first<EncryptionHeaderSize>(), "secret");
    std::vector<uint8_t> rest(container.begin() + EncryptionHeaderSize, container.end());
    for (size_t at = 0, step = 1; at < rest.size(); at += step, step = step * 7 % 65537 + 1)
        manager.Decrypt(std::span(rest).subspan(at, std::min(step, rest.size() - at)));
    EXPECT_EQ(std::string(rest.begin(), rest.end() - EncryptionTrailerSize), body);
}

TEST(EncryptedContainer, LayoutDecodesFromItsDescription)
{
    // "é" is one ANSI byte where the code page has it; the key is made from that byte.
    const std::string password = "caf\xc3\xa9";
    const std::u16string wide = Utf8ToWide(password);
    const std::string ansi = WideToMultiByte(GetSystemAnsiCodePage(), wide);
    if (MultiByteToWide(GetSystemAnsiCodePage(), ansi) != wide)
        GTEST_SKIP() << "the locale's code page lacks the test's accent";

    const std::string body = "{\\rtf1 caf\\'e9}";
    const std::vector<uint8_t> container = MakeEncryptedContainer(Bytes(body), Protect(password));
    const std::vector<uint8_t> decoded =
        DecodeByLayout(container, { reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size() });
    ASSERT_EQ(decoded.size(), body.size() + EncryptionTrailerSize);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end() - EncryptionTrailerSize), body);

    // The trailer is the hash of the body's checksum: the plain bytes XORed in 16 columns.
    TCipherBlock checksum {};
    for (size_t i = 0; i < body.size(); ++i)
        checksum[i % 16] ^= static_cast<uint8_t>(body[i]);
    const TCipherBlock trailer = GetEncryptionManager().Hash(checksum);
    EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), decoded.end() - EncryptionTrailerSize));
}

TEST(EncryptedContainer, EmptyBodyCarriesTheHashOfAZeroChecksum)
{
    const std::vector<uint8_t> container = MakeEncryptedContainer({}, Protect("pw"));
    ASSERT_EQ(container.size(), static_cast<size_t>(EncryptedContainerMinSize));
    EXPECT_TRUE(Opens(container, "pw"));
    const TCipherBlock trailer = GetEncryptionManager().Hash(TCipherBlock {});
    EXPECT_EQ(DecodeByLayout(container, Bytes("pw")),
              std::vector<uint8_t>(trailer.begin(), trailer.end()));
}

TEST(EncryptedContainer, RefusesWrongPasswordsAndDamage)
{
    const std::vector<uint8_t> good =
        MakeEncryptedContainer(Bytes("{\\rtf1 body text}"), Protect("right"));
    ASSERT_TRUE(Opens(good, "right"));
    EXPECT_FALSE(Opens(good, "wrong"));
    EXPECT_FALSE(Opens(good, "Right"));
    EXPECT_FALSE(Opens(good, "right "));

    struct TDamage
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const auto flipped = [&](size_t at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0x01;
        return bytes;
    };
    const TDamage damages[] = {
        { "key A", flipped(12) },
        { "key B", flipped(30) },
        { "first body byte", flipped(EncryptionHeaderSize) },
        { "last body byte", flipped(good.size() - EncryptionTrailerSize - 1) },
        { "trailer", flipped(good.size() - 1) },
        { "truncated by one", { good.begin(), good.end() - 1 } },
        { "trailer cut off", { good.begin(), good.end() - EncryptionTrailerSize } },
        { "header only", { good.begin(), good.begin() + EncryptionHeaderSize } },
        { "empty", {} },
        { "one byte added",
          [&] {
              std::vector<uint8_t> bytes = good;
              bytes.push_back(0);
              return bytes;
          }() },
    };
    for (const TDamage& damage : damages)
        EXPECT_FALSE(Opens(damage.bytes, "right")) << damage.name;
}

TEST(EncryptedContainer, TwoSavesNeverShareKeys)
{
    const std::vector<uint8_t> body = Bytes("{\\rtf1 the same text}");
    const std::vector<uint8_t> first = MakeEncryptedContainer(body, Protect("same"));
    const std::vector<uint8_t> second = MakeEncryptedContainer(body, Protect("same"));
    EXPECT_NE(std::vector<uint8_t>(first.begin() + 10, first.begin() + 42),
              std::vector<uint8_t>(second.begin() + 10, second.begin() + 42));
    EXPECT_NE(std::vector<uint8_t>(first.begin() + 42, first.end()),
              std::vector<uint8_t>(second.begin() + 42, second.end()));
    EXPECT_TRUE(Opens(first, "same"));
    EXPECT_TRUE(Opens(second, "same"));
}

TEST(EncryptedContainer, PasswordOutsideTheCodePageIsNotReducedToQuestionMarks)
{
    const std::string password = "\xe5\xaf\x86\xe7\xa0\x81\xe4\xbf\x9d\xe6\x8a\xa4"; // four CJK
    const std::vector<uint8_t> container =
        MakeEncryptedContainer(Bytes("{\\rtf1 x}"), Protect(password));
    EXPECT_TRUE(Opens(container, password));
    EXPECT_FALSE(Opens(container, "????"));
}

TEST(EncryptionStrings, ProtectedCopiesKeepLengthAndDifferBetweenRuns)
{
    const std::string texts[] = { "", "a", "secret password", std::string("nul\0inside", 10),
                                  "\xc3\xbc\xc3\x9f" };
    TEncryptionManager thisRun;
    TEncryptionManager nextRun;
    for (const std::string& text : texts) {
        const std::string protectedText = thisRun.EncryptString(text);
        EXPECT_EQ(protectedText.size(), text.size());
        EXPECT_EQ(thisRun.DecryptString(protectedText), text);
        if (text.size() >= 4) {
            EXPECT_NE(protectedText, text);
            EXPECT_NE(nextRun.EncryptString(text), protectedText);
        }
    }
}

// --- The open routine's password loop ------------------------------------------------

namespace {

std::deque<std::string> TypedPasswords;
int32_t Asked = 0;

bool TypeNext(std::string& password)
{
    ++Asked;
    if (TypedPasswords.empty())
        return false;
    password = TypedPasswords.front();
    TypedPasswords.pop_front();
    return true;
}

std::vector<std::string> Messages;
int32_t RetryAnswer = mrYes;

int32_t Answer(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    Messages.push_back(text);
    return RetryAnswer;
}

class EncryptedOpen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TypedPasswords.clear();
        Messages.clear();
        Asked = 0;
        RetryAnswer = mrYes;
        SetOpeningPasswordSource(TypeNext);
        SetMessagePresenter(Answer);
        m_savedReuse = GetOptions().LoadSave.ReusePasswords;
    }
    void TearDown() override
    {
        SetOpeningPasswordSource(nullptr);
        SetMessagePresenter(nullptr);
        SetRememberedPassword({});
        GetOptions().LoadSave.ReusePasswords = m_savedReuse;
    }

    // Runs the loop on a state whose buffer holds the container's first bytes, as the
    // open routine's first fill leaves it; the text read afterwards, or nothing.
    std::optional<std::string> Open(const std::vector<uint8_t>& container)
    {
        TDoc doc;
        TDocOpeningOptions options;
        options.FileName = "letter.cod";
        TOpenState state(doc, options);
        state.File = std::make_unique<TMemoryStream>(container);
        state.OpenedName = options.FileName;
        state.FileSize = static_cast<int64_t>(container.size());
        state.UseOwnBuffer(ReadBufferSize);
        state.Limit = static_cast<int32_t>(container.size());
        std::copy(container.begin(), container.end(), state.Buffer);
        state.File->Seek(state.Limit);
        if (!ObtainDocumentPassword(state))
            return std::nullopt;
        EXPECT_EQ(state.File->Position(), state.Limit) << "the check keeps the file position";
        DecryptReadBuffer(state, EncryptionHeaderSize);
        m_password = GetEncryptionManager().DecryptString(state.Password);
        return std::string(state.Buffer + EncryptionHeaderSize,
                           state.Buffer + state.Limit - EncryptionTrailerSize);
    }

    std::string m_password;
    uint8_t m_savedReuse { 0 };
};

const char* const IncorrectPassword = "Incorrect password. Would you like to try opening this "
                                      "encrypted document with another password?";

} // namespace

TEST_F(EncryptedOpen, AsksAgainAfterAWrongPasswordUntilTheRightOne)
{
    const std::vector<uint8_t> container =
        MakeEncryptedContainer(Bytes("{\\rtf1 Dear Ann}"), Protect("pass"));
    TypedPasswords = { "guess", "pass" };
    EXPECT_EQ(Open(container), "{\\rtf1 Dear Ann}");
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Messages, std::vector<std::string> { IncorrectPassword });
    EXPECT_EQ(m_password, "pass") << "the state keeps the password for saving again";
}

TEST_F(EncryptedOpen, CancelAndGivingUpAbortTheOpen)
{
    const std::vector<uint8_t> container =
        MakeEncryptedContainer(Bytes("{\\rtf1 x}"), Protect("pass"));
    EXPECT_EQ(Open(container), std::nullopt) << "cancelled dialog";
    EXPECT_TRUE(Messages.empty());

    TypedPasswords = { "guess", "pass" };
    RetryAnswer = mrNo;
    EXPECT_EQ(Open(container), std::nullopt) << "No to trying again";
    EXPECT_EQ(Asked, 2);

    // A damaged file fails with the right password too.
    std::vector<uint8_t> damaged = container;
    damaged[EncryptionHeaderSize + 3] ^= 0x40;
    TypedPasswords = { "pass" };
    EXPECT_EQ(Open(damaged), std::nullopt);
}

TEST_F(EncryptedOpen, RememberedPasswordIsTriedSilentlyFirst)
{
    const std::vector<uint8_t> container =
        MakeEncryptedContainer(Bytes("{\\rtf1 memo}"), Protect("pass"));
    GetOptions().LoadSave.ReusePasswords = 1;

    SetRememberedPassword(Protect("pass"));
    EXPECT_EQ(Open(container), "{\\rtf1 memo}");
    EXPECT_EQ(Asked, 0);

    // One that does not fit leads straight to the dialog, without the question.
    SetRememberedPassword(Protect("old"));
    TypedPasswords = { "pass" };
    EXPECT_EQ(Open(container), "{\\rtf1 memo}");
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Messages.empty());

    // Without the option's bit the remembered password is not offered.
    GetOptions().LoadSave.ReusePasswords = 2;
    SetRememberedPassword(Protect("pass"));
    Asked = 0;
    EXPECT_EQ(Open(container), std::nullopt);
    EXPECT_EQ(Asked, 1);
}

TEST_F(EncryptedOpen, ReopenPairOpensItsOwnFileOnlyWithoutAsking)
{
    const std::vector<uint8_t> container =
        MakeEncryptedContainer(Bytes("{\\rtf1 kept}"), Protect("pass"));
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const TScopeGuard clearPair([&dispatcher] {
        dispatcher.ReopenFileName.clear();
        dispatcher.ReopenPassword.clear();
    });
    dispatcher.ReopenPassword = Protect("pass");

    // The pair's name is absolute; the file being opened is found the same way.
    dispatcher.ReopenFileName = NormalizePathByShell("letter.cod");
    EXPECT_EQ(Open(container), "{\\rtf1 kept}");
    EXPECT_EQ(Asked, 0);

    // File names differing only in case are different files here.
    dispatcher.ReopenFileName = NormalizePathByShell("Letter.cod");
    TypedPasswords = { "pass" };
    EXPECT_EQ(Open(container), "{\\rtf1 kept}");
    EXPECT_EQ(Asked, 1);

    // A reopen password that does not fit leads to the dialog without the question.
    dispatcher.ReopenFileName = NormalizePathByShell("letter.cod");
    dispatcher.ReopenPassword = Protect("stale");
    TypedPasswords = { "pass" };
    EXPECT_EQ(Open(container), "{\\rtf1 kept}");
    EXPECT_EQ(Asked, 2);
    EXPECT_TRUE(Messages.empty());
}
