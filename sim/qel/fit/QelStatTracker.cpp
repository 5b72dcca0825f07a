/*
 * Samples one language variable into StatTracker's window and judges from the window's statistics
 * whether the variable is steady. Period and sample interval together fix the window size through
 * WindowCapacity, and UpdateFreq and Read call Resize after they change them. The name list can
 * die before the tracker, so the code here reaches it through NameList, which checks that first.
 * The settings go out as text or XML and come back through the text constructor or Read; the text
 * leaves out the period, and both forms leave out the interval.
 */
#include "fit/QelStatTracker.h"

#include <cmath>
#include <cstdint>

#include "fit/TrackerText.h"
#include "program/ErrorReport.h"
#include "program/QelApp.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"
#include "values/RuntimeError.h"
#include "values/TextUtils.h"

namespace {

double ValidInterval(double interval)
{
    // NaN fails the comparison and so gives 0.1 as well. The result is above 0, as the division in
    // WindowCapacity needs.
    return interval > 0 ? interval : 0.1;
}

}  // namespace

// ---- StabLimit ------------------------------------------------------------------

std::string StabLimit::Get() const
{
    return Printed("{ %d %g }", check ? 1 : 0, value);
}

void StabLimit::Set(const std::string& text)
{
    const std::vector<std::string> items = TrackerTextItems(text);
    if (!items.empty())
        check = LeadingInteger(items[0]) != 0;
    if (items.size() > 1)
        value = LeadingReal(items[1]);
}

// ---- QelStatTracker ---------------------------------------------------------------

int QelStatTracker::WindowCapacity(int period, double interval)
{
    const double samples = double(period) / interval;
    // Written as a negation so that NaN lands here too. 2 s at an interval of 5 s gives 0.4 and
    // becomes 1 sample; 20 s at 3 s gives 6.67 and is cut to 6 below.
    if (!(samples >= 1))
        return 1;
    // Converting a double beyond int's range is undefined, so the cap has to come before the cast.
    if (samples >= double(INT32_MAX))
        return INT32_MAX;
    return int(samples);
}

QelStatTracker::QelStatTracker(QelNameList* nameList) : StatTracker(20), nameList_(nameList)
{
    objectBytes_ = sizeof(QelStatTracker);
    Charge();
}

// The base class is built before the members, so the window size is computed from the interval
// argument; sampleInterval_ has no value yet at that point.
QelStatTracker::QelStatTracker(QelNameList* nameList, int period, double interval, const QelObj& variable)
    : StatTracker(WindowCapacity(period, ValidInterval(interval))),
      nameList_(nameList),
      period_(period),
      sampleInterval_(ValidInterval(interval)),
      variable_(variable)
{
    objectBytes_ = sizeof(QelStatTracker);
    Charge();
}

// The empty limit initialisers replace the in-class defaults; without them a text with no limits
// would leave the slope check on.
QelStatTracker::QelStatTracker(QelNameList* nameList, const std::string& text, QelApp* running)
    : StatTracker(100), nameList_(nameList), cvLimit_(), slopeLimit_(), sdLimit_()
{
    objectBytes_ = sizeof(QelStatTracker);
    Charge();
    const std::vector<std::string> items = TrackerTextItems(text);
    if (!items.empty()) {
        const std::string& first = items[0];
        if (first[0] == '-' || (first[0] >= '0' && first[0] <= '9')) {
            // Only the id is set here; the variable is not looked up in the name list.
            variable_.id = int32_t(LeadingInteger(first));
        } else {
            variable_.label = first;
            QelPtr value;
            if (running && running->SearchPrivPub(first.c_str(), value))
                variable_.object = value;
        }
    }
    // The text form a tracker writes has no period: its limits follow the
    // variable at once, and the period keeps its default.
    size_t firstLimit = 1;
    // In "{ 7 { 0 1 } { 1 1 } { 0 1 } }" the second item is already a limit, so the limits start
    // at item index 1. In "{ 7 30 { 0 1 } }" the 30 is the period and they start at 2.
    if (items.size() > 1 && items[1][0] != '{') {
        period_ = int(LeadingInteger(items[1]));
        firstLimit = 2;
    }
    // Must keep the order in which SValue writes the limits.
    StabLimit* limits[] = {&cvLimit_, &slopeLimit_, &sdLimit_};
    for (size_t i = 0; i < 3 && firstLimit + i < items.size(); ++i)
        limits[i]->Set(items[firstLimit + i]);
}

QelNameList* QelStatTracker::NameList() const
{
    return QelNameList::IsLive(static_cast<const ComplexObject*>(nameList_)) ? nameList_ : nullptr;
}

void QelStatTracker::Add(double t)
{
    const QelPtr& v = variable_.object;
    // DValue is reached only for a scalar with storage behind it; otherwise 0 is recorded, so that
    // every call still adds a sample.
    const double value = IsScalarType(v.type) && v.ptr ? v.DValue() : 0.0;
    StatTracker::Add(t, value);
}

bool QelStatTracker::IsStable()
{
    // A limit that is off is skipped without computing its statistic. With all three off the
    // answer is true, whatever the window holds.
    if (cvLimit_.check && PctCV() > cvLimit_.value)
        return false;
    if (slopeLimit_.check && std::fabs(Slope()) > slopeLimit_.value)
        return false;
    if (sdLimit_.check && StdDev() > sdLimit_.value)
        return false;
    return true;
}

void QelStatTracker::UpdateFreq(double interval)
{
    sampleInterval_ = ValidInterval(interval);
    Resize(WindowCapacity(period_, sampleInterval_));
}

// The default settings give " 20s  Slp<1". Limits show two significant digits, so 1234 appears as
// 1.2e+03.
std::string QelStatTracker::State() const
{
    std::string text = Printed(" %ds ", period_);
    if (sdLimit_.check)
        text += " SDev<" + Printed("%1.2g", sdLimit_.value);
    if (cvLimit_.check)
        text += " %CV<" + Printed("%1.2g", cvLimit_.value);
    if (slopeLimit_.check)
        text += " Slp<" + Printed("%1.2g", slopeLimit_.value);
    return text;
}

std::string QelStatTracker::SValue(bool, QelApp* running) const
{
    std::string text = "{";
    // With a live list the id identifies the variable; without one its name is found from the
    // object's address. The text constructor takes either form.
    if (NameList()) {
        text += Printed(" %d ", int(variable_.id));
    } else {
        std::string module;
        text += " " + find_name_from_address(running, variable_.object.ptr, module) + " ";
    }
    text += cvLimit_.Get() + " " + slopeLimit_.Get() + " " + sdLimit_.Get() + " }";
    return text;
}

void QelStatTracker::Write(XML_Writer& writer) const
{
    writer.Write("ID", std::to_string(variable_.id));
    writer.Write("SIZE", std::to_string(period_));
    writer.Write("PCV_CHECK", cvLimit_.check);
    writer.Write("PCV_VALUE", Printed("%g", cvLimit_.value));
    writer.Write("SLP_CHECK", slopeLimit_.check);
    writer.Write("SLP_VALUE", Printed("%g", slopeLimit_.value));
    writer.Write("SDV_CHECK", sdLimit_.check);
    writer.Write("SDV_VALUE", Printed("%g", sdLimit_.value));
}

bool QelStatTracker::Read(XML_Reader& reader)
{
    int32_t id = variable_.id;
    reader.Value("ID", id);
    variable_.id = id;
    int32_t period = period_;
    reader.Value("SIZE", period);
    period_ = period;
    reader.Value("PCV_CHECK", cvLimit_.check);
    reader.Value("PCV_VALUE", cvLimit_.value);
    reader.Value("SLP_CHECK", slopeLimit_.check);
    reader.Value("SLP_VALUE", slopeLimit_.value);
    reader.Value("SDV_CHECK", sdLimit_.check);
    reader.Value("SDV_VALUE", sdLimit_.value);
    // The XML carries the period but no interval, so the window is sized with the interval the
    // tracker already has.
    Resize(WindowCapacity(period_, sampleInterval_));
    QelNameList* list = NameList();
    // With the list gone the answer is false, but the id, period and limits read above stay in
    // place.
    return list && list->ObjectFromID(variable_.id, variable_);
}
