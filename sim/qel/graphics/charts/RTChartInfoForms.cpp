// The two outside forms of axis and plot definitions: the elements of a
// graph-definition file and the braced text form the PC exchanges. Both
// carry the variable by its id only; it is bound again from the plot's name
// list when a definition is taken in.
#include <climits>
#include <cstdlib>

#include "graphics/charts/RTChartInfo.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"
#include "values/Parser.h"
#include "values/TextUtils.h"

namespace {

// A token read as an integer the way atoi reads one (leading blanks, a sign
// and digits; anything else gives 0), a value beyond 32 bits kept at the
// nearest end of the range.
int32_t TokenInt(const std::string& token)
{
    const long v = std::strtol(token.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

double TokenReal(const std::string& token)
{
    return std::strtod(token.c_str(), nullptr);
}

}  // namespace

// ---- RTAxisDef -------------------------------------------------------------------------

void RTAxisDef::Write(XML_Writer& writer) const
{
    writer.Write("VAR", int(var.id));
    writer.Write("MIN", min, "%g");
    writer.Write("MAX", max, "%g");
    writer.Write("INC", inc, "%g");
    writer.Write("SCALE", scale);
}

void RTAxisDef::Read(XML_Reader& reader)
{
    reader.Value("VAR", var.id);
    reader.Value("MIN", min);
    reader.Value("MAX", max);
    reader.Value("INC", inc);
    reader.Value("SCALE", scale);
}

std::string RTAxisDef::SValue(bool) const
{
    return "{ " + Printed("%d ", int(var.id)) + Printed("%1.3g ", min) + Printed("%1.3g ", max) +
           Printed("%1.3g ", inc) + Printed("%d", scale) + " }";
}

bool RTAxisDef::SetValue(const std::string& text)
{
    Parser tokens(text);
    std::string token;
    if (!tokens.Next(init_array_delim, token))
        return false;
    const int32_t id = TokenInt(token);
    varChanged = id != var.id;
    var.id = id;
    double* limits[] = {&min, &max, &inc};
    for (double* limit : limits) {
        if (!tokens.Next(init_array_delim, token))
            return false;
        *limit = TokenReal(token);
    }
    if (!tokens.Next(init_array_delim, token))
        return false;
    scale = TokenInt(token);
    RangeCheck();
    return true;
}

// ---- RTChartInfo -----------------------------------------------------------------------

void RTChartInfo::Write(XML_Writer& writer) const
{
    writer.Write("ACTIVE", active);
    if (!active)
        return;
    writer.Write("STRIP", strip);
    writer.Write("SHOWTIME", showTime, "%g");
    writer.Write("SAVETIME", saveTime, "%g");
    writer.Start("YAXIS");
    yAxis.Write(writer);
    writer.End();
    writer.Start("XAXIS");
    xAxis.Write(writer);
    writer.End();
}

void RTChartInfo::Read(XML_Reader& reader)
{
    reader.Value("ACTIVE", active);
    if (active) {
        reader.Value("STRIP", strip);
        reader.Value("SHOWTIME", showTime);
        reader.Value("SAVETIME", saveTime);
        if (reader.Clip("YAXIS")) {
            yAxis.Read(reader);
            reader.Unclip(false);
        }
        if (reader.Clip("XAXIS")) {
            xAxis.Read(reader);
            reader.Unclip(false);
        }
    } else {
        Deactivate();
    }
    UpdateSources(nullptr);
}

std::string RTChartInfo::SValue(bool braces) const
{
    return "{ " + Printed("%d ", active ? 1 : 0) + Printed("%d ", strip ? 1 : 0) + Printed("%g ", showTime) +
           Printed("%g ", saveTime) + yAxis.SValue(braces) + xAxis.SValue(braces) + " }";
}

bool RTChartInfo::SetValue(const std::string& text)
{
    Parser tokens(text);
    std::string token;
    if (!tokens.Next(init_array_delim, token)) {
        // Left in place, but no longer shown or fed.
        active = false;
        return true;
    }
    active = TokenInt(token) != 0;
    const bool wasStrip = strip;
    bool complete = false;
    if (tokens.Next(init_array_delim, token)) {
        strip = TokenInt(token) != 0;
        if (tokens.Next(init_array_delim, token)) {
            showTime = TokenReal(token);
            if (tokens.Next(init_array_delim, token)) {
                saveTime = TokenReal(token);
                complete = true;
            }
        }
    }
    if (tokens.Next(init_array_delim, token)) {
        yAxis.SetValue(token);
        if (tokens.Next(init_array_delim, token))
            xAxis.SetValue(token);
    }
    if (complete) {
        if (yAxis.varChanged || xAxis.varChanged || strip != wasStrip)
            MakeChart();
        UpdateSources(nullptr);
        rescale = true;
        ScaleMe();
    }
    RangeCheck();
    return complete || !active;
}
