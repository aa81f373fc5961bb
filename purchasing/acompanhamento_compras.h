#pragma once

// Purchase follow-up: what the stock-outs of a period cost, per product of one branch.
//
// SP_ERP_ACOMP_COMPRAS, every value bound. Columns and their meaning here:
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

struct SP_ERP_ACOMP_COMPRAS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_FABRIC = 0; // 0: all, as the two below
    int PCOD_CLASSE = 0;
    int PCOD_SETOR = 0;
    QString PCOD_PROD; // display code, or "0"
    int PORDEM = 0;    // 0 to 3
    QString PSITUACAO; // 'S' active, 'N' inactive, 'T' both
    QDate PDT_INI;
    QDate PDT_FIM;
};
db::RowSet SP_ERP_ACOMP_COMPRAS(db::Database &db, const SP_ERP_ACOMP_COMPRAS_Args &args);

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

} // namespace tarvo::purchasing
