#pragma once

// Purchase follow-up: what the stock-outs of a period cost, per product of one branch.
//
// SP_ERP_ACOMP_COMPRAS (@PCOD_EMP, @PCOD_FIL, @PCOD_FABRIC, @PCOD_CLASSE, @PCOD_SETOR — 0 all —,
// @PCOD_PROD display code or "0", @PORDEM 0..3, @PSITUACAO 'S' active, 'N' inactive, 'T' both,
// @PDT_INI and @PDT_FIM as 'yyyy-mm-dd'), every value bound. Columns and their meaning here:
// - ESTOQUE_ATUAL: the branch's stock now (CE_ESTOQUEFILIAL; no row reads 0).
// - OCIOSIDADE: days of the period whose closing balance was zero or less; the balance of a day
//   is today's stock minus the physical movements (CE_MOVIMENTO_ESTOQUE) dated after it.
// - REPRESENTACAO: over the invoiced ('F') sales orders of the branch dated in the period, the
//   value requested (requested quantity, else quantity, × unit price) minus the value invoiced
//   (the uncancelled items' totals): what the missing goods lost.
// - REPOSICAO: the quantity of the branch's uncancelled purchase orders dated in the period.
// - DATA_ENTRADA: the last physical entry of the period; null when none.
// Only products with a day without stock, a representation or a replacement in the period are
// listed. Order 0: stock, lowest first; 1, 2, 3: idleness, representation, replacement,
// highest first; then description.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

inline constexpr const char *kAcompCompras = "SP_ERP_ACOMP_COMPRAS";

struct FiltroAcompCompras {
    int empresa = 0, filial = 0, fabricante = 0, classe = 0, setor = 0;
    QString produto = QStringLiteral("0");
    int ordem = 0;
    QString situacao = QStringLiteral("S");
    QDate inicio, fim;
};
db::RowSet ConsultaAcompCompras(db::Database &db, const FiltroAcompCompras &filtro);

struct CabecalhoAcompCompras {
    QString filial, fabricante, classe, setor, periodo, situacao, ordem;
    QDateTime emissao;
};
report::Document ImprimeAcompCompras(const db::RowSet &rows, const CabecalhoAcompCompras &cabecalho);

void registerAcompComprasRoutine();

} // namespace tarvo::purchasing
