#pragma once

// The save's check that the invoice's CFOPs agree with its references: a return CFOP needs a
// returned invoice, a coupon CFOP a referenced coupon (or an order sold at a point of sale),
// and neither reference may ride on an operation of the other kind.

#include "invoicing/nota_digitada.h"

#include <QList>

namespace tarvo::invoicing {

// Page of the window that holds the references, shown with a refusal that asks for one.
inline constexpr int PaginaReferencias = 2;

// What the invoice's CFOPs make of it, by NF_CFOP (VALIDA_CFOP 'S'): TIPO 0 a return, TIPO 1
// an operation registered at a fiscal printer. The first item whose CFOP is registered decides;
// the header CFOP only when no item has one.
enum class ClasseCfopNf { Nenhuma, Devolucao, Cupom };
ClasseCfopNf ClassificaCfopNf(db::Database &db, const NotaDigitada &nota);

// Whether any of the company's orders was sold at a point of sale with a CF-e key.
bool PedidoTemCupomPDV(db::Database &db, int empresa, const QList<int> &pedidos);

// The orders linked to the keyed invoice (COD_PED of its NF_PEDIDO rows).
QList<int> PedidosVinculados(const NotaDigitada &nota);

// The check itself; the refusal names the page to show when the user must add a reference.
// A complementary invoice (NFE_CHAVEACESSO_NFCOMP filled) skips the return part.
std::optional<RecusaNf> ValidaCFOPDevolucaoCupom(db::Database &db, const NotaDigitada &nota);

} // namespace tarvo::invoicing
