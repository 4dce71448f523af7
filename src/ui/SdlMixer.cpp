/*
 * Loads SDL and SDL_mixer at run time and fills Api's function pointers from them by symbol name.
 * api() does the loading on its first call and caches both the table and whether every symbol was
 * found. It returns the table only if all symbols were found.
 */
#include "ui/SdlMixer.h"

#include <dlfcn.h>

namespace slamvale::ui::sdl {

namespace {

// Stores the symbol cast to the field's pointer type; false when the library does not export it.
template <typename Fn> bool bind(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    return fn != nullptr;
}

bool load(Api& api) {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    // The mixer is opened only once SDL is, so a null `mixer` covers either library being absent.
    void* mixer = sdl ? dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!mixer)
        return false;
    // The && chain stops at the first missing symbol and leaves later fields null. api() then
    // returns null, so a partly filled table never reaches a caller.
    return bind(sdl, "SDL_InitSubSystem", api.InitSubSystem) &&
           bind(sdl, "SDL_QuitSubSystem", api.QuitSubSystem) &&
           bind(sdl, "SDL_SetHint", api.SetHint) && bind(sdl, "SDL_setenv", api.setenv) &&
           bind(sdl, "SDL_GetCurrentAudioDriver", api.GetCurrentAudioDriver) &&
           bind(sdl, "SDL_RWFromConstMem", api.RWFromConstMem) &&
           bind(mixer, "Mix_Init", api.Init) && bind(mixer, "Mix_Quit", api.Quit) &&
           bind(mixer, "Mix_OpenAudio", api.OpenAudio) &&
           bind(mixer, "Mix_CloseAudio", api.CloseAudio) &&
           bind(mixer, "Mix_AllocateChannels", api.AllocateChannels) &&
           bind(mixer, "Mix_ChannelFinished", api.ChannelFinished) &&
           bind(mixer, "Mix_LoadWAV_RW", api.LoadWAV_RW) &&
           bind(mixer, "Mix_FreeChunk", api.FreeChunk) &&
           bind(mixer, "Mix_PlayChannelTimed", api.PlayChannelTimed) &&
           bind(mixer, "Mix_HaltChannel", api.HaltChannel) &&
           bind(mixer, "Mix_Playing", api.Playing);
}

} // namespace

const Api* api() {
    // Function-local statics run load() once, even across threads. A failure is remembered too, so
    // a missing library is not looked for again.
    static Api loaded{};
    static const bool ok = load(loaded);
    return ok ? &loaded : nullptr;
}

} // namespace slamvale::ui::sdl
