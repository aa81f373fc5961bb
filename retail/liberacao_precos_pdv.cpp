/*
 * Schedules, cancels and lists releases of prices to the registers of a branch, kept as rows of
 * PV_PDV_CONTROLE_INTEGRACAO_API. Inclusions and cancellations both go through one insert routine,
 * which answers a refusal by return code and message. A save locks the branch row, cancels the
 * pending releases, inserts the new one and then cancels the older ones in force, in one
 * transaction that is run again on a retry. Inside the save a refused step becomes an exception,
 * so the steps before it are not committed. Results carry either a refusal, an error, a success
 * text or a question for the caller.
 */
#include "retail/liberacao_precos_pdv.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// A refusal of the routine inside the save: rolls the transaction back, its text for the clerk.
struct RecusaRotina : Error {
    using Error::Error;
};

// Turns the routine's return code into an exception, since a plain return inside the save would
// let the next steps run on to the commit.
void exigeRetorno(const PRC_INSERE_INTEGRACAO_PDV_Result &r)
{
    if (r.RETORNO != 1)
        throw RecusaRotina(r.MENSAGEM_RETORNO);
}

// Codes of the branch's uncancelled releases whose start compares to `agora` by `condicao`, in
// ascending code order. `condicao` is pasted into the SQL as an operator, so it must stay a
// literal of this code and not come from input. A null STATUS counts as active, and ACAO = 'I'
// keeps the log rows of cancellations out.
QList<int> liberacoes(db::Database &db, int empresa, int filial, const QString &condicao,
                      const QDateTime &agora)
{
    QSqlQuery q = db.exec(u"SELECT COD_INTEGRACAO FROM PV_PDV_CONTROLE_INTEGRACAO_API WHERE "
                          "COD_EMP = ? AND COD_DIV = ? AND ACAO = 'I' AND COALESCE(STATUS, 'A') "
                          "<> 'C' AND DT_VALIDOAPARTIRDE "_s +
                              condicao + u" ? ORDER BY COD_INTEGRACAO"_s,
                          {empresa, filial, agora});
    QList<int> codigos;
    while (q.next())
        codigos << q.value(0).toInt();
    return codigos;
}

void cancela(db::Database &db, const LiberacaoPrecosPdv &l, int codigo)
{
    exigeRetorno(PRC_INSERE_INTEGRACAO_PDV(db, {.PCOD_EMP = l.empresa,
                                                .PCOD_DIV = l.filial,
                                                .PDATAHORAVALIDO = db.serverDateTime(),
                                                .PCOD_USER = l.usuario,
                                                .PACAO = u"C"_s,
                                                .PCOD_INTEGRACAO = codigo}));
}

} // namespace

PRC_INSERE_INTEGRACAO_PDV_Result PRC_INSERE_INTEGRACAO_PDV(db::Database &db,
                                                           const PRC_INSERE_INTEGRACAO_PDV_Args &a)
{
    // RETORNO becomes 1 only after the commit; each early return leaves the transaction
    // uncommitted and explains itself in MENSAGEM_RETORNO.
    PRC_INSERE_INTEGRACAO_PDV_Result r;
    db::Transaction tx(db);
    const QDateTime agora = db.serverDateTime();
    int filial = a.PCOD_DIV;
    int referencia = 0;
    if (a.PACAO == u"C"_s) {
        // The row is locked before its STATUS is read, so a second cancellation of the same
        // release waits and then finds it already cancelled.
        QSqlQuery alvo = db::lockRows(db,
                                      u"SELECT COD_DIV, STATUS, ACAO FROM "
                                      "PV_PDV_CONTROLE_INTEGRACAO_API WHERE COD_EMP = ? AND "
                                      "COD_INTEGRACAO = ?"_s,
                                      {a.PCOD_EMP, a.PCOD_INTEGRACAO.value_or(0)});
        // The code of a cancellation's own log row is refused here too, as its ACAO is not 'I'.
        if (!alvo.next() || alvo.value(2).toString() != u"I"_s) {
            r.MENSAGEM_RETORNO = u"Integração %1 não encontrada."_s.arg(a.PCOD_INTEGRACAO.value_or(0));
            return r;
        }
        if (alvo.value(1).toString() == u"C"_s) {
            r.MENSAGEM_RETORNO = u"A integração já está cancelada"_s;
            return r;
        }
        // The cancellation belongs to the release's branch, whatever branch the caller shows.
        filial = alvo.value(0).toInt();
        referencia = *a.PCOD_INTEGRACAO;
        db.exec(u"UPDATE PV_PDV_CONTROLE_INTEGRACAO_API SET STATUS = 'C' WHERE COD_EMP = ? AND "
                "COD_INTEGRACAO = ?"_s,
                {a.PCOD_EMP, referencia});
    } else if (a.PACAO != u"I"_s) {
        r.MENSAGEM_RETORNO = u"Ação '%1' inválida."_s.arg(a.PACAO);
        return r;
    }
    // Both actions take a new code: a cancellation marks the release and also adds a row pointing
    // to it by COD_INTEGRACAO_REF, which an inclusion leaves null.
    r.COD_INTEGRACAO =
        app::ProximoCodigo(db, u"COD_INTEGRACAO"_s, u"PV_PDV_CONTROLE_INTEGRACAO_API"_s);
    // A cancellation's own row is a log entry, never a release in force.
    db.exec(u"INSERT INTO PV_PDV_CONTROLE_INTEGRACAO_API (COD_INTEGRACAO, COD_EMP, COD_DIV, "
            "DT_VALIDOAPARTIRDE, ACAO, COD_INTEGRACAO_REF, COD_USER, DATA, STATUS) VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?)"_s,
            {r.COD_INTEGRACAO, a.PCOD_EMP, filial, a.PDATAHORAVALIDO, a.PACAO,
             referencia ? QVariant(referencia) : QVariant(QMetaType(QMetaType::Int)), a.PCOD_USER,
             agora, a.PACAO == u"C"_s ? u"C"_s : u"A"_s});
    tx.commit();
    r.RETORNO = 1;
    return r;
}

// Lists inclusions and cancellations dated from PDATADE to PDATAATE, both ends included. A
// cancelled release shows as two rows, the inclusion now CANCELADO and its cancellation. The left
// join keeps rows whose user is not found, with a null APELIDO.
db::RowSet PRC_INTEGRACAO_PDV_LOGS(db::Database &db, const PRC_INTEGRACAO_PDV_LOGS_Args &a)
{
    QString sql = u"SELECT I.COD_INTEGRACAO, I.COD_DIV, CASE I.ACAO WHEN 'I' THEN 'INCLUSÃO' "
                  "ELSE 'CANCELAMENTO' END AS ACAO, I.COD_USER, U.APELIDO, I.DATA, "
                  "I.DT_VALIDOAPARTIRDE, CASE WHEN I.STATUS = 'C' THEN 'CANCELADO' ELSE 'ATIVO' "
                  "END AS STATUS FROM PV_PDV_CONTROLE_INTEGRACAO_API I LEFT JOIN TUSUARIOS U ON "
                  "U.COD_EMPRESA = I.COD_EMP AND U.COD_USER = I.COD_USER WHERE I.COD_EMP = ? AND "
                  "I.DATA >= ? AND I.DATA <= ?"_s;
    QVariantList params{a.PCOD_EMP, a.PDATADE, a.PDATAATE};
    // A branch or user of zero or less, or a blank action, means no filter. The placeholders are
    // positional, so each clause must be added together with its value.
    if (a.PCOD_DIV > 0) {
        sql += u" AND I.COD_DIV = ?"_s;
        params << a.PCOD_DIV;
    }
    if (a.PCOD_USER > 0) {
        sql += u" AND I.COD_USER = ?"_s;
        params << a.PCOD_USER;
    }
    if (!a.PACAO.trimmed().isEmpty()) {
        sql += u" AND I.ACAO = ?"_s;
        params << a.PACAO.trimmed();
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY I.COD_INTEGRACAO"_s, params);
    return db::RowSet::fromQuery(q);
}

ResultadoLiberacaoPdv GravaLiberacaoPrecosPdv(db::Database &db, const LiberacaoPrecosPdv &l,
                                              bool substituiPendente)
{
    ResultadoLiberacaoPdv resultado;
    // Read once, outside the retries, so every attempt writes the same start.
    const QDateTime momento = l.instantaneo ? db.serverDateTime() : l.validoAPartirDe;
    if (!l.instantaneo && momento < db.serverDateTime()) {
        resultado.recusa = u"A data e hora informada não pode ser menor que a data e hora atual"_s;
        return resultado;
    }
    try {
        db::runWithRetries(db, [&] {
            // A retry starts from a clean result, without what a failed attempt had set.
            resultado = {};
            db::Transaction tx(db);
            // The branch row orders two workstations releasing the same branch.
            db::lockRows(db, u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                         {l.empresa, l.filial});
            // One instant serves both lists below, so pending and in force are split at the same
            // point.
            const QDateTime agora = db.serverDateTime();
            const QList<int> pendentes = liberacoes(db, l.empresa, l.filial, u">="_s, agora);
            // Without leave to replace, the caller gets the question; a new call with
            // `substituiPendente` true cancels the pending ones and goes on.
            if (!pendentes.isEmpty() && !substituiPendente) {
                resultado.perguntaSubstituir = true;
                return; // nothing written: the transaction rolls back
            }
            for (int codigo : pendentes)
                cancela(db, l, codigo);
            exigeRetorno(PRC_INSERE_INTEGRACAO_PDV(db, {.PCOD_EMP = l.empresa,
                                                        .PCOD_DIV = l.filial,
                                                        .PDATAHORAVALIDO = momento,
                                                        .PCOD_USER = l.usuario,
                                                        .PACAO = u"I"_s}));
            // Read after the insert, so an immediate release counts as in force. With 5 and 8 in
            // force and a new immediate 11, the list is 5, 8, 11 and only 11 stays; if 11 is
            // scheduled for later, the list is 5, 8 and 8 stays until then.
            QList<int> emVigor = liberacoes(db, l.empresa, l.filial, u"<="_s, agora);
            if (!emVigor.isEmpty())
                emVigor.removeLast(); // the newest in force stays
            for (int codigo : emVigor)
                cancela(db, l, codigo);
            tx.commit();
            resultado.sucesso = u"Agendamento realizado com sucesso"_s;
        });
    } catch (const RecusaRotina &e) {
        resultado = {};
        resultado.erro = e.message();
    }
    return resultado;
}

// Cancels one release that has not started yet; a start equal to the current time is already too
// late. A code not found in the company returns a result with no text set.
ResultadoCancelamentoPdv CancelaLiberacaoPrecosPdv(db::Database &db, int empresa,
                                                   int codIntegracao, int usuario)
{
    ResultadoCancelamentoPdv resultado;
    QSqlQuery q = db.exec(u"SELECT STATUS, DT_VALIDOAPARTIRDE FROM PV_PDV_CONTROLE_INTEGRACAO_API "
                          "WHERE COD_EMP = ? AND COD_INTEGRACAO = ?"_s,
                          {empresa, codIntegracao});
    if (!q.next())
        return resultado;
    if (q.value(0).toString() == u"C"_s) {
        resultado.recusa = u"A integração já está cancelada"_s;
        return resultado;
    }
    if (q.value(1).toDateTime() <= db.serverDateTime()) {
        resultado.recusa = u"Só é permitido o cancelamento de agendamentos futuros"_s;
        return resultado;
    }
    // Ends the read before the routine opens its transaction.
    q.finish();
    PRC_INSERE_INTEGRACAO_PDV_Result r;
    db::runWithRetries(db, [&] {
        // No branch is given: the routine takes it from the release's row. It also checks the
        // status again under its lock, so a cancellation made since the read above comes back as
        // `erro`.
        r = PRC_INSERE_INTEGRACAO_PDV(db, {.PCOD_EMP = empresa,
                                           .PDATAHORAVALIDO = db.serverDateTime(),
                                           .PCOD_USER = usuario,
                                           .PACAO = u"C"_s,
                                           .PCOD_INTEGRACAO = codIntegracao});
    });
    if (r.RETORNO != 1)
        resultado.erro = r.MENSAGEM_RETORNO;
    else
        resultado.sucesso = u"Agendamento cancelado com sucesso"_s;
    return resultado;
}

} // namespace tarvo::retail
