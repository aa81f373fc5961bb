#pragma once

// The fiscal balance analysis of a branch's month: each product's closing of the month before,
// its entries and exits of the month and its closing of the month, from the average-cost
// closing (NF_FECHTO_ESTOQUE), through PRC_ERP_ANALISE_SALDO_FISCAL; and its print, plain or
// grouped by product class, A4 landscape.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// The routine's parameters as the window passes them.
struct ParametrosAnaliseSaldoFiscal {
    int empresa = 0;
    int filial = 0;
    QDate mes;                                     // any day of the month
    QString fabricantes = QStringLiteral("(000)"); // "(1,2)"; "(000)" all
    QString classes = QStringLiteral("(000)");
    int produto = 0;   // 0: all
    int situacao = 0;  // 0 all, 1 active, 2 inactive
    int ordem = 0;     // 0 description, 1 code, 2 entries, 3 exits, 4 closing balance
    int tipoOrdem = 0; // 0 ascending, 1 descending
    bool agrupaClasse = false;
    int tipoValor = 0; // 0 average sale value, 1 average cost
};

// "12/2023" for January 2024.
QString MesAnoAnteriorAnalise(const QDate &mes);

// Runs PRC_ERP_ANALISE_SALDO_FISCAL with its time limit (PostgreSQL), one row per product.
db::RowSet ConsultaAnaliseSaldoFiscal(db::Database &db, const ParametrosAnaliseSaldoFiscal &p);

void registerAnaliseSaldoFiscalRoutine();

// The header texts the window fills before printing.
struct CabecalhoAnaliseSaldoFiscal {
    QString filial, usuario, mesAno, mesAnoAnterior, fabricantes, classes, ordem, tipoOrdem,
        produto, situacao, tipoValor;
    QDateTime emissao;
};

report::Document RelatorioAnaliseSaldoFiscal(const db::RowSet &linhas,
                                             const CabecalhoAnaliseSaldoFiscal &cabecalho,
                                             bool agrupaClasse);

} // namespace tarvo::taxbooks
