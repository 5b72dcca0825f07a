#pragma once

class QelApp;
class RmtVarRegistry;

// The remote-variable keywords of one program (app.Manager<QelVarManager>()):
// make registries, fill and empty them, signal them to the PC and free them.
class QelVarManager {
public:
    explicit QelVarManager(QelApp& app) : app_(app) {}

    // ( sys text -- reg ): a registry owned by the running program of that
    // system level.
    void RMTNEW();
    // ( reg -- )
    void RMTCLEAR();
    // ( format name id var reg -- ): without a variable where one is
    // expected, nothing more is taken.
    void RMTADD();
    // ( level reg -- )
    void RMTSIGNAL();
    // ( reg -- )
    void RMTFREE();

private:
    // The registry on top of the stack: error 25 when the top is no
    // registry (it stays), "Corrupt RmtVarReg" when it is gone.
    RmtVarRegistry* _PopRVFatal();

    QelApp& app_;
};
