#include "imaging/JpegImage.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/PictureSize.h"

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg reports errors through error_exit, which must not return. Throwing through
// libjpeg's C frames is undefined, so it jumps back to the function that started the
// work; those functions hold no objects with destructors for the jump to skip.
struct TJpegError
{
    jpeg_error_mgr Manager; // first: libjpeg hands out a pointer to it
    std::jmp_buf Jump;
    bool HitEnd { false };
};

void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

// Warnings are not printed; only the end of the data matters: libjpeg pads a truncated
// file with grey, which would pass for a picture.
void NoteWarning(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<TJpegError*>(info->err)->HitEnd = true;
}

void PrintNothing(j_common_ptr) {}

void InitError(TJpegError& error)
{
    jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JumpOnError;
    error.Manager.emit_message = NoteWarning;
    error.Manager.output_message = PrintNothing;
}

// libjpeg's own working memory (progressive coefficients) is capped so that a hostile
// header cannot take all memory before the size check of the bitmap.
constexpr long MaxLibraryMemory = 512L * 1024 * 1024;

bool AllocateBitmap(TBitmap& bitmap, JDIMENSION width, JDIMENSION height) noexcept
{
    try {
        return bitmap.SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height),
                              TPixelFormat::pf24bit);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// CMYK files written by most programs store the inks inverted, marked by an Adobe marker.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, JDIMENSION pixels, bool inverted)
{
    for (JDIMENSION x = 0; x < pixels; ++x, cmyk += 4, bgr += 3) {
        const uint32_t c = inverted ? cmyk[0] : 255 - cmyk[0];
        const uint32_t m = inverted ? cmyk[1] : 255 - cmyk[1];
        const uint32_t y = inverted ? cmyk[2] : 255 - cmyk[2];
        const uint32_t k = inverted ? cmyk[3] : 255 - cmyk[3];
        bgr[0] = static_cast<uint8_t>(y * k / 255);
        bgr[1] = static_cast<uint8_t>(m * k / 255);
        bgr[2] = static_cast<uint8_t>(c * k / 255);
    }
}

// The smallest of libjpeg's reductions (1, 1/2, 1/4, 1/8) that brings the picture
// within maxPixels; 0 when even an eighth is larger.
unsigned int ReductionFor(JDIMENSION width, JDIMENSION height, int64_t maxPixels)
{
    for (unsigned int denominator = 1; denominator <= 8; denominator *= 2) {
        const int64_t w = (int64_t { width } + denominator - 1) / denominator;
        const int64_t h = (int64_t { height } + denominator - 1) / denominator;
        if (w * h <= maxPixels)
            return denominator;
    }
    return 0;
}

bool DecodeJpeg(const uint8_t* data, size_t size, TBitmap& bitmap, int64_t maxPixels)
{
    jpeg_decompress_struct info {};
    TJpegError error;
    InitError(error);
    info.err = &error.Manager;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = MaxLibraryMemory;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // A claim beyond the largest bitmap is refused outright, however it could be reduced.
    const unsigned int reduction =
        int64_t(info.image_width) * info.image_height > TBitmap::MaxPixels
            ? 0
            : ReductionFor(info.image_width, info.image_height, maxPixels);
    if (reduction == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = 1;
    info.scale_denom = reduction;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    if (!AllocateBitmap(bitmap, info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                          JPOOL_IMAGE, info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        const auto y = static_cast<int32_t>(info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow[0] : bitmap.ScanLine(y);
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            CmykToBgr(cmykRow[0], bitmap.ScanLine(y), info.output_width, info.saw_Adobe_marker);
    }
    // A file cut short inside its scans; a missing end marker alone is harmless.
    if (error.HitEnd) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Hands the encoded bytes to the stream in blocks. A failing stream cannot throw through
// libjpeg: the exception is kept and libjpeg stopped through its error exit.
struct TStreamDestination
{
    jpeg_destination_mgr Manager {}; // first: libjpeg hands out a pointer to it
    TStream* Stream { nullptr };
    std::exception_ptr WriteError;
    std::array<uint8_t, 65536> Buffer {};
};

bool WriteBlock(TStreamDestination& destination, size_t count) noexcept
{
    try {
        destination.Stream->Write(destination.Buffer.data(), static_cast<int32_t>(count));
        return true;
    } catch (...) {
        destination.WriteError = std::current_exception();
        return false;
    }
}

void StartDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<TStreamDestination*>(info->dest);
    destination->Manager.next_output_byte = destination->Buffer.data();
    destination->Manager.free_in_buffer = destination->Buffer.size();
}

boolean EmptyDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<TStreamDestination*>(info->dest);
    if (!WriteBlock(*destination, destination->Buffer.size()))
        ERREXIT(info, JERR_FILE_WRITE);
    StartDestination(info);
    return TRUE;
}

void FinishDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<TStreamDestination*>(info->dest);
    if (!WriteBlock(*destination, destination->Buffer.size() - destination->Manager.free_in_buffer))
        ERREXIT(info, JERR_FILE_WRITE);
}

bool EncodeJpeg(const TBitmap& bitmap, TStreamDestination& destination)
{
    jpeg_compress_struct info {};
    TJpegError error;
    InitError(error);
    info.err = &error.Manager;
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.Manager.init_destination = StartDestination;
    destination.Manager.empty_output_buffer = EmptyDestination;
    destination.Manager.term_destination = FinishDestination;
    info.dest = &destination.Manager;
    info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    info.image_height = static_cast<JDIMENSION>(bitmap.Height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, TJPEGImage::Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<uint8_t*>(bitmap.ScanLine(static_cast<int32_t>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

void TJPEGImage::LoadFromStream(TStream& stream, int64_t maxPixels)
{
    CountPictureDecode();
    try {
        const int64_t remaining = stream.Remaining();
        if (remaining <= 0 || remaining > INT32_MAX)
            throw EAbort();
        std::vector<uint8_t> data(static_cast<size_t>(remaining));
        stream.ReadExact(data.data(), static_cast<int32_t>(remaining));
        TBitmap decoded;
        if (!DecodeJpeg(data.data(), data.size(), decoded, maxPixels))
            throw EAbort();
        m_bitmap = std::move(decoded);
    } catch (const std::bad_alloc&) {
        throw EAbort();
    }
}

void TJPEGImage::SaveToStream(TStream& stream) const
{
    if (m_bitmap.Empty())
        throw EAbort();
    TBitmap bitmap = m_bitmap;
    bitmap.ConvertTo(TPixelFormat::pf24bit);
    auto destination = std::make_unique<TStreamDestination>();
    destination->Stream = &stream;
    if (EncodeJpeg(bitmap, *destination))
        return;
    if (destination->WriteError)
        std::rethrow_exception(destination->WriteError);
    throw EAbort();
}

void TJPEGImage::Assign(const TBitmap& bitmap)
{
    TBitmap copy = bitmap;
    copy.ConvertTo(TPixelFormat::pf24bit);
    m_bitmap = std::move(copy);
}
