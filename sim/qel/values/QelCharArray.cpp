#include "values/QelCharArray.h"

#include <algorithm>
#include <cstring>

#include "values/TextUtils.h"

QelCharArray::QelCharArray(const std::string& text) : QelTypedArray(static_cast<uint32_t>(text.size()))
{
    if (!text.empty())
        std::memcpy(data.data(), text.data(), text.size());
    ready_ = size_;
}

std::string QelCharArray::MakeString() const
{
    return std::string(reinterpret_cast<const char*>(data.data()), ready_);
}

int16_t QelCharArray::Append(const char* text)
{
    if (!text)
        return 0;
    const size_t count = std::strlen(text);
    return AppendBytes(text, count) == count ? 0 : -1;
}

size_t QelCharArray::AppendBytes(const char* bytes, size_t count)
{
    // The room first, then the storage grown once to what appends one by
    // one would grow it to: all of the bytes, or up to the largest storage
    // (a locked array does not grow).
    const uint64_t most = std::max<uint64_t>(kMaxStorageBytes / elementSize_, size_);
    const uint64_t wanted = std::min<uint64_t>(uint64_t(ready_) + count, most);
    if (wanted > size_ && !locked_) {
        _Resize(static_cast<uint32_t>(wanted));
        size_ = static_cast<uint32_t>(wanted);
        Placed();
    }
    const size_t taken = std::min<size_t>(count, size_ - ready_);
    if (taken > 0)
        std::memcpy(data.data() + ready_, bytes, taken);
    ready_ += static_cast<uint32_t>(taken);
    return taken;
}

bool QelCharArray::SetValue(const char* text)
{
    return SetValue(std::string(text ? text : ""));
}

bool QelCharArray::SetValue(const QelPtr& source)
{
    return SetValue(source.SValue(true));
}

int16_t QelCharArray::AppendPtr(const QelPtr& value)
{
    if (value.type == qtCharArray && value.ptr) {
        auto* source = static_cast<QelCharArray*>(static_cast<ComplexObject*>(value.ptr));
        // Copied first: the source may be this array.
        const std::string text = source->MakeString();
        return Append(text.c_str());
    }
    return QelArray::AppendPtr(value);
}

std::string CharArrayAdapter::Get() const
{
    return array ? array->MakeString() : std::string();
}

int16_t CharArrayAdapter::Set(const std::string& text)
{
    if (!array)
        return 0;
    array->SetReady(0);
    return array->Append(text.c_str());
}
