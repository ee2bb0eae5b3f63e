#pragma once

#include "platform/AudioOutput.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A sound device with a clock of its own, for tests and benchmarks: its outputs record the
// bytes their owners wrote and what they played, and when their ticks (the refills) ran.
// Time moves only with Advance.
class TFakeAudioDevice
{
public:
    // What became of one output; kept by the device after the output is destroyed.
    struct TSound
    {
        TAudioFormat Format;
        int32_t RingSize { 0 };
        std::vector<uint8_t> Ring;
        // Every byte the output played, in order.
        std::vector<uint8_t> Heard;
        int64_t BytesWritten { 0 };
        // The device's clock at every tick.
        std::vector<int64_t> TickTimes;
        int32_t Plays { 0 };
        bool Playing { false };
        bool Destroyed { false };
        // Set by a test: the device gave up.
        bool Failed { false };
        int64_t PlayedBytes { 0 };
        int64_t StartMs { 0 };
        int32_t IntervalMs { 0 };
        std::function<void()> Tick;
    };

    // Refuses every format, as a machine without a sound server does, or as told.
    bool Refuse { false };
    TAudioOpen RefuseAs { TAudioOpen::NoDevice };
    // Keeps no copy of what is heard, nor the rings of outputs gone (benchmarks of long
    // runs).
    bool KeepHeard { true };

    TAudioOutputFactory Factory()
    {
        return [this] { return std::make_unique<TOutput>(*this); };
    }

    int64_t NowMs() const { return m_now; }
    const std::vector<std::shared_ptr<TSound>>& Sounds() const { return m_sounds; }
    const TSound& Last() const { return *m_sounds.back(); }
    int32_t PlayingCount() const
    {
        return static_cast<int32_t>(std::count_if(m_sounds.begin(), m_sounds.end(),
                                                  [](const auto& s) { return s->Playing; }));
    }

    // Moves the clock on by ms milliseconds, a millisecond at a time: every playing output
    // plays what that time holds, and ticks whenever its interval has passed.
    void Advance(int64_t ms)
    {
        for (int64_t step = 0; step < ms; ++step) {
            ++m_now;
            // A tick may start or stop sounds: walk a copy.
            const std::vector<std::shared_ptr<TSound>> sounds = m_sounds;
            for (const auto& sound : sounds) {
                if (!sound->Playing)
                    continue;
                PlayUntilNow(*sound);
                if ((m_now - sound->StartMs) % sound->IntervalMs == 0) {
                    sound->TickTimes.push_back(m_now);
                    const std::function<void()> tick = sound->Tick;
                    tick();
                }
            }
        }
    }

private:
    class TOutput final : public TAudioOutput
    {
    public:
        explicit TOutput(TFakeAudioDevice& device)
            : m_device(device), m_sound(std::make_shared<TSound>())
        {
            device.m_sounds.push_back(m_sound);
        }
        ~TOutput() override
        {
            if (!m_device.KeepHeard)
                std::vector<uint8_t>().swap(m_sound->Ring);
            m_sound->Playing = false;
            m_sound->Destroyed = true;
            m_sound->Tick = nullptr;
        }
        TAudioOpen Open(const TAudioFormat& format, int32_t ringSize) override
        {
            if (m_device.Refuse)
                return m_device.RefuseAs;
            m_sound->Format = format;
            m_sound->RingSize = ringSize;
            m_sound->Ring.assign(static_cast<size_t>(ringSize), 0xEE);
            return TAudioOpen::Opened;
        }
        void Write(int32_t offset, std::span<const uint8_t> bytes) override
        {
            std::copy(bytes.begin(), bytes.end(), m_sound->Ring.begin() + offset);
            m_sound->BytesWritten += static_cast<int64_t>(bytes.size());
        }
        void Play(int32_t intervalMs, std::function<void()> tick) override
        {
            m_sound->Playing = true;
            ++m_sound->Plays;
            m_sound->PlayedBytes = 0;
            m_sound->StartMs = m_device.m_now;
            m_sound->IntervalMs = intervalMs;
            m_sound->Tick = std::move(tick);
        }
        void Stop() override
        {
            m_sound->Playing = false;
            m_sound->Tick = nullptr;
        }
        int64_t Played() const override { return m_sound->PlayedBytes; }
        bool Failed() const override { return m_sound->Failed; }

    private:
        TFakeAudioDevice& m_device;
        std::shared_ptr<TSound> m_sound;
    };

    void PlayUntilNow(TSound& sound) const
    {
        const int64_t frames = (m_now - sound.StartMs) * sound.Format.SampleRate / 1000;
        const int64_t target = frames * sound.Format.BlockAlign;
        if (!KeepHeard) {
            sound.PlayedBytes = std::max(sound.PlayedBytes, target);
            return;
        }
        for (; sound.PlayedBytes < target; ++sound.PlayedBytes) {
            sound.Heard.push_back(sound.Ring[static_cast<size_t>(sound.PlayedBytes % sound.RingSize)]);
        }
    }

    int64_t m_now { 0 };
    std::vector<std::shared_ptr<TSound>> m_sounds;
};
