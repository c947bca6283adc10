#include "startupwarmup.h"

#include <QImageReader>

#ifdef PELLAVINE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

StartupWarmUp::StartupWarmUp()
{
#ifdef PELLAVINE_HAVE_FONTCONFIG
    // Thread-safe; Qt's own FcInit() then finds the configuration loaded.
    m_fonts = std::thread([] { FcInit(); });
#endif
}

void StartupWarmUp::afterApplication()
{
    // The plugin paths are final only once the application object exists.
    m_images = std::thread([] { QImageReader::supportedImageFormats(); });
}

void StartupWarmUp::finish()
{
    if (m_fonts.joinable())
        m_fonts.join();
    if (m_images.joinable())
        m_images.join();
}
