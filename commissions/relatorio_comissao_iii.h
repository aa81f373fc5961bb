#pragma once

// The print of the commission report III (on settlement): the summary layout ("Sintético (por
// percentual)") with its seller and order groups and the totals, and after a settlement the
// seller's receipts on new pages of the same document, listing what the settlement marked.

#include "commissions/comissao_liquidacao.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

struct ImpressaoComissaoIII {
    QDate inicio, fim;
    QDateTime emissao;
    QString filial, tipoConsulta, supervisor, vendedor, ordenacao, tipoDocumento; // list texts
    bool porEntrega = false;     // "Dt. Ent." in place of "Dt. Ped."
    bool agruparVendedores = false;
    bool analitico = false;      // "Analítico (destaca produtos)": the rows are per item
    QString empresa, cidade;     // the branch's company name and city, for the receipts
    // The supervisor chosen (0: none) and its list text: with a percentage, the supervisor's
    // report follows.
    int supervisorCodigo = 0;
    // The orders the settlement marked; none: no settlement, no receipts.
    std::optional<QList<int>> quitados;
};

report::Document ImprimeComissaoIII(const db::RowSet &rows, const ImpressaoComissaoIII &p);

// The company's name and city the receipts carry (TEMPRESA.RAZAO_SOCIAL, CIDADE).
std::pair<QString, QString> EmpresaCidadeRecibo(db::Database &db, int company);

// The supervisor's report ("Informações do Supervisor de Vendas"): its base is the net order
// total, its commission base × PERC_COM_SUP / 100; after a settlement its receipt, the amount
// in words in capitals. No pages when the supervisor has no percentage.
void ImprimeSupervisorIII(report::Document &doc, const db::RowSet &rows,
                          const ImpressaoComissaoIII &p);

// The receipts' amount of a seller: the VR_COMISSAO of the settled orders of the seller, each
// order once.
double ComissaoQuitadaVendedor(const db::RowSet &rows, const QList<int> &quitados, int vendedor);

} // namespace tarvo::commissions
