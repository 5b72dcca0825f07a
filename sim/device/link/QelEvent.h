#pragma once

#include <cstdint>
#include <string>

// A simulator event: made by the simulated devices (the network above all),
// queued in the network world and served by the device OS while a program
// waits or idles.
struct QelEvent {
    // The event codes.
    enum Code : int32_t {
        Message = 1,             // text: shown in a console message
        Chirp = 2,
        Chirp2 = 3,
        FlashMounted = 4,        // text: the card's name
        FlashRemoved = 5,        // text: the card's name
        NewClient = 6,           // client, port: a connection on a service port
        ClientGone = 7,          // client: a client's disconnection; text: its
                                 // address when it was closed for a newcomer
        NewClientForServer = 8,
        ServerClientGone = 9,
        ClientMessage = 10,      // client, port, text: bytes from a client
    };

    int64_t time = 0;   // GetMsCount when the event was made
    int32_t code = 0;
    int32_t client = 0; // the connection's id, 0 when none
    int32_t port = 0;   // the local service port, 0 when none
    std::string text;   // message bytes (any values) or a name

    QelEvent() = default;
    // Made now, with no client, port or text.
    explicit QelEvent(int32_t code);
    // Made now.
    QelEvent(int32_t code, int32_t client, int32_t port, std::string text);
};
