#pragma once

#include <espeak-ng/speak_lib.h>

namespace stress {

// espeak-ng's library, loaded the first time its rules are asked for rather
// than with the program (it brings some twenty sound libraries with it,
// which every start would load and relocate). Not for two threads at once.
struct EspeakLibrary {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_TextToPhonemes) textToPhonemes = nullptr;

    // Null where the library is missing or lacks one of them.
    static const EspeakLibrary *get();
};

} // namespace stress
