#pragma once

#include <QColor>

// The text screen's colours until the user picks others: the panel and its
// render thread start from the same three.
namespace DefaultColors {
inline const QColor text(0, 0, 255);
inline const QColor background(224, 224, 224);
inline const QColor highlight(255, 0, 0);
}  // namespace DefaultColors
