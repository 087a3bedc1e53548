/*
 * Builds with the dummy platform get implementations that refuse everything, and no channel
 * between instances.
 */
#include "platform/dummy/dummyplatform.h"
#include "platform/instancechannel.h"

Platform makePlatform()
{
    return makeDummyPlatform();
}

std::unique_ptr<InstanceChannel> makeInstanceChannel()
{
    return std::make_unique<UnavailableInstanceChannel>();
}
