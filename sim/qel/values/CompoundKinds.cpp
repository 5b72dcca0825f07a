/*
 * Supplies the functions that make, copy, compare and destroy arrays, STRUCT values and STRUCT
 * definitions, and writes them into the per-type table. Array and STRUCT objects travel as void*
 * made from a ComplexObject*, so every reader must cast back to ComplexObject first.
 */
#include "values/CompoundKinds.h"

#include "values/QelCharArray.h"
#include "values/QelPtrArray.h"
#include "values/QelStructArray.h"
#include "values/QelTypedArrays.h"
#include "values/UserStruct.h"
#include "values/ValueKinds.h"

namespace {

// Converting to ComplexObject* before void* matters: void* forgets the type, and a later cast
// cannot adjust the address.
template <class A>
void* MakeArray(const MakeInfo& request)
{
    return static_cast<ComplexObject*>(new A(request.count));
}

const UserStructDef& DefinitionOf(const MakeInfo& request)
{
    // A request without a definition gets this one shared empty definition, which lives until the
    // program ends.
    static const UserStructDef none;
    return request.definition ? *request.definition : none;
}

UserStruct* AsStruct(const QelPtr& value)
{
    return static_cast<UserStruct*>(static_cast<ComplexObject*>(value.ptr));
}

}  // namespace

void FillArrayAndStructKinds(ValueKind* table)
{
    table[qtCharArray].make = &MakeArray<QelCharArray>;
    table[qtIntArray].make = &MakeArray<QelIntArray>;
    table[qtLongArray].make = &MakeArray<QelLongArray>;
    table[qtFloatArray].make = &MakeArray<QelFloatArray>;
    table[qtDoubleArray].make = &MakeArray<QelDoubleArray>;
    table[qtPtrArray].make = &MakeArray<QelPtrArray>;

    ValueKind& structs = table[qtUserStruct];
    structs.make = [](const MakeInfo& request) -> void* {
        return static_cast<ComplexObject*>(new UserStruct(DefinitionOf(request)));
    };
    structs.sub = [](const QelPtr& value, long index) { return AsStruct(value)->GetItem(index); };
    // Neither type code is checked here; both operands must already be STRUCT values.
    structs.compare = [](const QelPtr& value, const QelPtr& other) {
        return AsStruct(value)->Compare(*AsStruct(other));
    };
    structs.structName = [](const QelPtr& value) { return AsStruct(value)->Name(); };

    ValueKind& arrays = table[qtStructArray];
    arrays.make = [](const MakeInfo& request) -> void* {
        return static_cast<ComplexObject*>(new QelStructArray(request.count, DefinitionOf(request)));
    };
    arrays.structName = [](const QelPtr& value) {
        return static_cast<QelStructArray*>(static_cast<ComplexObject*>(value.ptr))->Name();
    };

    // Definitions are stored as plain UserStructDef pointers, without the ComplexObject step, so
    // make, clone and destroy must agree on that type.
    ValueKind& definitions = table[qtStructDef];
    definitions.make = [](const MakeInfo&) -> void* { return new UserStructDef; };
    definitions.clone = [](const QelPtr& value) {
        return QelPtr(qtStructDef, new UserStructDef(*static_cast<const UserStructDef*>(value.ptr)));
    };
    definitions.destroy = [](void* storage) { delete static_cast<UserStructDef*>(storage); };
}
