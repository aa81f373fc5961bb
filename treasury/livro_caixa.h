#pragma once

// The cash book's rules: the balance walk behind every balance a cash window shows, the holder's
// last closing, and the one writer of cash entries (with their mirror in a counterpart holder)
// and of closings. Writers take the holder's row first, so that no entry lands in a month being
// closed.

#include "treasury/tdm_caixa_e_bancos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// A holder's closing row (the first one is its initialisation).
struct FechamentoCaixa {
    QDate data;
    double saldo = 0;
};

// The holder's latest closing, or the latest dated on or before `ate` when it is given.
std::optional<FechamentoCaixa> FechamentoPortador(db::Database &db, int company, int codFil,
                                                  int codPort, const QDate &ate = QDate());

// One entry of the walk with the balance after it.
struct LinhaSaldoCaixa {
    int seq = 0;
    QDateTime data;
    QString codCta;
    QString descConta;
    QString historico;
    double vrMovim = 0;
    QString debCred;
    double entrada = 0;
    double saida = 0;
    double saldo = 0;
    QVariant idExtrato;
    QString tipoMovto;
    QString usuarioCad;
    QVariant dtHoraCad;
    QVariant usuarioAlt;
    QVariant dtHoraAlt;
    QString flagConciliacao;
    QVariant idConc;
    QVariant codBaixa;
};

} // namespace tarvo::treasury

// A walk over a year of entries grows its list many times: every member is one of Qt's
// relocatable values (keep them so), so the list moves its rows as bytes.
Q_DECLARE_TYPEINFO(tarvo::treasury::LinhaSaldoCaixa, Q_RELOCATABLE_TYPE);

namespace tarvo::treasury {

struct SaldoCaixa {
    QDate dtUltFechto; // null when the holder was never closed
    double saldoIni = 0;
    double saldoFim = 0;
    QList<LinhaSaldoCaixa> linhas;
};

// The balance rule: the opening balance is the latest closing on or before `inicio` (any when
// null), 0 without one; the entries after that closing and up to `fim` (the latest entry's date
// when null or before `inicio`), leaving "F" out, in DATA then SEQ order, each credit adding
// and each debit subtracting. `filtro` an event code, or empty / "%" for every event.
SaldoCaixa CalculaSaldoCaixa(db::Database &db, int company, int codFil, int codPort,
                             const QDate &inicio, const QDate &fim,
                             const QString &filtro = QString());

// A double entry's mirror: the counterpart holder and the event of its entry (the entry's own
// event when empty); a bank return's mirror carries no settlement code.
struct ContrapartidaCaixa {
    int codPort = 0;
    QString codCta;
    bool comCodBaixa = true;
    QString historico; // the mirror's history; empty: the entry's
};

struct LancamentoGravado {
    int seq = 0;
    std::optional<int> seqContrapartida;
};

// How a writer words the date rule: the settlements' and entry windows' words, or the quick
// entries', which also refuse a holder never initialised and name the last closing's day.
enum class RegraDataLancamento { Geral, LancamentoRapido };

// Writes the entry and, with a counterpart, its mirror (the opposite direction in the
// counterpart holder) with both back-pointers, in one transaction under the holders' locks.
// The entry is a transfer ("T") when its event's group is of type 1 and it was keyed ("N").
// Refuses a date on or before the holder's last closing, or the counterpart's.
LancamentoGravado GravaLancamentoCaixa(
    db::Database &db, const MovimentoCaixa &movimento,
    const std::optional<ContrapartidaCaixa> &contrapartida = std::nullopt,
    RegraDataLancamento regra = RegraDataLancamento::Geral);

// Changes a keyed entry's event, date, amount, direction, history and statement number, under
// the holder's lock, novo.usuarioCad as the changing user. Refuses an integration's entry ("A"), a reconciled one, one of a pair, and
// an old or new date on or before the last closing.
void AlteraLancamentoCaixa(db::Database &db, int company, int seq, const MovimentoCaixa &novo);

// Deletes a keyed entry and its mirror, under both holders' locks. Refuses an integration's
// entry, a reconciled one, one dated on or before its holder's last closing, and a pair whose
// counterpart holder is closed on its date.
void ExcluiLancamentoCaixa(db::Database &db, int company, int seq);

// The next closing of a holder: D0 its last closing, D1 the last day of the month after D0's,
// and the balance at the end of D1 (D0's carried when the period has no entries). Throws
// "Nenhum lançamento encontrado!" for a holder never initialised.
struct PropostaFechamento {
    QDate d0;
    double saldoUltimo = 0;
    QDate d1;
    double saldo = 0;
};
PropostaFechamento PropoeFechamentoCaixa(db::Database &db, int company, int codFil, int codPort);

// The first refusal of closing the holder's month on `data`, or empty: a holder never
// initialised, a date not after the last closing, one the server clock has not reached (from its
// first moment on), and a period (last closing, data] with an entry not reconciled. The window
// asks its question only when this passes; the save checks again under the lock.
QString RecusaFechamentoCaixa(db::Database &db, int company, int codFil, int codPort,
                              const QDate &data);
// Closes the holder's month on `data` with `saldo` as typed, under the holder's lock, refused as
// above.
void FechaMesCaixa(db::Database &db, int company, int codFil, int codPort, const QDate &data,
                   double saldo, const QString &usuario);

// Deletes the holder's newest closing as it stands at the save, under the holder's lock, and
// returns the last closing date it leaves; the initialisation alone is never reopened.
QDate ReabreMesCaixa(db::Database &db, int company, int codFil, int codPort);

// The holder's first row (its opening balance), under the holder's lock; refused when it has one
// already or the date is after `hoje`.
void InicializaPortadorCaixa(db::Database &db, int company, int codFil, int codPort,
                             const QDate &data, double saldo, const QString &usuario,
                             const QDate &hoje);

// The SENHA to store for a password typed in the holder register: the stored one when nothing was
// typed, else a fresh salted hash. Refuses more than 8 characters.
QString SenhaPortadorParaGravar(const QString &digitada, const QString &gravada);

} // namespace tarvo::treasury
