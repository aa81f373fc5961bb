#pragma once

// Server routines of the MDF-e services. Each takes the company (PCOD_EMP) and the issuing
// branch (PCOD_DIV, MDFE_DIV of the load) first. The load's documents are its invoices
// (LG_ROMANEIO_ITENS of type 'NF'), unloaded in the city of their customer.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// A load's invoices as its manifest counts them: qNFe, vCarga and qCarga (the invoices' gross
// weights) of the MDF-e, and the same figures on the DAMDFE.
struct TotaisCargaMDFe {
    int qtdNFe = 0;
    double valor = 0;     // rounded to 2 places
    double pesoBruto = 0; // rounded to 4 places
};
TotaisCargaMDFe TotaisDaCargaMDFe(db::Database &db, int company, int romid);

// The loads whose manifest is to be written (situations 2, 3 and 10 only: a manifest sent,
// authorised or closed is never re-keyed), one row each with the issuer, vehicle, driver,
// totals, insurance and technical responsible.
db::RowSet PRC_NFE_CONSROMPARAXMLMDFE(db::Database &db, int PCOD_EMP, int PCOD_DIV);

// The loads of the register and closing windows with their situation text; PSITUACAO a list
// of situations as "(6,9)".
db::RowSet PRC_NFE_CONSROMPARAMDFE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                   const QString &PSITUACAO);

// The side data of the manifest PMDFE_NUM: the state it ends in (UF_FIM), the states on the way
// other than PUF_INI and PUF_FIM (UF_PERCURSO), the third-party vehicle's owner and the
// documents of the load PROMID.
db::RowSet PRC_NFE_CONS_UF_FIM(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PMDFE_NUM);

struct PRC_NFE_CONS_UF_PERCURSO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PMDFE_NUM = 0;
    QString PUF_INI;
    QString PUF_FIM;
};
db::RowSet PRC_NFE_CONS_UF_PERCURSO(db::Database &db, const PRC_NFE_CONS_UF_PERCURSO_Args &args);
db::RowSet PRC_NFE_CONS_PROPRIETARIO_VEICULO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             int PMDFE_NUM);
db::RowSet PRC_NFE_CONS_DOCS_MDFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PMDFE_NUM,
                                  int PROMID);

// The situations of a list such as "(2,3,4,5,10)"; throws Error on anything but integers.
QList<int> SituacoesMDFe(const QString &lista);

// The text of an MDF-e situation (MDFE_SITUACAO), "" for an unknown one.
QString DescricaoSituacaoMDFe(int situacao);

} // namespace tarvo::nfe
