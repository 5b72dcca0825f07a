#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Objects of any type, at most one of each, made on first use and destroyed
// with their holder, newest first. A program keeps its keyword managers here
// and the OS its OS-wide ones, so that a subsystem adds a manager without
// either class knowing of it.
//
// A type made through Get is constructed from the holder (T(Holder&)) when it
// can be, else default-constructed.
template <class Holder>
class ExtensionSet {
public:
    explicit ExtensionSet(Holder& holder) : holder_(holder) {}
    ~ExtensionSet() { Clear(); }
    ExtensionSet(const ExtensionSet&) = delete;
    ExtensionSet& operator=(const ExtensionSet&) = delete;

    // The object of type T, made now when there is none yet.
    template <class T>
    T& Get()
    {
        if (T* found = Find<T>())
            return *found;
        auto item = std::make_unique<Item<T>>(holder_);
        T& object = item->object;
        items_.push_back({Key<T>(), std::move(item)});
        return object;
    }

    // The object of type T when one was made; null otherwise.
    template <class T>
    T* Find() const
    {
        for (const Entry& entry : items_)
            if (entry.key == Key<T>())
                return &static_cast<Item<T>*>(entry.item.get())->object;
        return nullptr;
    }

    // Destroys every object, newest first. An object that asks for another
    // in its destructor gets a new one, destroyed in turn.
    void Clear()
    {
        while (!items_.empty()) {
            std::unique_ptr<ItemBase> last = std::move(items_.back().item);
            items_.pop_back();
            last.reset();
        }
    }

private:
    struct ItemBase {
        virtual ~ItemBase() = default;
    };
    template <class T>
    struct Item : ItemBase {
        explicit Item(Holder& holder) : object(Make(holder)) {}
        static T Make(Holder& holder)
        {
            if constexpr (std::is_constructible_v<T, Holder&>)
                return T(holder);
            else
                return T();
        }
        T object;
    };
    struct Entry {
        const void* key;
        std::unique_ptr<ItemBase> item;
    };

    // One address per type, the same in every file.
    template <class T>
    static const void* Key()
    {
        static const char key = 0;
        return &key;
    }

    Holder& holder_;
    std::vector<Entry> items_;
};
