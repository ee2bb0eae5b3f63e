#pragma once

#include "foundation/Memory.h"
#include "io/OpenState.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads RTF from memory through the reader alone, with the reading tables the open
// routine would make, so that the document holds exactly what the reader wrote; the
// reader and the reading state stay for the test to inspect.
class TRtfTestRead
{
public:
    explicit TRtfTestRead(const std::string& rtf, std::optional<TDocFlag> flag = std::nullopt)
    {
        if (flag)
            Doc.SetFlag(*flag, true);
        m_options.Source = TDocOpeningOptions::osMemory;
        State = std::make_unique<TOpenState>(Doc, m_options);
        State->ReadingStyles = std::make_unique<TStyleList>(&Doc);
        State->ReadingTabs = std::make_unique<TTabTable>();
        State->UseMemoryBlock(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size());
        Reader = std::make_unique<TRtfReader>(*State);
        Reader->Read();
        Result = true;
    }

    // The character codes of every paragraph, the paragraphs joined by the separator.
    std::string Codes(std::string_view separator = {}) const
    {
        std::string codes;
        for (const TPar* par : Doc.Paragraphs) {
            if (!codes.empty())
                codes += separator;
            codes.append(reinterpret_cast<const char*>(par->Codes.Data()),
                         static_cast<size_t>(par->Length()));
        }
        return codes;
    }

    TDoc Doc;
    std::unique_ptr<TOpenState> State;
    std::unique_ptr<TRtfReader> Reader;
    bool Result { false };

private:
    TDocOpeningOptions m_options;
};

// Bytes as the lower-case hex digits of RTF picture data.
inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}
