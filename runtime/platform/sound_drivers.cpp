// Starting SDL's sound drivers with the system sound library's error printing turned off.
#include "platform/sound_drivers.h"

#include <SDL2/SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace rt {
namespace {

#ifdef __linux__
// ALSA writes every step of a failed open to stderr ("ALSA lib ...: cannot find card '0'", eight
// lines for one missing card); SDL reports the failure itself.
void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

// SDL loads libasound itself, and only when it uses it: the library is looked up, never loaded here.
void quiet_alsa() {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
        set(alsa_says_nothing);
    dlclose(lib);
}
#endif

} // namespace

void sound_drivers_start() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
#ifdef __linux__
    quiet_alsa();
#endif
}

} // namespace rt
