#pragma once

// Colour helpers of the grids and panels (darker shades of a row or cell colour).

#include <QColor>

namespace tarvo {

class TRyGraphicTools {
public:
    TRyGraphicTools() = delete;

    // Level 0 takes 40 from each component, level 1 takes 80; any other level leaves the colour.
    static QColor DarkenColor(const QColor &color, int level);
    // Red, green and blue each minus `amount`, modulo 256: a component below the amount wraps
    // round to a high value (30 - 40 gives 246). Alpha is kept.
    static QColor SubtractColor(const QColor &color, int amount);
};

} // namespace tarvo
