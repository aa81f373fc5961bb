#pragma once

// The movement of received cheques between situations (Disponível "0", Depositado "2",
// Programado "3", Devolvido "4") in batches. A cheque waiting in a batch carries the mark of the
// situation it came from ("6"–"9") in TS_CHEQUE itself, so the batch is shared by the company's
// workstations. Applying a batch writes, in one transaction, the cash entry (or pair) of its
// total and each cheque's destination, only on cheques that still carry the mark the clerk saw.
// Everything is of one company; refusals are thrown as tarvo::Error, never shown here.

#include "treasury/livro_caixa.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// In the order of the window's radio items.
enum class SituacaoCheque { Disponivel, Depositado, Programado, Devolvido };

QString CodigoSituacao(SituacaoCheque s);  // "0", "2", "3", "4"
QString MarcaSituacao(SituacaoCheque s);   // "6", "7", "8", "9"
QString CaptionSituacao(SituacaoCheque s); // "Disponível", "Depositado", …
// The situation a selection mark records; none for a status that is no mark.
std::optional<SituacaoCheque> SituacaoDaMarca(const QString &status);

struct ChequeMovimentacao {
    int chequeId = 0;
    int codFil = 0;
    QString codBan, agencia, contaCorrente, numCheq, status, nome, cpf;
    double valor = 0;
    QDate dataPagto, dataMovto;
    QDate depData, dprData, devData;
    int depCodCc = 0;
    int devAlinea = 0;
};

struct FiltroOrigemCheques {
    int company = 0;
    int codFil = 0;
    SituacaoCheque origem = SituacaoCheque::Disponivel;
    QDate dataPagto, dataMovto;             // equal when valid
    QString banco, agencia, contaCorrente; // equal to the trimmed text when not blank
};

// The origin list: cheques of the company and branch in the origin's situation, by good-for
// date and id.
QList<ChequeMovimentacao> ChequesOrigem(db::Database &db, const FiltroOrigemCheques &filtro);
// The batch: the company's cheques carrying a mark, by good-for date and id.
QList<ChequeMovimentacao> ChequesSelecionados(db::Database &db, int company);
// The sum of the amounts, added in cents.
double TotalCheques(const QList<ChequeMovimentacao> &cheques);

// Marks each listed cheque still in the origin's situation; returns how many took the mark.
int MarcaCheques(db::Database &db, int company, SituacaoCheque origem, const QList<int> &ids);
// Takes each listed cheque still carrying a mark back to `para`, or without one to the
// situation its own mark records (never a blank status); returns how many went back.
int DesmarcaCheques(db::Database &db, int company, std::optional<SituacaoCheque> para,
                    const QList<int> &ids);

// The cash entry of a batch: the holder, its account (direction and code from CX_CONTAS), an
// optional counterpart holder (0: none) and the history.
struct LancamentoCheques {
    int codPort = 0;
    QString codCta;
    int codPortCp = 0;
    QString historico;
};

struct MovimentacaoCheques {
    int company = 0;
    int codFil = 0;
    SituacaoCheque origem = SituacaoCheque::Disponivel;
    SituacaoCheque destino = SituacaoCheque::Depositado;
    QDate data;        // the destination's date (none for Disponível)
    int codCc = 0;     // deposit or scheduled account
    int codAlinea = 0; // return reason
    QString usuario;   // the clerk's name for the stamps
    // The batch as the clerk saw it: each cheque with the mark it showed.
    QList<ChequeMovimentacao> selecionados;
    std::optional<LancamentoCheques> caixa;
};

// The date of the batch's cash entry: the destination's own date, the server's for Disponível.
QDate DataLancamentoMovimentacao(db::Database &db, const MovimentacaoCheques &m);

// The first refusal of the batch before the question, or empty: the destination's date,
// account or reason missing, an empty batch; with a holder, one never initialised, an entry date
// on or before its last closing, no account.
QString RecusaMovimentacao(db::Database &db, const MovimentacaoCheques &m);

struct ResultadoMovimentacao {
    int cheques = 0;
    double total = 0;
    std::optional<LancamentoGravado> lancamento;
};
// Applies the batch in one transaction (run again on a lost race): the cheques locked, every one
// still carrying the mark the clerk saw (else "Um ou mais cheques da seleção foram
// movimentados por outro usuário. Nada foi gravado."), the cash entry of their total through
// the cash book's writer (TIPO_INTEGRACAO 2) and each cheque's destination columns and status.
ResultadoMovimentacao AplicaMovimentacaoCheques(db::Database &db, const MovimentacaoCheques &m);

} // namespace tarvo::treasury
