#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class TDoc;

// The built-in envelope style template: the delivery address in Arial 12 points, the return
// address in Arial 10 points.
std::span<const uint8_t> GetEnvelopeTemplateResource();

// Opens the envelope style template, an RTF text whose style sheet defines the two envelope
// styles, into a new hidden document. The stored text is used when it opens and defines both
// styles; otherwise the built-in template is, and its text replaces the stored one.
std::unique_ptr<TDoc> OpenEnvelopeTemplate(std::string& stored);

// The template document as RTF on one line (its line breaks taken out), as it is stored.
std::string StoreEnvelopeTemplate(TDoc& templateDoc);
