// Preloaded into DOSBox by tests/dosbox_exec (TORVEX_DOSBOX_PRELOAD), in
// place of SDL's SDL_CreateRGBSurface: DOSBox 0.74 spends 600 ms of every
// start busy showing its splash screen, which no setting turns off, and
// which is most of a run's time.  The splash is the one 640x400 software
// surface of 32 bits that it makes; refused that, DOSBox starts without it.

#include <dlfcn.h>
#include <stdint.h>

extern "C" void* SDL_CreateRGBSurface(uint32_t flags, int width, int height, int depth,
                                      uint32_t red, uint32_t green, uint32_t blue,
                                      uint32_t alpha) {
  const uint32_t software = 0;  // SDL_SWSURFACE
  if (flags == software && width == 640 && height == 400 && depth == 32)
    return nullptr;
  using create = void*(uint32_t, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t);
  static create* sdl = reinterpret_cast<create*>(dlsym(RTLD_NEXT, "SDL_CreateRGBSurface"));
  return sdl(flags, width, height, depth, red, green, blue, alpha);
}
