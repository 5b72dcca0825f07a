#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The growth check every benchmark run ends with. A benchmark family whose
// rows differ in their first argument is a size-against-time table: the
// first argument is the size (the number of items, bytes, lines or samples
// the row works on), the rest of the row's name says which table it is. For
// each table the check compares the time of its two largest sizes and fails
// the table when the time grows more than 3x for every doubling of the size
// (an exponent above log2 3, about 1.58): work that grows with the square
// of the size grows 4x. It bounds no time, only how time grows.
//
// A family whose first argument is not a size (a polynomial's order, say)
// says so with NotASizeTable, so that its rows are left out.
class GrowthCheck {
public:
    struct Row {
        std::string table;   // the row's name with its size left out
        int64_t size = 0;
        double seconds = 0;  // per iteration
    };
    struct Verdict {
        std::string table;
        int64_t smallerSize = 0;
        int64_t largerSize = 0;
        double smallerSeconds = 0;
        double largerSeconds = 0;
        double perDoubling = 0;   // the time's factor per doubling of the size
        bool passes = true;
    };

    // The most a table's time may grow per doubling of its size.
    static constexpr double kLimitPerDoubling = 3.0;

    // Splits a row's name (family, then the arguments, then any settings
    // such as "iterations:1") into its table and size; false for a row with
    // no numeric first argument.
    static bool ParseRow(const std::string& family, const std::string& args, const std::string& settings,
                         Row& row);
    // One verdict a table of at least two sizes, in the order the tables
    // first appear; rows of a table that are left out go unchecked.
    static std::vector<Verdict> Judge(const std::vector<Row>& rows);
    // The verdicts as a table of text, and whether every one passes.
    static std::string Report(const std::vector<Verdict>& verdicts, bool& allPass);

    // Leaves the family's rows out of the check; call it from a static
    // initialiser beside the family's registration.
    static bool NotASizeTable(const std::string& family);
    static bool IsLeftOut(const std::string& family);
};
