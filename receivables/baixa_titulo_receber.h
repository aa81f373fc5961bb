#pragma once

// The rules of the title settlement by hand: the spread of what was received over the chosen
// instalments as interest or discount, the checks before saving (payments, the cash holder's
// password and last closing, the partial rows) and the save through GravaBaixaReceber; and the
// routines behind the "Ficha de Liquidação" (SP_ERP_IMPTITULOCRBAIXADO and
// SP_ERP_IMPTITULOCRBAIXADOFPG).

#include "framework/db/row_set.h"
#include "receivables/baixa_receber.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::app {
class ReleasePasswordCheck;
}

namespace tarvo::receivables {

class SettlementWorkRows;

// Spreads the difference between the payment lines' total R and the documents' total D over
// the rows: R above D is interest, R below D discount, each row the same share rounded to the
// cent and the last row the remainder, so the rows' paid values add up to R. With nothing
// received there is neither interest nor discount. A payment date later than the rows' becomes
// their payment date. Returns R.
double CalcVlrPagoBaixa(SettlementWorkRows &rows);

// The cash-and-banks link of a settlement by hand.
struct VinculoCaixaBaixa {
    bool obrigatorio = false; // CR_PARAMETROS.OBRIG_VINC_CXBC = 'S'
    int portador = 0;         // 0 none
    int contrapartida = 0;
    QString conta;
    QString historico;
    QString senha; // the holder's password as typed
    // "1" the settlement writes its cash movement; "3" the caller's cash entry exists.
    QString modo = QStringLiteral("1");
};

// The simplified settlement (CR_PARAMETROS.COD_CLI_BXCR_OBRG 'S'): one customer at a time, its
// open titles offered at once, and each instalment added paid by the form FPG_BX_SIMPLIFICADA.
bool BaixaSimplificada(db::Database &db);
int FormaPagtoBaixaSimplificada(db::Database &db);

enum class VerificacaoBaixa {
    Aceita,
    Recusada,  // its message was shown
    PedeSenha, // the holder's password is missing or wrong: nothing shown, the panel asks
};

// The checks before saving, in order; each refusal is shown as information. The holder's
// password is checked against its hash (CX_PORTADOR.SENHA) with the growing wait of refused
// tries.
VerificacaoBaixa VerificaBaixaTitulos(db::Database &db, int company, SettlementWorkRows &rows,
                                      const VinculoCaixaBaixa &vinculo,
                                      app::ReleasePasswordCheck &senhas);

// The check of cash holders' passwords, kept for the program.
app::ReleasePasswordCheck &VerificacaoSenhasPortador();

// Saves the rows and their payment lines (blank lines left out) in the link's mode, in one
// transaction.
ResultadoBaixa GravaBaixaTitulos(db::Database &db, const UsuarioBaixa &usuario,
                                 SettlementWorkRows &rows, const VinculoCaixaBaixa &vinculo);

// An open instalment of a customer, as the settlement window takes it.
struct ParcelaAberta {
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    QString serie;
    int parcela = 0;
    QDate vencimento;
    double valor = 0;
    int codCli = 0;
};

// The customer's unpaid instalments of open ('A') effective titles, by due date, title and
// instalment.
QList<ParcelaAberta> ParcelasAbertasCliente(db::Database &db, int company, int codCli);

// Makes a forecast title (CR_TITULO.OPERACAO 'P') effective ('E'), so that it can be settled.
// False when the title is no forecast (any more).
bool EfetivaTituloPrevisao(db::Database &db, int company, int branch, int titulo,
                           const QString &tipo, const QString &serie);

// Appends and posts the work row of an open instalment: the next sequence, interest and
// discount 0, "LIQ.TOT", the balance instalment after the title's last; then spreads the
// payments again.
void AcrescentaLinhaBaixa(db::Database &db, int company, SettlementWorkRows &rows,
                          const ParcelaAberta &p);

// The instalment PPARCELA of title PTITULO (type PTIPO, series PSERIE) of company PCODEMP.
struct SP_ERP_IMPTITULOCRBAIXADO_Args {
    int PCODEMP = 0;
    int PTITULO = 0;
    QString PTIPO;
    int PPARCELA = 0;
    QString PSERIE;
};
using SP_ERP_IMPTITULOCRBAIXADOFPG_Args = SP_ERP_IMPTITULOCRBAIXADO_Args;
// The instalments of the instalment's last settlement batch, or the instalment alone without
// one, with the title's branch, customer and issue date.
db::RowSet SP_ERP_IMPTITULOCRBAIXADO(db::Database &db, const SP_ERP_IMPTITULOCRBAIXADO_Args &args);
// The batch's payments with their payment form.
db::RowSet SP_ERP_IMPTITULOCRBAIXADOFPG(db::Database &db,
                                        const SP_ERP_IMPTITULOCRBAIXADOFPG_Args &args);

} // namespace tarvo::receivables
