// Feeds arbitrary bytes to the sound scheme reader as a file whose signature is always
// right: every sample it keeps must inflate within the cap or give nothing, and what
// inflates must be read safely as a wave.
#include "FuzzCheck.h"
#include "PluginFile.h"
#include "foundation/MessageDialog.h"
#include "services/SoundScheme.h"
#include "services/WaveStream.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagesSuppressed(true);
    static const std::string fileName = PluginFileName("sound_scheme_fuzz");
    if (!WritePluginFile(fileName, TSoundScheme::Signature, data, size))
        return 0;

    TSoundScheme scheme(fileName);
    for (const auto& sample : scheme.Samples()) {
        const std::span<const uint8_t> wave = sample->GetWaveData();
        Check(wave.size() <= TSoundSample::MaxWaveSize);
        Check(sample->GetWaveData().data() == wave.data());
        if (sample->EventId() >= 0)
            Check(scheme.HasSample(sample->EventId()) == scheme.Valid());
        TMemoryStream source(wave);
        TWaveStream stream(source);
        Check(stream.Size() <= static_cast<int64_t>(wave.size()));
        std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
        Check(stream.Read(bytes.data(), static_cast<int32_t>(bytes.size())) == stream.Size());
    }
    return 0;
}
