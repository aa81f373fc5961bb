#pragma once

// The payment-forms register's rules (PV_FPG): the checks of a save, the in-use guard, the
// numbering over all companies and the preferred bearer's password.

#include <QString>
#include <QVariant>

namespace tarvo::app {
class ReleasePasswordCheck;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The side the register works for (Tdm_kelm.ModoContasReceber): true when the receivables menu
// opened it, false for the payables menu; the sales menu leaves the last one chosen.
bool ModoContasReceber();
void setModoContasReceber(bool receber);

struct FormaPagto {
    int codigo = 0; // 0: a new form, numbered when saved
    QString descricao;
    QString cheque;     // "S"/"N"; empty: not chosen
    QString fluxoCaixa; // CONSFLXCXA "S"/"N"; empty: not chosen
    bool geraCr = false;
    bool obs = false;
    double desconto = 0.0;
    QString codIntCtb;
    QString descricaoIntCtb;
    bool transfereFiliais = false;
    QVariant filialDestino;
    QVariant codigoFilialDestino;
    QVariant portadorPreferencial;
    QVariant credenciadora;
    int modalidadePdv = 0; // 0 none, 6 card PoS, 7 exchange voucher
    int tipoOperacaoCartao = 2;
    QString codIntStarit;
    QString bandeiraNfce;
};

// The refused check's message, and the sub-page of its field (0 details, 1 point of sale);
// an empty message when the form may be saved.
struct ChecagemFormaPagto {
    QString mensagem;
    int pagina = 0;
    bool erro = false; // a failing query: kind "E"
    bool ok() const { return mensagem.isEmpty(); }
};
ChecagemFormaPagto ValidaCampos(db::Database &db, int company, const FormaPagto &forma);

// Whether a cash-entry parametrisation of the company names the form.
bool FormaPagtoUtilizada(db::Database &db, int company, int codigo);

// Saves the form (a new one gets the highest code of the table plus one, over all companies);
// refuses a form in use with "Alteração não permitida! Forma de Pagamento já utilizada.".
// Returns its code.
int GravaFormaPagto(db::Database &db, int company, FormaPagto forma);
// Refuses a form in use with "Exclusão não permitida! Forma de Pagamento já utilizada.".
void ExcluiFormaPagto(db::Database &db, int company, int codigo);

// The preferred bearer's password: true when the bearer has none, or the typed text matches its
// hash (CX_PORTADOR.SENHA) through the shared release check, whose refusals make the next try
// wait.
bool SenhaPortadorConfere(db::Database &db, app::ReleasePasswordCheck &check, int company,
                          int bearer, const QString &typed);
// Whether the bearer asks for a password at all.
bool PortadorTemSenha(db::Database &db, int company, int bearer);

} // namespace tarvo::receivables
