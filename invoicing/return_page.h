#pragma once

// The return page's rules over the draft: a returned quantity changed by the clerk rescales the
// chosen items from their loaded values and brings the page's figures up to date; the fiscal
// treatment moves ICMS-ST and IPI into the remarks and the other expenses; the simplified
// regime's ICMS credit of an item; the recipient's state.

#include "invoicing/return_draft.h"

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The treatment chosen on the page (NF_TRAT_FISC by company and description).
struct TratamentoDevolucao {
    int codTratFisc = 0;
    QString codFiscal;
    QString textoComp;
    bool destacaStInfCpl = false, destacaIpiInfCpl = false, destacaIpiDevol = false;
    QVariant indFinal, indPres;
};
std::optional<TratamentoDevolucao> LeTratamentoDevolucao(db::Database &db, int company,
                                                         const QString &descricao);

// The clerk's quantity for item `indice`: above what is left to return it is refused and the
// quantity stays; zero or less is refused too (nothing would be left to rescale from). An
// accepted quantity rescales the chosen items and the totals (TotalizaDevolucao).
std::optional<AvisoDevolucao> AlteraQuantidadeDevolucao(db::Database &db, int company,
                                                        DevolucaoRascunho &draft, int indice,
                                                        double quantidade);

// A chosen item's values for its quantity: every proportional field is its loaded value ×
// QTD / QTD_ORG (never a rescale of a rescale), the total and PIS/COFINS from the quantity.
void ReescalaItemDevolucao(const DevolucaoRascunho &draft, ItemDevolucao &item);

// A partial return's page figures and weights from its chosen items, as they stand.
void TotalizaDevolucao(db::Database &db, int company, DevolucaoRascunho &draft);

// The treatment's moves (ValidaTratFiscal), rebuilt from the draft on every pass: the chosen
// items start again from their loaded values (a partial return's figures with them), the
// remark of the treatment is written anew into obsFiscal, and the other expenses that ICMS-ST
// and IPI become are shared over the chosen items to the cent, the last taking the remainder.
void ValidaTratFiscal(db::Database &db, int company, DevolucaoRascunho &draft,
                      const TratamentoDevolucao &t);

// The simplified regime's ICMS credit of an item (CalculaVrICMSSimples): the branch's
// NF_CFG_P.ALIQ_ICMS_ME over the four amounts when the situation (padded to four characters)
// is 00 or 41 in characters 2–3, or 101 or 201 in characters 2–4; else 0.
double CalculaVrICMSSimples(db::Database &db, int company, int branch, const QString &sitTrib,
                            double a, double b, double c, double d);
double CalculaVrICMSSimples(double aliquota, const QString &sitTrib, double a, double b, double c,
                            double d);

// The state of the customer (kind 0) or supplier (kind 1); empty without one.
QString RetornaUFDestinatario(db::Database &db, int company, int codigo, int tipo);

// Field names that differ by the kind of document.
struct CamposItemDevolucao {
    QString desconto, unitario, ipi, aliqIpi, despesas, baseIcms, vrIcms, aliqIcms;
};
CamposItemDevolucao CamposItem(TipoNotaDevolucao tipo);

} // namespace tarvo::invoicing
