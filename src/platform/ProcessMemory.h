#pragma once
// What processes hold in memory, read from /proc (Linux).
#include <QtGlobal>

#include <optional>

namespace platform {

/// The resident memory of process `pid` (VmRSS); nullopt when it cannot be read.
std::optional<qint64> residentBytes(qint64 pid);

/// The resident memory this process holds of its own (RssAnon): its heap and private mappings,
/// without the files it maps (libraries, fonts) and the shared memory it maps with other processes,
/// which are either no one's growth or counted in the process that shares them; nullopt when it
/// cannot be read.
std::optional<qint64> ownPrivateResidentBytes();

/// Gives the free memory of this process's heap back to the system: the allocator keeps what was
/// freed for later use, and so in the process's resident memory, until told otherwise.
void releaseFreeHeap();

} // namespace platform
