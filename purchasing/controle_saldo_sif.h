#pragma once

// The SIF/SISP balance report.
//
// PRC_ERP_CONTROLE_SIF_SALDO (@PCOD_EMP, @PCOD_DIV — the branches as "(1,2)", the code 0 all
// branches —, @PCLASSE_SIF — 0 all —, @PTIPO_EXIB — 0 classification, 1 product, 2 goods type,
// 3 class —, @PDATA_BASE, @PAGRUP — 0 by classification, 1 synthetic): the physical balance at
// the end of the base date of the company's products that carry a SIF/SISP class, summed over
// the branches (CE_MOVIMENTO_ESTOQUE), and its net weight (balance times the product's PESO_LIQ).
// One row per displayed item and SIF/SISP class (per displayed item alone when synthetic, its
// CODIGO_AGRUP then 0); items whose balance is 0 are left out, so a date without stock gives no
// row. UNID is the products' unit when they all share one, else empty. Rows come by
// classification, then description.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

inline constexpr const char *kControleSifSaldo = "PRC_ERP_CONTROLE_SIF_SALDO";

struct FiltroSaldoSif {
    int empresa = 0;
    QString filiais = QStringLiteral("(000)");
    int classeSif = 0;
    int tipoExibicao = 0;
    QDate dataBase;
    int agrupamento = 0;
};

db::RowSet ConsultaSaldoSif(db::Database &db, const FiltroSaldoSif &filtro);

struct CabecalhoSaldoSif {
    QString filiais, classe;
    QDate dataBase;
    int tipoExibicao = 0;
    bool sintetico = false;
    QDateTime emissao;
};
// The synthetic list, or the report by classification (grouped under each class for the
// display types other than the classification).
report::Document ImprimeSaldoSif(const db::RowSet &rows, const CabecalhoSaldoSif &c);

void registerControleSifSaldoRoutine();

} // namespace tarvo::purchasing
