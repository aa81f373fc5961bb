#pragma once

// Commission I (on settlement), commission on invoicing and Com. II: one seller's finalised
// orders with the commission order entry stored (PV_PEDIDO.VR_COMISSAO), printed as a
// positioned text list, and the settlement of the orders the list holds.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

enum class VarianteComissaoI { Liquidacao, Faturamento, ComissaoII };

struct FiltroComissaoI {
    VarianteComissaoI variante = VarianteComissaoI::Liquidacao;
    int company = 0;
    int vendedor = 0;
    QDate de, ate;            // DT_PG (settlement variants) or DATA (invoicing)
    QDate vendaDe, vendaAte;  // Com. II: DATA
    std::optional<int> fabricante; // invoicing: orders with an item of the maker
    bool soEmAberto = false;  // "Baixa relatório": DT_BX still empty
};

// The orders, each once: COD_PED, NOME_FANTASIA, DATA, DT_PG, VALOR (settlement variants: the
// net value, VR_PEDIDO less the DESCONTO (null as 0) of its invoice's instalments, TITULO NF,
// TIPO "NF", its SERIE, or, without invoice or without instalments of it, of its own TITULO
// COD_PED, TIPO "PD", SERIE "0"; invoicing: VR_PEDIDO) and VR_COMISSAO; the company's orders of
// the seller with SITUACAO "F", ordered by the period's date and the order.
db::RowSet ConsultaComissaoI(db::Database &db, const FiltroComissaoI &f);

// The checks of the print, in order; the message and the control to focus.
struct RecusaComissaoI {
    QString mensagem;
    QString campo;
};
std::optional<RecusaComissaoI> ValidaComissaoI(const FiltroComissaoI &f, bool fabricanteEscolhido);

// The commission column's label: VD_PARAMETRO.DESC_CAMPO_TOTAL_COMISSAOCR, "COMISSAO" when empty.
QString RotuloComissaoI(db::Database &db);

struct ImpressaoComissaoI {
    QString empresa, vendedor, rotuloComissao;
    QDate baixadoEm; // valid after a settlement
};

// The list on the canvas in millimetres, in the fixed-width face: 48 orders a page, then the
// totals on a page of their own.
report::Document ImprimeComissaoI(const db::RowSet &rows, const FiltroComissaoI &f,
                                  const ImpressaoComissaoI &p);

} // namespace tarvo::commissions
