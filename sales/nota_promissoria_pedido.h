#pragma once

// The promissory note of an order released against one: 29 lines on the order printer right
// after the order itself, no form feed, so the next print starts below it.

#include "framework/report/text_print.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ContextoImpressaoPedido;

// The note of the company's order; nothing when the order (or its customer) is not found.
std::optional<report::TextPrint> LayoutNotaPromissoriaPedido(db::Database &db, int company,
                                                             int order);

// Lays the note out and sends it through the text channel to ctx.impressora. A missing order
// prints nothing; an unreachable printer gives the text channel's message.
void ImprimeNotaPromissoriaPedido(const ContextoImpressaoPedido &ctx);

} // namespace tarvo::sales
