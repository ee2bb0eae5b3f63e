#include "BenchSupport.h"
#include "foundation/HexText.h"
#include "foundation/Stream.h"
#include "imaging/PictureSize.h"
#include "imaging/PngImage.h"
#include "model/Doc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include <benchmark/benchmark.h>

// What a document's pictures cost it to open: a document of many small pictures (where
// each picture's own cost is multiplied), and one whose single picture claims a size that
// decoding would turn into hundreds of megabytes. Each reports the peak of the resident
// memory (peak_MiB), the memory at its start (start_MiB) and the pictures decoded per
// opening (decodes).

namespace {

constexpr int32_t ManyPictures = 50000;

std::string PngHex(const TBitmap& bitmap)
{
    TPNGImage png;
    static_cast<TBitmap&>(png) = bitmap;
    TMemoryStream stream;
    png.SaveToStream(stream);
    return BytesToHex(stream.Bytes());
}

// 50,000 pictures of 16 x 16 pixels, each a paragraph of its own, no goal sizes: the size
// comes from the picture.
const std::string& ManyPicturesRtf()
{
    static const std::string text = [] {
        TBitmap bitmap;
        bitmap.SetSize(16, 16, TPixelFormat::pf24bit);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                bitmap.SetPixel(x, y, static_cast<uint32_t>(x * 0x100F + y * 0x0F0100));
        const std::string picture = "{\\pict\\pngblip " + PngHex(bitmap) + "}";
        std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
        rtf.reserve(static_cast<size_t>(ManyPictures) * (picture.size() + 16));
        for (int32_t i = 0; i < ManyPictures; ++i)
            rtf += picture + " picture\\par\n";
        return rtf + "}";
    }();
    return text;
}

// One picture of 15000 x 15000 black pixels: 675 MB decoded, under 1 MB compressed.
// A PNG of 15000 x 15000 black pixels: 675 MB decoded at full size, 0.6 MB packed.
const std::vector<uint8_t>& PictureBombPng()
{
    static const std::vector<uint8_t> bytes = [] {
        constexpr uint32_t Side = 15000;
        std::vector<uint8_t> idat;
        z_stream z {};
        deflateInit(&z, 9);
        const std::vector<uint8_t> row(1 + Side * 3, 0); // filter byte, then RGB
        std::vector<uint8_t> out(1 << 16);
        for (uint32_t y = 0; y < Side; ++y) {
            z.next_in = const_cast<uint8_t*>(row.data());
            z.avail_in = static_cast<uInt>(row.size());
            const int flush = y + 1 == Side ? Z_FINISH : Z_NO_FLUSH;
            do {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                deflate(&z, flush);
                idat.insert(idat.end(), out.data(), out.data() + (out.size() - z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        const auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
            for (int shift = 24; shift >= 0; shift -= 8)
                png.push_back(static_cast<uint8_t>(data.size() >> shift));
            const size_t start = png.size();
            png.insert(png.end(), type, type + 4);
            png.insert(png.end(), data.begin(), data.end());
            const uint32_t crc = static_cast<uint32_t>(
                crc32(0, png.data() + start, static_cast<uInt>(png.size() - start)));
            for (int shift = 24; shift >= 0; shift -= 8)
                png.push_back(static_cast<uint8_t>(crc >> shift));
        };
        chunk("IHDR", { 0, 0, Side >> 8 & 0xFF, Side & 0xFF, 0, 0, Side >> 8 & 0xFF, Side & 0xFF, 8,
                        2, 0, 0, 0 });
        chunk("IDAT", idat);
        chunk("IEND", {});
        return png;
    }();
    return bytes;
}

const std::string& PictureBombRtf()
{
    static const std::string text =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Before {\\pict\\pngblip " +
        BytesToHex(PictureBombPng()) + "} after\\par}";
    return text;
}

void MeasureOpen(benchmark::State& state, const std::string& rtf)
{
    const int64_t decodedBefore = PicturesDecoded();
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
        if (!OpenRtfFromMemory(*doc, rtf)) {
            state.SkipWithError("the generated document did not open");
            return;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rtf.size()));
    state.counters["MB"] = static_cast<double>(rtf.size()) / 1e6;
    state.counters["start_MiB"] = startMebibytes;
    state.counters["peak_MiB"] = PeakMemoryMebibytes();
    state.counters["decodes"] = static_cast<double>(PicturesDecoded() - decodedBefore) /
                                static_cast<double>(state.iterations());
}

void BM_OpenManyPictures(benchmark::State& state)
{
    MeasureOpen(state, ManyPicturesRtf());
}
BENCHMARK(BM_OpenManyPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenPictureBomb(benchmark::State& state)
{
    MeasureOpen(state, PictureBombRtf());
}
BENCHMARK(BM_OpenPictureBomb)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decoding the 15000 x 15000 picture within the per-picture budget: row by row into a
// reduced bitmap (5000 x 5000), never holding the full 675 MB.
void BM_DecodePictureBombReduced(benchmark::State& state)
{
    const std::vector<uint8_t>& png = PictureBombPng();
    const double startMebibytes = ResetPeakMemory();
    int32_t width = 0;
    for (auto _ : state) {
        TPNGImage image;
        TMemoryStream stream(png);
        image.LoadFromStream(stream, MaxDecodedPicturePixels);
        width = image.Width();
    }
    state.counters["width"] = width;
    state.counters["start_MiB"] = startMebibytes;
    state.counters["peak_MiB"] = PeakMemoryMebibytes();
}
BENCHMARK(BM_DecodePictureBombReduced)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
