/*
 * Compresses pixel rows into an in-memory JPEG file with libjpeg, and draws the splash picture
 * that it is fed. WriteJpeg zeroes one SCompressJob, points the library's error manager at
 * ErrorExit and runs CompressGuarded, whose setjmp is where every library error lands.
 * CompressSteps sets the parameters, the destination callbacks grow one malloc'd buffer, and
 * WriteJpeg copies the used part out and frees it. SplashPixels evaluates SplashAt for every
 * pixel, layering sky, stars, planet, ring and ship, and MakeSplashPicture passes the result to
 * WriteJpeg.
 */
#include "tools/writers/JpegWriter.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace
{
// The compressor's state and its output, in plain C structures only: an error
// jumps back over the library's frames to CompressGuarded.
struct SCompressJob
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    jpeg_destination_mgr dest;
    std::jmp_buf jump;
    // The allocated size, not the bytes written; the written count is outSize minus
    // dest.free_in_buffer.
    u8* out;  // malloc'd, grown by doubling
    std::size_t outSize;
    // Set just before the jump when malloc or realloc fails.
    bool outOfMemory;
};

SCompressJob* JobOf(j_common_ptr cinfo)
{
    return reinterpret_cast<SCompressJob*>(cinfo);  // cinfo is the job's first member
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    // Returns 1 through the setjmp in CompressGuarded, which then reports failure; control never
    // goes back into the library.
    std::longjmp(JobOf(cinfo)->jump, 1);
}

// Drops the library's warning and error texts instead of printing them.
void Quiet(j_common_ptr) {}

constexpr std::size_t kFirstBuffer = 4096;

void InitDestination(j_compress_ptr cinfo)
{
    SCompressJob* job = JobOf(reinterpret_cast<j_common_ptr>(cinfo));
    job->out = static_cast<u8*>(std::malloc(kFirstBuffer));
    // On failure out stays null, so WriteJpeg copies nothing and frees a null pointer.
    if (job->out == nullptr)
    {
        job->outOfMemory = true;
        ErrorExit(reinterpret_cast<j_common_ptr>(cinfo));
    }
    job->outSize = kFirstBuffer;
    job->dest.next_output_byte = job->out;
    job->dest.free_in_buffer = kFirstBuffer;
}

// The buffer is full: twice the room, the bytes kept.
boolean EmptyOutput(j_compress_ptr cinfo)
{
    SCompressJob* job = JobOf(reinterpret_cast<j_common_ptr>(cinfo));
    // Called when the free room is used up, so all outSize bytes hold output. Example: 4096 full
    // bytes become an 8192-byte buffer, with writing resumed at offset 4096 and 4096 bytes free.
    u8* bigger = static_cast<u8*>(std::realloc(job->out, job->outSize * 2));
    if (bigger == nullptr)
    {
        job->outOfMemory = true;
        // A failed realloc leaves the old block in out, and WriteJpeg frees it.
        ErrorExit(reinterpret_cast<j_common_ptr>(cinfo));
    }
    job->out = bigger;
    job->dest.next_output_byte = bigger + job->outSize;
    job->dest.free_in_buffer = job->outSize;
    job->outSize *= 2;
    return TRUE;
}

// Nothing to flush: the bytes already sit in out, and WriteJpeg measures them from free_in_buffer.
void TermDestination(j_compress_ptr) {}

// The DC coefficients of all components, then each AC coefficient of each
// component on its own, every one first at half precision and then refined.
void ScanPerCoefficient(j_compress_ptr cinfo)
{
    const int components = cinfo->num_components;
    // Two DC scans, plus 63 AC coefficients per component, each coded twice: for 3 components, 2 +
    // 2 * 63 * 3 = 380 scans.
    const int count = 2 + 2 * 63 * components;
    // Taken from the image pool, so the library frees the table along with the image; an
    // allocation failure goes through ErrorExit.
    auto* scans = static_cast<jpeg_scan_info*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                   sizeof(jpeg_scan_info) * static_cast<std::size_t>(count)));
    // Zeroing leaves Ss = Se = 0 in the first two entries, the DC-only band.
    std::memset(scans, 0, sizeof(jpeg_scan_info) * static_cast<std::size_t>(count));
    jpeg_scan_info* s = scans;
    for (int refine = 0; refine < 2; ++refine)
    {
        s->comps_in_scan = components;
        for (int c = 0; c < components; ++c)
            s->component_index[c] = c;
        // Al = 1 on the first pass codes each value without its lowest bit; the Ah = 1, Al = 0
        // pass then sends that bit.
        s->Ah = refine;
        s->Al = 1 - refine;
        ++s;
    }
    for (int refine = 0; refine < 2; ++refine)
        for (int c = 0; c < components; ++c)
            for (int k = 1; k < 64; ++k)
            {
                s->comps_in_scan = 1;
                s->component_index[0] = c;
                s->Ss = s->Se = k;
                s->Ah = refine;
                s->Al = 1 - refine;
                ++s;
            }
    // Replaces any table that jpeg_simple_progression set, since this runs after it.
    cinfo->scan_info = scans;
    cinfo->num_scans = count;
}

void CompressSteps(SCompressJob* job, const u8* pixels, u32 width, u32 height, int components,
                   const SJpegOptions& options)
{
    j_compress_ptr cinfo = &job->cinfo;
    jpeg_create_compress(cinfo);
    job->dest.init_destination = InitDestination;
    job->dest.empty_output_buffer = EmptyOutput;
    job->dest.term_destination = TermDestination;
    cinfo->dest = &job->dest;
    cinfo->image_width = width;
    cinfo->image_height = height;
    cinfo->input_components = components;
    // Any count other than 1 or 3 is taken as CMYK; WriteJpeg admits only 4 besides them.
    cinfo->in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Must come before the settings below, because it resets quality, coding and scan choices to
    // the library's defaults.
    jpeg_set_defaults(cinfo);
    // TRUE keeps the quantization values within the baseline limit of 255.
    jpeg_set_quality(cinfo, std::clamp(options.quality, 1, 100), TRUE);
    if (options.progressive)
        jpeg_simple_progression(cinfo);
    if (options.scanPerCoefficient)
        ScanPerCoefficient(cinfo);
    cinfo->arith_code = options.arithmetic ? TRUE : FALSE;
    cinfo->restart_in_rows = options.restartRows;
    // The library's defaults sample luma at 2x2 and chroma at 1x1; setting luma to 1x1 as well
    // puts chroma at full resolution.
    if (options.fullChroma && components == 3)
        cinfo->comp_info[0].h_samp_factor = cinfo->comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    while (cinfo->next_scanline < cinfo->image_height)
    {
        // The library takes a non-const row pointer but only reads it; each row is width *
        // components bytes, with no padding.
        JSAMPROW row = const_cast<u8*>(pixels) + cinfo->next_scanline * stride;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
}

bool CompressGuarded(SCompressJob* job, const u8* pixels, u32 width, u32 height, int components,
                     const SJpegOptions* options)
{
    // This frame stays live for the whole compression because CompressSteps runs inside it; a
    // library error jumps back here with 1 and the half-made file is dropped.
    if (setjmp(job->jump) != 0)
        return false;
    CompressSteps(job, pixels, width, height, components, *options);
    return true;
}

// A smooth step from 0 at a to 1 at b.
float Ramp(float v, float a, float b)
{
    // Example: v a quarter of the way from a to b gives t = 0.25 and a result of 0.0625 * 2.5 =
    // 0.15625; below a it is 0, and past b it is 1.
    const float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A small generator of our own, so the stars never move.
u32 Hash(u32 x)
{
    // Mixes the pixel's index into bits that look random but are the same on every run.
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

struct SColour
{
    float r, g, b;
};

SColour Mix(SColour a, SColour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

SColour SplashAt(u32 x, u32 y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Sky: deep blue at the top to violet near the horizon.
    SColour c = Mix({6, 8, 30}, {70, 30, 90}, Ramp(fy, 0, kSplashHeight));
    // Stars: one in about 90 pixels, some brighter.
    const u32 h = Hash(y * kSplashWidth + x);
    // Roughly 470 * 282 / 90, about 1470 pixels, become stars.
    if (h % 90 == 0)
    {
        // Half the top byte adds 0 to 127.5, so brightness runs from 120 to 247.5, and blue can
        // pass 255 until Byte clamps it.
        const float bright = 120.0f + static_cast<float>(h >> 24) / 2;
        c = {bright, bright, bright + 20};
    }
    // The planet: a disc low on the right, lit from the upper left.
    const float px = 330, py = 330, radius = 190;
    // The centre (330, 330) lies below the 282-row picture, so only the upper part of the disc
    // shows.
    const float dx = fx - px, dy = fy - py;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < radius)
    {
        // Negative dx + dy, toward the upper left, brightens the disc: at dx = dy = -134, light is
        // 0.25 + 268 / 418, about 0.89, while the lower right sinks to the 0.05 floor.
        const float light = std::clamp(0.25f - (dx + dy) / (2.2f * radius), 0.05f, 1.0f);
        const float band = 0.5f + 0.5f * std::sin(fy * 0.09f + fx * 0.01f);
        c = Mix({30, 60, 110}, {90, 150, 170}, band);
        c = {c.r * light * 1.6f, c.g * light * 1.6f, c.b * light * 1.6f};
        // Sunrise along the rim.
        c = Mix(c, {255, 190, 90}, Ramp(d, radius - 6, radius) * Ramp(-(dx + dy), 0, radius));
    }
    // The ring: a thin tilted ellipse in front of the planet.
    const float ex = dx / 290, ey = (dy + dx * 0.25f) / 48;
    // The ring's half-widths are 290 along x and 48 across, with y sheared by x / 4 for the tilt;
    // values of e between 0.82 and 1 form the band.
    const float e = ex * ex + ey * ey;
    // Inside the disc, the part of the ring above the tilt line (dy + dx * 0.25 < 0) is skipped,
    // so the ring passes behind the planet there.
    if (e > 0.82f && e < 1.0f && !(d < radius && dy + dx * 0.25f < 0))
        c = Mix(c, {220, 200, 160}, 0.75f);
    // The ship: a hard-edged light triangle climbing to the upper left.
    const float sx = fx - 120, sy = fy - 90;
    // A triangle with its tip at row 64 (sy = -26), widening by 0.45 per row to a half-width of
    // 16.2 at sy = 10; rows with sy above 4 are the orange exhaust.
    if (sy > -26 && sy < 10 && std::abs(sx) < (sy + 26) * 0.45f)
        c = sy > 4 ? SColour{255, 140, 40} : SColour{225, 230, 240};
    return c;
}

u8 Byte(float v)
{
    // Clamps before rounding, so shading past 255, such as bright blue stars, saturates.
    return static_cast<u8>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}
}  // namespace

std::vector<u8> WriteJpeg(const u8* pixels, u32 width, u32 height, int components,
                          const SJpegOptions& options)
{
    // Refused input gives the same empty result as a library failure.
    if (pixels == nullptr || width == 0 || height == 0 ||
        (components != 1 && components != 3 && components != 4))
        return {};
    SCompressJob job;
    // Zeroing sets out to null, so the copy and free below work even when compression fails before
    // InitDestination runs.
    std::memset(&job, 0, sizeof job);
    job.cinfo.err = jpeg_std_error(&job.error);
    job.error.error_exit = ErrorExit;
    job.error.output_message = Quiet;
    // ErrorExit finds the job through cinfo, its first member.
    const bool made = CompressGuarded(&job, pixels, width, height, components, &options);
    // Runs on success and after a jump alike, releasing the library's memory either way.
    jpeg_destroy_compress(&job.cinfo);
    std::vector<u8> file;
    if (made && job.out != nullptr)
        file.assign(job.out, job.out + (job.outSize - job.dest.free_in_buffer));
    std::free(job.out);
    return file;
}

std::vector<u8> SplashPixels()
{
    std::vector<u8> rgb;
    // 470 * 282 * 3 = 397,620 bytes, row by row from the top, as WriteJpeg expects.
    rgb.reserve(static_cast<std::size_t>(kSplashWidth) * kSplashHeight * 3);
    for (u32 y = 0; y < kSplashHeight; ++y)
        for (u32 x = 0; x < kSplashWidth; ++x)
        {
            const SColour c = SplashAt(x, y);
            rgb.push_back(Byte(c.r));
            rgb.push_back(Byte(c.g));
            rgb.push_back(Byte(c.b));
        }
    return rgb;
}

std::vector<u8> MakeSplashPicture()
{
    const std::vector<u8> rgb = SplashPixels();
    SJpegOptions options;
    // The other options keep their defaults: baseline Huffman coding with the library's default
    // chroma halving.
    options.quality = 85;
    return WriteJpeg(rgb.data(), kSplashWidth, kSplashHeight, 3, options);
}
