#include "platform/dummy/dummyplatform.h"

Platform makePlatform()
{
    return makeDummyPlatform();
}
