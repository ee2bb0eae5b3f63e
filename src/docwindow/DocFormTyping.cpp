#include "docwindow/DocFormCore.h"

#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "model/Doc.h"

// Stand-ins until typing is built: a printable ASCII character is typed, any other goes
// in by its code.
void TDocFormCore::CNChar(TKeyInput& key)
{
    if (key.Character < 32)
        return;
    if (key.Character >= 127) {
        InsertCharByCode("00" + std::to_string(static_cast<uint32_t>(key.Character)));
        key.Used = true;
        return;
    }
    TMemory text;
    text.AppendByte(static_cast<uint8_t>(key.Character));
    m_doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
    key.Used = true;
}

void TDocFormCore::ImeChar(char32_t character)
{
    TKeyInput key;
    key.Character = character;
    CNChar(key);
}
