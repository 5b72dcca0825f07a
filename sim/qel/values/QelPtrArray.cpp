/*
 * Copies, fills, extends, searches and walks an array whose elements are handles to values stored
 * elsewhere. Text goes through the handles into the values they designate, while appending and
 * comparing touch the handles alone. Searching for one value falls back on its text form, whereas
 * searching for a run matches type and address.
 */
#include "values/QelPtrArray.h"

#include "values/Parser.h"

QelPtr QelPtrArray::Clone() const
{
    return static_cast<ComplexObject*>(new QelPtrArray(*this))->HandleAs(qtPtrArray);
}

bool QelPtrArray::SetValue(const char* text)
{
    return SetValue(std::string(text ? text : ""));
}

bool QelPtrArray::SetValue(const std::string& text)
{
    if (ready_ == 0)
        return false;
    Parser parser(text);
    std::string token;
    for (uint32_t i = 0; i < ready_; ++i) {
        // Text that runs out early still succeeds: with three ready elements and two tokens, the
        // third value keeps what it had. Surplus tokens are ignored.
        if (!parser.Next(init_array_delim, token))
            return true;
        QelPtr target = GetPtr(i).Resolved();
        target.SetValue(token.c_str());
    }
    return true;
}

int16_t QelPtrArray::AppendPtr(const QelPtr& value)
{
    const long at = AppendSlot();
    if (at < 0)
        return -1;
    data[static_cast<size_t>(at)] = value;
    return 0;
}

long QelPtrArray::Find(const QelPtr& value)
{
    const std::string wanted = value.SValue(true);
    for (uint32_t i = 0; i < ready_ && i < size_; ++i) {
        const QelPtr& stored = data[i];
        if (stored == value)
            return i;
        // A different address still matches when type and text agree, so a separate Long holding 5
        // finds a stored Long holding 5.
        if (stored.type == value.type && stored.SValue(true) == wanted)
            return i;
    }
    return -1;
}

QelPtr QelPtrArray::ResolvedElement(uint32_t i) const
{
    if (i >= size_)
        return QelPtr(qtPtr, nullptr);
    return QelPtr(qtPtr, const_cast<QelPtr*>(&data[i])).Resolved();
}

long QelPtrArray::Find(const QelArray& other)
{
    if (other.Code() != qtPtrArray)
        return -1;
    const auto& run = static_cast<const QelPtrArray&>(other);
    const uint32_t n = run.Ready();
    if (ready_ < n)
        return -1;
    // An empty run is found at the start, as in the other kinds.
    if (n == 0)
        return ready_ > 0 ? 0 : -1;
    const QelPtr first = run.ResolvedElement(0);
    uint32_t i = 0;
    while (i < size_) {
        if (data[i] != first) {
            ++i;
            continue;
        }
        uint32_t k = 1;
        while (k < n && i + k < size_ && data[i + k] == run.ResolvedElement(k))
            ++k;
        if (k == n)
            return i;
        // With too little storage left here for the rest of the run, no later start can fit it
        // either.
        if (i + k >= size_)
            return -1;
        // The scan goes on at the handle that broke the run.
        i += k;
    }
    return -1;
}

bool QelPtrArray::Compare(const QelArray& other) const
{
    if (other.Code() != qtPtrArray || other.Ready() != ready_)
        return false;
    const auto& that = static_cast<const QelPtrArray&>(other);
    for (uint32_t i = 0; i < ready_; ++i)
        if (data[i] != that.data[i])
            return false;
    return true;
}

// With i = 2 and subscripts {1, 0}, stored handle 2 must be a Ptr array, its element 1 another,
// and that one's element 0 is the result. Without subscripts, stored handle i itself comes back.
QelPtr QelPtrArray::GetPtrFromSubs(uint32_t i, const std::vector<long>& subscripts)
{
    if (i >= ready_)
        return FakeElement();
    QelPtr current = data[i];
    for (const long s : subscripts) {
        if (current.type != qtPtrArray || !current.ptr)
            return FakeElement();
        auto* nested = static_cast<QelPtrArray*>(static_cast<ComplexObject*>(current.ptr));
        if (s < 0 || static_cast<unsigned long>(s) >= nested->Ready())
            return FakeElement();
        current = nested->data[static_cast<size_t>(s)];
    }
    return current;
}
