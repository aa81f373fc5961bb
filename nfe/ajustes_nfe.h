#pragma once

// Handing one NF-e back to the NF-e server program.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct SP_ERP_REPOE_NFE_GERACAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PNF = 0;
    QString PSERIE;
    QString POPER;
};

// The NF-e PNF/PSERIE of the branch: POPER "R" puts a not-authorised NF-e back to situation "0"
// (to be generated and sent again); "D" puts one the authority rejected as a duplicate (204,
// 539) at the DANFE step (situation "5", DANFE not printed). Neither touches an authorised,
// denied or cancelled NF-e: it throws Error instead, as it does for an invoice it cannot find.
void SP_ERP_REPOE_NFE_GERACAO(db::Database &db, const SP_ERP_REPOE_NFE_GERACAO_Args &args);

enum class AjusteNFe { Gerar, Duplicidade };

// The checks of the window, then the routine: throws tarvo::Error with the message to show
// ("Selecione a filial desejada.", "Não foi possível encontrar a NF desejada."…). The user
// needs the right to alter "Ajustes Automáticos NFe".
void AjustaNFe(db::Database &db, int filial, const QString &nf, const QString &serie,
               AjusteNFe operacao);

// The question asked before the adjustment.
QString PerguntaAjusteNFe(const QString &nf, AjusteNFe operacao);

} // namespace tarvo::nfe
