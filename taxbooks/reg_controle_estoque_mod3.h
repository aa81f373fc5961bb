#pragma once

// The stock control register, model 3, of one product in one branch for one calendar month:
// the opening balance (the previous month's average-cost closing), the month's entry and exit
// documents through PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03, and the closing balance (the
// month's own closing); and its print, A4 landscape.

#include "framework/core/errors.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

struct PeriodoMod3 {
    QDate DataInicial;      // the month's first day
    QDate DataFinal;        // its last day
    QString MesAnoAnterior; // "12/2023" for January 2024
    QString MesAno;         // "01/2024"
};
PeriodoMod3 CalculaPeriodo(int mes, int ano);

// A closing row of NF_FECHTO_ESTOQUE as printed (zeros when the month has none).
struct PosicaoFechamentoMod3 {
    int produto = 0;
    QString mesAno;
    QString descricao;
    double saldoQtd = 0;
    double saldoValor = 0;
    double custoMedio = 0;
};

// A search that failed: the message to show (kind "E").
class FalhaRegistroMod3 : public Error {
public:
    using Error::Error;
};

struct RegistroMod3 {
    PeriodoMod3 periodo;
    PosicaoFechamentoMod3 abertura;
    db::RowSet movimentos;
    PosicaoFechamentoMod3 fechamento;
};

// The three searches of one print; throws FalhaRegistroMod3 with the message of the one that
// failed. `tipoCusto`: 0 variable average cost, 1 fixed (the month's closing).
RegistroMod3 MontaRegistroMod3(db::Database &db, int empresa, int filial, int produto, int mes,
                               int ano, int tipoCusto);

// The product's items of the branch's fiscal documents whose tax date falls in the period, as
// the month's EFD processing left them, in regular situations only; by date, entries before
// exits, then by number. An entry's cost is its net value plus IPI and ST less the ICMS, PIS
// and COFINS it credits; the running average cost starts from the opening balance (a negative
// one as 0) and takes each entry in. An exit's "Custo Entrada" is its quantity at the running
// average (PTIPO_CUSTO_VENDAS 0) or at the month's closing cost (1); another choice or an
// invalid date is refused.
struct PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    double PCUSTO_MEDIO_INI = 0;
    double PQTD_INI = 0;
    int PTIPO_CUSTO_VENDAS = 0;
};
db::RowSet
PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03(db::Database &db,
                                        const PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03_Args &args);

struct CabecalhoMod3 {
    QString filial, usuario;
    QDateTime emissao;
};

report::Document RelatorioRegContEstMod3(const RegistroMod3 &registro,
                                         const CabecalhoMod3 &cabecalho);

} // namespace tarvo::taxbooks
