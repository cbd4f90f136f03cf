// JPEG loading: the Independent JPEG Group's library (libjpeg's API, as libjpeg-turbo
// provides it) does all of the decoding; see its libjpeg.txt for the calls used here.
// The library leaves through a non-local jump on a fatal error, and the progress hook and the
// file source leave the same way on user input or on a file that holds far more than any
// encoder writes (scans, header bytes, data for the frame's size).
// All of them land in RunGuarded, the one function that sets the escape point; the code the
// jump crosses is plain C without destructors.
#include "pictures/jpeg.h"

#include <csetjmp>
#include <cstring>

#include <jerror.h>

#include "pictures/exif.h"
#include "pictures/jpeg_rows.h"
#include "pictures/picture.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

constexpr uint32_t kTableBytes = 1024;
// Encoders write up to about ten scans (libjpeg's own progression for colour), a few dozen
// at most for many components. Every scan of a progressive file is a pass over all of its
// blocks, so a file of thousands of empty scans would keep the decoder busy for minutes.
constexpr int kMostScans = 64;
// What may come before the first scan: an EXIF block with its thumbnail takes 64 KiB and an
// ICC profile a few MiB; a flood of markers or a file of zeros past its start ends here.
constexpr uint64_t kMostHeaderBytes = uint64_t{16} << 20;
// Entropy-coded data beyond eight bytes a sample is more than any encoder writes (noise at
// the highest quality takes under two).
constexpr uint64_t kMostBytesPerSample = 8;
// The source reads 4 KiB at a time; a look at the queue every 64 KiB keeps a key heard at
// once whatever the file holds.
constexpr uint64_t kPollEveryBytes = uint64_t{64} << 10;

struct JpegLoad {
    jpeg_decompress_struct record;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    jmp_buf escape;
    FILE* file;
    HWND window;
    boolean (*fillSource)(j_decompress_ptr);  // the stdio source's own
    uint64_t bytesRead;
    uint64_t mostBytes;  // the file is damaged past this many
    uint64_t sincePoll;
    bool sawExif;        // only the first EXIF block counts
    int16_t orientation;
    bool starting;  // inside jpeg_start_decompress: the progress hook looks for input
    bool decoded;   // every row is in the block; any other way out releases it
    uint8_t* block;
    int16_t width;
    int16_t height;
};

void SayNothing(j_common_ptr) {}

// Back to the escape point in RunGuarded, leaving the load undecoded.
[[noreturn]] void Escape(JpegLoad* load) { std::longjmp(load->escape, 1); }

// Called by the library between chunks of work, and before each chunk of its input.
void WatchProgress(j_common_ptr common) {
    auto* load = static_cast<JpegLoad*>(common->client_data);
    if (load->record.input_scan_number > kMostScans) {
        NoteLoadFailure(LoadFailure::kDamaged);
        Escape(load);
    }
    if (load->starting && PollUserInput(load->window)) Escape(load);
}

// The stdio source's refill, counted and watched: input ends the load, and so does a file
// that goes on past what its picture can hold.
boolean FillWatched(j_decompress_ptr record) {
    auto* load = static_cast<JpegLoad*>(record->client_data);
    boolean filled = load->fillSource(record);
    load->bytesRead += record->src->bytes_in_buffer;
    load->sincePoll += record->src->bytes_in_buffer;
    if (load->bytesRead > load->mostBytes) {
        NoteLoadFailure(LoadFailure::kDamaged);
        Escape(load);
    }
    if (load->sincePoll >= kPollEveryBytes) {
        load->sincePoll = 0;
        if (PollUserInput(load->window)) Escape(load);
    }
    return filled;
}

// The next byte of the file; the stdio source never suspends (at the end it gives an EOI).
uint8_t NextByte(j_decompress_ptr record) {
    jpeg_source_mgr* source = record->src;
    if (source->bytes_in_buffer == 0) source->fill_input_buffer(record);
    --source->bytes_in_buffer;
    return *source->next_input_byte++;
}

// APP1 markers: the first EXIF block is read for its orientation, every other one skipped
// unread, so a file of thousands of them costs neither time nor memory.
boolean ReadApp1(j_decompress_ptr record) {
    auto* load = static_cast<JpegLoad*>(record->client_data);
    uint32_t length = uint32_t(NextByte(record)) << 8;
    length |= NextByte(record);
    if (length < 2) ERREXIT(record, JERR_BAD_LENGTH);
    length -= 2;
    if (load->sawExif || length < 6) {
        if (length) record->src->skip_input_data(record, long(length));
        return TRUE;
    }
    static const uint8_t kSignature[6] = {'E', 'x', 'i', 'f', 0, 0};
    uint8_t data[0xFFFF];
    uint32_t kept = 0;
    for (; kept < 6; ++kept) data[kept] = NextByte(record);
    if (std::memcmp(data, kSignature, 6) != 0) {
        record->src->skip_input_data(record, long(length - 6));
        return TRUE;
    }
    for (; kept < length; ++kept) data[kept] = NextByte(record);
    load->sawExif = true;
    load->orientation = ExifOrientation(data, length);
    return TRUE;
}

LoadFailure FailureOf(int libraryMessage) {
    switch (libraryMessage) {
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY: return LoadFailure::kNotAPicture;
    // The library has no backing store: a working set beyond what it was lent ends here.
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: return LoadFailure::kTooBig;
    default: return LoadFailure::kDamaged;
    }
}

JpegSamples SamplesOf(const jpeg_decompress_struct& record, bool indexed) {
    if (indexed) return JpegSamples::kIndices;
    if (record.out_color_space == JCS_CMYK)
        return record.saw_Adobe_marker ? JpegSamples::kInvertedCmyk : JpegSamples::kCmyk;
    return JpegSamples::kRgb;
}

void FillColourTable(const jpeg_decompress_struct& record, uint8_t* table) {
    if (record.out_color_space == JCS_GRAYSCALE) {
        for (int i = 0; i < 256; ++i) table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = uint8_t(i);
        return;
    }
    for (int i = 0; i < record.actual_number_of_colors && i < 256; ++i) {
        table[4 * i] = record.colormap[2][i];
        table[4 * i + 1] = record.colormap[1][i];
        table[4 * i + 2] = record.colormap[0][i];
    }
}

// The decode itself, from the library's record to the last row. It may be left at any
// library call by the jump to the escape point.
void Decode(JpegLoad* load) {
    jpeg_decompress_struct& record = load->record;
    jpeg_create_decompress(&record);
    record.progress = &load->progress;
    // Whatever the library allocates counts against what the budget has left, the header's
    // tables as much as the whole-image buffers.
    record.mem->max_memory_to_use = long(GlobalCompact(0));
    jpeg_stdio_src(&record, load->file);
    load->fillSource = record.src->fill_input_buffer;
    record.src->fill_input_buffer = FillWatched;
    jpeg_set_marker_processor(&record, JPEG_APP0 + 1, ReadApp1);
    load->orientation = 1;
    load->mostBytes = kMostHeaderBytes;
    jpeg_read_header(&record, TRUE);
    load->mostBytes = load->bytesRead + kMostHeaderBytes +
                      kMostBytesPerSample * uint64_t(record.image_width) * record.image_height * uint64_t(record.num_components);

    // Only the colour spaces whose samples have a meaning here.
    J_COLOR_SPACE space = record.out_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_CMYK) {
        NoteLoadFailure(LoadFailure::kNotAPicture);
        return;
    }
    JpegRowLayout layout;
    layout.orientation = load->orientation;
    bool sideways = SwapsSides(layout.orientation);
    record.scale_denom = unsigned(ChooseJpegScale(sideways ? record.image_height : record.image_width,
                                                  sideways ? record.image_width : record.image_height));
    // Only colour pictures on a palette display go through the library's quantizer. Grey
    // samples are their own indices into the grey ramp: the library's one-pass quantizer,
    // asked for 256 grey levels, dithers some of them one level off. CMYK is turned into
    // colours here, and on a palette display that 24-bit result is reduced like any other.
    const bool quantized = gShell.paletteDisplay && space == JCS_RGB;
    const bool indexed = quantized || space == JCS_GRAYSCALE;
    record.quantize_colors = quantized ? TRUE : FALSE;
    jpeg_calc_output_dimensions(&record);
    if (record.output_width > 32767 || record.output_height > 32767) {
        NoteLoadFailure(LoadFailure::kTooBig);
        return;
    }
    layout.decodedWidth = int16_t(record.output_width);
    layout.decodedHeight = int16_t(record.output_height);
    layout.samples = SamplesOf(record, indexed);
    load->width = ShownWidth(layout);
    load->height = ShownHeight(layout);

    const uint32_t headerBytes = 40 + (indexed ? kTableBytes : 0);
    layout.stride = (uint32_t(load->width) * (indexed ? 1 : 3) + 3) & ~3u;
    load->block = AllocLockedBlock(uint64_t(layout.stride) * uint32_t(load->height) + headerBytes);
    if (!load->block) {
        NoteLoadFailure(LoadFailure::kTooBig);
        return;
    }
    std::memset(load->block, 0, headerBytes);
    load->block[14] = uint8_t(indexed ? 8 : 24);
    layout.pixels = load->block + headerBytes;

    // The library allocates its whole-image buffers (a progressive file's coefficients, the
    // quantizer's first pass) on its own when decompression starts: it is lent what the
    // memory budget has left beside the block.
    record.mem->max_memory_to_use = long(GlobalCompact(0));
    load->starting = true;
    jpeg_start_decompress(&record);
    load->starting = false;

    JSAMPARRAY row = (*record.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&record), JPOOL_IMAGE,
                                                 record.output_width * JDIMENSION(record.output_components), 1);
    while (record.output_scanline < record.output_height) {
        int16_t y = int16_t(record.output_scanline);
        jpeg_read_scanlines(&record, row, 1);
        PlaceJpegRow(layout, row[0], y);
        if (PollUserInput(load->window)) return;
    }
    if (indexed) FillColourTable(record, load->block + 40);
    jpeg_finish_decompress(&record);
    load->decoded = true;
}

// The escape point: the library's error exit and the input check during the start of
// decompression jump back here, and the load is left undecoded.
void RunGuarded(JpegLoad* load) {
    if (setjmp(load->escape)) return;
    Decode(load);
}

}  // namespace

void JpegErrorExit(j_common_ptr record) {
    NoteLoadFailure(FailureOf(record->err->msg_code));
    Escape(static_cast<JpegLoad*>(record->client_data));
}

int16_t ChooseJpegScale(int32_t width, int32_t height) {
    float screenWidth = float(gShell.screenWidth > 0 ? gShell.screenWidth : 1);
    float screenHeight = float(gShell.screenHeight > 0 ? gShell.screenHeight : 1);
    float rx = float(width) / screenWidth;
    float ry = float(height) / screenHeight;
    float r = rx > ry ? rx : ry;
    double ratio = r;
    const int16_t mode = gSettings.mode;
    // The modes that show one picture large allow larger pictures before they scale.
    if (mode == 3 || mode == 6 || mode == 8 || mode == 9) {
        if (ratio > 5.4) return 8;
        if (ratio > 3.4) return 4;
        if (ratio > 1.65) return 2;
        return 1;
    }
    if (ratio > 4.45) return 8;
    if (ratio > 2.25) return 4;
    if (ratio > 1.15) return 2;
    return 1;
}

namespace {

uint8_t* ReadJpegOnce(const char* name, int16_t* width, int16_t* height, HWND window) {
    JpegLoad load;
    std::memset(&load, 0, sizeof load);
    load.window = window;
    load.file = DosOpenForReading(name);
    if (!load.file) {
        NoteLoadFailure(LoadFailure::kNotFound);
        return nullptr;
    }
    load.record.err = jpeg_std_error(&load.errors);
    load.errors.error_exit = JpegErrorExit;
    load.errors.output_message = SayNothing;
    load.progress.progress_monitor = WatchProgress;
    load.record.client_data = &load;

    RunGuarded(&load);
    jpeg_destroy_decompress(&load.record);
    std::fclose(load.file);
    if (!load.decoded) {
        FreeLockedBlock(load.block);
        return nullptr;
    }
    *width = load.width;
    *height = load.height;
    return load.block;
}

}  // namespace

uint8_t* ReadJpegFile(const char* name, int16_t* width, int16_t* height, HWND window) {
    uint8_t* block = ReadJpegOnce(name, width, height, window);
    if (block || gLoadFailure != LoadFailure::kTooBig) return block;
    // The library was lent only what was free; the device bitmaps' pixels kept for reuse
    // give way when that was not enough, and the picture is read again.
    const DWORD free = GlobalCompact(0);
    if (GlobalCompact(0xFFFFFFFF) <= free) return nullptr;
    return ReadJpegOnce(name, width, height, window);
}
