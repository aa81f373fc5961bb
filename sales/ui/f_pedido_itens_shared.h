#pragma once

// Shared by the order entry window's product area builder and its handlers.

#include <QString>

namespace tarvo::sales::pedido_itens {

inline QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace tarvo::sales::pedido_itens
