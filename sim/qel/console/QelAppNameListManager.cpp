/*
 * Implements the name-list keywords on the program's operand stack and keeps the lists that NLNEW
 * makes. Each keyword that works on an existing list gets it through _PopNLFatal, then pops its
 * other arguments from the top down. NLNEW may place a list in another program's manager, so
 * NLFREE goes through the list's own program to find the keeper. Lists are held by unique_ptr:
 * erasing the entry or destroying the manager deletes them.
 */
#include "console/QelAppNameListManager.h"

#include <algorithm>
#include <string>

#include "console/QelNameList.h"
#include "program/ExecFrame.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

QelAppNameListManager::QelAppNameListManager(QelApp& program) : program_(program) {}

QelAppNameListManager::~QelAppNameListManager() = default;

QelNameList* QelAppNameListManager::Adopt(std::unique_ptr<QelNameList> list)
{
    // Growth of the vector moves the unique_ptrs, not the lists, so the returned address stays
    // valid until the list is freed.
    made_.push_back(std::move(list));
    return made_.back().get();
}

bool QelAppNameListManager::Free(QelNameList* list)
{
    // The argument is compared by address and never dereferenced, so a pointer this manager does
    // not keep just gives false.
    const auto it = std::find_if(made_.begin(), made_.end(), [list](const auto& p) { return p.get() == list; });
    if (it == made_.end())
        return false;
    made_.erase(it);
    return true;
}

QelNameList* QelAppNameListManager::_PopNLFatal()
{
    // The type is checked through the pointer chain before anything is popped. FromHandle then
    // tells a live list from a stale handle, which ends in the other fatal error.
    Stack& stack = program_.OperandStack();
    if (stack.NextNonPtrItem(false).type != qtNameList)
        QELfatal_error(qeNameListRequired);
    void* address = stack.PopIF(qtNameList);
    QelNameList* list = QelNameList::FromHandle(QelPtr(qtNameList, address));
    if (!list)
        QELfatal_error("Corrupt QelNameList");
    return list;
}

// ---- keywords --------------------------------------------------------------------

void QelAppNameListManager::NLADD()
{
    QelNameList* list = _PopNLFatal();
    Stack& stack = program_.OperandStack();
    // Below the list lie id, object and text, in that order. The object is read in place and
    // dropped afterwards, which brings the text to the top.
    const int16_t id = stack.PopShortInt();
    // A number has no storage of its own (its handle would point into the
    // stack slot popped next): its entry gets no object.
    const QelPtr object = stack.Numeric() ? QelPtr() : stack.NextNonPtrItem(false);
    stack.Drop(1);
    const std::string label = stack.PopStringFatal();
    list->AddObject(QelObj(label, id, object));
}

void QelAppNameListManager::NLFIND()
{
    QelNameList* list = _PopNLFatal();
    Stack& stack = program_.OperandStack();
    const std::string label = stack.PopStringFatal();
    stack.Push(list->FindLab(label));
}

void QelAppNameListManager::NLGET()
{
    QelNameList* list = _PopNLFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    // With 3 entries, indexes 0 to 2 are valid; -1 or 3 pushes a single 0, so the program must
    // test the top item before it expects an id and object below.
    if (index < 0 || uint32_t(index) >= list->Count()) {
        stack.Push(0L);
        return;
    }
    const QelObj entry = list->Item(uint32_t(index));
    stack.Push(entry.object);
    stack.Push(long(entry.id));
    stack.Push(1L);
}

void QelAppNameListManager::NLGETSTR()
{
    QelNameList* list = _PopNLFatal();
    Stack& stack = program_.OperandStack();
    const int16_t index = stack.PopShortInt();
    if (index < 0 || uint32_t(index) >= list->Count()) {
        // The item below the index is discarded and no label is written.
        stack.Drop(1);
        return;
    }
    stack.StringToPathOrChar(nullptr, list->Item(uint32_t(index)).label);
}

void QelAppNameListManager::NLCOUNT()
{
    QelNameList* list = _PopNLFatal();
    program_.OperandStack().Push(long(list->Count()));
}

void QelAppNameListManager::NLCLEAR()
{
    _PopNLFatal()->Clear();
}

void QelAppNameListManager::NLNEW()
{
    Stack& stack = program_.OperandStack();
    const int16_t sys = stack.PopShortInt();
    // Without an OS, or when no program has that sys level, the running program becomes the owner.
    QelApp* owner = program_.OS() ? program_.OS()->GetThisSys(sys) : nullptr;
    if (!owner)
        owner = &program_;
    auto list = std::make_unique<QelNameList>(owner);
    list->SetMadeByNLNEW();
    // Ownership passes to the owner's manager before the handle is pushed; the stack only refers
    // to the list.
    QelNameList* made = owner->Manager<QelAppNameListManager>().Adopt(std::move(list));
    stack.Push(made->HandleAs(qtNameList));
}

void QelAppNameListManager::NLFREE()
{
    QelNameList* list = _PopNLFatal();
    // The list has already been popped at this point, so an unmarked one leaves the stack as a
    // freed one would, but stays alive.
    if (!list->MadeByNLNEW())
        return;
    // A list NLNEW made lives in its owner's manager, and its owner is alive
    // as long as the list is.
    if (QelAppNameListManager* keeper = list->Program()->FindManager<QelAppNameListManager>())
        keeper->Free(list);
}
