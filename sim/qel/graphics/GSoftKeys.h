#pragma once

#include <string>

#include "console/SoftKeys.h"

class TGraph;

// A soft-key bar drawn in pixels along the bottom 7 rows of a graphics port,
// so that a chart filling the screen keeps its function-key labels in view:
// five filled boxes of 9 characters with the labels cut out of them, and the
// level mark at the left when the bar has several levels. Nothing is saved
// under the bar: blanking it only marks it hidden, and the strip stays until
// the port is redrawn. The port is not owned.
class GSoftKeys : public SoftKeys {
public:
    static constexpr int kLabelWidth = 9;
    static constexpr int kStripHeight = 7;

    GSoftKeys(TGraph* port, int numKeys, bool autoPaint, bool autoBlank, bool indicator);
    explicit GSoftKeys(TGraph* port);
    ~GSoftKeys() override;

    // Draws on another port from now on.
    void Redirect(TGraph* port) { port_ = port; }
    TGraph* Port() const { return port_; }

    void _Show() override;
    void _Erase() override {}
    void _SaveBackground() override {}
    void _RestoreBackground() override {}
    int Height() const override { return kStripHeight; }
    void Height(int) override {}
    MRect LabelRect() const override { return labelRect_; }

protected:
    // Cut to 9 characters, not padded.
    std::string FitLabel(const char* text) const override;

private:
    TGraph* port_;
    MRect labelRect_;
};
