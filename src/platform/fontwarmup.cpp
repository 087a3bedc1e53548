#include "platform/fontwarmup.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

FontWarmUp::FontWarmUp()
{
#if defined(Q_OS_UNIX)
    // The thread calls nothing of Qt: the first thread that does becomes Qt's main thread.
    m_thread = std::thread([] {
        // fontconfig is loaded already, with Qt's font database that uses it. Loading the
        // configuration is idempotent and thread-safe, so Qt's own call later returns at once.
        using Init = int (*)();
        if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
            init();
    });
#endif
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
