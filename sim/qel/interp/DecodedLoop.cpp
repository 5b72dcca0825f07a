// The decoded instruction loop: runs a call from its function's decoded
// records (DecodedCode.h). Each record either does its instruction's work
// itself, in the instruction's common case and with exactly the byte loop's
// effects, or hands the instruction to the byte loop's handler. Whenever the
// between-instructions check has something to do, or the instruction trace
// is on, the instruction runs as one step of the byte loop instead.
#include <cmath>
#include <limits>

#include "compiler/Fct.h"
#include "interp/BetweenInstructions.h"
#include "interp/DecodedCode.h"
#include "interp/ExecFrame.h"
#include "interp/InstructionTrace.h"
#include "interp/KeywordDispatch.h"
#include "interp/QelApp.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/Stack.h"

namespace {

using Op = DecodedCode::Op;
using Record = DecodedCode::Record;

// Two reals closer than this compare equal (as the math keywords have it).
constexpr double kEqualityTolerance = 2.220446049250313e-16;

long Wrap(uint64_t v) { return static_cast<long>(v); }

bool IsNumber(const StackItem& item) { return item.type == qtStkLong || item.type == qtStkDouble; }

// FetchStack's common cases in place: a LONG or DOUBLE with storage. False
// for anything else.
inline bool FetchScalar(Stack& stack, const QelPtr& handle)
{
    if (!handle.ptr)
        return false;
    if (handle.type == qtLong) {
        stack.Push(static_cast<long>(*static_cast<const int64_t*>(handle.ptr)));
        return true;
    }
    if (handle.type == qtDouble) {
        stack.Push(*static_cast<const double*>(handle.ptr));
        return true;
    }
    return false;
}

// + - * on two stack numbers, as the mixed math family has it: the top
// enters as a double; a stack integer below stays an integer (the top
// truncated back) when the top was one, else becomes a double.
inline void Arithmetic(ExecCode code, StackItem& deeper, const StackItem& top)
{
    if (top.type == qtStkLong && deeper.type == qtStkLong) {
        const uint64_t a = static_cast<uint64_t>(deeper.l);
        const uint64_t b = static_cast<uint64_t>(TruncToLong(static_cast<double>(top.l)));
        deeper.l = Wrap(code == ecPLUS ? a + b : code == ecMINUS ? a - b : a * b);
        return;
    }
    const double b = top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
    if (deeper.type == qtStkLong) {
        deeper.type = qtStkDouble;
        deeper.d = static_cast<double>(deeper.l);
    }
    const double a = deeper.d;
    deeper.d = code == ecPLUS ? a + b : code == ecMINUS ? a - b : a * b;
}

// The comparisons on two stack numbers: both read as doubles; the result,
// 1 or 0, takes the place of the deeper number in its own kind.
inline void Compare(ExecCode code, StackItem& deeper, const StackItem& top)
{
    const double b = top.type == qtStkLong ? static_cast<double>(top.l) : top.d;
    const double a = deeper.type == qtStkLong ? static_cast<double>(deeper.l) : deeper.d;
    bool result = false;
    switch (code) {
    case ecEQUAL: result = std::fabs(a - b) <= kEqualityTolerance; break;
    case ecNOT_EQUAL: result = std::fabs(a - b) > kEqualityTolerance; break;
    case ecLESS: result = a < b; break;
    case ecGREATER: result = a > b; break;
    case ecGREATER_EQUAL: result = a >= b; break;
    default: result = a <= b; break;
    }
    if (deeper.type == qtStkLong)
        deeper.l = result ? 1 : 0;
    else
        deeper.d = result ? 1.0 : 0.0;
}

// = with a stack number below a LONG or DOUBLE variable's handle.
inline bool Assign(Stack& stack)
{
    StackItem& dest = stack.Peek(0);
    const StackItem& value = stack.Peek(1);
    if (!dest.p || !IsNumber(value))
        return false;
    if (dest.type == qtLong) {
        *static_cast<int64_t*>(dest.p) = value.type == qtStkLong ? value.l : TruncToLong(value.d);
    } else if (dest.type == qtDouble) {
        *static_cast<double*>(dest.p) = value.type == qtStkLong ? static_cast<double>(value.l) : value.d;
    } else {
        return false;
    }
    stack.DropTop();
    stack.DropTop();
    return true;
}

// PICK with a number on top of an array (not through a pointer) and an
// index inside it.
inline bool Pick(Stack& stack)
{
    const StackItem& top = stack.Peek(0);
    const StackItem& below = stack.Peek(1);
    if (!IsNumber(top) || !IsArrayType(below.type) || !below.p)
        return false;
    const int16_t n = LowShort(top.type == qtStkLong ? top.l : TruncToLong(top.d));
    QelArray* array = IsArray(QelPtr(below.type, below.p));
    if (n < 1 || static_cast<uint32_t>(n) > array->Size())
        return false;
    const QelPtr element = array->GetPtr(static_cast<uint32_t>(n - 1));
    stack.DropTop();
    stack.DropTop();
    stack.Push(element);
    return true;
}

// VAL of a LONG or DOUBLE variable's handle.
inline bool Val(Stack& stack)
{
    StackItem& top = stack.Peek(0);
    if (!top.p)
        return false;
    if (top.type == qtLong) {
        const long v = *static_cast<const int64_t*>(top.p);
        top.type = qtStkLong;
        top.l = v;
        return true;
    }
    if (top.type == qtDouble) {
        const double v = *static_cast<const double*>(top.p);
        top.type = qtStkDouble;
        top.d = v;
        return true;
    }
    return false;
}

}  // namespace

int16_t QelApp::RunDecoded(Fct* fct, ExecFrame& frame)
{
    // Held for the whole call: a nested call that changes this function's
    // code drops the function's decoded form, not these records.
    const std::shared_ptr<const DecodedCode> decoded = DecodedCode::Of(*fct);
    const Record* const records = decoded->Records();
    const Record* rec = records;
    Stack& stack = stack_;

    // After an instruction that ran through the byte loop's code: on from
    // where it left the read position, decoded while a record starts there
    // and the code is unchanged, else in the byte loop.
    const auto resync = [&]() -> bool {
        const uint16_t marker = fct->GetMarker();
        if (fct->GetDerived().get() != decoded.get())
            return false;
        if (marker == rec->next) {
            ++rec;
            return true;
        }
        rec = decoded->At(marker);
        return rec != nullptr;
    };
    // A jump to the record's target; false when the byte loop is to go on
    // there.
    const auto jump = [&]() -> bool {
        if (rec->target < 0) {
            fct->SetMarker(rec->targetPos);
            return false;
        }
        rec = records + rec->target;
        return true;
    };

    for (;;) {
        if (between_instructions::Needed() || InstructionTrace::On()) [[unlikely]] {
            if (rec->op == Op::End) {
                fct->SetMarker(rec->pos);
                return RunBytes(fct, frame);
            }
            fct->SetMarker(rec->pos);
            if (!StepBytes(fct, frame))
                return 0;
            if (frame.done)
                return frame.result;
            if (!resync())
                return RunBytes(fct, frame);
            continue;
        }
        const ExecCode code = rec->code;
        if (rec->op != Op::Bytes && rec->op != Op::End)
            between_instructions::Spend();
        switch (rec->op) {
        case Op::Bytes:
            fct->SetMarker(rec->pos);
            if (!StepBytes(fct, frame))
                return 0;
            if (frame.done)
                return frame.result;
            if (!resync())
                return RunBytes(fct, frame);
            continue;
        case Op::Handler:
        handler:
            currentCode_ = code;
            fct->SetMarker(static_cast<uint16_t>(rec->pos + sizeof(ExecCode)));
            kKeywordDispatch[code](*this, frame, code);
            if (frame.done)
                return frame.result;
            if (!resync())
                return RunBytes(fct, frame);
            continue;
        case Op::End:
            fct->SetMarker(rec->pos);
            return RunBytes(fct, frame);
        case Op::PushLong:
            currentCode_ = code;
            stack.Push(rec->l);
            break;
        case Op::PushDouble:
            currentCode_ = code;
            stack.Push(rec->d);
            break;
        case Op::Fetch:
            currentCode_ = code;
            if (!FetchScalar(stack, rec->handle))
                FetchStack(rec->handle);
            break;
        case Op::Address:
            currentCode_ = code;
            stack.Push(rec->handle);
            break;
        case Op::LocalFetch:
        case Op::LocalAddress: {
            currentCode_ = code;
            const std::vector<QelPtr>& set = fct->CurrentLocals();
            const QelPtr local = rec->index >= 0 && static_cast<std::size_t>(rec->index) < set.size()
                                     ? set[static_cast<std::size_t>(rec->index)]
                                     : QelPtr();
            if (rec->op == Op::LocalAddress)
                stack.Push(local);
            else if (!FetchScalar(stack, local))
                FetchStack(local);
            break;
        }
        case Op::PointerFetch: {
            // Looked up now, as the pointer may point elsewhere since; the
            // code the value executes as is the current instruction.
            QelPtr value = rec->handle;
            value.Resolve();
            const ExecCode chosen = PtrExecCode(value.type);
            currentCode_ = chosen;
            if (chosen == ecSTK_FETCH) {
                FetchStack(value);
            } else if (chosen == ecADR) {
                stack.Push(value);
            } else if (chosen == ecJUMP_EXEC) {
                fct->SetMarker(rec->next);
                if (JumpFct(static_cast<Fct*>(value.ptr)) == 1) {
                    frame.result = 1;
                    frame.done = true;
                    return frame.result;
                }
                if (!resync())
                    return RunBytes(fct, frame);
                continue;
            }
            break;
        }
        case Op::Noop:
            currentCode_ = code;
            break;
        case Op::If: {
            currentCode_ = code;
            bool truth;
            if (stack.Count() != 0 && IsNumber(stack.Peek(0))) {
                const StackItem& top = stack.Peek(0);
                truth = top.type == qtStkLong ? top.l != 0 : top.d != 0.0;
                stack.DropTop();
            } else {
                truth = stack.IF();
            }
            if (!truth) {
                if (!jump())
                    return RunBytes(fct, frame);
                continue;
            }
            break;
        }
        case Op::Jump:
            currentCode_ = code;
            if (!jump())
                return RunBytes(fct, frame);
            continue;
        case Op::NLoop: {
            currentCode_ = code;
            const long count = stack.PopLongInt();
            frame.loops[static_cast<std::size_t>(rec->index)] = count;
            if (count <= 0) {
                if (!jump())
                    return RunBytes(fct, frame);
                continue;
            }
            break;
        }
        case Op::EndLoop:
            currentCode_ = code;
            if (--frame.loops[static_cast<std::size_t>(rec->index)] != 0) {
                if (!jump())
                    return RunBytes(fct, frame);
                continue;
            }
            break;
        case Op::Return:
            currentCode_ = code;
            frame.done = true;
            return frame.result;
        case Op::Arithmetic:
        case Op::Compare:
            if (stack.Count() < 2 || !IsNumber(stack.Peek(0)) || !IsNumber(stack.Peek(1)))
                goto handler;
            currentCode_ = code;
            if (rec->op == Op::Arithmetic)
                Arithmetic(code, stack.Peek(1), stack.Peek(0));
            else
                Compare(code, stack.Peek(1), stack.Peek(0));
            stack.DropTop();
            break;
        case Op::Assign:
            if (stack.Count() < 2 || !Assign(stack))
                goto handler;
            currentCode_ = code;
            break;
        case Op::Pick:
            if (stack.Count() < 2 || !Pick(stack))
                goto handler;
            currentCode_ = code;
            break;
        case Op::Val:
            if (stack.Count() < 1 || !Val(stack))
                goto handler;
            currentCode_ = code;
            break;
        }
        ++rec;
    }
}
