// JPEG writing through libjpeg's compressor (libjpeg.txt, "Compression details").
#include "samples/jpeg_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <jpeglib.h>

namespace samples {

namespace {

// CMYK of an RGB colour, 0 = no ink; Adobe's files store 255 - each.
void ToCmyk(const Rgb& p, bool inverted, uint8_t* out) {
    // Black takes out the part common to the three inks, so the strongest channel gets none. (200,
    // 100, 50) gives k = 55 and inks 0, 127 and 191. For pure black k is 255, and the test in ink
    // avoids a division by zero.
    int k = 255 - std::max({p.red, p.green, p.blue});
    auto ink = [k](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
    int cmyk[4] = {ink(p.red), ink(p.green), ink(p.blue), k};
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(inverted ? 255 - cmyk[i] : cmyk[i]);
}

}  // namespace

std::vector<uint8_t> exif_orientation_block(int orientation) {
    // The offset 8 counts from the "II" of the TIFF header, not from the "Exif" prefix. The SHORT
    // value sits in the first two bytes of its four-byte field.
    return {'E', 'x', 'i', 'f', 0, 0,
            'I', 'I', 42, 0, 8, 0, 0, 0,           // TIFF header, 0th IFD at 8
            1, 0,                                  // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0,          // orientation, SHORT, count 1
            uint8_t(orientation), 0, 0, 0,
            0, 0, 0, 0};                           // no next IFD
}

// Each stored pixel is fetched from the place where a viewer will show it, so the viewer's turn
// undoes this one. For orientation 6, a 3 by 2 picture is stored 2 wide and 3 high, and stored (0,
// 0) comes from upright (2, 0), the top right corner. Values outside 2 to 8 copy the image
// unchanged.
Image stored_for_orientation(const Image& upright, int orientation) {
    bool sideways = orientation >= 5 && orientation <= 8;
    Image stored;
    stored.width = sideways ? upright.height : upright.width;
    stored.height = sideways ? upright.width : upright.height;
    stored.pixels.resize(upright.pixels.size());
    const int w = stored.width, h = stored.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x, sy = y;  // where stored pixel (x, y) is shown
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = h - 1 - y, sy = x; break;
            case 7: sx = h - 1 - y, sy = w - 1 - x; break;
            case 8: sx = y, sy = w - 1 - x; break;
            default: break;
            }
            stored.at(x, y) = upright.at(sx, sy);
        }
    return stored;
}

// The order of the libjpeg calls matters: the error handler comes before the create call, the
// input format before the defaults, changed settings after the defaults and before the start. The
// standard error handler exits the process on a fatal error, so no failure is returned to the
// caller.
std::vector<uint8_t> encode_jpeg(const Image& image, const JpegRecipe& recipe) {
    jpeg_compress_struct record;
    jpeg_error_mgr errors;
    record.err = jpeg_std_error(&errors);
    jpeg_create_compress(&record);
    // Given a null buffer, jpeg_mem_dest allocates the output itself and leaves the caller to free
    // it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&record, &buffer, &size);

    const bool grey = recipe.colour == JpegColour::kGrey;
    const bool cmyk = !grey && recipe.colour != JpegColour::kRgb;
    record.image_width = JDIMENSION(image.width);
    record.image_height = JDIMENSION(image.height);
    record.input_components = grey ? 1 : cmyk ? 4 : 3;
    record.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults follow from in_color_space, so it must be set by now; the overrides below would
    // be lost if they came earlier.
    jpeg_set_defaults(&record);
    if (recipe.colour == JpegColour::kYcck) jpeg_set_colorspace(&record, JCS_YCCK);
    // The library marks every CMYK file as Adobe's; a plain one goes without the marker.
    if (recipe.colour == JpegColour::kCmyk) record.write_Adobe_marker = FALSE;
    jpeg_set_quality(&record, recipe.quality, TRUE);
    if (recipe.progressive) jpeg_simple_progression(&record);
    record.arith_code = recipe.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&record, TRUE);
    // Extra markers belong after jpeg_start_compress and before the first scanline. A given app1
    // takes precedence over orientation.
    if (!recipe.app1.empty()) {
        jpeg_write_marker(&record, JPEG_APP0 + 1, recipe.app1.data(), unsigned(recipe.app1.size()));
    } else if (recipe.orientation > 0) {
        std::vector<uint8_t> exif = exif_orientation_block(recipe.orientation);
        jpeg_write_marker(&record, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    // Four bytes per pixel suit the widest case, CMYK; grey and RGB rows fill only the front.
    std::vector<uint8_t> row(size_t(image.width) * 4);
    const bool inverted = recipe.colour == JpegColour::kAdobeCmyk || recipe.colour == JpegColour::kYcck;
    // jpeg_write_scanlines advances next_scanline, which drives the loop.
    while (record.next_scanline < record.image_height) {
        int y = int(record.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            // The weights add up to 256, so white stays 255 after the shift.
            if (grey) row[size_t(x)] = uint8_t((p.red * 77 + p.green * 150 + p.blue * 29) >> 8);
            else if (cmyk) ToCmyk(p, inverted, &row[size_t(x) * 4]);
            else row[size_t(x) * 3] = p.red, row[size_t(x) * 3 + 1] = p.green, row[size_t(x) * 3 + 2] = p.blue;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&record, rows, 1);
    }
    jpeg_finish_compress(&record);
    jpeg_destroy_compress(&record);
    // The buffer and size are final only after jpeg_finish_compress; destroying the record does
    // not free the buffer.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

bool write_jpeg(const std::string& path, const Image& image, const JpegRecipe& recipe) {
    std::vector<uint8_t> bytes = encode_jpeg(image, recipe);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return bool(file);
}

}  // namespace samples
