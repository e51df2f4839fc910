/*
 * Answers networkAlive() in three steps: an installed hook wins outright; otherwise Qt's network
 * information, when its backend loaded and it knows the reachability; otherwise a scan of the
 * interfaces. internetConnected() only asks whether networkAlive() gave a value, so the hook
 * drives it too.
 */
#include "platform/NetworkState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace platform {

namespace {

std::function<std::optional<std::uint32_t>()>& hook()
{
    static std::function<std::optional<std::uint32_t>()> h;
    return h;
}

/// Qt's network information, loaded once; nullptr where no backend exists.
QNetworkInformation* information()
{
    // The static means the backend is loaded on the first call only; a failed load is never tried
    // again.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

/// An interface other than the loopback that is up, running and has an address.
bool interfaceUp()
{
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            if (!entry.ip().isLoopback() && !entry.ip().isNull())
                return true;
    }
    return false;
}

} // namespace

std::optional<std::uint32_t> networkAlive()
{
    if (hook())
        return hook()();
    if (QNetworkInformation* info = information()) {
        const auto reach = info->reachability();
        if (reach == QNetworkInformation::Reachability::Disconnected)
            return std::nullopt;
        // Unknown reachability falls through to the interface scan; any other state counts as
        // connected, Cellular as WAN and every other medium as LAN.
        if (reach != QNetworkInformation::Reachability::Unknown)
            return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? NetworkAliveWan
                                                                                             : NetworkAliveLan;
    }
    return interfaceUp() ? std::optional<std::uint32_t>(NetworkAliveLan) : std::nullopt;
}

bool internetConnected()
{
    return networkAlive().has_value();
}

void setNetworkAliveHook(std::function<std::optional<std::uint32_t>()> h)
{
    hook() = std::move(h);
}

} // namespace platform
