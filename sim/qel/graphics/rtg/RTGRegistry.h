#pragma once

#include <functional>

class RTGManager;

// The real-time graphs by graphics port, as the PC exchange reaches them: a
// graph registers under its port when it is bound and clears its entry when
// it is rebound elsewhere or destroyed, so an entry never outlives its
// graph. One graph per port; a later registration replaces the earlier one.
// Language thread only (the exchange polls on that thread).
//
// The exchange reads the table with Get and may install `changed` to hear of
// every change (a null graph: the port has none any more).
class RTGRegistry {
public:
    static constexpr int kPorts = 10;

    // The graph registered under the port; null when none, or for a port
    // outside 0..9.
    static RTGManager* Get(int port);
    // Stores the graph under the port, replacing any other; null clears the
    // port. Ports outside 0..9 are not kept.
    static void Register(int port, RTGManager* graph);
    // Clears the port's entry only when it is this graph.
    static void Unregister(int port, const RTGManager* graph);

    static inline std::function<void(int port, RTGManager* graph)> changed;
};
