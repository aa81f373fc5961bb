#pragma once

// The figures the order consultation window shows under an order: its totals with freight and
// linked returns, and its profitability.

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::sales {

struct TotaisConsultaPedido {
    double total = 0;       // VR_PEDIDO + VR_DESC + freight
    double desconto = 0;    // VR_DESC
    double liquido = 0;     // VR_PEDIDO + returns (returns are negative)
    double devolucao = 0;   // sum of the linked return orders' VR_PEDIDO
    double frete = 0;       // VLR_FRETE when positive, else 0
};
// The order's totals; all zero when the order is not there.
TotaisConsultaPedido TotaisPedidoConsulta(db::Database &db, int company, int order);

// (VR_PEDIDO / VR_CUSTO - 1) x 100 to the cent; none when the cost is zero or null.
std::optional<double> RentabilidadePedido(db::Database &db, int company, int order);

// The boleto and delivery load of the order (or of its invoice, when it has one): the newest
// load carrying the document, its driver and the boleto of the document's instalment; without a
// load, the boleto of the document's own instalment.
struct BoletoRomaneioPedido {
    QVariant romId;
    QString motorista;
    QString seuNumero;
};
BoletoRomaneioPedido ConsultaBolRom(db::Database &db, int company, int order, int branch);

// Whether the user holds the routine (system, menu, item) in the company.
bool UsuarioTemItemMenu(db::Database &db, int company, int user, const QString &system, int menu,
                        int item);

} // namespace tarvo::sales
