#pragma once

class QelApp;

// The key keywords of one program. What the program's own services read of
// it: the key-definition flag (GETKEYDEF), false at construction; while it is
// set, the program's event hooks also run while it waits for a key.
class QelAppKeyMgr {
public:
    explicit QelAppKeyMgr(QelApp* owner) : app_(owner) {}
    QelAppKeyMgr(const QelAppKeyMgr&) = delete;
    QelAppKeyMgr& operator=(const QelAppKeyMgr&) = delete;

    bool KeyDefFlag() const { return keyDefFlag_; }
    void KeyDefFlag(bool on) { keyDefFlag_ = on; }

private:
    QelApp* app_;
    bool keyDefFlag_ = false;
};
