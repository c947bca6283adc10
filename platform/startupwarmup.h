#pragma once

#include <thread>

// Work Qt does on the way to the first window, started early on another
// core so the window maps sooner: reading the fontconfig configuration (the
// font database needs it) and loading the image format plugins (the menu
// bar's extension icon needs them). Each step only fills a cache the main
// thread would otherwise fill itself; the threads are joined once the
// window is shown.
class StartupWarmUp
{
public:
    StartupWarmUp();  // before the application object exists
    void afterApplication();
    void finish();
    ~StartupWarmUp() { finish(); }

    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

private:
    std::thread m_fonts;
    std::thread m_images;
};
