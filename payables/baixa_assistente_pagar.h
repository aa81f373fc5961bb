#pragma once

// The payments assistant's search: its filter lists as the assistant's check combos give them,
// the checks before it runs (ValidaFiltrosAssistPagto) and the search of open instalments
// (PRC_ERP_CP_PESQ_ASSISTPAGTO).

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

// A check combo's checked items as the search takes them: codes "(001,002)" (the code before
// the first "-" of each item), quoted codes "('NF','CH')", or quoted whole items for the series
// ("000-TODAS" gives '000'); "()" when nothing is checked.
enum class ListaAssist { Codigos, CodigosTexto, Series };
QString ListaFiltroAssistPagto(const QString &textoCombo, ListaAssist tipo);

struct FiltrosAssistPagto {
    QString filiais, despesas, fornecedores, condicoes, tiposDocto, series;
    std::optional<double> vrParcMin, vrParcMax;
    std::optional<int> titMin, titMax;
    std::optional<QDate> emiMin, emiMax, vctMin, vctMax;
};

// The first refusal, in the assistant's order, with the control to focus ("filiais",
// "fornecedores", "despesas", "condicoes", "tiposDocto", "series", "vrParcMin", "emiMin",
// "titMin", "titMax", "vctMin"); nullopt when the search may run. A list longer than its limit
// (30, 300, 300, 300, 20, 100 characters) is refused with its message; so is a search with
// neither suppliers nor expense accounts.
struct RecusaFiltroAssist {
    QString mensagem;
    QString controle;
};
std::optional<RecusaFiltroAssist> ValidaFiltrosAssistPagto(const FiltrosAssistPagto &f);

struct PRC_ERP_CP_PESQ_ASSISTPAGTO_Args {
    int PCOD_EMP = 0;
    QString PFILIAIS;
    QString PDESPESAS;
    QString PFORNECEDORES;
    QString PCOD_PAGTO;
    QString PTIPO_DOCTO;
    std::optional<double> PVR_PARC_MIN;
    std::optional<double> PVR_PARC_MAX;
    std::optional<int> PCOD_TIT_MIN;
    std::optional<int> PCOD_TIT_MAX;
    QString PSERIE;
    std::optional<QDate> PDT_EMI_MIN;
    std::optional<QDate> PDT_EMI_MAX;
    std::optional<QDate> PDT_VCT_MIN;
    std::optional<QDate> PDT_VCT_MAX;
    QString POPERACAO = QStringLiteral("('E')");
};

// The open instalments (unpaid, of open titles) of the company's titles of the operations
// named (actual "E"), supplier titles of the suppliers listed and expense titles of the accounts
// listed together; a list holding the all-code 0 ("000", "00" or '000') does not restrict, an
// empty one excludes its kind (suppliers, expenses) or restricts nothing (the others). Each
// list is read by db::parseListParameter and bound. Rows by due date, creditor, title and
// instalment: BAIXAR 'N', VR_PARCELA, DT_VENCTO, TITULO, TIPO_TITULO, PARCELA, DOC, FLAG,
// COD_FORN, DESCRICAO (the supplier's company name or the account's description), COD_DIV,
// DT_EMISSAO, ESPECIE, SERIE, OBS_TIT, OBS_PAR, COD_EMP, CPG (the term's description).
db::RowSet PRC_ERP_CP_PESQ_ASSISTPAGTO(db::Database &db,
                                       const PRC_ERP_CP_PESQ_ASSISTPAGTO_Args &args);

} // namespace tarvo::payables
