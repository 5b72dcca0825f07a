#include "values/QelStructArray.h"

#include <algorithm>

namespace {

const UserStruct* AsStruct(const QelPtr& value)
{
    return value.type == qtUserStruct && value.ptr
               ? static_cast<const UserStruct*>(static_cast<const ComplexObject*>(value.ptr))
               : nullptr;
}

// What an element takes on the host, charged to the memory budget: the
// value itself, its field and member lists, and a small block for each
// member's value (arrays among them charge their own storage besides).
std::size_t ElementBytes(const UserStruct& element)
{
    constexpr std::size_t kValueBlock = 32;
    const std::size_t members = element.Flattened().size();
    return sizeof(UserStruct) + (element.FieldCount() + members) * sizeof(UserStruct::Member) + members * kValueBlock;
}

}  // namespace

QelStructArray::QelStructArray(uint32_t n, const UserStructDef& def)
    : definition(std::make_shared<const UserStructDef>(def)), templ(definition)
{
    elementSize_ = sizeof(UserStruct);
    if (!Fits(n, elementSize_))
        n = 0;
    data.reserve(Charged(n, ElementBytes(templ)));
    for (uint32_t i = 0; i < n; ++i)
        data.emplace_back(definition);
    size_ = n;
}

QelStructArray::QelStructArray(const QelStructArray& other)
    : QelArray(other), definition(other.definition), templ(other.templ)
{
    data.reserve(Charged(uint32_t(other.data.size()), ElementBytes(templ)));
    for (const UserStruct& element : other.data)
        data.emplace_back(element);
}

QelPtr QelStructArray::Clone() const
{
    return static_cast<ComplexObject*>(new QelStructArray(*this))->HandleAs(qtStructArray);
}

void QelStructArray::_Resize(uint32_t n)
{
    if (n < data.size()) {
        data.erase(data.begin() + n, data.end());
        Charged(n, ElementBytes(templ));
        return;
    }
    // Storage grows by doubling, so that appending one element at a time
    // moves each element a bounded number of times.
    const std::size_t wanted = Charged(n, ElementBytes(templ));
    if (wanted > data.capacity())
        data.reserve(std::max(wanted, 2 * data.capacity()));
    while (data.size() < n)
        data.emplace_back(definition);
}

void* QelStructArray::TheData(uint32_t i)
{
    return ElementData(i);
}

int16_t QelStructArray::Append(const char* text)
{
    UserStruct fresh(definition);
    fresh.SetValue(text ? text : "");
    return AppendStruct(fresh);
}

int16_t QelStructArray::AppendPtr(const QelPtr& value)
{
    const UserStruct* s = AsStruct(value);
    return s ? AppendStruct(*s) : -1;
}

int16_t QelStructArray::AppendStruct(const UserStruct& value)
{
    const bool grows = ready_ >= size_;
    // Growing adds a copy of the value itself; one whose member types differ
    // from the definition is refused, so every element keeps the layout
    // that compiled member references expect.
    if (grows && !definition->Compare(value.Definition()))
        return -1;
    // A copy first: the value may be an element that growing would move.
    UserStruct copy(value);
    const long at = AppendSlot();
    if (at < 0)
        return -1;
    if (grows)
        data[static_cast<size_t>(at)] = std::move(copy);
    else
        data[static_cast<size_t>(at)].SetValue(copy);
    return 0;
}

void QelStructArray::Set(uint32_t i, const QelPtr& value)
{
    const UserStruct* s = AsStruct(value);
    if (i < size_ && s)
        data[i].SetValue(*s);
}

void QelStructArray::Move(uint32_t to, uint32_t from, uint32_t count)
{
    if (to >= size_ || from >= size_)
        return;
    count = std::min(count, size_ - to);
    count = std::min(count, size_ - from);
    if (from < to) {
        for (uint32_t k = count; k-- > 0;)
            Set(to + k, GetPtr(from + k));
    } else {
        for (uint32_t k = 0; k < count; ++k)
            Set(to + k, GetPtr(from + k));
    }
}

bool QelStructArray::Compare(const QelArray& other) const
{
    if (other.ElementType() != qtUserStruct || other.Ready() != ready_)
        return false;
    const auto& that = static_cast<const QelStructArray&>(other);
    if (!definition->Compare(*that.definition))
        return false;
    const size_t n = std::min(data.size(), that.data.size());
    for (size_t i = 0; i < n; ++i)
        if (!data[i].Compare(that.data[i]))
            return false;
    return true;
}

long QelStructArray::Find(const QelArray& other)
{
    if (other.ElementType() != qtUserStruct || ready_ == 0)
        return -1;
    if (other.Ready() == 0 || &other == this)
        return 0;
    return -1;
}
