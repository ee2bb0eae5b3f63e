/*
 * Reads a sound scheme out of a data-plugin container. The constructor opens the file and turns
 * each "SOUND" element into a sample, which finds its event by name and keeps its "WAVE" element
 * without reading it. GetSample looks up the sample by event and only then reads and inflates that
 * wave, which the sample keeps for later calls. Lookups run from the last sample back, so a later
 * sample of an event stands in for an earlier one.
 */
#include "services/SoundScheme.h"

#include "foundation/Abort.h"
#include "foundation/OptionLists.h"
#include "services/SoundEvents.h"

#include <stdexcept>

namespace {

// Deflate never packs a stream into much less than its input needs when stored: a packed
// wave above this cannot inflate to an allowed size, and is not even read.
constexpr int64_t MaxPackedWaveSize =
    static_cast<int64_t>(TSoundSample::MaxWaveSize + TSoundSample::MaxWaveSize / 100 + 4096);

} // namespace

// An EAbort or std::runtime_error while reading drops the elements and returns false. An unknown
// event name or a missing "WAVE" still returns true but leaves the event -1, so IndexOfEvent never
// finds that sample.
bool TSoundSample::Load(const TDPElement& sound)
{
    try {
        m_elements = std::make_unique<TDPElementList>(sound.DataStart, sound.DataEnd, m_plugin);
        m_eventName = m_elements->ReadString("EVENT", "");
        m_eventId = EventIdOfName(m_eventName);
        if (m_eventId >= 0) {
            if (const TDPElement* wave = m_elements->Find("WAVE"))
                m_wave = *wave;
            else
                m_eventId = -1;
        }
        return true;
    } catch (const EAbort&) {
    } catch (const std::runtime_error&) {
    }
    m_elements.reset();
    m_eventId = -1;
    return false;
}

// m_inflated is set before any reading, so a size that is refused, a failed read or a failed
// inflate is tried only once; every later call returns the same empty image.
std::span<const uint8_t> TSoundSample::GetWaveData()
{
    if (m_inflated || !m_wave)
        return m_waveData;
    m_inflated = true;
    if (m_wave->DataSize() <= 0 || m_wave->DataSize() > MaxPackedWaveSize)
        return m_waveData;
    std::vector<uint8_t> packed(static_cast<size_t>(m_wave->DataSize()));
    try {
        // Shrinking to the count ReadData returns keeps only the bytes actually delivered.
        packed.resize(m_wave->ReadData(std::span(reinterpret_cast<char*>(packed.data()), packed.size())));
    } catch (const std::runtime_error&) {
        return m_waveData;
    }
    // An empty optional, from damaged data or an image over MaxWaveSize, leaves m_waveData empty.
    if (std::optional<std::vector<uint8_t>> wave = InflateOptionList(packed, MaxWaveSize))
        m_waveData = std::move(*wave);
    return m_waveData;
}

TSoundScheme::TSoundScheme(const std::string& path)
{
    // No plugin is made, so IndexOfEvent answers -1 for every event of this valid empty scheme.
    if (path.empty()) {
        m_valid = true;
        return;
    }
    m_plugin = std::make_unique<TDataPlugin>();
    if (!m_plugin->Open(ResolveDataPluginPath(path), Signature))
        return;
    for (const TDPElement& element : m_plugin->Elements()->Entries()) {
        if (element.ElementName != "SOUND")
            continue;
        auto sample = std::make_unique<TSoundSample>(*m_plugin);
        // The samples read so far are kept, but m_valid stays false, so HasSample answers false.
        if (!sample->Load(element))
            return;
        m_samples.push_back(std::move(sample));
    }
    m_valid = true;
}

int32_t TSoundScheme::IndexOfEvent(int32_t eventId) const
{
    if (!m_plugin || eventId < 0)
        return -1;
    for (auto i = static_cast<int32_t>(m_samples.size()) - 1; i >= 0; --i) {
        if (m_samples[static_cast<size_t>(i)]->EventId() == eventId)
            return i;
    }
    return -1;
}

std::span<const uint8_t> TSoundScheme::GetSample(int32_t eventId)
{
    const int32_t index = IndexOfEvent(eventId);
    return index < 0 ? std::span<const uint8_t>() : m_samples[static_cast<size_t>(index)]->GetWaveData();
}
