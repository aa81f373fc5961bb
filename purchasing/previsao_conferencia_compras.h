#pragma once

// The purchase orders' two reports: the financial forecast of their instalments due within a
// period, of open orders, approved orders or both (SP_ERP_PREVISAO_FINANCEIRA_COMPRAS), printed
// by due date; and the blind conference of one order, the receiving checklist of its product
// lines without their quantities (SP_ERP_CONFERENCIA_CEGA_PED_COMPRA), with blanks for the
// checker.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDate>
#include <QDateTime>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// "Ambos", "Abertos", "Aprovados": the values the forecast's filter passes.
enum class FiltroPrevisao { Ambos = 0, Abertos = 1, Aprovados = 2 };

// The instalments (CC_PARCELAS) of the company's orders open ('A') and/or approved ('P') whose
// due date falls within the period, both days included; ordered by due date, order and
// instalment. Columns COD_EMP, COD_FORN, COD_TITULO, SITUACAO, PARCELA, VR_PARCELA, DT_VENCTO,
// DT_VENCTO_ORIG, DESCR_SIT ("Aberto", "Aprovado"), DESCRICAO (the supplier's corporate name,
// 40 characters) and DATA (the order's date).
db::RowSet SP_ERP_PREVISAO_FINANCEIRA_COMPRAS(db::Database &db, int empresa, const QDate &inicial,
                                              const QDate &final, int filtro);

struct CabecalhoPrevisao {
    QString empresa;
    QString periodo; // "dd/mm/aaaa à dd/mm/aaaa", as typed
    QString filtro;  // the chosen filter's caption
    QDateTime emissao;
};

report::Document ImprimePrevisaoFinanceira(const db::RowSet &rows, const CabecalhoPrevisao &c);

// One row per line of the company's order, in item order: COD_EMP, COD_FORN, DATA, SITUACAO,
// COD_PED, COD_PROD (the product's display code), PRODUTO, UNID, CODBARRAS, FORNECEDOR (the
// supplier's corporate name), COMPRADOR, SETOR (the product's stock sector), PREV_ENTREGA,
// OBS (the line's note), FATOR, FATORUN, PE_QTD, PE_UNID and DESCRICAO (the payment term),
// texts cut to their sizes. No rows for a number with no order.
db::RowSet SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(db::Database &db, int empresa, int pedido);

// Whether the company's order of that number is cancelled ('C'); false when there is none.
bool PedidoCompraCancelado(db::Database &db, int empresa, int pedido);

report::Document ImprimeConferenciaCega(const db::RowSet &rows, const QString &empresa,
                                        const QDateTime &emissao);

} // namespace tarvo::purchasing
