/*
 * Keeps order batches consistent through plain SQL on VD_LOTE_CADPED, its deletion log and the
 * orders that carry the batch code. Batch codes come from the shared code helpers, so nothing is
 * cached here and the state lives in the database. A deletion runs as one unit: log row first,
 * then the batch row, the orders' link and the audit, with each failure reworded for the user. A
 * delivery sequence is exchanged by two conditional updates, which succeed only if both orders
 * still hold the values the caller read.
 */
#include "commercial/lotes_pedido.h"

#include "framework/app/audit_log.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

const QString tabelaLote = QStringLiteral("VD_LOTE_CADPED");

// The driver's own text when there is one, else the error's.
QString textoErro(const Error &e)
{
    // The pointer form of the cast gives null for an Error of another kind, which then falls
    // through to its own message.
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e)) {
        const QString original = dbError->originalMessage();
        if (!original.isEmpty())
            return original;
    }
    return e.message();
}

} // namespace

Recusa VerificaJustificativaLote(const QString &justificativa)
{
    // Lengths are taken after trimming, so padding never helps to reach the minimum: ten letters
    // between ten spaces count as 10 and are refused. Exactly 15 and exactly 80 are accepted.
    const QString texto = justificativa.trimmed();
    if (texto.isEmpty())
        return {QString::fromUtf8("Informe a justificativa da exclusão do título!"), {}};
    if (texto.size() < 15)
        return {QString::fromUtf8(
                    "Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"),
                {}};
    if (texto.size() > 80)
        return {QString::fromUtf8(
                    "Justificativa da exclusão do título deve ter no máximo 80 caracteres!"),
                {}};
    return {};
}

// Cancelled orders count here too, although consultaSequenciaEntrega leaves them out, so a batch
// can have orders and still show an empty delivery list.
bool LoteTemPedidos(db::Database &db, int codEmp, int codLote)
{
    return db.scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_LOTE = ?"),
                     {codEmp, codLote})
               .toInt() > 0;
}

int ProximoCodigoLote(db::Database &db)
{
    return app::ProximoCodigo(db, QStringLiteral("COD_LOTE"), tabelaLote);
}

int UltimoCodigoLote(db::Database &db)
{
    return app::UltimoCodigo(db, QStringLiteral("COD_LOTE"), tabelaLote);
}

int ElevaCodigoLote(db::Database &db, int codigo)
{
    return app::ElevaUltimoCodigo(db, QStringLiteral("COD_LOTE"), tabelaLote, codigo);
}

void GravaAuditoriaLote(db::Database &db, const QString &acao, const QString &imagemAnterior,
                        const QString &imagemAtual)
{
    // The audit names the user of the application context, whereas the deletion log carries the
    // name given in ExclusaoLote.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaLogTabela(db, QStringLiteral("UF_frmAberturaLoteDig"), tabelaLote, user.name, acao,
                        db.serverDateTime(), imagemAnterior, imagemAtual);
}

void ExcluiLotePedido(db::Database &db, const ExclusaoLote &exclusao)
{
    // The log, the deletion and the orders' clearing stand or fall together.
    db::Transaction tx(db);
    // This step has its own handler so that a failure of the log is told apart from a failure of
    // the deletion. The 15 to 80 rule of VerificaJustificativaLote is not applied here; the text
    // is only trimmed.
    try {
        const int seq =
            app::ProximoCodigo(db, QStringLiteral("SEQ"), QStringLiteral("VD_LOTE_CADPED_INU"));
        SP_ERP_INSERE_LOTE_PED_EXC(db, {.PCOD_EMP = exclusao.codEmp,
                                        .PCOD_LOTE = exclusao.codLote,
                                        .PSEQ = seq,
                                        .PUSUARIO = exclusao.usuario.trimmed(),
                                        .PMOTIVO = exclusao.justificativa.trimmed()});
    } catch (const Error &e) {
        throw Error(QString::fromUtf8("Falha na inserção do lote de pedidos %1 do log lotes de "
                                      "pedidos excluídos!\n")
                        .arg(exclusao.codLote) +
                    textoErro(e));
    }
    // Failures of the audit and of the commit also end in this handler and carry the same message
    // as a refused DELETE. Leaving by an exception skips the commit.
    try {
        db.exec(QStringLiteral("DELETE FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND COD_LOTE = ?"),
                {exclusao.codEmp, exclusao.codLote});
        db.exec(QStringLiteral(
                    "UPDATE PV_PEDIDO SET COD_LOTE = NULL WHERE COD_EMP = ? AND COD_LOTE = ?"),
                {exclusao.codEmp, exclusao.codLote});
        GravaAuditoriaLote(db, QStringLiteral("EXCLUIR"), QString(), exclusao.imagem);
        tx.commit();
    } catch (const Error &e) {
        throw Error(QString::fromUtf8("Exclusão não permitida ! (Verifique relacionamentos) \n") +
                    textoErro(e));
    }
}

QString consultaSequenciaEntrega()
{
    // An order without a state is not cancelled.
    return QStringLiteral(
        "SELECT P.*, C.NOME_FANTASIA FROM PV_PEDIDO P LEFT JOIN TCLIENTES C"
        " ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND (P.SITUACAO IS NULL OR P.SITUACAO <> 'C')"
        " ORDER BY P.SEQ_ENTREGA, P.COD_PED");
}

namespace {

// Writes the order's new sequence when it still holds the one read; another workstation's
// move in between refuses the exchange. The order by its number: never analysed, PostgreSQL may
// take the company's orders through a shallower index led by the company.
void gravaSequencia(db::Database &db, int codEmp, int codPed, const QVariant &lida,
                    const QVariant &nova)
{
    const QString sql = QStringLiteral("UPDATE PV_PEDIDO SET SEQ_ENTREGA = ? WHERE ") +
                        db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                        QStringLiteral(" = ? AND COD_PED = ? AND SEQ_ENTREGA");
    // In SQL a comparison with NULL is never true, so an order read without a sequence needs IS
    // NULL; with "= ?" it would match no row and look as if another user had changed it.
    QSqlQuery q = lida.isNull()
                      ? db.exec(sql + QStringLiteral(" IS NULL"), {nova, codEmp, codPed})
                      : db.exec(sql + QStringLiteral(" = ?"), {nova, codEmp, codPed, lida});
    // Zero rows means the order is gone or its sequence is no longer the one read.
    if (q.numRowsAffected() != 1)
        throw Error(QString::fromUtf8("A sequência de entrega do pedido %1 foi alterada por outro "
                                      "usuário. Pesquise o lote novamente.")
                        .arg(codPed));
}

} // namespace

void TrocaSequenciaEntrega(db::Database &db, int codEmp, int codPed, const QVariant &seq,
                           int codPedOutro, const QVariant &seqOutro)
{
    db::Transaction tx(db);
    // With order 10 at 1 and order 20 at 2, order 20 first takes 1 and then order 10 takes 2, so
    // both hold 1 until the second update. If either update throws, the commit is not reached.
    gravaSequencia(db, codEmp, codPedOutro, seqOutro, seq);
    gravaSequencia(db, codEmp, codPed, seq, seqOutro);
    tx.commit();
}

void SP_ERP_INSERE_LOTE_PED_EXC(db::Database &db, const SP_ERP_INSERE_LOTE_PED_EXC_Args &args)
{
    db::Transaction tx(db);
    // The reason is cut to 250 characters before it is stored, whatever the caller passes.
    db.exec(QStringLiteral("INSERT INTO VD_LOTE_CADPED_INU (COD_EMP, COD_LOTE, SEQ,"
                           " USUARIO, MOTIVO, DT) VALUES (?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PCOD_LOTE, args.PSEQ, args.PUSUARIO,
             args.PMOTIVO.left(250), db.serverDateTime()});
    tx.commit();
}

void SP_ERP_EXCLUI_LOTE_PED_EXC(db::Database &db, int PCOD_EMP, int PCOD_LOTE, int PSEQ)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM VD_LOTE_CADPED_INU WHERE COD_EMP = ? AND"
                           " COD_LOTE = ? AND SEQ = ?"),
            {PCOD_EMP, PCOD_LOTE, PSEQ});
    tx.commit();
}

} // namespace tarvo::commercial
