// Turning code-made texels and SDL surfaces into the compositor's ARGB8888 images.
#include "draw/image.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace rt {

// The bytes are read by address, not by shifting the word, so the result is the same on either
// byte order: bytes 10 20 30 FF (hex) become the word 0xFF102030. `rgba` must hold w * h texels.
Image image_from_rgba(int w, int h, const std::uint32_t* rgba) {
    Image img;
    img.w = w, img.h = h;
    img.px.resize(std::size_t(w) * std::size_t(h));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rgba);
    for (std::size_t i = 0; i < img.px.size(); ++i, bytes += 4)
        img.px[i] = argb(bytes[0], bytes[1], bytes[2], bytes[3]);
    return img;
}

bool image_from_surface(SDL_Surface* surface, Image& out) {
    if (!surface) return false;
    // Palettised text lines keep their colour key as a clear background, which SDL's conversion
    // would otherwise turn opaque.
    Uint32 key = 0;
    // Asked of the original surface, since the pass over its indices further down needs the key as
    // it was set there. SDL returns 0 only when a key is set.
    bool keyed = SDL_GetColorKey(surface, &key) == 0;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return false;
    out.w = conv->w, out.h = conv->h;
    out.px.resize(std::size_t(out.w) * std::size_t(out.h));
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch may be wider than w * 4 bytes, while the image's
    // rows are packed.
    for (int y = 0; y < out.h; ++y)
        std::memcpy(out.px.data() + std::size_t(y) * std::size_t(out.w),
                    static_cast<const Uint8*>(conv->pixels) + std::size_t(y) * std::size_t(conv->pitch),
                    std::size_t(out.w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    // With one byte a pixel, the key is a palette index, so the original indices are compared, not
    // the converted colours. Only the alpha is cleared: 0xFF102030 becomes 0x00102030.
    if (keyed && surface->format->BytesPerPixel == 1) {
        SDL_LockSurface(surface);
        for (int y = 0; y < out.h; ++y) {
            const Uint8* src =
                static_cast<const Uint8*>(surface->pixels) + std::size_t(y) * std::size_t(surface->pitch);
            for (int x = 0; x < out.w; ++x)
                if (src[x] == key)
                    out.px[std::size_t(y) * std::size_t(out.w) + std::size_t(x)] &= 0x00FFFFFFu;
        }
        SDL_UnlockSurface(surface);
    }
    return true;
}

} // namespace rt
