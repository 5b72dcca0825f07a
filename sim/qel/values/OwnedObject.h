#pragma once

class QelApp;

// The base of objects that a running program owns rather than a variable:
// editors, A/D set-ups, saved displays, soft-key bars, list boxes and
// remote-variable registries. Made with a program, the object registers
// itself with it; the program deletes what it still owns when it ends.
//
// A handle to an owned object addresses it as an OwnedObject. Handles can
// outlive the object, so validity is asked with IsAlive(address), which
// never reads the object's memory; OK() is the same test on a live object.
class OwnedObject {
public:
    explicit OwnedObject(QelApp* owner);
    virtual ~OwnedObject();
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;

    // True while the object is alive.
    bool OK() const { return self_ == this; }
    QelApp* Owner() const { return owner_; }

    // True when the address is that of a live owned object.
    static bool IsAlive(const void* address);

private:
    const OwnedObject* self_ = nullptr;
    QelApp* owner_ = nullptr;
};
