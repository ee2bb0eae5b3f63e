#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TDoc;
struct TEnvelopeOptions;

// The envelope sizes the dialog lists: the predefined envelope sizes, in their order.
inline constexpr int32_t EnvelopeSizeCount = 22;

// The entry's text as the dialog shows it: landscape, the longer side first.
std::string EnvelopeSizeText(int32_t item);
// The entry that matches the size (either way round, within 20 twips); -1 for a custom size.
int32_t EnvelopeSizeItem(int32_t width, int32_t height);
// Choosing an entry: the longer side becomes the width, the shorter the height.
void ChooseEnvelopeSize(TEnvelopeOptions& options, int32_t item);

// The distance a position (hundredths of a percent of the extent) gives, for the label
// beside its box: "of width (3.74 cm)" or "of height (...)".
std::string EnvelopeDistanceLabel(bool ofWidth, int32_t extent, int32_t position);

enum class TEnvelopeMode : uint8_t
{
    SingleAddressee,
    MultipleAddressees,
    FromDocument, // print the envelopes the document holds
};

// What the dialog holds that decides whether an envelope can be made.
struct TEnvelopeFormState
{
    TEnvelopeMode Mode { TEnvelopeMode::SingleAddressee };
    std::u16string DeliveryAddress;
    size_t ChosenAddresses { 0 };
    bool OmitReturnAddress { false };
    std::u16string ReturnAddress;
};

enum class TEnvelopeProblem : uint8_t
{
    None,
    NoDeliveryAddress,
    NoAddressesChosen,
    NoReturnAddress,
};

// The first thing missing before envelopes can be printed, added or previewed; printing
// the document's own envelopes needs nothing.
TEnvelopeProblem FindEnvelopeProblem(const TEnvelopeFormState& state);
std::string_view EnvelopeProblemText(TEnvelopeProblem problem);

// Whether the document has envelopes to print: an envelope paragraph among the selected
// paragraphs, or on the caret's page. With nothing selected and envelope pages at the end,
// the caret moves to the end of the main text first, onto the last envelope.
bool DocumentOffersEnvelopes(TDoc& doc);

// The return address as the settings keep it (line breaks as "||") and back.
std::u16string StoredReturnAddress(const TEnvelopeOptions& options);
void StoreReturnAddress(TEnvelopeOptions& options, const std::u16string& text);
