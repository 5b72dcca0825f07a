#pragma once

#include <string>
#include <vector>

#include "values/JObject.h"

class QelStatTracker;
class QelObj;
struct StabLimit;

// The rows of the stability editors. A row edits a value its owner hands it
// (a copy or a plain field; the row owns nothing) and shows its state as
// the text of its list line, which carries the row.
class QSTEditObj : public JObject {
public:
    QSTEditObj(QelStatTracker* tracker, std::string label) : tracker_(tracker), label_(std::move(label)) {}
    virtual ~QSTEditObj() = default;
    QSTEditObj(const QSTEditObj&) = delete;
    QSTEditObj& operator=(const QSTEditObj&) = delete;

    // True when the edit changed something.
    virtual bool Edit() = 0;
    // The row's text.
    virtual std::string State() const = 0;

protected:
    QelStatTracker* tracker_;
    std::string label_;
};

// The variable: a pick list of the name list's single numbers.
class QSTVarEdit : public QSTEditObj {
public:
    QSTVarEdit(QelStatTracker* tracker, std::string label, QelObj* entry)
        : QSTEditObj(tracker, std::move(label)), entry_(entry)
    {
    }
    bool Edit() override;
    std::string State() const override;

private:
    QelObj* entry_;
};

// The period: an integer prompt, held within 5 .. 500 seconds.
class QSTSizeEdit : public QSTEditObj {
public:
    QSTSizeEdit(QelStatTracker* tracker, std::string label, int* period)
        : QSTEditObj(tracker, std::move(label)), period_(period)
    {
    }
    bool Edit() override;
    std::string State() const override;

private:
    int* period_;
};

// One limit: "Check name ?" (Y/N), then its value.
class QSTStabEdit : public QSTEditObj {
public:
    QSTStabEdit(QelStatTracker* tracker, std::string label, StabLimit* limit, std::string name, std::string unit)
        : QSTEditObj(tracker, std::move(label)), limit_(limit), name_(std::move(name)), unit_(std::move(unit))
    {
    }
    bool Edit() override;
    std::string State() const override;

private:
    StabLimit* limit_;
    std::string name_;
    std::string unit_;
};

// One check box of a list of options.
struct CheckBoxEntry {
    std::string label;
    bool on = false;
    std::string State() const { return label + (on ? " - YES" : " - no"); }
};

// A list of options switched on and off ("Log Options").
class QSTLogEdit : public QSTEditObj {
public:
    QSTLogEdit(QelStatTracker* tracker, std::string label, std::vector<CheckBoxEntry>* entries)
        : QSTEditObj(tracker, std::move(label)), entries_(entries)
    {
    }
    bool Edit() override;
    std::string State() const override;
    bool _Any() const;

private:
    std::vector<CheckBoxEntry>* entries_;
};
