#pragma once

#include <string>

#include "values/JObject.h"

class QelNameList;
class RTAxisDef;
class RTChartInfo;

// The items of the graph editor (RTGManager::Edit): each shows one line in a
// list and edits one part of a plot in a dialog of its own (list boxes and
// number prompts of the text console). An item points at a plot, an axis
// and a name list that belong to the graph and must outlive it; items live
// only while an editor runs.
class RTGEditObj : public JObject {
public:
    explicit RTGEditObj(const char* itemName) : name(itemName ? itemName : "") {}
    virtual ~RTGEditObj() = default;
    RTGEditObj(const RTGEditObj&) = delete;
    RTGEditObj& operator=(const RTGEditObj&) = delete;

    // True when the item changed what it edits.
    virtual bool Edit() = 0;
    // The item's line.
    virtual std::string State() const { return {}; }

    const std::string& Name() const { return name; }

protected:
    std::string name;
};

// One plot: its line in the graph editor, and the plot editor (the chart
// type, then the Y and X variables and ranges).
class RTGChartEdit : public RTGEditObj {
public:
    RTGChartEdit(const char* itemName, RTChartInfo& plot);

    // True after Done; Cancel puts back the chart type and both axes.
    bool Edit() override;
    // "Plot #1 < none >", "Plot #1 (StripChart) CO2" or
    // "Plot #1 (XY) CO2 vs. Tleaf".
    std::string State() const override;
    // Strip chart or XY chart; a strip chart's X axis becomes the name
    // list's entry with id 0 (time) when the list has one.
    void EditChartType();

private:
    RTChartInfo* plot;
};

// An axis's variable, picked from the numeric entries of the name list.
class RTGVarEdit : public RTGEditObj {
public:
    RTGVarEdit(const char* itemName, RTAxisDef& axis, const char* prefix, QelNameList* names);

    // Enter takes the entry under the cursor (or none from an empty list)
    // and marks the variable changed; Cancel changes nothing.
    bool Edit() override;
    // The prefix and the variable's label.
    std::string State() const override;

protected:
    QelNameList* names;
    std::string prefix;
    RTAxisDef* axis;
};

// The X variable: a strip chart's X axis is time and is not edited.
class RTGXVarEdit : public RTGVarEdit {
public:
    RTGXVarEdit(const char* itemName, RTChartInfo& plot, const char* prefix, QelNameList* names);

    bool Edit() override;
    std::string State() const override;

private:
    RTChartInfo* plot;
};

// An axis's scaling option, then the limits that option keeps fixed.
class RTGRangeEdit : public RTGEditObj {
public:
    RTGRangeEdit(const char* itemName, RTAxisDef& axis);

    bool Edit() override;
    std::string State() const override;
    // Prompts for the fixed values of the axis's option and repairs them
    // (max above min, a positive step); always true.
    virtual bool Edit2();

protected:
    RTAxisDef* axis;
};

// The X range: a strip chart's kept and shown minutes, else the X axis's
// scaling.
class RTGXRangeEdit : public RTGRangeEdit {
public:
    RTGXRangeEdit(const char* itemName, RTChartInfo& plot);

    bool Edit() override;
    std::string State() const override;

private:
    RTChartInfo* plot;
};
