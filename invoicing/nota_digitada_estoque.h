#pragma once

// The fiscal stock a keyed invoice's line is checked against. The window reads a line's
// figure once when the current line changes and paints from it; the save's order check reads
// the linked orders' lines in one statement, the orders bound one by one.

#include "invoicing/nota_digitada.h"

#include <QList>

namespace tarvo::invoicing {

struct EstoqueLinhaNota {
    double estoqueFiscal = 0;  // ESTOQUE_REAL of FN_ERP_ESTOQUE_EMPENHO_FISCAL; 0 when none
    bool exigeSaldo = false;   // INFFATSLDNEG 'S'
};

// The product's fiscal stock in the branch and the company's INFFATSLDNEG.
EstoqueLinhaNota LeEstoqueLinhaNota(db::Database &db, int empresa, int filial,
                                    const QString &produto);

// The line may be invoiced without a release: no stock check, or enough stock above 0.
bool SaldoItemLiberado(const EstoqueLinhaNota &e, double quantidade);
// The grid shows the line in red: checked stock and less than one whole unit.
bool LinhaSemSaldo(const EstoqueLinhaNota &e);

// Whether any line of the linked orders that carries one of the invoice's products asks more
// than the product's fiscal stock in the branch (the window then asks and may release).
bool PedidosComSaldoNegativo(db::Database &db, int empresa, int filial,
                             const QList<int> &pedidos, const QStringList &produtos);

// The save's check of the linked orders' stock (when the CFOP moves stock): false at once when
// INFFATSLDNEG is not 'S' or no order is linked (QtdPedidosVinculados for a coupon integration
// "C", else `nosArvore`, the orders the window's tree shows). A blank PedidosVinculados is
// filled from the invoice's order links first. True when the window must ask and may release.
bool PedidosVinculadosComSaldoNegativo(db::Database &db, NotaDigitada &nota, int filial,
                                       int nosArvore);

} // namespace tarvo::invoicing
