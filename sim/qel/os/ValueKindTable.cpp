// The row of every type code, filled from the subsystems that build each
// type: the one place that knows them all, so it sits with the device OS,
// which puts the subsystems together.
#include "values/ValueKinds.h"

#include <array>
#include <cstdint>

#include "compiler/FctValueKind.h"
#include "console/QelNameList.h"
#include "console/QelWindowCS.h"
#include "fit/QelPolyFct.h"
#include "fit/StatTrackerPackage.h"
#include "graphics/rtg/QelRTGManager.h"
#include "io/PathValueKind.h"
#include "values/ComplexObject.h"
#include "values/CompoundKinds.h"
#include "xmlwords/XmlServices.h"
#include "xml/spreadsheet/XLBuilderValueKind.h"

namespace {

// Scalars and the pointer variable: plain storage of one item.

template <typename T>
void* MakeScalar(const MakeInfo&)
{
    return new T{};
}

template <typename T>
QelPtr CloneScalar(const QelPtr& value)
{
    return QelPtr(value.type, new T(*static_cast<const T*>(value.ptr)));
}

template <typename T>
void DestroyScalar(void* storage)
{
    delete static_cast<T*>(storage);
}

template <typename T>
constexpr ValueKind ScalarKind()
{
    ValueKind k;
    k.make = &MakeScalar<T>;
    k.clone = &CloneScalar<T>;
    k.destroy = &DestroyScalar<T>;
    return k;
}

// Compound values copy and destroy themselves through their interface; the
// handle addresses the object as a ComplexObject. Each class adds its make.

QelPtr CloneCompound(const QelPtr& value)
{
    return static_cast<const ComplexObject*>(value.ptr)->Clone();
}

void DestroyCompound(void* storage)
{
    delete static_cast<ComplexObject*>(storage);
}

OwnerId CompoundIdentity(const void* storage)
{
    return static_cast<const ComplexObject*>(storage)->Identity();
}

constexpr ValueKind CompoundKind()
{
    ValueKind k;
    k.clone = &CloneCompound;
    k.destroy = &DestroyCompound;
    k.identity = &CompoundIdentity;
    return k;
}

using KindTable = std::array<ValueKind, 32>;

KindTable BuildTable()
{
    KindTable t{};
    t[qtChar] = ScalarKind<int8_t>();
    t[qtInt] = ScalarKind<int16_t>();
    t[qtLong] = ScalarKind<int64_t>();
    t[qtFloat] = ScalarKind<float>();
    t[qtDouble] = ScalarKind<double>();
    t[qtPtr] = ScalarKind<QelPtr>();
    t[qtFct] = FctValueKind();
    t[qtIOPath] = PathValueKind();
    t[qtDispInfo] = SavedDisplayValueKind();
    t[qtXLBuilder] = XLBuilderValueKind();
    for (int code = 0; code < 32; ++code)
        if (IsComplexObject(static_cast<QelType>(code)))
            t[code] = CompoundKind();
    t[qtNameList].make = &MakeNameList;
    t[qtStatTracker].make = &MakeStatTrackerSet;
    t[qtCurveFit] = CurveFitValueKind();
    t[qtRTGMgr].make = &MakeRTGManager;
    t[qtRTGMgr].softKeys = &QelRTGManager::BarOf;
    FillArrayAndStructKinds(t.data());
    t[qtXMLInfo].make = &MakeXMLInfo;
    t[qtXMLInfo].beforeSetBy = &XMLSetBy;
    return t;
}

const KindTable& Table()
{
    static const KindTable table = BuildTable();
    return table;
}

}  // namespace

const ValueKind& ValueKindOf(QelType type)
{
    static const ValueKind none;
    if (type < 0 || type >= 32)
        return none;
    return Table()[type];
}
