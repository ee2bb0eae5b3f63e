#include "editing/InsertMemoryFormat.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/StartupTables.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/LayoutManager.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/Fonts.h"

#include <optional>
#include <string>

namespace {

// The code that symbol charset 1 gives: an 8-bit code in the keyboard's code page.
constexpr uint8_t KeyboardCodePageCharset = 1;

constexpr char16_t PrivateUseFirst = 0xE000;
constexpr char16_t PrivateUseLast = 0xF8FF;

// The UTF-16 character the code names; none for a code that is no insertable character:
// control codes (which in a content stream would be breaks or marks), surrogate halves
// and codes beyond 16 bits.
std::optional<char16_t> SymbolCharacter(int32_t code, uint8_t charset)
{
    if (charset == KeyboardCodePageCharset) {
        if (code < 32 || code > 255)
            return std::nullopt;
        const std::u16string wide =
            AnsiToWide(std::string(1, static_cast<char>(code)), ActiveKeyboardLayoutCodePage());
        if (wide.size() != 1)
            return std::nullopt;
        code = wide[0];
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if ((code < 32 && code != '\t') || code > 0xFFFF || surrogate)
        return std::nullopt;
    return static_cast<char16_t>(code);
}

// The one byte that stands for the character in the code page; none when the code page
// has no single byte that reads back as the character (double-byte and best-fit
// conversions).
std::optional<uint8_t> SingleByteOf(char16_t c, int32_t codePage)
{
    const std::u16string_view wide(&c, 1);
    const std::string bytes = WideToAnsi(wide, codePage);
    if (bytes.size() != 1 || AnsiToWide(bytes, codePage) != wide)
        return std::nullopt;
    return static_cast<uint8_t>(bytes[0]);
}

// The character's font: the named one in the character set of the character's code page
// (DEFAULT_CHARSET without one), or the current font in that character set.
int32_t SymbolFont(const TCharFormat& format, const std::u16string& fontName, int32_t codePage)
{
    TFontManager& fonts = GetFontManager();
    const int32_t charset =
        codePage == NoCodePage ? int32_t { csDefault } : int32_t { CharsetOfCodePage(codePage) };
    if (!fontName.empty())
        return fonts.FindFont(WideToUtf8(fontName), charset, false);
    const int32_t current = format[TCharAttr::Font];
    const std::optional<int32_t> id = fonts.FontIdOf(current);
    if (!id || codePage == NoCodePage)
        return current;
    const int32_t found = fonts.FindFontForCharset(*id, charset);
    return found >= 0 ? found : current;
}

// The character as the content stream holds it: a special-character tag, its byte of
// the font's code page, or (without one) a Unicode tag.
void AppendCharacter(TMemory& memory, char16_t c, std::optional<uint8_t> byte)
{
    if (const uint8_t special = MapSpecialChar(c); special != 255)
        AppendObjectItem(memory, tkSpecialChar, special);
    else if (byte && *byte >= 32)
        memory.AppendByte(*byte);
    else
        AppendObjectItem(memory, tkUnicodeChar, c);
}

} // namespace

void TDoc::InsertSymbol(int32_t character, const std::u16string& fontName, uint8_t charset)
{
    if (HasSelection() && SelectionHasNoteEndMark()) {
        ShowInformation("This operation is not possible when the selection includes the last "
                        "paragraph mark of a footnote/endnote.");
        return;
    }
    const std::optional<char16_t> c = SymbolCharacter(character, charset);
    if (!c)
        return;
    int32_t codePage = CodePageOfChar(*c, NoCodePage);
    const std::optional<uint8_t> byte =
        codePage == NoCodePage ? std::nullopt : SingleByteOf(*c, codePage);
    if (!byte)
        codePage = NoCodePage;

    {
        // The symbol takes the format at the caret, not the keyboard's language and font.
        TPushedFlags noKeyboard(*this, { dfNoKeyboardTypingFormat });
        PrepareTypingFormat(Caret, TForceTyping::No);
    }
    TCharFormat format = TypingFormat;
    format[TCharAttr::Font] = SymbolFont(format, fontName, codePage);
    // The symbol is in the language pasted text takes, which the format at the caret
    // does not know of while the keyboard's format is left out.
    if (const int32_t language = PastedTextLanguage(*this); language > 0)
        format[TCharAttr::Language] = language;

    TMemory memory;
    AppendWholeFormat(memory, format);
    // A private-use character means something only in its font: it goes in as a SYMBOL
    // field that names the font, so that the font stays with it.
    const bool privateUse = !fontName.empty() && *c >= PrivateUseFirst && *c <= PrivateUseLast;
    TField* field = nullptr;
    if (privateUse) {
        const std::u16string instruction =
            Utf8ToWide(BuildSymbolInstruction(*c, WideToUtf8(fontName)));
        field = NewField(*this, fkField, ftSymbol, instruction);
        AppendObjectItem(memory, tkFieldStart, field->Id);
    }
    AppendCharacter(memory, *c, byte);
    if (field)
        AppendObjectItem(memory, tkFieldEnd, field->Id);
    AppendFormatDifferences(memory, TypingAfter, format);
    InsertMemoryAtCaret(memory, 0, imNoRestoringTags);
}

void TDoc::InsertPictureFile(const std::string& path, int32_t formatOption)
{
    TPasteData data;
    data.SetFilePaste(path, formatOption);
    Perform(TPasteRequest { .Data = data });
}
