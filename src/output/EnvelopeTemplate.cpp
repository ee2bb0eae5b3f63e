/*
 * Keeps the envelope style template as RTF text. OpenEnvelopeTemplate opens the stored text into a
 * hidden document, falling back to the built-in resource. StoreEnvelopeTemplate writes a document
 * back as one-line RTF for storage.
 */
#include "output/EnvelopeTemplate.h"

#include "foundation/Memory.h"
#include "foundation/Resources.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocFlags.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/PushedFlags.h"
#include "model/StyleList.h"
#include "output/EnvelopeSections.h"

#include <cstddef>

std::span<const uint8_t> GetEnvelopeTemplateResource()
{
    // A missing resource gives an empty span, which OpenTemplateText rejects.
    return LoadResourceData("ENVADDRFNT", "DOCTEMPLATE").value_or(std::span<const uint8_t>());
}

namespace {

// A template serves only when it defines both envelope styles.
std::unique_ptr<TDoc> OpenTemplateText(std::span<const uint8_t> rtf)
{
    if (rtf.empty())
        return nullptr;
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    {
        // The quiet flag is held only while the text opens; the block ends it before the style
        // check.
        const TPushedFlags quiet(*doc, { dfQuietOpen });
        if (!OpenDocumentFromMemory(*doc, rtf))
            return nullptr;
    }
    if (!doc->Styles || doc->Styles->IndexOfType(EnvelopeAddressStyleType) < 0 ||
        doc->Styles->IndexOfType(EnvelopeReturnStyleType) < 0)
        return nullptr;
    return doc;
}

} // namespace

std::unique_ptr<TDoc> OpenEnvelopeTemplate(std::string& stored)
{
    const std::span<const uint8_t> storedBytes(reinterpret_cast<const uint8_t*>(stored.data()),
                                               stored.size());
    if (std::unique_ptr<TDoc> doc = OpenTemplateText(storedBytes))
        return doc;
    const std::span<const uint8_t> builtIn = GetEnvelopeTemplateResource();
    // The stored text is replaced even when the built-in template then fails to open as well.
    stored.assign(reinterpret_cast<const char*>(builtIn.data()), builtIn.size());
    return OpenTemplateText(builtIn);
}

std::string StoreEnvelopeTemplate(TDoc& templateDoc)
{
    TMemory memory;
    if (!SaveRangeToMemory(templateDoc, templateDoc.GetWholeRange(), fmtRtf, sfCopy, memory))
        return {};
    const std::string written(reinterpret_cast<const char*>(memory.Data()), memory.Size());
    // The setting is kept on one line; the writer's line breaks carry no meaning in RTF.
    std::string text;
    text.reserve(written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        // Each CR LF pair is dropped whole, while a lone CR or LF stays: "a\r\nb" becomes "ab". A
        // failed save gives an empty string.
        if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n')
            ++i;
        else
            text += written[i];
    }
    return text;
}
