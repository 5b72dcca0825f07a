#include "values/QelCharArray.h"

#include <cstring>

#include "io/BufferPath.h"
#include "io/PathFilter.h"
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

bool QelCharArray::SetValue(const char* text)
{
    return SetValue(std::string(text ? text : ""));
}

bool QelCharArray::SetValue(const std::string& text)
{
    ready_ = 0;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string inner = text;
        TrimQuotes(inner, '"', '"');
        Append(CondenseEscapes(inner).c_str());
    } else {
        Append(text.c_str());
    }
    return true;
}

bool QelCharArray::SetValue(const QelPtr& source)
{
    return SetValue(source.SValue(true));
}

std::string QelCharArray::SValue(bool braces) const
{
    const std::string text = MakeString();
    if (!braces || (!text.empty() && text.front() == '{' && text.back() == '}'))
        return text;
    return '"' + ExpandEscapes(text) + '"';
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

bool QelCharArray::Initialize(const std::string& text)
{
    if (text.empty() || text.front() != '{' || text.back() != '}')
        return SetValue(text);
    std::string inner = text;
    TrimQuotes(inner, '{', '}');
    BufferPath path;
    path.output_string(inner.c_str());
    ready_ = 0;
    long value = 0;
    while (path.Scan(&value) == 0)
        AppendLong(value);
    return true;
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
