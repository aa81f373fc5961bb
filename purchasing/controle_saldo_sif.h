#pragma once

// The SIF/SISP balance report.
//
// PRC_ERP_CONTROLE_SIF_SALDO: the physical balance at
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

struct PRC_ERP_CONTROLE_SIF_SALDO_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;    // the branches as "(1,2)"; the code 0: all branches
    int PCLASSE_SIF = 0; // 0: all
    int PTIPO_EXIB = 0;  // 0 classification, 1 product, 2 goods type, 3 class
    QDate PDATA_BASE;
    int PAGRUP = 0; // 0 by classification, 1 synthetic
};
db::RowSet PRC_ERP_CONTROLE_SIF_SALDO(db::Database &db,
                                      const PRC_ERP_CONTROLE_SIF_SALDO_Args &args);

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

} // namespace tarvo::purchasing
