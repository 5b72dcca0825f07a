/*
 * Works out the pixel size of the picture, its margins and the page in points, limiting the border
 * first so that the picture can be fitted into what remains.
 */
#include "CaptureInfo.h"

#include <algorithm>
#include <cmath>

CaptureLayout captureLayoutFor(const CaptureInfo& request, int dpi, const QSize& lcdSize)
{
    // Keeps the division in points below from dividing by zero.
    const int resolution = std::max(dpi, 1);
    const int maxSide = static_cast<int>(captureMaxPageInches * resolution);
    CaptureLayout layout;
    // Leave room for at least one pixel of picture between the margins.
    layout.border = std::clamp(request.border, 0, (maxSide - 1) / 2);
    const double maxContent = maxSide - 2 * layout.border;
    const auto fit = [maxContent](double pixels) {
        return static_cast<int>(std::clamp(std::trunc(pixels), 1.0, maxContent));
    };

    const double width = request.size.width();
    const double height = request.size.height();
    if (std::isfinite(width) && std::isfinite(height) && width != 0 && height != 0)
        layout.content = QSize(fit(width * resolution), fit(height * resolution));
    else
        layout.content = QSize(fit(lcdSize.width()), fit(lcdSize.height()));

    // Rounds up: at 300 dpi, 900 pixels plus two margins of 10 make 920, or 220.8 points, which
    // gives 221. The product is 64-bit so that it cannot overflow an int.
    const auto points = [resolution](int pixels) {
        return static_cast<int>((qint64(pixels) * 72 + resolution - 1) / resolution);
    };
    layout.pagePoints = QSize(points(layout.content.width() + 2 * layout.border),
                              points(layout.content.height() + 2 * layout.border));
    return layout;
}
