#pragma once

#include "foundation/DataPlugin.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TSoundScheme;

// One sound of a scheme: an element "SOUND" whose own elements name the event ("EVENT")
// and hold the wave file image, deflated ("WAVE").
class TSoundSample
{
public:
    // A wave that inflates beyond this is refused: a few bytes of a damaged or hostile
    // scheme must not fill the memory.
    static constexpr size_t MaxWaveSize = size_t { 64 } << 20;

    explicit TSoundSample(TDataPlugin& plugin) : m_plugin(plugin) {}

    // Reads the sample's elements from the "SOUND" element; false when they are damaged.
    bool Load(const TDPElement& sound);

    const std::string& EventName() const { return m_eventName; }
    // The event of the name; -1 for a name no event has, or without a wave.
    int32_t EventId() const { return m_eventId; }

    // The wave file image: inflated on the first call and kept; empty when the wave does not
    // inflate (damaged, or larger than MaxWaveSize).
    std::span<const uint8_t> GetWaveData();
    bool Inflated() const { return m_inflated; }

private:
    TDataPlugin& m_plugin;
    std::unique_ptr<TDPElementList> m_elements;
    std::optional<TDPElement> m_wave;
    std::string m_eventName;
    int32_t m_eventId { -1 };
    bool m_inflated { false };
    std::vector<uint8_t> m_waveData;
};

// A sound scheme file: one sample per event, in a data-plugin container. The file stays
// open while the scheme is loaded; samples are inflated on first use.
class TSoundScheme
{
public:
    static constexpr uint32_t Signature = 0xAFE54C04;

    // An empty path makes an empty scheme that is valid. Otherwise the file is found as a
    // data plug-in is (ResolveDataPluginPath) and read; it is valid only when it opened and
    // every sample could be read, reading stops at the first that cannot.
    explicit TSoundScheme(const std::string& path);

    bool Valid() const { return m_valid; }
    const std::vector<std::unique_ptr<TSoundSample>>& Samples() const { return m_samples; }

    // The last sample of the event (a later one stands in for an earlier); -1 when none.
    int32_t IndexOfEvent(int32_t eventId) const;
    bool HasSample(int32_t eventId) const { return m_valid && IndexOfEvent(eventId) >= 0; }
    // The wave image of the event's sample; empty when there is none.
    std::span<const uint8_t> GetSample(int32_t eventId);

private:
    std::unique_ptr<TDataPlugin> m_plugin;
    std::vector<std::unique_ptr<TSoundSample>> m_samples;
    bool m_valid { false };
};
