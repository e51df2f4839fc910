/*
 * Holds the test hook in a function-local static; frameShown calls it only while one is installed.
 */
#include "platform/ModalFrame.h"

namespace platform {

namespace {
FrameHook& hook()
{
    static FrameHook h;
    return h;
}
} // namespace

void frameShown(QWidget* frame)
{
    if (hook())
        hook()(frame);
}

void setFrameHook(FrameHook h)
{
    hook() = std::move(h);
}

} // namespace platform
