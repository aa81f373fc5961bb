#include "framework/ui/ry_graphic_tools.h"

namespace tarvo {

QColor TRyGraphicTools::DarkenColor(const QColor &color, int level)
{
    switch (level) {
    case 0:
        return SubtractColor(color, 40);
    case 1:
        return SubtractColor(color, 80);
    default:
        return SubtractColor(color, 0);
    }
}

QColor TRyGraphicTools::SubtractColor(const QColor &color, int amount)
{
    // Wraps instead of stopping at black: the colours chosen by the windows count on it.
    const auto wrap = [amount](int component) { return (component - amount) & 0xFF; };
    const QColor rgb = color.toRgb();
    return QColor(wrap(rgb.red()), wrap(rgb.green()), wrap(rgb.blue()), rgb.alpha());
}

} // namespace tarvo
