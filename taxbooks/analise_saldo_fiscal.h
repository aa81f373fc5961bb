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

// The branch's average-cost closing rows of the month (PMES_ANO, "MM/yyyy") and of the month
// before (PMES_ANO_ANT), for the company's products of the makers and classes listed
// ("(1,2)"; "(000)" all), the product (0 all) and situation (0 all, 1 active, 2 inactive); one
// row per product closed in either month, ordered by PORDEM (0 description, 1 code, 2 entries,
// 3 exits, 4 balance), PTIPO_ORDEM 1 descending, by class first with PAGRUPA_CLASSE 'S'; exits
// valued at the average sale value (PTIPO_VALOR 0) or the month's average cost (1). A choice out
// of its range is refused.
struct PRC_ERP_ANALISE_SALDO_FISCAL_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PMES_ANO;
    QString PMES_ANO_ANT;
    QString PFABRICANTE;
    QString PCLASSE;
    int PCOD_PROD = 0;
    int PSITUACAO = 0;
    int PORDEM = 0;
    int PTIPO_ORDEM = 0;
    QString PAGRUPA_CLASSE;
    int PTIPO_VALOR = 0;
};
db::RowSet PRC_ERP_ANALISE_SALDO_FISCAL(db::Database &db,
                                        const PRC_ERP_ANALISE_SALDO_FISCAL_Args &args);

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
