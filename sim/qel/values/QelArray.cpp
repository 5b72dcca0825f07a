/*
 * Fills, copies, searches and edits arrays through element handles and raw element bytes. size_
 * counts the elements that have storage and ready_ those in use. A locked array keeps its size, so
 * growth is refused or the count is cut to fit. Resize and AppendSlotGrowing change the storage
 * and both end in Placed, which gives the owner table the new place, so that handles made by
 * GetPtr can be checked against it. Where and Position answer for addresses outside that place.
 */
#include "values/QelArray.h"

#include <algorithm>
#include <cstring>

#include "values/Parser.h"
#include "values/ValueKinds.h"

namespace {

// Position + count without wrapping past the 32-bit range.
uint32_t End(uint32_t position, uint32_t count)
{
    // The sum is made in 64 bits and held at the limit: 4294967290 + 10 gives 4294967295, where
    // 32-bit addition would wrap to 4.
    const uint64_t end = uint64_t(position) + count;
    return end > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(end);
}

// The storage of an array that is only read.
const void* OtherData(const QelArray& array)
{
    return const_cast<QelArray&>(array).TheData(0);
}

}  // namespace

bool QelArray::SetValue(const char* text)
{
    return ReadText(text ? std::string(text) : std::string());
}

bool QelArray::SetValue(const std::string& text)
{
    return ReadText(text);
}

bool QelArray::ReadText(const std::string& text)
{
    // Only the count is reset, so tokens overwrite the old elements from index 0. A token that
    // cannot be appended ends the reading, and the elements before it stay.
    ready_ = 0;
    Parser parser(text);
    std::string token;
    while (parser.Next(init_array_delim, token))
        if (Append(token.c_str()) == -1)
            break;
    return true;
}

bool QelArray::SetValue(const QelPtr& source)
{
    // A curve fit hands over its coefficients.
    if (source.type == qtCurveFit) {
        const ValueKind& kind = ValueKindOf(source.type);
        return kind.copyToArray && kind.copyToArray(source, *this);
    }
    // An array handle without an address is one whose array is gone.
    if (IsArrayType(source.type) && !source.ptr)
        return false;
    if (source.type == qtCharArray && source.ptr) {
        // A char array holding a brace list reads as that list.
        const std::string text = static_cast<QelArray*>(static_cast<ComplexObject*>(source.ptr))->SValue(false);
        if (!text.empty() && text.front() == '{' && text.back() == '}')
            return ReadText(text);
    }
    if (QelArray* other = IsArray(source)) {
        SetReady(other->Ready());
        // A locked array cannot grow, so ready_ may end below the source's count: 10 elements into
        // a locked size of 6 copies 6.
        const uint32_t n = std::min(ready_, other->Ready());
        for (uint32_t i = 0; i < n; ++i) {
            QelPtr target = GetPtr(i).Resolved();
            target.SetValue(other->GetPtr(i).Resolved());
        }
        return true;
    }
    for (uint32_t i = 0; i < ready_; ++i) {
        QelPtr target = GetPtr(i).Resolved();
        target.SetValue(source);
    }
    return true;
}

std::string QelArray::SValue(bool braces) const
{
    QelArray* self = const_cast<QelArray*>(this);
    std::string text = braces ? "{ " : "";
    for (uint32_t i = 0; i < ready_ && i < size_; ++i) {
        text += self->GetPtr(i).SValue(true);
        text += ' ';
    }
    if (braces)
        text += " }";
    return text;
}

void QelArray::SetReady(uint32_t n)
{
    if (n > size_)
        Resize(n);
    ready_ = std::min(n, size_);
}

QelPtr QelArray::GetPtr(uint32_t i)
{
    const QelType type = ElementType();
    if (i >= size_) {
        // Past the end the caller gets FakeElement's handle, not null. Except for structs it names
        // the array itself as owner, not the elements, whose place covers only size_ elements.
        QelPtr fake = FakeElement();
        if (type != qtUserStruct)
            fake.owner = Identity();
        return fake;
    }
    void* at = TheData(i);
    if (type == qtUserStruct)
        return QelPtr(type, at, static_cast<const ComplexObject*>(at)->Identity());
    return QelPtr(type, at, ElementsOwner());
}

void QelArray::Placed()
{
    elements_.Place(TheData(0), std::size_t{size_} * elementSize_);
}

ElementPlace QelArray::Where(const void*& address) const
{
    std::size_t offset = 0;
    // An address in an outgrown storage is carried to the same offset in the present one, and the
    // caller's address is changed with it.
    if (moved_.MovedFrom(address, offset))
        address = static_cast<const unsigned char*>(OtherData(*this)) + offset;
    const auto at = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(OtherData(*this));
    return at < std::size_t{size_} * elementSize_ ? ElementPlace::Inside : ElementPlace::Outside;
}

void QelArray::Position(const void* address, std::size_t& position, std::size_t& size) const
{
    position = size = 0;
    if (elementSize_ == 0)
        return;
    // Counted from 1: a byte offset of 40 with 8-byte elements gives position 6. The address must
    // already be in terms of the present storage, as Where leaves it.
    position = (reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(OtherData(*this))) / elementSize_ + 1;
    size = size_;
}

long QelArray::AppendSlotGrowing()
{
    if (locked_ || size_ == UINT32_MAX || !Fits(uint64_t(size_) + 1, elementSize_))
        return -1;
    _Resize(size_ + 1);
    size_ += 1;
    ready_ = size_;
    Placed();
    return size_ - 1;
}

int16_t QelArray::AppendPtr(const QelPtr& value)
{
    switch (value.type) {
    case qtChar: case qtInt: case qtLong:
        return AppendLong(value.LValue());
    case qtFloat: case qtDouble:
        return AppendDouble(value.DValue());
    default:
        break;
    }
    if (!IsNumericArrayType(value.type) || !value.ptr)
        return -1;
    QelArray* source = static_cast<QelArray*>(static_cast<ComplexObject*>(value.ptr));
    // The count is fixed here, so an array appended to itself doubles once
    // instead of growing without end.
    const uint32_t count = source->Ready();
    const bool real = value.type == qtFloatArray || value.type == qtDoubleArray;
    for (uint32_t i = 0; i < count; ++i) {
        // Integers travel as long because a double holds them exactly only up to 2^53. A failure
        // stops the loop and leaves the elements already appended in place.
        const int16_t status = real ? AppendDouble(source->GetDouble(i)) : AppendLong(source->GetLong(i));
        if (status == -1)
            return -1;
    }
    return 0;
}

void QelArray::Subset(QelArray& dest, uint32_t start, uint32_t count)
{
    if (&dest == this) {
        // Resizing the destination would cut the elements still to be read:
        // take them from a copy.
        const QelPtr copy = Clone();
        IsArray(copy)->Subset(dest, start, count);
        copy.Suicide();
        return;
    }
    if (dest.Locked())
        count = std::min(count, dest.Size());
    else
        dest.Resize(count);
    // Resize leaves the size alone when it refuses, so the count is held to what dest really has.
    count = std::min(count, dest.Size());
    dest.ready_ = count;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t from = End(start, i);
        dest.Set(i, GetPtr(from));
    }
}

void QelArray::Resize(uint32_t n)
{
    if (locked_ || !Fits(n, elementSize_))
        return;
    _Resize(n);
    ready_ = std::min(ready_, n);
    size_ = n;
    // Placed reads size_, so it must come after both the storage and the size have changed.
    Placed();
}

long QelArray::Find(const QelArray& other)
{
    if (other.ElementType() != ElementType())
        return -1;
    const uint32_t n = other.Ready();
    const size_t bytes = size_t(n) * elementSize_;
    for (uint32_t i = 0; i < ready_; ++i) {
        if (uint64_t(i) + n > size_)
            break;
        if (n == 0 || std::memcmp(TheData(i), OtherData(other), bytes) == 0)
            return i;
    }
    return -1;
}

long QelArray::Find(const QelPtr& value)
{
    if (value.type == ElementType()) {
        // Elements match by their text form, not their bytes.
        const std::string wanted = value.SValue(true);
        for (uint32_t i = 0; i < ready_ && i < size_; ++i)
            if (GetPtr(i).SValue(true) == wanted)
                return i;
    }
    if (QelArray* other = IsArray(value))
        return Find(*other);
    return -1;
}

void QelArray::Insert(uint32_t position, QelArray& source)
{
    // Read the source's elements first: inserting an array into itself must
    // see the elements as they were.
    uint32_t n = source.Ready();
    uint32_t newReady = End(ready_, n);
    if (newReady > size_) {
        if (locked_) {
            newReady = size_;
            // When locked, only the free room is used: with size 8, ready 5 and 4 to insert, n
            // becomes 3 and the rest is dropped.
            n = size_ - ready_;
            if (n == 0)
                return;
        } else {
            Resize(newReady);
            if (size_ < newReady)
                return;
        }
    }
    if (position < ready_)
        Move(position + n, position, ready_ - position);
    else
        position = ready_;
    ready_ = newReady;
    if (&source == this) {
        // The inserted elements are the old ready part, now split around the gap.
        for (uint32_t i = 0; i < n; ++i) {
            // With a b c inserted into itself at 1, Move leaves b c at 4 and 5. Index 0 is read
            // where it was, 1 and 2 from 4 and 5, giving a a b c b c.
            Set(position + i, GetPtr(i < position ? i : i + n));
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        Set(position + i, source.GetPtr(i));
}

void QelArray::Delete(uint32_t position, uint32_t count)
{
    if (position >= ready_)
        return;
    // Comparing with what follows position avoids a position + count that wraps. With 10 ready,
    // deleting 4 at 3 moves 3 elements from 7 to 3.
    if (count < ready_ - position)
        Move(position, position + count, ready_ - position - count);
    else
        count = ready_ - position;
    ready_ -= count;
    if (!locked_)
        Resize(ready_);
}

void QelArray::Move(uint32_t to, uint32_t from, uint32_t count)
{
    if (to >= size_ || from >= size_)
        return;
    count = std::min(count, size_ - to);
    count = std::min(count, size_ - from);
    if (count == 0)
        return;
    // The ranges may overlap, as when Insert opens a gap, so memcpy would not do.
    std::memmove(TheData(to), TheData(from), size_t(count) * elementSize_);
}

bool QelArray::Compare(const QelArray& other) const
{
    if (other.ElementType() != ElementType() || other.Ready() != ready_)
        return false;
    if (ready_ == 0)
        return true;
    // Bytes are compared, so for real elements 0.0 and -0.0 differ, while two NaNs with the same
    // bits are equal.
    return std::memcmp(OtherData(*this), OtherData(other), size_t(ready_) * elementSize_) == 0;
}

uint32_t QelArray::SetAll(double value)
{
    const uint32_t n = ready_;
    // With the count at 0, the appends write over the same slots.
    ready_ = 0;
    for (uint32_t i = 0; i < n; ++i)
        AppendDouble(value);
    return n;
}

uint32_t QelArray::SetAll(long value)
{
    const uint32_t n = ready_;
    ready_ = 0;
    for (uint32_t i = 0; i < n; ++i)
        AppendLong(value);
    return n;
}

uint32_t QelArray::SetAll(const QelPtr& value)
{
    const uint32_t n = ready_;
    ready_ = 0;
    for (uint32_t i = 0; i < n; ++i)
        AppendPtr(value);
    return n;
}

bool QelArray::MaxIndex(uint32_t& index) const
{
    if (ready_ == 0)
        return false;
    uint32_t best = 0;
    double running = GetDouble(0);
    for (uint32_t j = 1; j < ready_; ++j) {
        const double v = GetDouble(j);
        // Strictly greater keeps the first of equal maxima. A NaN at index 0 stays the answer,
        // since no comparison with it is true; later ones are passed over.
        if (v > running) {
            running = v;
            best = j;
        }
    }
    index = best;
    return true;
}

bool QelArray::MinIndex(uint32_t& index) const
{
    if (ready_ == 0)
        return false;
    uint32_t best = 0;
    double running = GetDouble(0);
    for (uint32_t j = 1; j < ready_; ++j) {
        const double v = GetDouble(j);
        if (v < running) {
            running = v;
            best = j;
        }
    }
    index = best;
    return true;
}

QelType ArrCode(QelType elementType)
{
    // Relies on the array codes standing in the same order as the element codes, so that one fixed
    // distance maps each to its array. Other types but the struct come back unchanged.
    if (elementType >= qtChar && elementType <= qtPtr)
        return static_cast<QelType>(elementType + (qtCharArray - qtChar));
    if (elementType == qtUserStruct)
        return qtStructArray;
    return elementType;
}
