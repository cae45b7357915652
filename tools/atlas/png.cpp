// PNG output through libpng: plain 8-bit RGBA, no timestamps, so the same pixels give the same file.
#include <cstdio>
#include <png.h>
#include <stdexcept>

#include "image.h"

namespace atlas {

// Needs an image with w * h pixels in `px`, and throws on any failure after closing the file.
void write_png(const std::string& path, const Image& img) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a later error by jumping back here, so this branch serves failed setup and
    // failed writes alike. The jump skips destructors, so create no object that owns memory
    // between here and the end of writing.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("libpng failed while writing " + path);
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, img.w, img.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows lie in `px` without padding, and the cast needs a pixel to be four bytes in r, g, b, a
    // order.
    for (int y = 0; y < img.h; y++)
        png_write_row(png, reinterpret_cast<png_const_bytep>(img.px.data() + size_t(y) * img.w));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here.
    if (std::fclose(f) != 0) throw std::runtime_error("cannot finish writing " + path);
}

} // namespace atlas
