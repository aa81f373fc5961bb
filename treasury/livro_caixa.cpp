/*
 * Cash entries in CX_MOVIMENTO and closings in CX_FECHAMENTO are read and written here, and a
 * stored closing links the two. It is the sum a balance walk starts from, and the date on or
 * before which entries can no longer be written, changed or deleted. The writers share one shape:
 * a retried transaction, the CX_PORTADOR rows locked first, the rules checked against rows read
 * after the lock, then the write and the commit. PropoeFechamentoCaixa and RecusaFechamentoCaixa
 * take no lock themselves, so FechaMesCaixa runs the refusal again under its own.
 */
#include "treasury/livro_caixa.h"

#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::treasury {

namespace {

using namespace Qt::StringLiterals;

// Only an exact "%" means every event. CalculaSaldoCaixa compares the code with "=", so a filter
// such as "1%" would look for an event with that literal code.
bool todosEventos(const QString &filtro)
{
    const QString f = filtro.trimmed();
    return f.isEmpty() || f == u"%"_s;
}

QDate dataUltimoLancamento(db::Database &db, int company, int codFil, int codPort)
{
    // MAX over no rows still gives one row holding NULL, which becomes a null date.
    // CalculaSaldoCaixa takes that as a holder without entries.
    const QVariant v = db.scalar(u"SELECT MAX(DATA) FROM CX_MOVIMENTO WHERE COD_EMP = ? AND"
                                 " COD_FIL = ? AND COD_PORT = ?"_s,
                                 {company, codFil, codPort});
    return v.isNull() ? QDate() : db::toDate(v);
}

// Read straight from the engine's row, each value converted once: a year's walk reads every
// entry of the holder, and Qt's own read of each row cost more than the balance made of it.
LinhaSaldoCaixa linhaDe(const db::RowView &r)
{
    // The indexes are the column positions of the SELECT in CalculaSaldoCaixa, so a column added
    // or moved there must be moved here too. The fields entrada, saida and saldo stay 0 here, as
    // the walk fills them.
    LinhaSaldoCaixa l;
    l.seq = r.toInt(0);
    l.data = db::toDateTime(r.value(1));
    l.codCta = r.value(2).toString().trimmed();
    l.descConta = r.value(3).toString().trimmed();
    l.historico = r.value(4).toString();
    l.vrMovim = r.toDouble(5);
    l.debCred = r.value(6).toString().trimmed();
    // The members kept as QVariant preserve a database NULL, which a conversion to text or number
    // would turn into an empty value.
    l.idExtrato = r.value(7);
    l.tipoMovto = r.value(8).toString().trimmed();
    l.usuarioCad = r.value(9).toString();
    l.dtHoraCad = r.value(10);
    l.usuarioAlt = r.value(11);
    l.dtHoraAlt = r.value(12);
    l.flagConciliacao = r.value(13).toString().trimmed();
    l.idConc = r.value(14);
    l.codBaixa = r.value(15);
    return l;
}

// A writer with a single holder passes its code twice. The branch is not part of the condition, so
// the rows of that code in every branch are locked, and a writer can lock before it knows the
// counterpart's branch.
void lockPortadores(db::Database &db, int company, int codPort, int outro)
{
    // Code order, so two writers over the same pair never wait on each other crosswise.
    db::lockRows(db,
                 u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_PORT IN (?, ?)"
                 " ORDER BY COD_PORT, COD_FIL"_s,
                 {company, qMin(codPort, outro), qMax(codPort, outro)});
}

// An entry names its counterpart by holder code alone, so the branch is derived: the lowest one
// that has the holder, or `padrao` when none has. Writing and deleting a pair both use this, so
// they check the closings of the same branch.
int filialDoPortador(db::Database &db, int company, int codPort, int padrao)
{
    const QVariant v = db.scalar(
        u"SELECT MIN(COD_FIL) FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_PORT = ?"_s,
        {company, codPort});
    return v.isNull() ? padrao : v.toInt();
}

// Only type "N" leads to a query. An "N" entry whose event belongs to a group of type 1 becomes
// "T"; with another group type, or an event that is not found, it stays "N". An "A" entry is
// returned as it came.
QString tipoMovimento(db::Database &db, const MovimentoCaixa &m)
{
    if (m.tipoMovto.trimmed() != u"N"_s)
        return m.tipoMovto;
    const QVariant tipo = db.scalar(
        u"SELECT G.TIPO FROM CX_CONTAS C JOIN CX_GRUPO G ON G.COD_EMP = C.COD_EMP AND"
        " G.COD_FIL = C.COD_FIL AND G.COD_GRUPO = C.COD_GRUPO"
        " WHERE C.COD_EMP = ? AND C.COD_FIL = ? AND C.COD_CTA = ?"_s,
        {m.codEmp, m.codFil, m.codCta.trimmed()});
    return !tipo.isNull() && tipo.toInt() == 1 ? u"T"_s : m.tipoMovto;
}

// The closing day itself is closed: with a closing on 31/01, an entry of 31/01 is refused and one
// of 01/02 passes. A holder without a closing lets any date through. A null date sorts before
// every valid one, so it is refused as soon as a closing exists.
void exigeAposFechamento(db::Database &db, int company, int codFil, int codPort,
                         const QDate &data, const QString &mensagem)
{
    const std::optional<FechamentoCaixa> f = FechamentoPortador(db, company, codFil, codPort);
    if (f && data <= f->data)
        throw Error(mensagem);
}

const QString kDataFechada = u"A data do movimento deve ser maior que a data do último fechamento!"_s;

// Unlike exigeAposFechamento, a missing closing is itself a refusal here.
void exigeLancamentoRapido(db::Database &db, int company, int codFil, int codPort,
                           const QDate &data)
{
    const std::optional<FechamentoCaixa> f = FechamentoPortador(db, company, codFil, codPort);
    if (!f)
        throw Error(u"Inicialização do portador não encontrada!"_s);
    if (data <= f->data)
        throw Error(u"A data do movimento deve ser maior que a data do último fechamento, dia %1 !"_s
                        .arg(f->data.toString(u"dd/MM/yy"_s)));
}

// The stored entry a change or a delete starts from.
struct Existente {
    int codFil = 0;
    int codPort = 0;
    QDate data;
    QString tipoMovto;
    bool conciliado = false;
    // A NULL column reads as 0, so a value above 0 marks the entry as half of a pair.
    int codPortContpart = 0;
};

// Change and delete call this twice: before the lock to learn which holders to lock, and after it
// for the values their rules are checked on.
Existente existente(db::Database &db, int company, int seq)
{
    QSqlQuery q = db.exec(u"SELECT COD_FIL, COD_PORT, DATA, TIPO_MOVTO, FLAG_CONCILIACAO,"
                          " COD_PORT_CONTPART FROM CX_MOVIMENTO WHERE COD_EMP = ? AND SEQ = ?"_s,
                          {company, seq});
    if (!q.next())
        throw Error(u"Lançamento %1 não encontrado."_s.arg(seq));
    return {q.value(0).toInt(), q.value(1).toInt(), db::toDate(q.value(2)),
            q.value(3).toString().trimmed(), q.value(4).toString().trimmed() == u"S"_s,
            q.value(5).toInt()};
}

// Returns the new SEQ so that the caller can link a pair. The 19 values bind by position, so the
// column list, the markers and the value list must change together. User and history are cut to 30
// and 200 characters, and each entry starts as not reconciled.
int insereMovimento(db::Database &db, const MovimentoCaixa &m)
{
    const int seq = int(db::nextCounterValue(db, u"CX_MOVIMENTO"_s));
    db.write(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA, VR_MOVIM,"
             " DEB_CRED, TIPO_MOVTO, USUARIO_CAD, DT_HORA_CAD, HISTORICO, TIPO_INTEGRACAO,"
             " LOTE_INTEGRACAO, COD_BAIXA, COD_PORT_CONTPART, SEQ_LANC_CONTPART, COD_CTA_CP,"
             " ID_EXTRATO, FLAG_CONCILIACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
             " ?, ?, ?, ?, 'N')"_s,
             {seq, m.codEmp, m.codFil, m.codPort, m.codCta, m.data, m.vrMovim, m.debCred,
              m.tipoMovto, m.usuarioCad.left(30), m.dtHoraCad, m.historico.left(200),
              m.tipoIntegracao, m.loteIntegracao, m.codBaixa, m.codPortContpart,
              m.seqLancContpart, m.codCtaCp, m.idExtrato});
    return seq;
}

// Both the initialisation and the monthly closing are written here, so each stored balance is
// rounded to two decimals and stamped with the server's clock.
void insereFechamento(db::Database &db, int company, int codFil, int codPort, const QDate &data,
                      double saldo, const QString &usuario)
{
    db.write(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO, USUARIO,"
             " DT_HORA) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
             {company, codFil, codPort, data, ArredondaValor(saldo, 2), usuario,
              db::DataHoraServidor(db)});
}

} // namespace

std::optional<FechamentoCaixa> FechamentoPortador(db::Database &db, int company, int codFil,
                                                  int codPort, const QDate &ate)
{
    QString sql = u"SELECT DATA, SALDO FROM CX_FECHAMENTO WHERE COD_EMP = ? AND COD_FIL = ?"
                  " AND COD_PORT = ?"_s;
    QVariantList params{company, codFil, codPort};
    // An invalid `ate` adds no condition, and the newest closing of all comes first in the
    // descending order.
    if (ate.isValid()) {
        sql += u" AND DATA <= ?"_s;
        params << ate;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY DATA DESC"_s, params);
    if (!q.next())
        return std::nullopt;
    return FechamentoCaixa{db::toDate(q.value(0)), q.value(1).toDouble()};
}

// With a closing of 100.00 on 31/01, a credit of 50.00 on 03/02 and a debit of 20.00 on 10/02, the
// lines show 150.00 and 130.00, and saldoFim is 130.00. The walk begins the day after the closing,
// not at `inicio`, so with `inicio` 10/02 the line of 03/02 is still returned. An event filter
// narrows the entries but not the opening balance, which remains that of the whole holder.
SaldoCaixa CalculaSaldoCaixa(db::Database &db, int company, int codFil, int codPort,
                             const QDate &inicio, const QDate &fim, const QString &filtro)
{
    SaldoCaixa s;
    if (const auto f = FechamentoPortador(db, company, codFil, codPort, inicio)) {
        s.dtUltFechto = f->data;
        s.saldoIni = f->saldo;
    }
    QDate ate = fim;
    if (!ate.isValid() || (inicio.isValid() && ate < inicio))
        ate = dataUltimoLancamento(db, company, codFil, codPort);
    // Set before the early return, so a holder without entries ends with its opening balance.
    s.saldoFim = s.saldoIni;
    if (!ate.isValid())
        return s;
    // The left join keeps entries whose event is not in CX_CONTAS, since losing them would change
    // the balance. The COALESCE on TIPO_MOVTO keeps rows where it is NULL, because NULL <> 'F' is
    // not true in SQL.
    QString sql =
        u"SELECT M.SEQ, M.DATA, M.COD_CTA, C.DESCRICAO, M.HISTORICO, M.VR_MOVIM, M.DEB_CRED,"
        " M.ID_EXTRATO, M.TIPO_MOVTO, M.USUARIO_CAD, M.DT_HORA_CAD, M.USUARIO_ALT, M.DT_HORA_ALT,"
        " COALESCE(M.FLAG_CONCILIACAO, 'N'), M.ID_CONC, M.COD_BAIXA FROM CX_MOVIMENTO M"
        " LEFT JOIN CX_CONTAS C ON C.COD_EMP = M.COD_EMP AND C.COD_FIL = M.COD_FIL AND"
        " C.COD_CTA = M.COD_CTA"
        " WHERE M.COD_EMP = ? AND M.COD_FIL = ? AND M.COD_PORT = ? AND M.DATA < ?"
        " AND COALESCE(M.TIPO_MOVTO, ' ') <> 'F'"_s;
    // DATA can carry a time, so the upper limit is the first moment of the next day, exclusive.
    // With `ate` 28/02/2023 the condition is DATA < 01/03/2023 00:00, which takes in an entry of
    // 28/02 at 18:00.
    QVariantList params{company, codFil, codPort, ate.addDays(1).startOfDay()};
    if (s.dtUltFechto.isValid()) {
        sql += u" AND M.DATA >= ?"_s;
        // Entries of the closing day are already inside its stored balance, so starting on that
        // day would count them twice.
        params << s.dtUltFechto.addDays(1).startOfDay();
    }
    if (!todosEventos(filtro)) {
        sql += u" AND M.COD_CTA = ?"_s;
        params << filtro.trimmed();
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY M.DATA, M.SEQ"_s, params);
    double saldo = s.saldoIni;
    db::forEachRowView(q, [&](const db::RowView &r) {
        LinhaSaldoCaixa l = linhaDe(r);
        // Anything other than "C" is taken as a debit.
        if (l.debCred == u"C"_s)
            l.entrada = l.vrMovim;
        else
            l.saida = l.vrMovim;
        // Rounding at each step keeps binary fractions from piling up over a long walk: 0.1 + 0.2
        // gives 0.30000000000000004 before it and 0.30 after.
        saldo = ArredondaValor(saldo + l.entrada - l.saida, 2);
        l.saldo = saldo;
        s.linhas << std::move(l);
    });
    s.saldoFim = saldo;
    return s;
}

LancamentoGravado GravaLancamentoCaixa(db::Database &db, const MovimentoCaixa &movimento,
                                       const std::optional<ContrapartidaCaixa> &contrapartida,
                                       RegraDataLancamento regra)
{
    LancamentoGravado out;
    db::runWithRetries(db, [&] {
        // The body can run more than once, so each try clears the result of the one before and
        // starts again from a fresh copy of the caller's entry.
        out = {};
        db::Transaction tx(db);
        MovimentoCaixa m = movimento;
        lockPortadores(db, m.codEmp, m.codPort, contrapartida ? contrapartida->codPort : m.codPort);
        const QDate data = m.data.date();
        if (regra == RegraDataLancamento::LancamentoRapido)
            exigeLancamentoRapido(db, m.codEmp, m.codFil, m.codPort, data);
        else
            exigeAposFechamento(db, m.codEmp, m.codFil, m.codPort, data, kDataFechada);
        // Settled before the mirror is copied, so that both halves carry the same type.
        m.tipoMovto = tipoMovimento(db, m);
        if (!contrapartida) {
            out.seq = insereMovimento(db, m);
            tx.commit();
            return;
        }
        // The mirror starts as a copy and then changes side. A debit of 100.00 in holder 1 with
        // counterpart 2 gives a credit of 100.00 in holder 2, whose codPortContpart is 1. Date,
        // amount and users stay equal.
        MovimentoCaixa espelho = m;
        espelho.codFil = filialDoPortador(db, m.codEmp, contrapartida->codPort, m.codFil);
        espelho.codPort = contrapartida->codPort;
        espelho.codCta = contrapartida->codCta.trimmed().isEmpty() ? m.codCta : contrapartida->codCta;
        espelho.debCred = DirecaoOposta(m.debCred);
        espelho.codPortContpart = m.codPort;
        espelho.codCtaCp = m.codCta;
        if (!contrapartida->comCodBaixa)
            espelho.codBaixa = QVariant();
        if (!contrapartida->historico.trimmed().isEmpty())
            espelho.historico = contrapartida->historico;
        // Checked before either insert. The counterpart gets the general rule even for a quick
        // entry, so a counterpart without any closing is accepted.
        exigeAposFechamento(db, m.codEmp, espelho.codFil, espelho.codPort, data,
                            u"A data do movimento deve ser maior que a data do último fechamento"
                            " no portador de contra-partida!"_s);
        // These two must be set after the copy above, or the mirror would inherit links meant for
        // the entry.
        m.codPortContpart = contrapartida->codPort;
        m.codCtaCp = espelho.codCta;
        // Each row needs the other's number, and the mirror's exists only once it is inserted. If
        // the entry gets 501 and the mirror 502, the mirror is written pointing to 501 and the
        // update then points 501 to 502.
        out.seq = insereMovimento(db, m);
        espelho.seqLancContpart = out.seq;
        out.seqContrapartida = insereMovimento(db, espelho);
        db.write(u"UPDATE CX_MOVIMENTO SET SEQ_LANC_CONTPART = ? WHERE SEQ = ?"_s,
                 {*out.seqContrapartida, out.seq});
        tx.commit();
    });
    return out;
}

void AlteraLancamentoCaixa(db::Database &db, int company, int seq, const MovimentoCaixa &novo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // This read only tells which holder to lock. The entry may change while the lock is
        // awaited, so it is read again below and the rules use that second reading.
        const int port = existente(db, company, seq).codPort;
        lockPortadores(db, company, port, port);
        const Existente e = existente(db, company, seq);
        if (e.tipoMovto == u"A"_s)
            throw Error(u"Movimento integrado automaticamente, impossível a alteração do"
                        " lançamento!\nProvidencie o cancelamento (estorno) da baixa CP ou CR"_s);
        if (e.conciliado)
            throw Error(u"Movimento já conciliado, impossível a alteração do lançamento!"_s);
        if (e.codPortContpart > 0)
            throw Error(u"Alteração do lançamento não permitida!\nPortador(Contra-Partida)"
                        " vinculado no lançamento!"_s);
        // Both dates are tested: the old one so that no entry leaves a closed period, the new one
        // so that none enters it.
        exigeAposFechamento(db, company, e.codFil, e.codPort, e.data, kDataFechada);
        exigeAposFechamento(db, company, e.codFil, e.codPort, novo.data.date(), kDataFechada);
        db.write(u"UPDATE CX_MOVIMENTO SET COD_CTA = ?, DATA = ?, VR_MOVIM = ?, DEB_CRED = ?,"
                 " HISTORICO = ?, ID_EXTRATO = ?, USUARIO_ALT = ?, DT_HORA_ALT = ?"
                 " WHERE COD_EMP = ? AND SEQ = ?"_s,
                 {novo.codCta, novo.data, novo.vrMovim, novo.debCred, novo.historico,
                  novo.idExtrato, novo.usuarioCad, db::DataHoraServidor(db), company, seq});
        tx.commit();
    });
}

void ExcluiLancamentoCaixa(db::Database &db, int company, int seq)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const Existente antes = existente(db, company, seq);
        // Both holders are locked because the delete removes a row from each, and either of them
        // could be closing its month.
        lockPortadores(db, company, antes.codPort,
                       antes.codPortContpart > 0 ? antes.codPortContpart : antes.codPort);
        const Existente e = existente(db, company, seq);
        if (e.tipoMovto == u"A"_s)
            throw Error(u"Movimento integrado automaticamente, impossível a exclusão do"
                        " lançamento !\nProvidencie o cancelamento (estorno) da baixa CP ou CR"_s);
        if (e.conciliado)
            throw Error(u"Movimento já conciliado, impossível realizar a exclusão do lançamento!"_s);
        exigeAposFechamento(db, company, e.codFil, e.codPort, e.data, kDataFechada);
        if (e.codPortContpart > 0) {
            const int filCp = filialDoPortador(db, company, e.codPortContpart, e.codFil);
            exigeAposFechamento(db, company, filCp, e.codPortContpart, e.data,
                                u"Portador de contra-partida com fechamento executado.Impossível"
                                " exclusão !\nPortador de contra-partida fechado !"_s);
        }
        // Either half may be the one chosen. For the pair 501 and 502, deleting 502 matches 502 by
        // SEQ and 501 by its SEQ_LANC_CONTPART, so no half is left alone.
        db.write(u"DELETE FROM CX_MOVIMENTO WHERE COD_EMP = ? AND (SEQ_LANC_CONTPART = ? OR"
                 " SEQ = ?)"_s,
                 {company, seq, seq});
        tx.commit();
    });
}

PropostaFechamento PropoeFechamentoCaixa(db::Database &db, int company, int codFil, int codPort)
{
    const std::optional<FechamentoCaixa> ultimo = FechamentoPortador(db, company, codFil, codPort);
    if (!ultimo)
        throw Error(u"Nenhum lançamento encontrado!"_s);
    PropostaFechamento p;
    p.d0 = ultimo->data;
    p.saldoUltimo = ultimo->saldo;
    // addMonths keeps the day where it can, so the month's end is worked out apart: a closing on
    // 30/04 leads to 30/05 and then to 31/05. One on 31/01/2023 is clamped to 28/02/2023, which is
    // already the end.
    const QDate seguinte = p.d0.addMonths(1);
    p.d1 = QDate(seguinte.year(), seguinte.month(), seguinte.daysInMonth());
    // With D0 as the start, the walk opens from that same closing and sums the entries from the
    // day after it up to D1.
    p.saldo = CalculaSaldoCaixa(db, company, codFil, codPort, p.d0, p.d1).saldoFim;
    return p;
}

QString RecusaFechamentoCaixa(db::Database &db, int company, int codFil, int codPort,
                              const QDate &data)
{
    const std::optional<FechamentoCaixa> ultimo = FechamentoPortador(db, company, codFil, codPort);
    if (!ultimo)
        return u"Inicialização do portador não encontrada!"_s;
    if (!data.isValid() || data <= ultimo->data)
        return u"A data do fechamento deve ser maior que a do último fechamento, dia %1 !"_s.arg(
            ultimo->data.toString(u"dd/MM/yyyy"_s));
    // A closing for 31/01 is refused at 31/01 00:00:00 exactly and accepted from any later moment
    // of that day.
    if (db::DataHoraServidor(db) <= data.startOfDay())
        return u"Este fechamento só poderá ocorrer após "_s + data.toString(u"dd/MM/yyyy"_s);
    // The limits follow the balance walk: from the day after the last closing to the end of
    // `data`. A NULL flag counts as not reconciled.
    const QVariant pendente = db.scalar(
        u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE COD_EMP = ? AND COD_FIL = ? AND"
        " COD_PORT = ? AND DATA >= ? AND DATA < ? AND COALESCE(FLAG_CONCILIACAO, 'N') <> 'S'"_s,
        {company, codFil, codPort, ultimo->data.addDays(1).startOfDay(),
         data.addDays(1).startOfDay()});
    if (pendente.toInt() > 0)
        return u"Há lançamentos no Caixa e Bancos para este portador ainda não"
               " Conciliados!\rPor favor, realize a Conciliação de todos os lançamentos"
               " para finalizar o Fechamento do Exercício."_s;
    return {};
}

void FechaMesCaixa(db::Database &db, int company, int codFil, int codPort, const QDate &data,
                   double saldo, const QString &usuario)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        lockPortadores(db, company, codPort, codPort);
        // Between the window's check and this lock another user may have closed the month or added
        // an entry, so the whole refusal is evaluated again.
        if (const QString recusa = RecusaFechamentoCaixa(db, company, codFil, codPort, data);
            !recusa.isEmpty())
            throw Error(recusa);
        insereFechamento(db, company, codFil, codPort, data, saldo, usuario);
        tx.commit();
    });
}

QDate ReabreMesCaixa(db::Database &db, int company, int codFil, int codPort)
{
    QDate restante;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        lockPortadores(db, company, codPort, codPort);
        // Newest first, so the first row is the closing to delete and the second is the one that
        // becomes the last. With 31/01, 28/02 and 31/03, the one of 31/03 goes and 28/02 is
        // returned. A single row is the initialisation and is refused.
        QSqlQuery q = db.exec(u"SELECT DATA FROM CX_FECHAMENTO WHERE COD_EMP = ? AND COD_FIL = ?"
                              " AND COD_PORT = ? ORDER BY DATA DESC"_s,
                              {company, codFil, codPort});
        if (!q.next())
            throw Error(u"O primeiro fechamento não pode ser aberto!"_s);
        const QDate ultimo = db::toDate(q.value(0));
        if (!q.next())
            throw Error(u"O primeiro fechamento não pode ser aberto!"_s);
        restante = db::toDate(q.value(0));
        db.write(u"DELETE FROM CX_FECHAMENTO WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PORT = ?"
                 " AND DATA = ?"_s,
                 {company, codFil, codPort, ultimo});
        tx.commit();
    });
    return restante;
}

void InicializaPortadorCaixa(db::Database &db, int company, int codFil, int codPort,
                             const QDate &data, double saldo, const QString &usuario,
                             const QDate &hoje)
{
    // These two checks need no stored data, so they run before a transaction is opened.
    if (!data.isValid())
        throw Error(u"Todos os campos são de preenchimento obrigatório!"_s);
    if (data > hoje)
        throw Error(u"A data não pode ser maior do que a data de hoje"_s);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        lockPortadores(db, company, codPort, codPort);
        // Tested under the lock, so two users initialising the same holder at once cannot both
        // find it without a closing.
        if (FechamentoPortador(db, company, codFil, codPort))
            throw Error(u"O portador selecionado já possui saldo inicial!"_s);
        insereFechamento(db, company, codFil, codPort, data, saldo, usuario);
        tx.commit();
    });
}

QString SenhaPortadorParaGravar(const QString &digitada, const QString &gravada)
{
    // An empty field means "keep the password", so a stored one cannot be cleared this way. The
    // text is not trimmed: blanks count towards the limit of 8 and go into the hash.
    if (digitada.isEmpty())
        return gravada;
    if (digitada.size() > 8)
        throw Error(u"O campo senha deve ter no máximo 8 caracteres!"_s);
    return hashPassword(digitada);
}

} // namespace tarvo::treasury
