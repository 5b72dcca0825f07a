#pragma once

#include <string>

#include "values/MakeInfo.h"
#include "values/QelPtr.h"

class IOPath;
class QelApp;
class QelArray;
class SoftKeys;

// The per-type operations behind QelPtr::Make, Clone and Suicide, and the
// few value operations whose behaviour depends on a class that the generic
// handle code does not know (STRUCT members, saved displays, curve fits).
// There is one row per type code, in os/ValueKindTable.cpp (the OS puts the
// subsystems together); a type's row is filled
// where its class is built. An empty entry means "the type has no such
// operation": Make and Clone then give a handle of the type with a null
// pointer, Suicide does nothing, and the value operations fall back to their
// generic form.
struct ValueKind {
    // New storage for a value of the type, as the request asks.
    void* (*make)(const MakeInfo& request) = nullptr;
    // A new, independent copy of the value.
    QelPtr (*clone)(const QelPtr& value) = nullptr;
    // Releases the storage (never called with a null pointer).
    void (*destroy)(void* storage) = nullptr;
    // The identity of a value that is an owner of its own (values/Owners.h),
    // which its handles carry; without it, a handle made for new storage
    // carries the identity the request names.
    OwnerId (*identity)(const void* storage) = nullptr;

    // Element or member access, counting from 0 (STRUCT values).
    QelPtr (*sub)(const QelPtr& value, long index) = nullptr;
    // Value comparison with a handle of the same type code (STRUCT values).
    bool (*compare)(const QelPtr& value, const QelPtr& other) = nullptr;
    // The text form (saved displays).
    std::string (*text)(const QelPtr& value, bool braces) = nullptr;
    // Assignment from another value (saved displays, curve fits).
    bool (*assign)(const QelPtr& target, const QelPtr& source) = nullptr;
    // Assignment from a text form (curve fits).
    bool (*assignText)(const QelPtr& target, const char* text) = nullptr;
    // A running program is about to set the value (=, PRGET, the initial
    // text of a value declared in its source). A value that runs the
    // programs' functions takes from that program what leads to the
    // programs running now (XML documents: the runner of their bound
    // functions, on the program's OS).
    void (*beforeSetBy)(const QelPtr& value, QelApp& program) = nullptr;
    // The truth that IF tests (paths, curve fits); without it a value is
    // true.
    bool (*truth)(const QelPtr& value) = nullptr;
    // Copies the value's numbers into an array (curve fits: their
    // coefficients); false when nothing was copied.
    bool (*copyToArray)(const QelPtr& value, QelArray& array) = nullptr;
    // The STRUCT name that the operand stack's listing shows (STRUCT values
    // and STRUCT arrays).
    std::string (*structName)(const QelPtr& value) = nullptr;
    // Writes the report that PRINT gives the value without a format (curve
    // fits); false, with nothing written, when the value has none (a freed
    // fit).
    bool (*report)(const QelPtr& value, IOPath* path) = nullptr;
    // The soft-key bar the value is (a real-time graph is its own bar); null
    // when the handle addresses none any more.
    SoftKeys* (*softKeys)(const QelPtr& value) = nullptr;
};

// The row of a type code; codes outside 0 to 31 share one empty row.
const ValueKind& ValueKindOf(QelType type);

// Tells a live value that the program is about to set it (see
// ValueKind::beforeSetBy); nothing for a value whose kind needs nothing.
void BeforeSetBy(const QelPtr& value, QelApp& program);
