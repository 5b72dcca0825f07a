/*
 * Judges how a benchmark's running time grows with its input size. ParseRow turns each reported
 * row into a size and a table key, Judge compares the two largest sizes of each table, and Report
 * prints the verdicts and sets the overall pass flag. Families whose argument is not a size
 * register themselves in a shared set before main runs, and the recorder asks IsLeftOut before it
 * parses a row.
 */
#include "GrowthCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The set is a function-local static, so it exists by the first call even when that comes from
// another source file's static initialiser, whose order is not fixed.
std::set<std::string>& LeftOut()
{
    static std::set<std::string> families;
    return families;
}

// "1000" or "items:1000" as a number.
bool SizeOf(const std::string& arg, int64_t& size)
{
    const size_t colon = arg.rfind(':');
    const std::string digits = colon == std::string::npos ? arg : arg.substr(colon + 1);
    // A sign, a decimal point or a missing number refuses the argument, so stoll sees digits only.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    size = std::stoll(digits);
    return true;
}

std::string Seconds(double s)
{
    char text[32];
    if (s >= 1)
        std::snprintf(text, sizeof text, "%.3g s", s);
    else if (s >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", s * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g us", s * 1e6);
    return text;
}

}  // namespace

bool GrowthCheck::NotASizeTable(const std::string& family)
{
    LeftOut().insert(family);
    // The result is constant; it lets a namespace-scope constant make the call during start-up.
    return true;
}

bool GrowthCheck::IsLeftOut(const std::string& family)
{
    return LeftOut().count(family) != 0;
}

bool GrowthCheck::ParseRow(const std::string& family, const std::string& args, const std::string& settings,
                           Row& row)
{
    if (args.empty())
        return false;
    const size_t slash = args.find('/');
    if (!SizeOf(args.substr(0, slash), row.size))
        return false;
    row.table = family + "/*";
    if (slash != std::string::npos)
        row.table += args.substr(slash);
    if (!settings.empty())
        row.table += "/" + settings;
    return true;
}

std::vector<GrowthCheck::Verdict> GrowthCheck::Judge(const std::vector<Row>& rows)
{
    std::vector<std::string> order;
    std::map<std::string, std::map<int64_t, double>> tables;
    for (const Row& row : rows) {
        // Written as a negation so that NaN is dropped along with zero and negative times.
        if (!(row.seconds > 0))
            continue;
        auto [it, isNew] = tables.try_emplace(row.table);
        if (isNew)
            order.push_back(row.table);
        // Repetitions of a row: the best time stands for it.
        auto [time, first] = it->second.try_emplace(row.size, row.seconds);
        if (!first)
            time->second = std::min(time->second, row.seconds);
    }
    std::vector<Verdict> verdicts;
    // Walks the tables in order of first appearance, not in the map's alphabetical order.
    for (const std::string& name : order) {
        const std::map<int64_t, double>& sizes = tables[name];
        if (sizes.size() < 2)
            continue;
        const auto larger = std::prev(sizes.end());
        const auto smaller = std::prev(larger);
        Verdict v;
        v.table = name;
        v.smallerSize = smaller->first;
        v.largerSize = larger->first;
        v.smallerSeconds = smaller->second;
        v.largerSeconds = larger->second;
        // Sizes 1000 and 10000 are 3.32 doublings apart; ten times the time then gives 10^(1/3.32)
        // = 2 per doubling, a hundred times gives 4.
        const double doublings = std::log2(double(v.largerSize) / double(v.smallerSize));
        v.perDoubling = std::pow(v.largerSeconds / v.smallerSeconds, 1 / doublings);
        v.passes = v.perDoubling <= kLimitPerDoubling;
        verdicts.push_back(v);
    }
    return verdicts;
}

std::string GrowthCheck::Report(const std::vector<Verdict>& verdicts, bool& allPass)
{
    // With no verdicts the flag stays true, so a run without comparable sizes passes.
    allPass = true;
    std::string text;
    char line[512];
    std::snprintf(line, sizeof line, "\nGrowth check: time at the two largest sizes, at most %.0fx per doubling\n",
                  kLimitPerDoubling);
    text += line;
    std::snprintf(line, sizeof line, "%-48s %21s %21s %8s  %s\n", "table", "sizes", "times", "per 2x", "verdict");
    text += line;
    for (const Verdict& v : verdicts) {
        const std::string sizes = std::to_string(v.smallerSize) + " -> " + std::to_string(v.largerSize);
        const std::string times = Seconds(v.smallerSeconds) + " -> " + Seconds(v.largerSeconds);
        std::snprintf(line, sizeof line, "%-48s %21s %21s %7.2fx  %s\n", v.table.c_str(), sizes.c_str(),
                      times.c_str(), v.perDoubling, v.passes ? "pass" : "FAIL");
        text += line;
        allPass = allPass && v.passes;
    }
    if (verdicts.empty())
        text += "(no table ran two sizes)\n";
    return text;
}
