/*
 * Turns typed code text into one character and inserts it at the caret in a font that has it. The
 * text is resolved against the OEM code page, and codes above 16 bits, surrogates, and codes no
 * font can show end in a message instead of an insertion. The insertion goes through the
 * document's Perform as a symbol request carrying the code, the font and the code's kind.
 */
#include "docwindow/CharCode.h"
#include "docwindow/DocFormCore.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/PushedFlags.h"
#include "platform/Locale.h"

void TDocFormCore::InsertCharByCode(const std::string& codeText)
{
    if (!IsUsable())
        return;
    const std::optional<TCharCode> code = ResolveCharCode(codeText, GetOemCodePage());
    if (!code)
        return;
    const auto noFont = [&] {
        ShowInformation(FormatMessageText(
            "Sorry but no font on your system has a character with code %s.", { code->Digits }));
    };
    // The engine holds 16-bit characters: one beyond them would be split in two halves,
    // and a half alone (a surrogate code) is no character at all.
    const bool surrogate =
        code->Kind == TCharCode::ckUnicode && code->Code >= 0xD800 && code->Code <= 0xDFFF;
    if (code->Code > 0xFFFF || surrogate) {
        noFont();
        return;
    }
    m_doc.PrepareTypingFormat(m_doc.Caret, TDoc::TForceTyping::No);
    std::string fontName;
    // Font-code-page codes, and OEM code 160 or the optional hyphen, keep the current typing font;
    // any other code asks the document for a font that has the character, and an empty name means
    // none was found.
    const bool typingFont =
        code->Kind == TCharCode::ckFontCodePage ||
        (code->Kind == TCharCode::ckOem && (code->Code == 160 || code->Code == ccOptionalHyphen));
    if (typingFont)
        fontName = GetFontManager().GetFontRefName(m_doc.TypingFormat[TCharAttr::Font]);
    else
        m_doc.FindFontForChar(static_cast<char16_t>(code->Code), m_doc.TypingFormat, fontName);
    if (fontName.empty()) {
        noFont();
        return;
    }
    const std::u16string font = Utf8ToWide(fontName);
    // The overtype memory flag is pushed only for the length of the insertion.
    TPushedFlags held(m_doc, { dfOvertypeMemory });
    m_doc.Perform(TInsertSymbolRequest { code->Code, font, code->Kind });
}
