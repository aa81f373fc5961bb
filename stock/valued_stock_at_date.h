#pragma once

// The stock of one branch at a date, valued, and its report.
//
// SP_ERP_CONSINVENT: one row per product whose physical balance at the end of PDT_FIM
// ("yyyy-mm-dd") is not zero. The balance is the branch's current balance less
// every movement of CE_MOVIMENTO_ESTOQUE dated after that day (retroactive movements count at
// their date), so it agrees with the current balance for today. PCUSTO 0 values at the
// product register's cost; 1 at the average cost of the branch's stock closing of PMES_ANO
// ("MM/YYYY"), or of its latest closing before it, or the register's cost when the product was
// never closed. PINC_ICM 0 active, 1 inactive, 2 both; the three lists ("0" = all) filter
// class, maker and sector; rows come ordered by the grouping PORDEM (0 class, 1 sector,
// 2 maker), then description. Weights are the balance times the product's net and gross
// weights; volumes the balance over the product's unit factor (FATOR) when it has one.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "stock/grouped_stock_reports.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct FiltroEstoqueValorData {
    int empresa = 0;
    int filial = 0;
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString grupos = QStringLiteral("0"); // the list of the grouping's dimension
    int situacao = 2;                     // 0 Ativos, 1 Inativos, 2 Ambos
    QDate data;
    int custo = 0; // 0 register, 1 average
};

// Malformed lists, dates, months or choices are refused naming what is wrong.
struct SP_ERP_CONSINVENT_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCOD_CLASSE;
    QString PCOD_FABRIC;
    QString PCOD_SETOR;
    int PINC_ICM = 0;
    int PORDEM = 0;
    QString PDT_FIM;
    int PCUSTO = 0;
    QString PMES_ANO;
};
db::RowSet SP_ERP_CONSINVENT(db::Database &db, const SP_ERP_CONSINVENT_Args &args);

// The routine's arguments as the window passes them: the list in the grouping's parameter and
// "0" in the two others, the day as "yyyy-mm-dd" and its month as "MM/yyyy".
SP_ERP_CONSINVENT_Args ArgumentosEstoqueValorData(const FiltroEstoqueValorData &filtro);
// Runs SP_ERP_CONSINVENT with them.
db::RowSet ConsultaEstoqueValorData(db::Database &db, const FiltroEstoqueValorData &filtro);

struct CabecalhoEstoqueValorData {
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString filial;
    QString situacao;
    QDate data;
    QString custo; // "Cadastro Produto" or "Custo Médio"
    QDateTime emissao;
};
report::Document ImprimeEstoqueValorData(const db::RowSet &rows,
                                         const CabecalhoEstoqueValorData &cabecalho);

} // namespace tarvo::stock
