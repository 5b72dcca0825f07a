#pragma once

class QelApp;
class Stack;

// The network keywords of one program (app.Manager<QelNetMgr>()): query the
// simulated network, open and close service ports, list and close clients,
// ask for connections. They work through the network functions of the OS
// layer and the exchange manager, which owns the clients.
class QelNetMgr {
public:
    explicit QelNetMgr(QelApp& app) : app_(app) {}

    void NTSTATE();
    void NTGETUSER();
    void NTSETUSER();
    void NTGETIP();
    void NTGETHOST();
    void NTSETHOST();
    void NTGETMAC();
    void NTSETPASS();
    void NTCLIENTS();
    void NTOPENSRV();
    void NTOPENCLT();
    void NTINFO();
    void NTCLOSESRV();
    void NTCLOSECLT();

private:
    Stack& stack();

    QelApp& app_;
};
