/*
 * Paints a five-box label bar by borrowing the port: _Show saves the port's set-up, windows it
 * onto the bottom strip, draws boxes and labels, then gives the set-up back. The key handling and
 * label storage stay in SoftKeys, which supplies the level and label text used here. Without a
 * port nothing is drawn and the bar is not marked visible.
 */
#include "graphics/GSoftKeys.h"

#include "graphics/GraphState.h"
#include "graphics/IconChar.h"
#include "graphics/TGraph.h"

GSoftKeys::GSoftKeys(TGraph* port, int numKeys, bool autoPaint, bool autoBlank, bool indicator)
    : SoftKeys(kLabelWidth, numKeys, 1, autoPaint, autoBlank, indicator), port_(port)
{
}

GSoftKeys::GSoftKeys(TGraph* port) : GSoftKeys(port, 5, false, false, false) {}

GSoftKeys::~GSoftKeys() = default;

std::string GSoftKeys::FitLabel(const char* text) const
{
    // A null text becomes an empty label; a label of 12 characters keeps its first 9, which just
    // fill a 45-pixel box.
    std::string label = text ? text : "";
    if (label.size() > static_cast<size_t>(kLabelWidth))
        label.resize(static_cast<size_t>(kLabelWidth));
    return label;
}

void GSoftKeys::_Show()
{
    if (!port_)
        return;
    GraphState saved(port_);
    port_->BeginUpdate();

    // The bottom 7 rows of the screen, in units of pixels with y upward.
    const MRect strip = MakeMRect(0, kStripHeight - 1, 239, 0);
    // GSCALE must get the same rectangle as GWINDOW, so that one user unit is one pixel in the
    // coordinates below.
    port_->GWINDOW(strip);
    port_->GSCALE(strip);
    port_->GCLEAR();
    // In exclusive or, the label drawn over a filled box turns its pixels off again; a mode that
    // only sets pixels would lose the text.
    port_->GMODE(glXor);
    port_->GLORG(4);

    // Five boxes of 9 glyphs (45 pixels) two pixels apart, from column 6.
    for (int i = 1; i <= 5; ++i) {
        // Each level covers five keys: at level 1 the third box shows key 5 * 1 + 3 = 8.
        const int key = 5 * LabelLevel() + i;
        const int left = (i - 1) * 47 + 6;
        const int right = left + 44;
        port_->GBOX(2, DRect(left, kStripHeight - 1, right, 0));
        // Origin 4 puts the middle of the label's bottom edge on the pen, so the 5-pixel glyphs
        // take rows 1 to 5 of the box's rows 0 to 6.
        port_->GMOVE((left + right) / 2, 1);
        port_->GLABEL(GetLabel(key).c_str(), 0, 0);
    }
    if (NumLevels() > 1) {
        const char mark = Indicator() ? _Indicator(static_cast<short>(LabelLevel())) : '+';
        // Centred on (2, 3), the mark takes columns 0 to 4 and stays clear of the first box at
        // column 6.
        port_->GMOVE(2, 3);
        port_->GICON(OSIconFont().Icon5x5(mark, 0));
    }

    visible_ = true;
    saved.Restore();
    port_->EndUpdate(false);
}
