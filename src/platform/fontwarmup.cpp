#include "platform/fontwarmup.h"

#include <QLibrary>

FontWarmUp::FontWarmUp()
    : m_thread([] {
          // The library Qt's font database already uses; loading the configuration is
          // idempotent and thread-safe, so Qt's own call later returns at once.
          using Init = int (*)();
          if (const auto init = reinterpret_cast<Init>(QLibrary::resolve(QStringLiteral("fontconfig"), 1, "FcInit")))
              init();
      })
{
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
