#pragma once

// Server routines of the MDF-e services. Each takes @PCOD_EMP and @PCOD_DIV (the issuing branch,
// MDFE_DIV of the load) first:
// - PRC_NFE_CONSROMPARAXMLMDFE: the loads whose manifest is to be written (situations 2, 3 and
//   10 only: a manifest sent, authorised or closed is never re-keyed), one row each with the
//   issuer, vehicle, driver, totals, insurance and technical responsible;
// - PRC_NFE_CONSROMPARAMDFE (@PSITUACAO, a list of situations as "(6,9)"): the loads of the
//   register and closing windows with their situation text;
// - PRC_NFE_CONS_UF_FIM, PRC_NFE_CONS_UF_PERCURSO (@PUF_INI, @PUF_FIM),
//   PRC_NFE_CONS_PROPRIETARIO_VEICULO (@PMDFE_NUM each) and PRC_NFE_CONS_DOCS_MDFE
//   (@PMDFE_NUM, @PROMID): the side data of one manifest.
//
// The load's documents are its invoices (LG_ROMANEIO_ITENS of type 'NF'), unloaded in the city of
// their customer.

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

void registerMdfeRoutines();

// The situations of a list such as "(2,3,4,5,10)"; throws Error on anything but integers.
QList<int> SituacoesMDFe(const QString &lista);

// The text of an MDF-e situation (MDFE_SITUACAO), "" for an unknown one.
QString DescricaoSituacaoMDFe(int situacao);

} // namespace tarvo::nfe
