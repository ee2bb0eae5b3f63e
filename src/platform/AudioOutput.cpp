#include "platform/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int64_t SinkBufferFraction = 10;

// The ring as the sink reads it: round and round, never at an end, so the sink always has
// data; what lies ahead of the owner's writing is the silence it wrote there.
class TRingDevice final : public QIODevice
{
public:
    std::vector<char> Ring;
    int64_t ReadTotal { 0 };

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return static_cast<qint64>(Ring.size()) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (Ring.empty() || maxSize <= 0)
            return 0;
        const auto size = static_cast<int64_t>(Ring.size());
        qint64 done = 0;
        while (done < maxSize) {
            const int64_t at = ReadTotal % size;
            const int64_t count = std::min<int64_t>(maxSize - done, size - at);
            std::memcpy(data + done, Ring.data() + at, static_cast<size_t>(count));
            done += count;
            ReadTotal += count;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

std::optional<QAudioFormat::SampleFormat> SampleFormatOf(const TAudioFormat& format)
{
    if (format.Float)
        return format.BitsPerSample == 32 ? std::optional(QAudioFormat::Float) : std::nullopt;
    switch (format.BitsPerSample) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    case 32:
        return QAudioFormat::Int32;
    default:
        return std::nullopt;
    }
}

// Plays through Qt Multimedia: a sink pulls from the ring on the GUI thread, where a timer
// runs the owner's tick; neither exists while nothing plays.
class TQtAudioOutput final : public TAudioOutput
{
public:
    ~TQtAudioOutput() override { Stop(); }

    TAudioOpen Open(const TAudioFormat& format, int32_t ringSize) override
    {
        if (!QCoreApplication::instance())
            return TAudioOpen::NoDevice;
        const std::optional<QAudioFormat::SampleFormat> sampleFormat = SampleFormatOf(format);
        if (!sampleFormat || ringSize <= 0 || format.Channels == 0 ||
            format.BlockAlign != format.Channels * (format.BitsPerSample / 8))
            return TAudioOpen::Unsupported;
        // Without a sound server there is no device: the sound stays silent.
        m_device = QMediaDevices::defaultAudioOutput();
        if (m_device.isNull())
            return TAudioOpen::NoDevice;
        m_format.setSampleRate(static_cast<int>(format.SampleRate));
        m_format.setChannelCount(format.Channels);
        m_format.setSampleFormat(*sampleFormat);
        if (!m_device.isFormatSupported(m_format))
            return TAudioOpen::Unsupported;
        m_bytesPerSecond = static_cast<int64_t>(format.BlockAlign) * format.SampleRate;
        m_blockAlign = format.BlockAlign;
        m_ring.Ring.assign(static_cast<size_t>(ringSize), 0);
        return TAudioOpen::Opened;
    }

    void Write(int32_t offset, std::span<const uint8_t> bytes) override
    {
        if (offset < 0 || static_cast<size_t>(offset) + bytes.size() > m_ring.Ring.size())
            return;
        std::memcpy(m_ring.Ring.data() + offset, bytes.data(), bytes.size());
    }

    void Play(int32_t intervalMs, std::function<void()> tick) override
    {
        Stop();
        if (m_ring.Ring.empty())
            return;
        m_ring.ReadTotal = 0;
        m_ring.open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(m_device, m_format);
        // A tenth of a second: a key's click follows the key closely, and the GUI thread
        // may be busy that long without a gap being heard.
        m_sink->setBufferSize(
            static_cast<qsizetype>(m_bytesPerSecond / SinkBufferFraction / m_blockAlign * m_blockAlign));
        m_sink->start(&m_ring);
        m_clock.start();
        m_timer = std::make_unique<QTimer>();
        m_timer->setInterval(intervalMs);
        QObject::connect(m_timer.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
        m_timer->start();
    }

    void Stop() override
    {
        // Stopped from its own tick, the timer goes once that call has returned.
        if (m_timer) {
            m_timer->stop();
            m_timer.release()->deleteLater();
        }
        if (m_sink) {
            m_sink->stop();
            m_sink.reset();
        }
        if (m_ring.isOpen())
            m_ring.close();
    }

    bool Failed() const override
    {
        if (!m_sink)
            return false;
        const QAudio::Error error = m_sink->error();
        return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
    }

    int64_t Played() const override
    {
        if (!m_sink)
            return 0;
        // The sink reads ahead of what is heard by its buffer; what is heard is also no
        // more than the time since the start allows.
        const int64_t read = m_ring.ReadTotal - std::max<int64_t>(m_sink->bufferSize(), 0);
        const int64_t elapsed = m_clock.elapsed() * m_bytesPerSecond / 1000;
        return std::max<int64_t>(0, std::min(read, elapsed));
    }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
    TRingDevice m_ring;
    int64_t m_bytesPerSecond { 0 };
    int64_t m_blockAlign { 1 };
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QTimer> m_timer;
    QElapsedTimer m_clock;
};

TAudioOutputFactory& Factory()
{
    static TAudioOutputFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<TAudioOutput> CreateAudioOutput()
{
    if (Factory())
        return Factory()();
    return std::make_unique<TQtAudioOutput>();
}

void SetAudioOutputFactory(TAudioOutputFactory factory)
{
    Factory() = std::move(factory);
}
