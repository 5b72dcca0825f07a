#pragma once

#include <cstdint>
#include <string>

#include "xml/XMLHandler.h"

class QelArray;

// An array container: one element node per element of the bound arrays.
// "nodearray" gives each element node its value, "subnodearray" (STRUCT
// values) its sub-nodes. The element nodes are made as the arrays grow and
// only stop being live when they shrink, so they keep their captured values
// and display state. The arrays are captured and reverted as a whole.
//
// The arrays are found again from the bindings at every use: a program may
// free or re-aim an array between two uses, and a pointer kept from the
// last use would then be left dangling.
class XMLArrayHandler : public XMLHandler {
public:
    XMLArrayHandler() = default;

    void _Prep(XMLNode& node) override;
    void _CaptureThisValue(XMLNode& node) override;
    void _RevertThisValue(XMLNode& node) override;
    bool _HasChanged(XMLNode& node) override;
    bool _IsContainer() const override { return true; }
    // Takes the attributes; a report when neither binding names an array.
    void _SetOpts(XMLNode& node, const TagOptions& options) override;
    // Element node n (1-based; 0 appends one), after making both arrays
    // exactly n long; null when there is no such node.
    XMLNode* _GetNode(XMLNode& node, int32_t n) override;
    void _FlushContainers(XMLNode& node) override;
    // A copy takes the captured size but not the captured texts.
    std::unique_ptr<XMLHandler> CopyForNode() const override;
    size_t Bytes() const override;

    // Finds both arrays from the node's bindings.
    void _UpdateArrInfo(const XMLNode& node);
    // The smaller ready count of the arrays that are there, or 0.
    uint32_t _ArraySize() const;

    // Tag text reaches elements up to this index; a larger one names no
    // element (an array is never grown that far from text).
    static constexpr int32_t kMaxElementIndex = 65535;

private:
    QelArray* nodeArr = nullptr;
    std::string nodeArrText;
    QelArray* subArr = nullptr;
    std::string subArrText;
    uint32_t capturedSize = 0;
};
