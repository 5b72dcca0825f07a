/*
 * Carries out the network keywords: operands come off the program's stack, the work goes to the
 * net functions or the OS's remote manager, and a result is pushed last, on top. The net functions
 * cover the machine's own settings and services, the remote manager its servers and clients. Words
 * that produce text hand it to StringToPathOrChar with the OS's display path. Without an OS there
 * is no remote manager, and the words that need it report -1 or an empty list.
 */
#include "hardware/QelNetMgr.h"

#include <algorithm>
#include <string>
#include <vector>

#include "device/link/NetFunctions.h"
#include "exchange/RemoteManager.h"
#include "program/QelApp.h"
#include "values/QelArray.h"
#include "values/Stack.h"

namespace {

constexpr int kExchangePort = 7300;
// Every kind of exchange client.
constexpr int kAllClientKinds = 255;

IOPath* Display(const QelApp& app)
{
    return app.OS() ? app.OS()->GetDisplayPath() : nullptr;
}

RemoteManager* Exchange(const QelApp& app)
{
    return app.OS() ? &app.OS()->GetRemoteMgr() : nullptr;
}

// Overwrites a secret's bytes before its storage is given back.
void Wipe(std::string& secret)
{
    // Writes through a volatile pointer may not be optimised away, as plain writes to a string
    // about to die could be. The clear comes last because it sets the size to 0, which would leave
    // the loop nothing to overwrite.
    volatile char* bytes = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}

}  // namespace

Stack& QelNetMgr::stack()
{
    return app_.OperandStack();
}

void QelNetMgr::NTSTATE()
{
    stack().Push(static_cast<long>(net_state()));
}

void QelNetMgr::NTGETUSER()
{
    std::string name;
    net_getusername(name);
    stack().StringToPathOrChar(Display(app_), name);
    // The 0 is pushed after the text is delivered and does not depend on what the network layer
    // answered.
    stack().Push(0L);
}

void QelNetMgr::NTSETUSER()
{
    net_setusername(stack().PopStringFatal());
    stack().Push(0L);
}

void QelNetMgr::NTGETIP()
{
    std::string ip;
    // This form of net_state fills in the address; its return value is not used, so the keyword
    // gives 0 whatever the state.
    net_state(ip);
    stack().StringToPathOrChar(Display(app_), ip);
    stack().Push(0L);
}

void QelNetMgr::NTGETHOST()
{
    std::string name;
    net_gethostname(name);
    stack().StringToPathOrChar(Display(app_), name);
    stack().Push(0L);
}

void QelNetMgr::NTSETHOST()
{
    net_sethostname(stack().PopStringFatal());
    stack().Push(0L);
}

void QelNetMgr::NTGETMAC()
{
    std::string mac;
    net_getmacaddress(mac);
    stack().StringToPathOrChar(Display(app_), mac);
    stack().Push(0L);
}

void QelNetMgr::NTSETPASS()
{
    // The password goes to the network layer only: nothing shows or logs it,
    // and this copy does not outlive the call.
    std::string password = stack().PopStringFatal();
    net_setpassword(password);
    Wipe(password);
    stack().Push(0L);
}

void QelNetMgr::NTCLIENTS()
{
    const int port = static_cast<int>(stack().PopLongInt());
    QelPtr handle;
    QelArray* array = stack().PopIFNumericArray(handle);
    std::vector<int> ids;
    if (RemoteManager* exchange = Exchange(app_))
        exchange->GetClients(port, ids);
    // The array is optional: without one, only the count is pushed. The count is the number of
    // clients found, not the number stored.
    if (array) {
        array->SetReady(0);
        for (int id : ids)
            array->AppendLong(id);
    }
    stack().Push(static_cast<long>(ids.size()));
}

void QelNetMgr::NTOPENSRV()
{
    const int port = static_cast<int>(stack().PopLongInt());
    RemoteManager* exchange = Exchange(app_);
    const int result = exchange ? exchange->AddLocalServer(port) : -1;
    // Results of 0 and above all become 0, so the program sees only success or -1.
    stack().Push(result < 0 ? -1L : 0L);
}

void QelNetMgr::NTOPENCLT()
{
    const std::string host = stack().PopStringFatal();
    const int port = static_cast<int>(stack().PopLongInt());
    RemoteManager* exchange = Exchange(app_);
    int id = -1;
    // The exchange port takes three more operands: local, remote and an optional log path. They
    // are popped even without a remote manager, so the stack ends up the same either way.
    // RequestConnectionToVellServer expects remote before local, the reverse of the popping order.
    if (port == kExchangePort) {
        const std::string local = stack().PopStringFatal();
        const std::string remote = stack().PopStringFatal();
        IOPath* log = stack().PopPathOptional(nullptr);
        if (exchange)
            id = exchange->RequestConnectionToVellServer(host, port, remote, local, log);
    } else if (exchange) {
        id = exchange->RequestConnection(host, port);
    }
    stack().Push(static_cast<long>(id));
}

void QelNetMgr::NTINFO()
{
    const int mode = stack().PopShortInt();
    RemoteManager* exchange = Exchange(app_);
    // This query answers with a flag alone and leaves no text: with services on 80 and 7300, port
    // 7300 gives 1 and port 81 gives 0.
    if (mode >= 4) {
        const int port = static_cast<int>(stack().PopLongInt());
        std::vector<int> ports;
        net_getservices(ports);
        stack().Push(std::find(ports.begin(), ports.end(), port) != ports.end() ? 1L : 0L);
        return;
    }
    std::string text;
    long count = 0;
    if (mode == 3) {
        std::vector<int> ports;
        net_getservices(ports);
        // Each number is followed by a space, the last one too: ports 80 and 7300 give "80 7300 "
        // and a count of 2.
        for (int port : ports)
            text += std::to_string(port) + " ";
        count = static_cast<long>(ports.size());
    } else {
        // Mode 2 names one client; mode 1 a mask of client kinds; 0 and
        // below every client.
        const int value = mode >= 1 ? static_cast<int>(stack().PopLongInt()) : kAllClientKinds;
        // Mode 2 with value 5 asks for (2, 5) and mode 1 with value 3 for (1, 3). Mode 0 pops no
        // value and asks for (1, 255). With no remote manager the text stays empty and the count
        // 0.
        if (exchange)
            count = exchange->GetClientStatus(mode == 2 ? 2 : 1, value, text);
    }
    stack().StringToPathOrChar(Display(app_), text);
    stack().Push(count);
}

void QelNetMgr::NTCLOSESRV()
{
    const int port = static_cast<int>(stack().PopLongInt());
    // The result is 0 whether or not a server was listening on the port.
    if (RemoteManager* exchange = Exchange(app_))
        exchange->RemoveLocalServer(port);
    stack().Push(0L);
}

void QelNetMgr::NTCLOSECLT()
{
    const int id = static_cast<int>(stack().PopLongInt());
    // The remote manager is told before the network layer is asked to disconnect. The pushed
    // result is the network layer's alone, and that call is made even without an OS.
    if (RemoteManager* exchange = Exchange(app_))
        exchange->ClientWillDisconnect(id);
    stack().Push(static_cast<long>(net_serverdisconnect(id)));
}
