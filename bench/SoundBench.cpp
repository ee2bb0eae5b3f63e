#include "BenchSupport.h"
#include "SchemeWriter.h"
#include "services/AudioStream.h"
#include "services/SoundManager.h"
#include "services/SoundScheme.h"
#include "support/FakeAudioOutput.h"
#include "support/TempDir.h"
#include "support/WaveImages.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Event sounds on the GUI thread, over a fake sound device that plays by a clock of its
// own: what a keystroke's sound costs the typing, and what six long sounds streaming at
// once cost every 50 ms, with the refills' timing and any underrun.

namespace {

using TClock = std::chrono::steady_clock;

double MicrosecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(TClock::now() - start).count();
}

// A key click as the Basic scheme has: 90 ms of 22.05 kHz 16-bit mono.
std::string Click()
{
    std::string data;
    for (int i = 0; i < 22050 * 90 / 1000; ++i) {
        const double t = i / 22050.0;
        const auto v = static_cast<int16_t>(12000 * std::exp(-t / 0.012) * std::sin(6.283 * 2200 * t));
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>((v >> 8) & 0xFF);
    }
    return wave::Pcm(1, 22050, 16, data);
}

// The sound of a typed "a" from a scheme whose samples were inflated by an earlier play;
// the sound ends between two keystrokes, as it does when typing.
void BM_KeystrokeSound(benchmark::State& state)
{
    TempDir folder;
    const std::string file = folder.File("Basic.ozn");
    std::ofstream(file, std::ios::binary)
        << scheme::File(scheme::Sound("TYPE_DEFAULTKEY", Click()) + scheme::Sound("TYPE_KEY_A", Click()) +
                        scheme::Sound("TYPE_SPACE", Click()));
    TFakeAudioDevice device;
    device.KeepHeard = false;
    SetAudioOutputFactory(device.Factory());
    TSoundManager manager;
    manager.Settings.SchemePath = file;
    SetSoundManager(&manager);
    PlayEventSound(12100);
    device.Advance(150);

    std::vector<double> times;
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        PlayEventSound(12100);
        times.push_back(MicrosecondsSince(start));
        state.PauseTiming();
        device.Advance(150);
        state.ResumeTiming();
    }
    state.counters["median_us"] = Percentile(times, 0.5);
    state.counters["p90_us"] = Percentile(times, 0.9);
    state.counters["started"] = static_cast<double>(device.Sounds().size());
    SetSoundManager(nullptr);
    SetAudioOutputFactory(nullptr);
}
BENCHMARK(BM_KeystrokeSound)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Six 20-second sounds of 44.1 kHz 16-bit stereo streaming at once: the cost of one 50 ms
// round of refills (all six), the largest gap between two refills of a stream, and the
// underruns (a stream's output played round its whole ring between two refills).
void BM_SixStreamsRefill(benchmark::State& state)
{
    constexpr int Streams = 6;
    std::vector<std::vector<uint8_t>> waves;
    for (uint32_t i = 0; i < Streams; ++i)
        waves.push_back(wave::Bytes(wave::Pcm(2, 44100, 16, wave::Pattern(44100 * 4 * 20, i + 1))));
    TFakeAudioDevice device;
    device.KeepHeard = false;
    std::vector<std::unique_ptr<TAudioStream>> streams;
    for (const auto& image : waves) {
        streams.push_back(std::make_unique<TAudioStream>(device.Factory()()));
        streams.back()->LoadFromMemory(image);
        streams.back()->Play();
    }
    std::vector<double> rounds;
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        device.Advance(TAudioStream::RefillIntervalMs);
        rounds.push_back(MicrosecondsSince(start));
        if (!streams.front()->Playing()) {
            state.PauseTiming();
            for (auto& stream : streams)
                stream->Play();
            state.ResumeTiming();
        }
    }
    int32_t underruns = 0;
    for (const auto& stream : streams)
        underruns += stream->Underruns();
    int64_t maxGap = 0;
    for (const auto& sound : device.Sounds())
        for (size_t i = 1; i < sound->TickTimes.size(); ++i)
            maxGap = std::max(maxGap, sound->TickTimes[i] - sound->TickTimes[i - 1]);
    state.counters["round_median_us"] = Percentile(rounds, 0.5);
    state.counters["round_p99_us"] = Percentile(rounds, 0.99);
    state.counters["busy_percent"] = Percentile(rounds, 0.5) / (TAudioStream::RefillIntervalMs * 10.0);
    state.counters["max_refill_gap_ms"] = static_cast<double>(maxGap);
    state.counters["underruns"] = underruns;
    state.counters["ring_ms"] = TAudioStream::BufferLengthMs;
}
BENCHMARK(BM_SixStreamsRefill)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
