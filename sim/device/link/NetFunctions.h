#pragma once

#include <string>
#include <vector>

struct QelEvent;

// The network functions of the device's OS layer (language thread), over the
// network world of the thread object (TheQELThread). Unless stated they give
// 0. Without a thread object there is no network: the functions that report
// success give -1 instead, lists are empty and nothing is sent.

// 0 when the network is available (the extended edition), else -1.
int net_state();
// Stores the IP address text.
int net_state(std::string& ip);
int net_getmacaddress(std::string& mac);
// The host name, "simulator" until a program sets it (process-wide).
int net_gethostname(std::string& name);
int net_sethostname(const std::string& name);
// The user name is fixed: "qel".
int net_getusername(std::string& name);
int net_setusername(const std::string& name);
// Kept in memory; nothing reads it back.
int net_setpassword(const std::string& password);
// Opens a TCP service at the port (replacing a service already there);
// -1 when the port cannot be listened on.
int net_openservice(int port);
// Closes the service; 0 whether or not the port was one.
int net_closeservice(int port);
// The service ports, ascending; gives their number.
int net_getservices(std::vector<int>& ports);
void net_sendclientmessage(int client, const std::string& text);
// Whether what was written to the client and waits to go out has reached
// the network's bound (NetherWorld::kUnsentPerClient): its peer does not
// read. Once it falls below, the language thread is woken.
bool net_clientfull(int client);
// Sends to every client of the service port.
int net_sendmessage(int port, const std::string& text);
// Closes the client's connection: 0 when it was known, else -1.
int net_serverdisconnect(int client);
// Records since when (the millisecond count) the client has left a message
// unfinished, or that it has none (since below 0): when its service port is
// full, a newcomer takes the place of the client unfinished longest.
void net_setunfinishedsince(int client, long since);
// While a client is held, what it sends stays with the host, whose flow
// control soon holds its peer back; released, it is read on. Nothing is
// lost.
void net_holdclient(int client, bool hold);
// Starts a connection to another host's port and gives its client id; -1
// when refused. Connections to other hosts are not offered (always -1)
// unless the network world allows them (tests). Once the connection is made
// a NewClientForServer event names the id; when it ends or cannot be made,
// a ServerClientGone event. With delayMs the attempt starts that much later.
int net_serverconnect(const std::string& host, int port, int delayMs = 0);

// Takes the next simulator event into the record; false when none waits.
bool HookNextEvent(QelEvent& event);
