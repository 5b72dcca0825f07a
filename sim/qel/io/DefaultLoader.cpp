/*
 * Splits one input line into items and spreads them over the variables on the stack. Process reads
 * the line and passes stack items to FillAt, which picks the conversion by type and calls itself
 * for the elements of pointer arrays. The position next_ is shared by these calls, so each
 * variable goes on where the last one stopped.
 */
#include "io/DefaultLoader.h"

#include "io/BufferPath.h"
#include "io/FormatBase.h"
#include "io/PathAccess.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/QelPtrArray.h"
#include "values/Stack.h"

namespace {

DefaultLoader::XmlLoader& TheXmlLoader()
{
    static DefaultLoader::XmlLoader loader = nullptr;
    return loader;
}

}  // namespace

void DefaultLoader::InstallXmlLoader(XmlLoader loader)
{
    TheXmlLoader() = loader;
}

void DefaultLoader::loadXML(const QelPtr& xml, const std::string& text)
{
    if (TheXmlLoader())
        TheXmlLoader()(xml, text);
}

void DefaultLoader::Process(Stack& stack, IOPath* path)
{
    assigned_ = 0;
    next_ = 0;
    NextLine(path);
    while (next_ < Count() && stack.Count() > 0) {
        if (!FillThis(stack.NextNonPtrItem(true)))
            return;
        stack.Drop(1);
    }
}

bool DefaultLoader::FillThis(QelPtr item)
{
    return FillAt(item, 1);
}

bool DefaultLoader::FillAt(const QelPtr& item, int depth)
{
    if (!item.ptr)
        return false;
    QelPtr target = item;
    switch (item.type) {
    case qtChar:
    case qtInt:
    case qtLong:
        if (next_ >= Count())
            return false;
        target.SetValue(static_cast<long>(ItemInt(next_++)));
        break;
    case qtFloat:
    case qtDouble:
        if (next_ >= Count())
            return false;
        target.SetValue(ItemDouble(next_++));
        break;
    case qtCharArray:
    case qtXMLInfo: {
        if (next_ >= Count())
            return false;
        std::string text;
        // Only a text target met before any item is taken gets the raw line; it uses up all items,
        // which ends the loop in Process.
        if (next_ == 0) {
            text = TheLine();
            next_ = Count();
        } else {
            text = ItemString(next_++);
        }
        if (item.type == qtXMLInfo)
            loadXML(item, text);
        else
            CharArrayAdapter(static_cast<QelCharArray*>(IsArray(item))).Set(text);
        break;
    }
    case qtIntArray:
    case qtLongArray:
    case qtFloatArray:
    case qtDoubleArray: {
        QelArray* array = IsArray(item);
        const bool real = item.type == qtFloatArray || item.type == qtDoubleArray;
        // Emptied first, so an array reached inside a pointer array after the last item ends up
        // empty and still counts as assigned.
        array->SetReady(0);
        for (; next_ < Count(); ++next_) {
            const int16_t taken = real ? array->AppendDouble(ItemDouble(next_))
                                       : array->AppendLong(ItemInt(next_));
            // Leaving before the increment keeps the refused item for the next variable.
            if (taken == -1)
                break;
        }
        break;
    }
    case qtPtrArray: {
        FormatBase::CheckNesting(depth);
        auto* array = static_cast<QelPtrArray*>(IsArray(item));
        for (uint32_t i = 0; i < array->Ready(); ++i) {
            // A partly filled array still succeeds: with three number elements and two items, two
            // are assigned and the result is true. These returns skip the count below, so only the
            // elements are counted, not the pointer array itself.
            if (!FillAt(array->GetPtr(i).Resolved(), depth + 1))
                return i > 0;
        }
        return array->Ready() > 0;
    }
    default:
        return false;
    }
    ++assigned_;
    return true;
}

void ReadLineFromStack(Stack& stack, IOPath* path, const LineEditor& editor)
{
    DefaultLoader loader;
    if (PathGetType(path) == ptKeyboard) {
        BufferPath line(0u);
        if (!editor || !editor(&line)) {
            // Both counts are pushed here too, so the caller finds two results in either case.
            stack.Push(0L);
            stack.Push(0L);
            return;
        }
        loader.Process(stack, &line);
    } else {
        loader.Process(stack, path);
    }
    stack.Push(loader.ItemsFound());
    stack.Push(loader.ItemsAssigned());
}
