#include "values/QelCharArray.h"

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
    for (; *text; ++text)
        if (AppendLong(static_cast<long>(*text)) == -1)
            return -1;
    return 0;
}

size_t QelCharArray::AppendBytes(const char* bytes, size_t count)
{
    size_t taken = 0;
    // Into the room the storage has, then one by one as an append grows it.
    for (; taken < count && ready_ < size_; ++taken)
        data[ready_++] = static_cast<int8_t>(bytes[taken]);
    for (; taken < count; ++taken)
        if (Store(static_cast<int8_t>(bytes[taken])) == -1)
            break;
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
