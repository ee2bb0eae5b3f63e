#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TPrinterDevice;
struct TEnvelopeOptions;

// How the envelope goes into the printer: the six feed methods, each face up or down.
inline constexpr uint8_t EnvelopeFeedMethodCount = 6;

struct TEnvelopeOffset
{
    int32_t X { 0 };
    int32_t Y { 0 };
    bool operator==(const TEnvelopeOffset&) const = default;
};

// Where the envelope's corner lies on the paper (device pixels): methods 0-2 against the
// left, centred and against the right edge; 3 and 5 at the bottom when fed face up (3) or
// face down (5), else at the top; 4 centred down the paper.
TEnvelopeOffset EnvelopeFeedOffset(uint8_t feedMethod, bool faceUp, int32_t envelopeWidth,
                                   int32_t envelopeHeight, int32_t paperWidth, int32_t paperHeight);
// Methods 3 to 5 feed the envelope lengthwise: the paper is set landscape for them.
bool EnvelopeFeedIsLandscape(uint8_t feedMethod);

// The pages in the order they print: collated, each copy all pages in turn; otherwise
// each page as many times as there are copies.
std::vector<int32_t> EnvelopePrintOrder(int32_t firstPage, int32_t lastPage, int32_t copies,
                                        bool collate);

struct TEnvelopePrintJob
{
    int32_t FirstPage { 0 }; // page indexes, both included
    int32_t LastPage { 0 };
    int32_t Copies { 1 };
    bool Collate { false };
};

inline constexpr const char* EnvelopeJobName = "Pelorind - Envelopes";

// Prints the laid-out pages on the device, each on a paper of its section's page size placed
// by the feed method. False when the job did not start or a page failed.
bool PrintEnvelopePages(TDoc& doc, TPrinterDevice& device, const TEnvelopePrintJob& job,
                        const TEnvelopeOptions& options);

// A new hidden document holding one envelope per address (each a page), laid out.
std::unique_ptr<TDoc> MakeEnvelopeDocument(const std::vector<std::u16string>& addresses,
                                           const std::u16string& returnAddress);
