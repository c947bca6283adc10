#include "espeaklibrary.h"

#include <QLibrary>

namespace stress {

const EspeakLibrary *EspeakLibrary::get()
{
    static const EspeakLibrary *const loaded = []() -> const EspeakLibrary * {
        // The library's own name and version: what the package installs.
        static QLibrary library(QStringLiteral("espeak-ng"), 1);
        if (!library.load())
            return nullptr;
        static EspeakLibrary functions;
        functions.initialize = reinterpret_cast<decltype(&espeak_Initialize)>(library.resolve("espeak_Initialize"));
        functions.setVoiceByName =
            reinterpret_cast<decltype(&espeak_SetVoiceByName)>(library.resolve("espeak_SetVoiceByName"));
        functions.textToPhonemes =
            reinterpret_cast<decltype(&espeak_TextToPhonemes)>(library.resolve("espeak_TextToPhonemes"));
        if (!functions.initialize || !functions.setVoiceByName || !functions.textToPhonemes)
            return nullptr;
        return &functions;
    }();
    return loaded;
}

} // namespace stress
