/*
 * Carries out the A/D keywords by popping and checking operands, then calling a QelA2dInfo or the
 * converter functions. Definitions and AIPREP name their set-up on the stack, while takes use the
 * set-up AIPREP last made current for the OS. That current set-up is shared by the programs under
 * the OS, whereas the handlers belong to this manager's program. The program's time manager calls
 * Service, which runs a handler when its group has readings.
 */
#include "hardware/QelA2dManager.h"

#include <algorithm>
#include <new>

#include "device/instruments/A2dFunctions.h"
#include "hardware/QelA2dInfo.h"
#include "program/QelApp.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

constexpr int kGroundCount = 8;

}  // namespace

QelA2dManager::QelA2dManager(QelApp& app) : app_(app)
{
    // The callback captures this manager's address, so the destructor has to clear it before the
    // manager goes away.
    app_.TimeManager().Services().a2dService = [this] { return Service(); };
}

QelA2dManager::~QelA2dManager()
{
    app_.TimeManager().Services().a2dService = nullptr;
}

Stack& QelA2dManager::stack()
{
    return app_.OperandStack();
}

int QelA2dManager::_pop_ain_group()
{
    const int group = stack().PopShortInt();
    // The check also protects handlers_, which ONA2D and OFFA2D index with the result.
    if (group < 0 || group >= GroupCount)
        QELfatal_error("Invalid A2D Group");
    return group;
}

int QelA2dManager::_pop_ain_channel()
{
    const int channel = stack().PopShortInt();
    if (channel < 0 || channel >= a2d_num_chans())
        QELfatal_error("Invalid A2D Channel");
    return channel;
}

QelA2dInfo* QelA2dManager::_PopA2dFatal()
{
    // The top is looked at before it is dropped, so an operand of the wrong type stays on the
    // stack. A handle to a set-up that is gone has already been dropped when its error is raised.
    const QelPtr top = stack().NextNonPtrItem(false);
    if (top.type != qtA2dInfo)
        QELfatal_error("A2D Required");
    stack().Drop(1);
    QelA2dInfo* setup = QelA2dInfo::FromHandle(top);
    if (!setup)
        QELfatal_error(qeOwnedObjectCorrupt);
    return setup;
}

void QelA2dManager::makeSetup(QelApp* owner)
{
    // The owner decides which program's end deletes the set-up; a null owner falls back to this
    // program. The OS is this program's in either case.
    auto* setup = new (std::nothrow) QelA2dInfo(owner ? owner : &app_, app_.OS());
    if (!setup) {
        stack().Push(1L);
        return;
    }
    stack().Push(setup->Handle());
    stack().Push(0L);
}

void QelA2dManager::AIOPEN()
{
    makeSetup(&app_);
}

void QelA2dManager::AINEW()
{
    const int16_t level = stack().PopShortInt();
    makeSetup(app_.OS() ? app_.OS()->GetThisSys(level) : &app_);
}

void QelA2dManager::AIGDEF()
{
    QelA2dInfo* setup = _PopA2dFatal();
    const int group = _pop_ain_group();
    const double period = stack().PopDouble();
    const int first = stack().PopShortInt();
    const int second = stack().PopShortInt();
    const int capacity = stack().PopShortInt();
    stack().Push(static_cast<long>(setup->GDef(group, period, first, second, capacity)));
}

void QelA2dManager::AICDEF()
{
    QelA2dInfo* setup = _PopA2dFatal();
    const int channel = _pop_ain_channel();
    const int group = _pop_ain_group();
    const int ground = stack().PopShortInt();
    const int option = stack().PopShortInt();
    // The destination lies deepest and is popped last. Type and ground are both checked before
    // CDef, so a bad argument leaves the bindings as they were.
    const QelPtr destination = stack().PopAndResolve();
    if (destination.type != qtFloat && destination.type != qtFloatArray)
        QELfatal_error(qeFloatOrFloatArrayRequired);
    if (ground < 0 || ground >= kGroundCount)
        QELfatal_error("Illegal A2D Ground");
    stack().Push(static_cast<long>(setup->CDef(group, channel, ground, option, destination)));
}

void QelA2dManager::AIPREP()
{
    QelA2dInfo* setup = _PopA2dFatal();
    const short result = setup->Prep();
    // A failed preparation leaves the OS's current set-up unchanged.
    if (result == 0)
        SetCurrentA2dSetup(app_.OS(), setup);
    stack().Push(static_cast<long>(result));
}

void QelA2dManager::AISTART()
{
    stack().Push(static_cast<long>(a2d_start()));
}

void QelA2dManager::AISTOP()
{
    a2d_stop();
}

void QelA2dManager::AIREADY()
{
    const int group = _pop_ain_group();
    stack().Push(static_cast<long>(a2d_overflow(static_cast<short>(group))));
    stack().Push(static_cast<long>(a2d_avail(static_cast<short>(group))));
}

void QelA2dManager::AIGET()
{
    QelA2dInfo* current = CurrentA2dSetup(app_.OS());
    if (!current)
        return;
    const int group = _pop_ain_group();
    // Only the group has been popped here, so with no readings waiting the count stays on the
    // stack beneath the 0.
    if (a2d_avail(static_cast<short>(group)) <= 0) {
        stack().Push(0L);
        return;
    }
    const int count = stack().PopShortInt();
    stack().Push(static_cast<long>(current->Get(group, count)));
}

void QelA2dManager::AITGET()
{
    QelA2dInfo* current = CurrentA2dSetup(app_.OS());
    if (!current)
        return;
    const int group = _pop_ain_group();
    if (a2d_avail(static_cast<short>(group)) <= 0) {
        stack().Push(0L);
        return;
    }
    const int count = stack().PopShortInt();
    // The limits are applied in turn: a count of 50, a group maximum of 20 and a time array of 8
    // elements give 8 readings.
    int n = current->ClipMaxReadings(group, count);
    const QelPtr timeDest = stack().PopAndResolve();
    QelArray* timeArray = nullptr;
    if (timeDest.type == qtFloat || timeDest.type == qtDouble) {
        // A negative count takes nothing.
        n = count < 0 ? 0 : 1;
    } else if (timeDest.type == qtFloatArray || timeDest.type == qtDoubleArray) {
        timeArray = IsArray(timeDest);
        // Negative numbers are raised to 0 before the unsigned cast; -1 would otherwise become
        // 4294967295 and select the full array size.
        n = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(std::max(n, 0)), timeArray->Size()));
    } else {
        QELfatal_error(qeFloatOrFloatArrayRequired);
    }
    std::vector<double> times;
    const int taken = current->TGet(group, n, times);
    if (timeArray) {
        // Reset even when nothing was taken, so times from an earlier take do not remain counted
        // as ready.
        timeArray->SetReady(0);
        for (double time : times)
            timeArray->AppendDouble(time);
    } else if (!times.empty()) {
        QelPtr(timeDest).SetValue(times.front());
    }
    stack().Push(static_cast<long>(taken));
}

void QelA2dManager::AIFLUSH()
{
    a2d_flush(stack().PopShortInt());
}

void QelA2dManager::AIFREE()
{
    QelA2dInfo* setup = nullptr;
    // The set-up is optional, so the top is only inspected; any other operand is left for the
    // program.
    const QelPtr top = stack().NextNonPtrItem(false);
    if (top.type == qtA2dInfo) {
        stack().Drop(1);
        setup = QelA2dInfo::FromHandle(top);
        if (!setup) {
            QELruntime_error(qeOwnedObjectCorrupt, rtNotFatal);
            return;
        }
    } else {
        setup = CurrentA2dSetup(app_.OS());
        if (!setup)
            return;
    }
    // Sampling stops only if the set-up being freed is the current one; freeing another leaves it
    // running. Deleting the current set-up also clears the OS's pointer through its destructor.
    if (setup == CurrentA2dSetup(app_.OS()))
        a2d_stop();
    delete setup;
}

void QelA2dManager::ONA2D()
{
    const int group = _pop_ain_group();
    const QelPtr top = stack().NextNonPtrItem(false);
    if (top.type != qtFct) {
        // The old handler is removed before the error is raised, so a failed ONA2D does not leave
        // it attached. The operand itself is not dropped.
        handlers_[size_t(group)] = KeptFct();
        QELfatal_error(qeFctRequired);
    }
    stack().Drop(1);
    handlers_[size_t(group)] = KeptFct(top);
}

void QelA2dManager::OFFA2D()
{
    handlers_[size_t(_pop_ain_group())] = KeptFct();
}

int QelA2dManager::Service()
{
    for (int group = 0; group < GroupCount; ++group) {
        // A handler freed since ONA2D ends the program.
        const KeptFct& handler = handlers_[size_t(group)];
        // The tests run from left to right, so groups without a handler never query the converter.
        // A handler runs once per pass and again on the next if readings still wait. If groups 1
        // and 3 are waiting and the handler of 1 halts, that of 3 is not run.
        if (handler.IsSet() && a2d_avail(static_cast<short>(group)) > 0 && app_.Exec(handler.ToCall()) != 0)
            return 1;
    }
    return 0;
}

void QelA2dManager::Status(IOPath* path) const
{
    if (QelA2dInfo* current = CurrentA2dSetup(app_.OS()))
        current->Status(path);
}

QelA2dInfo* CurrentA2dSetup(const OSServices* os)
{
    // The lookup may find no record, which counts as no current set-up.
    const A2dCurrentSetup* current = os ? os->FindService<A2dCurrentSetup>() : nullptr;
    return current ? current->setup : nullptr;
}

void SetCurrentA2dSetup(OSServices* os, QelA2dInfo* setup)
{
    if (os)
        os->Service<A2dCurrentSetup>().setup = setup;
}
