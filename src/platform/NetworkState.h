#pragma once
// The system's view of the network: whether a connection is up, and what kind it is. Qt's network
// information answers where a backend exists; otherwise (or while it cannot tell) a network counts
// as present when an interface other than the loopback is up and has an address.
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

/// The network-type flags of the network-alive test (the system's own values).
enum NetworkAliveFlag : std::uint32_t { NetworkAliveLan = 0x1, NetworkAliveWan = 0x2 };

/// The flags of the network present (LAN for a wired, wireless or unknown medium, WAN for a
/// mobile one), or nullopt when no network is present.
std::optional<std::uint32_t> networkAlive();

/// True when a network connection is present (networkAlive() has a value).
bool internetConnected();

/// Test hook: answers networkAlive() in place of the system (an empty function restores it).
void setNetworkAliveHook(std::function<std::optional<std::uint32_t>()> hook);

} // namespace platform
