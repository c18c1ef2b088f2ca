#include "graphics/JpegDecoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace
{
// A progressive picture may hold any number of scans, each one a pass over
// the whole picture; ours have about ten. More than this is damage or a
// picture made to waste time.
constexpr int kMaxScans = 256;

// The error manager libjpeg calls, with the jump back into the decode. The
// library's manager comes first so its pointer is this one's.
struct SJpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char* message;  // where the failure's words go (JMSG_LENGTH_MAX bytes at most)
    std::size_t messageSize;
};

// Everything one decode uses, in plain C structures only: the jump back from
// the library must not pass over anything with a destructor.
struct SDecodeJob
{
    jpeg_decompress_struct cinfo;
    SJpegError error;
    jpeg_progress_mgr progress;
    const u8* data;
    u32 length;
    u8* pixels;
    u32 capacity;
    u16* palette;
    u32 paletteSize;
    SJpegInfo* info;
};

static_assert(offsetof(SJpegError, mgr) == 0, "the library's manager must lead");

// The library prints warnings and errors on stderr by default: a game keeps quiet.
void JpegSilentOutput(j_common_ptr) {}

// Warnings are the library's guesses over damaged data (a premature end, a
// bad code, a marker in the wrong place); the picture they give is not the
// one that was written, so a warning fails the decode like an error.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        JpegErrorExit(cinfo);
}

void JpegProgress(j_common_ptr cinfo)
{
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > kMaxScans)
    {
        auto* error = reinterpret_cast<SJpegError*>(cinfo->err);
        std::snprintf(error->message, error->messageSize, "more than %d scans", kMaxScans);
        std::longjmp(error->jump, 1);
    }
}

u16 Rgb444(u32 r, u32 g, u32 b)
{
    return static_cast<u16>(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
}

// The library calls, in order, between the jump point and the destroy. A
// library failure leaves through JpegErrorExit; a refusal of ours returns false.
bool DecodeSteps(SDecodeJob* job)
{
    j_decompress_ptr cinfo = &job->cinfo;
    jpeg_create_decompress(cinfo);
    cinfo->progress = &job->progress;
    jpeg_mem_src(cinfo, job->data, job->length);
    jpeg_read_header(cinfo, TRUE);

    cinfo->do_block_smoothing = FALSE;
    cinfo->quantize_colors = TRUE;
    cinfo->dither_mode = JDITHER_FS;
    cinfo->two_pass_quantize = TRUE;
    cinfo->desired_number_of_colors = static_cast<int>(job->paletteSize);
    jpeg_calc_output_dimensions(cinfo);

    SJpegInfo* info = job->info;
    info->width = cinfo->output_width;
    info->height = cinfo->output_height;
    info->components = static_cast<u32>(cinfo->out_color_components);
    // CMYK and the like have no palette of three fields to give.
    if (cinfo->out_color_components != 1 && cinfo->out_color_components != 3)
        return false;
    // A quantised row is one byte a pixel; checked before the library starts,
    // since two-pass quantisation holds the whole picture while it counts colours.
    const u64 needed = static_cast<u64>(cinfo->output_width) * cinfo->output_height;
    if (job->pixels == nullptr || needed > job->capacity || cinfo->output_components != 1)
        return false;

    jpeg_start_decompress(cinfo);
    const std::size_t stride = cinfo->output_width;
    while (cinfo->output_scanline < cinfo->output_height)
    {
        JSAMPROW row = job->pixels + cinfo->output_scanline * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }

    // A grey picture's colour map has one component; each entry is its grey.
    const u32 count = static_cast<u32>(cinfo->actual_number_of_colors);
    if (count > job->paletteSize)
        return false;
    JSAMPARRAY map = cinfo->colormap;
    const bool grey = cinfo->out_color_components == 1;
    for (u32 i = 0; i < count; ++i)
    {
        const u32 r = map[0][i];
        job->palette[i] = grey ? Rgb444(r, r, r) : Rgb444(r, map[1][i], map[2][i]);
    }
    jpeg_finish_decompress(cinfo);
    info->colourCount = count;
    return true;
}

// The jump point lives in this frame, which holds nothing to destroy; the
// job outlives it in the caller's frame.
bool GuardedDecode(SDecodeJob* job)
{
    if (setjmp(job->error.jump) != 0)
        return false;
    return DecodeSteps(job);
}
}  // namespace

[[noreturn]] void JpegErrorExit(jpeg_common_struct* cinfo)
{
    auto* error = reinterpret_cast<SJpegError*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::snprintf(error->message, error->messageSize, "%s", text);
    std::longjmp(error->jump, 1);
}

bool DecodeJpeg(const u8* data, u32 length, u8* pixels, u32 capacity, u16* palette, u32 paletteSize,
                SJpegInfo* info)
{
    SJpegInfo scratch;
    if (info == nullptr)
        info = &scratch;
    *info = SJpegInfo();
    if (data == nullptr || length == 0 || palette == nullptr || paletteSize < kJpegMinColours ||
        paletteSize > kJpegMaxColours)
        return false;

    SDecodeJob job;
    std::memset(&job, 0, sizeof job);  // a decompressor never created has no memory to free
    job.cinfo.err = jpeg_std_error(&job.error.mgr);
    job.error.mgr.error_exit = JpegErrorExit;
    job.error.mgr.output_message = JpegSilentOutput;
    job.error.mgr.emit_message = JpegEmitMessage;
    job.error.message = info->message;
    job.error.messageSize = sizeof info->message;
    job.progress.progress_monitor = JpegProgress;
    job.data = data;
    job.length = length;
    job.pixels = pixels;
    job.capacity = capacity;
    job.palette = palette;
    job.paletteSize = paletteSize;
    job.info = info;

    const bool decoded = GuardedDecode(&job);
    jpeg_destroy_decompress(&job.cinfo);
    if (!decoded)
        info->colourCount = 0;
    return decoded;
}

bool CJpegDecoder::Decode(const u8* data, u32 length, u8* pixels, u32 capacity)
{
    return DecodeJpeg(data, length, pixels, capacity, m_palette, kJpegMaxColours, &m_info);
}

bool CJpegDecoder::ReadHeader(const u8* data, u32 length)
{
    DecodeJpeg(data, length, nullptr, 0, m_palette, kJpegMaxColours, &m_info);
    return m_info.width != 0 && (m_info.components == 1 || m_info.components == 3);
}
