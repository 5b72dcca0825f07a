/*
 * Keeps one static table of graph pointers, range-checks the port on each access, and clears
 * entries through Register so that removals reach the callback too.
 */
#include "graphics/rtg/RTGRegistry.h"

#include <array>

namespace {

std::array<RTGManager*, RTGRegistry::kPorts>& Table()
{
    static std::array<RTGManager*, RTGRegistry::kPorts> table{};
    return table;
}

bool Valid(int port)
{
    return port >= 0 && port < RTGRegistry::kPorts;
}

}  // namespace

RTGManager* RTGRegistry::Get(int port)
{
    return Valid(port) ? Table()[static_cast<size_t>(port)] : nullptr;
}

void RTGRegistry::Register(int port, RTGManager* graph)
{
    if (!Valid(port))
        return;
    Table()[static_cast<size_t>(port)] = graph;
    // Called after the store, so a Get made inside the callback already sees the new entry.
    if (changed)
        changed(port, graph);
}

void RTGRegistry::Unregister(int port, const RTGManager* graph)
{
    if (graph && Get(port) == graph)
        Register(port, nullptr);
}
