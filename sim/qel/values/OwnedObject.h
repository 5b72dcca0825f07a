#pragma once

#include <vector>

class OwnedObject;

// What owns objects: a running program (QelApp). It lists the objects
// registered with it, in the order they were made.
class ObjectOwner {
public:
    void Register(OwnedObject* object);
    void Unregister(OwnedObject* object);
    const std::vector<OwnedObject*>& OwnedList() const { return owned_; }
    // Deletes every owned object that is still alive; entries of objects
    // that are gone are only removed.
    void _FlushOwnedList();

protected:
    ObjectOwner() = default;
    ~ObjectOwner() = default;
    ObjectOwner(const ObjectOwner&) = delete;
    ObjectOwner& operator=(const ObjectOwner&) = delete;

private:
    std::vector<OwnedObject*> owned_;
};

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
    explicit OwnedObject(ObjectOwner* owner);
    virtual ~OwnedObject();
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;

    // True while the object is alive.
    bool OK() const { return self_ == this; }
    ObjectOwner* Owner() const { return owner_; }

    // True when the address is that of a live owned object.
    static bool IsAlive(const void* address);

private:
    const OwnedObject* self_ = nullptr;
    ObjectOwner* owner_ = nullptr;
};
