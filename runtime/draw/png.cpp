// PNG reading and writing straight through libpng.
#include "draw/png.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/files.h"

namespace rt {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens `path` and reads its header into `image`; `file` stays open for the pixels.
bool begin_read(const std::string& path, png_image& image, File& file, std::string& error) {
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    // Opened here rather than by libpng, whose own file calls would miss non-ASCII names on Windows.
    file.reset(file_open(path, "rb"));
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    if (!png_image_begin_read_from_stdio(&image, file.get())) {
        error = image.message;
        return false;
    }
    return true;
}

} // namespace

bool png_read(const std::string& path, Image& out, std::string& error) {
    png_image image;
    File file(nullptr, std::fclose);
    if (!begin_read(path, image, file, error)) return false;
    // 0xAARRGGBB words are B, G, R, A in a little-endian memory.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    Image img;
    img.w = int(image.width), img.h = int(image.height);
    img.px.resize(std::size_t(image.width) * std::size_t(image.height));
    if (!png_image_finish_read(&image, nullptr, img.px.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(img);
    return true;
}

bool png_size(const std::string& path, int& w, int& h, std::string& error) {
    png_image image;
    File file(nullptr, std::fclose);
    if (!begin_read(path, image, file, error)) return false;
    w = int(image.width), h = int(image.height);
    png_image_free(&image);
    return true;
}

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void no_flush(png_structp) {}

// libpng's faults end in a longjmp; its message is kept for the caller.
void on_error(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

} // namespace

bool png_encode(const std::uint32_t* argb, int w, int h, int pitch, std::string& png, std::string& error) {
    std::string out, why;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, on_error, on_warning);
    png_infop info = p ? png_create_info_struct(p) : nullptr;
    if (!info) {
        png_destroy_write_struct(&p, nullptr);
        error = "no memory for the PNG encoder";
        return false;
    }
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        error = "cannot encode the PNG: " + why;
        return false;
    }
    png_set_write_fn(p, &out, append, no_flush);
    png_set_IHDR(p, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    // The words' bytes in memory become R, G, B, A in the file.
    if (std::endian::native == std::endian::little)
        png_set_bgr(p);
    else
        png_set_swap_alpha(p);
    const auto* row = reinterpret_cast<const unsigned char*>(argb);
    for (int y = 0; y < h; ++y, row += pitch) png_write_row(p, row);
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    png = std::move(out);
    return true;
}

} // namespace rt
