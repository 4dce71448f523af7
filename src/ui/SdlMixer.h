#pragma once

// SDL and SDL_mixer, loaded the first time a screen wants sound. The main menu
// never plays any, and the two libraries pull in some forty more (sound
// servers, synthesizers, codecs): loading them up front would slow the game's
// start by more than the whole menu costs to build.

#include <SDL.h>
#include <SDL_mixer.h>

namespace slamvale::ui::sdl {

struct Api {
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_setenv) setenv;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_ChannelFinished) ChannelFinished;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
};

// The loaded libraries, or null when they cannot be found (the game is then
// silent). Loaded once; never unloaded.
const Api* api();

} // namespace slamvale::ui::sdl
