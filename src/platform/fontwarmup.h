#pragma once

#include <thread>

// Loads the desktop's font configuration (fontconfig: some twenty XML files parsed) on a
// thread of its own while the application object starts, so that the first text the main
// window measures finds it ready. wait() before the first widget is built; where fonts are
// not configured through fontconfig nothing happens.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp(); // waits
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void wait();

private:
    std::thread m_thread;
};
