#pragma once

// The fiscal inventory of a branch at a position date and São Paulo's tax-substitution stock
// survey built from it.
//
// The routines (company, branch, position date; one row per product of the company whose
// fiscal balance at the end of the position date in the branch is not zero, by code):
// - SP_ERP_CONSINVENT_FISCAL: COD_PROD, DESCRICAO, UNID, SALDO_QTD (the sum of the branch's
//   CE_MOVIMENTO_ESTOQUE.QTD_FISCAL up to the end of the date), CUSTO_MEDIO (the branch's
//   average-cost closing of the date's month, else of the month before, else the product's
//   VR_COMPRA) and SALDO_VALOR = SALDO_QTD × CUSTO_MEDIO to 5 places.
// - SP_ERP_CONSINVENT_FISCAL_ST: the products of those with a tax line (CE_PRODUTOS_TRIB) of
//   the branch's state with a margin (ST_PERC_MVA) other than zero: NBM, PROCODBAR, COD_PROD,
//   UNID, DESCRICAO, SALDO_QTD, CUSTO_MEDIO, ST_MVA and ST_ALIQ_INT (the greatest of those lines).
// - SP_ERP_CONSINVENT_FISCAL_ST_SP (+ PCLASSES, the stock class codes joined by commas; none:
//   every class): the products with a positive balance and a tax line of the branch's state with
//   an IVA (IVA_ST) other than zero: COD_PROD, QTD, VR_ULT_AQUIS (the product's VR_COMPRA),
//   VALOR_TOTAL = QTD × VR_ULT_AQUIS to cents, ST_ALIQ_INT, IVA_ST, VLR_IMP_DEV (the tax owed
//   as RecalculaLinhaInventarioST gives it, not rounded), TIPO_MERC_ST, DESCRICAO, UNID.

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// A row of the survey list, as the user may have corrected it.
struct LinhaInventarioST {
    int codProd = 0;
    double qtd = 0;
    double vrUltAquis = 0;
    double valorTotal = 0;
    double stAliqInt = 0;
    double ivaSt = 0;
    double vlrImpDev = 0;
    QString tipoMercSt;
    QString descricao;
    QString unid;
};

// The rows of SP_ERP_CONSINVENT_FISCAL_ST_SP's result, in its order.
QList<LinhaInventarioST> LinhasInventarioST(const db::RowSet &rows);

// A corrected row: with a last purchase value, the total is QTD × VR_ULT_AQUIS; with a total,
// the tax owed is total × rate / 100 + total × rate / 100 × IVA / 100 (unrounded, as the
// survey takes it).
void RecalculaLinhaInventarioST(LinhaInventarioST &linha);

// "Calcular": the tax owed by the stock and what is left to pay after the credit typed in
// "Sdo.Credor Aproveitado" (blank: no credit). A credit that is not a number throws Error
// "Sdo.Credor Aproveitado inválido: …".
struct IcmsEstoqueST {
    double totalDevido = 0;
    double aRecolher = 0;
};
IcmsEstoqueST CalculaIcmsEstoqueST(const QList<LinhaInventarioST> &linhas,
                                   const QString &saldoCredor);

// The branch's identification (record 1) and the texts of record 3, as the window shows them.
struct LevantamentoEstoqueST {
    QString cnpj;
    QString ie;
    QString razaoSocial;
    QString finalidade;
    QDate dataLevantamento;
    QString saldoCredor;
    QString totalDevido;
    QString aRecolher;
    QString numParcelas;
};

// The survey file: the UTF-8 mark EF BB BF, then record 1 (branch, row count, survey date),
// one record 2 per row and record 3, fields joined by "|", lines ended by CR LF, all in UTF-8.
QByteArray ArquivoLevantamentoEstoqueST(const LevantamentoEstoqueST &cabecalho,
                                        const QList<LinhaInventarioST> &linhas);

// Numbers as the survey writes them: "." between thousands, "," before `decimals` places.
QString NumeroLevantamento(double value, int decimals);

db::RowSet SP_ERP_CONSINVENT_FISCAL(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                    const QDate &PDT_FIM);
db::RowSet SP_ERP_CONSINVENT_FISCAL_ST(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                       const QDate &PDT_FIM);
db::RowSet SP_ERP_CONSINVENT_FISCAL_ST_SP(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                          const QDate &PDT_FIM, const QString &PCLASSES);

} // namespace tarvo::invoicing
