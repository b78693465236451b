/*
 * Encodes a picture as an 8-bit RGBA PNG through libpng. The writer builds a table of row
 * pointers, opens the file and hands both to the encoder, then closes the file whether or not
 * encoding worked.
 */
#include "tools/assetgen/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// All libpng work lives here: only plain locals, so libpng's error jump (setjmp/longjmp)
// skips no destructor.
bool encodeRows(FILE* file, png_uint_32 width, png_uint_32 height, png_const_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the first pass; a later libpng error jumps back here with another value,
    // so every failure below ends in this cleanup.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Fixed compression and no time or text chunks: identical input gives identical files.
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, rows[y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool PngFile::write(const Image& image, const std::string& path) {
    const auto* bytes = reinterpret_cast<const png_byte*>(image.pixels().data());
    std::vector<png_const_bytep> rows(static_cast<size_t>(image.height()));
    // Rows point into the picture's own pixels, with no copy made: at width 10, row 3 starts at
    // byte 120.
    for (int y = 0; y < image.height(); ++y)
        rows[static_cast<size_t>(y)] = bytes + static_cast<size_t>(y) * image.width() * 4;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool encoded = encodeRows(file, static_cast<png_uint_32>(image.width()),
                                    static_cast<png_uint_32>(image.height()), rows.data());
    // fclose comes first in the test so that it runs even after a failed encoding, and an error
    // while flushing the last bytes also counts as failure.
    if (std::fclose(file) != 0 || !encoded) {
        std::fprintf(stderr, "assetgen: libpng failed on %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
