// Makes the "Basic" sound scheme: typewriter sounds synthesised from noise and damped
// resonances, so that no recorded sound is needed. A few key clicks of different pitch
// spread over the letters and digits, a heavier space bar, the carriage return with its
// bell, and the bell alone as the end-of-line warning.
// Usage: schemegen OUTPUT.ozn
#include "SchemeWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 22050;

// The same noise on every build: the file must not change when nothing else did.
class TNoise
{
public:
    explicit TNoise(uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_state;
};

using TSignal = std::vector<double>;

TSignal Silence(double seconds)
{
    return TSignal(static_cast<size_t>(seconds * SampleRate), 0.0);
}

// Adds a sound to the signal at a time.
void Mix(TSignal& into, const TSignal& sound, double at, double gain = 1.0)
{
    const auto start = static_cast<size_t>(at * SampleRate);
    if (into.size() < start + sound.size())
        into.resize(start + sound.size(), 0.0);
    for (size_t i = 0; i < sound.size(); ++i)
        into[start + i] += gain * sound[i];
}

// A damped sine: a struck part ringing at its frequency.
TSignal Ring(double frequency, double decaySeconds, double seconds, double amplitude)
{
    TSignal out(static_cast<size_t>(seconds * SampleRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        out[i] = amplitude * std::exp(-t / decaySeconds) *
                 std::sin(2 * std::numbers::pi * frequency * t);
    }
    return out;
}

// A burst of noise through a one-pole low-pass, dying away: the hit of metal on the platen.
TSignal Burst(uint32_t seed, double decaySeconds, double seconds, double brightness)
{
    TNoise noise(seed);
    TSignal out(static_cast<size_t>(seconds * SampleRate));
    double low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        low += brightness * (noise.Next() - low);
        out[i] = low * std::exp(-t / decaySeconds);
    }
    return out;
}

// One key: the type bar's strike and its rebound, tuned by the key's variant.
TSignal KeyClick(int variant)
{
    const double pitch = 1800.0 + 430.0 * variant;
    TSignal click = Burst(static_cast<uint32_t>(variant + 1), 0.006, 0.09, 0.55);
    Mix(click, Ring(pitch, 0.012, 0.09, 0.35), 0);
    Mix(click, Ring(pitch * 1.7, 0.006, 0.05, 0.15), 0);
    Mix(click, Ring(180.0 + 25.0 * variant, 0.02, 0.09, 0.25), 0);
    // The type bar falls back a little later.
    Mix(click, Burst(static_cast<uint32_t>(variant + 11), 0.004, 0.03, 0.35), 0.035, 0.35);
    return click;
}

TSignal SpaceBar()
{
    TSignal space = Burst(21, 0.012, 0.16, 0.25);
    Mix(space, Ring(95.0, 0.035, 0.16, 0.45), 0);
    Mix(space, Ring(1100.0, 0.01, 0.08, 0.15), 0);
    Mix(space, Burst(22, 0.006, 0.05, 0.3), 0.06, 0.3);
    return space;
}

// A bell's partials are not harmonic: that is what makes it a bell.
TSignal Bell()
{
    TSignal bell = Silence(0.9);
    const double base = 2093.0;
    const double partials[][3] = { { 1.0, 0.45, 0.35 }, { 2.76, 0.2, 0.18 }, { 5.40, 0.1, 0.08 } };
    for (const auto& p : partials)
        Mix(bell, Ring(base * p[0], p[2], 0.9, p[1]), 0);
    Mix(bell, Burst(31, 0.002, 0.01, 0.8), 0, 0.4);
    return bell;
}

// The carriage thrown back: a ratchet of small clicks, the bell, and the stop.
TSignal CarriageReturn()
{
    TSignal cr = Silence(0.1);
    for (int i = 0; i < 12; ++i)
        Mix(cr, Burst(static_cast<uint32_t>(40 + i), 0.003, 0.02, 0.6), 0.02 + i * 0.028, 0.5);
    Mix(cr, Bell(), 0.05, 0.8);
    TSignal stop = Burst(60, 0.01, 0.1, 0.3);
    Mix(stop, Ring(140.0, 0.03, 0.1, 0.5), 0);
    Mix(cr, stop, 0.38);
    return cr;
}

// A mono 16-bit wave file image, with the loudest sample at the given level.
std::string Wave(const TSignal& signal, double level)
{
    double peak = 1e-9;
    for (double s : signal)
        peak = std::max(peak, std::abs(s));
    std::string data;
    data.reserve(signal.size() * 2);
    for (double s : signal) {
        const auto v = static_cast<int16_t>(std::lround(s / peak * level * 32767.0));
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>((v >> 8) & 0xFF);
    }
    const auto le16 = [](uint16_t v) { return std::string { static_cast<char>(v), static_cast<char>(v >> 8) }; };
    using scheme::Le32;
    const std::string format = le16(1) + le16(1) + Le32(SampleRate) + Le32(SampleRate * 2) + le16(2) + le16(16);
    const std::string chunks = "fmt " + Le32(16) + format + "data" + Le32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: schemegen OUTPUT.ozn\n";
        return 2;
    }
    constexpr int ClickVariants = 4;
    std::vector<std::string> clicks;
    for (int v = 0; v < ClickVariants; ++v)
        clicks.push_back(Wave(KeyClick(v), 0.5));

    std::string elements = scheme::Sound("TYPE_DEFAULTKEY", clicks[0]);
    // Neighbouring keys sound different, as the type bars of a real machine do.
    for (char key = 'A'; key <= 'Z'; ++key)
        elements += scheme::Sound(std::string("TYPE_KEY_") + key, clicks[static_cast<size_t>((key - 'A') % ClickVariants)]);
    for (char key = '0'; key <= '9'; ++key)
        elements += scheme::Sound(std::string("TYPE_KEY_") + key, clicks[static_cast<size_t>((key - '0' + 2) % ClickVariants)]);
    elements += scheme::Sound("TYPE_SPACE", Wave(SpaceBar(), 0.5));
    elements += scheme::Sound("TYPE_BREAK", Wave(CarriageReturn(), 0.45));
    elements += scheme::Sound("TYPE_ENDOFLINE_WARNING", Wave(Bell(), 0.35));

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << scheme::File(elements);
    out.close();
    if (!out) {
        std::cerr << "schemegen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
