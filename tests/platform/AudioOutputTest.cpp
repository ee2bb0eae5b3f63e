/*
 * Tests the audio output layer through its factory function. Each test asks CreateAudioOutput for
 * an output, opens it with a format and a size, then writes, plays, stops and reads the played
 * count. The test that needs a device also accepts NoDevice, so it passes on a machine with no
 * sound server. The last test swaps the factory for a fake and then restores the default by
 * passing nullptr.
 */
#include "platform/AudioOutput.h"

#include <QCoreApplication>

#include <memory>

#include <gtest/gtest.h>

namespace {

// An application for the test's time only: later tests of the suite make their own kind.
class TScopedApplication
{
public:
    TScopedApplication()
    {
        // An application is created only when none exists; otherwise m_application stays empty and
        // destroying this object leaves the existing application alone.
        if (!QCoreApplication::instance())
            m_application = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }

private:
    int m_argc { 1 };
    // The 23 characters plus the terminating zero fill the 24 bytes exactly.
    char m_name[24] = "pelorind_platform_tests";
    char* m_argv[2] = { m_name, nullptr };
    // Declared after the argument members, so they are built before it and destroyed after it;
    // QCoreApplication needs its argc and argv to outlive it.
    std::unique_ptr<QCoreApplication> m_application;
};

} // namespace

TEST(AudioOutputTest, RefusesFormatsTheSinkCannotTakeWhateverTheDevice)
{
    const TScopedApplication application;
    const struct
    {
        const char* Name;
        TAudioFormat Format;
    } cases[] = {
        { "24-bit", { 2, 44100, 24, 6, false } },
        { "64-bit float", { 1, 44100, 64, 8, true } },
        { "frame size not the samples'", { 2, 44100, 16, 3, false } },
        { "no channels", { 0, 44100, 16, 0, false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case builds a fresh output, and the expectation must hold whether or not a device
        // exists, so the format has to be refused before any device is looked for.
        EXPECT_EQ(CreateAudioOutput()->Open(c.Format, 4096), TAudioOpen::Unsupported);
    }
}

TEST(AudioOutputTest, PlaysOrStaysSilentWithoutADevice)
{
    const TScopedApplication application;
    const auto output = CreateAudioOutput();
    const TAudioOpen opened = output->Open({ 1, 8000, 16, 2, false }, 16000);
    // Without a sound server there is no device, and that is all: no error, no sound.
    if (opened != TAudioOpen::Opened) {
        EXPECT_EQ(opened, TAudioOpen::NoDevice);
        return;
    }
    const uint8_t silence[64] = {};
    output->Write(0, silence);
    // 15990 plus the 64 bytes written is 16054, past the 16000 given to Open.
    output->Write(15990, silence); // beyond the ring: ignored
    int ticks = 0;
    output->Play(50, [&ticks] { ++ticks; });
    output->Stop();
    // Stopping straight after Play leaves the played count at zero.
    EXPECT_EQ(output->Played(), 0);
}

TEST(AudioOutputTest, TheFactoryStandsInForTheSystemsOutputs)
{
    class TNullOutput final : public TAudioOutput
    {
    public:
        TAudioOpen Open(const TAudioFormat&, int32_t) override { return TAudioOpen::Opened; }
        void Write(int32_t, std::span<const uint8_t>) override {}
        void Play(int32_t, std::function<void()>) override {}
        void Stop() override {}
        int64_t Played() const override { return 42; }
    };
    SetAudioOutputFactory([] { return std::make_unique<TNullOutput>(); });
    EXPECT_EQ(CreateAudioOutput()->Played(), 42);
    // Passing nullptr brings back the default factory, whose fresh, unopened output reports 0; the
    // reset also keeps the fake out of later tests.
    SetAudioOutputFactory(nullptr);
    EXPECT_EQ(CreateAudioOutput()->Played(), 0);
}
