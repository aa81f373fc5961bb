/*
 * Writes the audit trail of an order: a snapshot of the order and its movement type's flags goes
 * into PV_PEDIDO_AUDITORIA under a new ID_ALT. The usual path is MontaEntradaAuditoriaPedido to
 * read the snapshot, optionally AplicaFlagsUltimaAuditoria to swap its flags for those last
 * audited, then GravaAuditoriaPedido to number and insert it. The insert itself goes through
 * SP_ERP_INSERE_PV_PEDIDO_AUDITORIA, driven by a table pairing columns with argument members.
 */
#include "sales/pedido_auditoria.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::sales {

namespace {

using Args = SP_ERP_INSERE_PV_PEDIDO_AUDITORIA_Args;

// The table's columns in the routine's parameter order.
const std::pair<const char *, QVariant Args::*> colunas[] = {
    {"COD_EMP", &Args::PCOD_EMP},
    {"ID_ALT", &Args::PID_ALT},
    {"COD_PED", &Args::PCOD_PED},
    {"COD_PAGTO", &Args::PCOD_PAGTO},
    {"COD_VEND", &Args::PCOD_VEND},
    {"DT_ENTREGA", &Args::PDT_ENTREGA},
    {"QTD_ITENS", &Args::PQTD_ITENS},
    {"VR_PEDIDO", &Args::PVR_PEDIDO},
    {"TIPO_MOVTO_ANT", &Args::PTIPO_MOVTO_ANT},
    {"TIPO_MOVTO_NOVO", &Args::PTIPO_MOVTO_NOVO},
    {"ACAO", &Args::PACAO},
    {"USUARIO", &Args::PUSUARIO},
    {"DATA", &Args::PDATA},
    {"MOVTO_TIPO", &Args::PMOVTO_TIPO},
    {"MOVTO_HAB_VENDA", &Args::PMOVTO_HAB_VENDA},
    {"MOVTO_HAB_ESTOQUE", &Args::PMOVTO_HAB_ESTOQUE},
    {"MOVTO_HAB_FINANCEIRO", &Args::PMOVTO_HAB_FINANCEIRO},
    {"MOVTO_DEVOLUCAO", &Args::PMOVTO_DEVOLUCAO},
    {"MOVTO_DESCONTO", &Args::PMOVTO_DESCONTO},
    {"MOVTO_EXIGE_LIB_FAT", &Args::PMOVTO_EXIGE_LIB_FAT},
    {"MOVTO_COD_TRAT_FISC_EST", &Args::PMOVTO_COD_TRAT_FISC_EST},
    {"MOVTO_COD_TRAT_FISC_FORA", &Args::PMOVTO_COD_TRAT_FISC_FORA},
    {"COD_LOTE_ATUAL", &Args::PCOD_LOTE_ATUAL},
    {"COD_LOTE_ANT", &Args::PCOD_LOTE_ANT},
    {"DT_ENT_LOTE", &Args::PDT_ENT_LOTE},
    {"USUARIO_ENT_LOTE", &Args::PUSUARIO_ENT_LOTE},
    {"DT_SAIDA_LOTE", &Args::PDT_SAIDA_LOTE},
    {"USUARIO_SAIDA_LOTE", &Args::PUSUARIO_SAIDA_LOTE},
    {"JANELA_ENTRADA", &Args::PJANELA_ENTRADA},
    {"JANELA_SAIDA", &Args::PJANELA_SAIDA},
    {"SEQ_ENTREGA", &Args::PSEQ_ENTREGA},
};

// Makes blank text and NULL the same, so the audit row holds NULL for both. Other text is returned
// as read, without trimming: the trim serves the test alone.
QVariant textoOuNulo(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toString());
}

} // namespace

// Names, markers and values grow together in one loop, which keeps each value under its own
// column; a new column needs an entry in colunas and nothing here. Since every listed column is
// named in the INSERT, an argument left unset is sent as a null value and a default defined on the
// column does not apply.
void SP_ERP_INSERE_PV_PEDIDO_AUDITORIA(db::Database &db,
                                       const SP_ERP_INSERE_PV_PEDIDO_AUDITORIA_Args &args)
{
    QStringList nomes;
    QStringList marcas;
    QVariantList valores;
    for (const auto &[nome, membro] : colunas) {
        nomes << QString::fromLatin1(nome);
        marcas << QStringLiteral("?");
        valores << args.*membro;
    }
    // ID_ALT is the one argument checked, and before the database is touched; the caller must have
    // drawn the number already.
    if (args.PID_ALT.isNull())
        throw Error(QStringLiteral("Código da alteração (ID_ALT) não informado."));
    db.exec(QStringLiteral("INSERT INTO PV_PEDIDO_AUDITORIA (%1) VALUES (%2)")
                .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
}

// Reads the order as it stands at the moment of the call, so whether it runs before or after a
// change decides which state the audit row shows.
EntradaAuditoriaPedido MontaEntradaAuditoriaPedido(db::Database &db, int company, int order,
                                                   ContagemItensAuditoria contagem)
{
    // Stays empty for the other counting modes, which count every item. COALESCE matters here: a
    // NULL flag compared with 'S' yields NULL, and the item would drop out of the count instead of
    // being counted as not cut or not cancelled.
    QString filtroItens;
    if (contagem == ContagemItensAuditoria::NaoCortados)
        filtroItens = QStringLiteral(" AND COALESCE(I.CORTE, 'N') <> 'S'");
    else if (contagem == ContagemItensAuditoria::NaoCancelados)
        filtroItens = QStringLiteral(" AND COALESCE(I.CANCELADO, 'N') <> 'S'");
    // The LEFT JOIN keeps an order whose movement type has no row in VD_TIPOMOVTO; its flags are
    // then NULL. Items are counted in a subquery, so they cannot multiply the order's row. Both
    // placeholders are filled by one arg call, which does not search the inserted text for further
    // markers.
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT P.COD_PAGTO, P.COD_VEND, P.DT_ENTREGA, P.TIPO_MOVTO, P.VR_PEDIDO, T.TIPO,"
            " T.HAB_VENDA, T.HAB_ESTOQUE, T.HAB_FINANCEIRO, T.DEVOLUCAO, T.DESCONTO,"
            " T.EXIGE_LIB_FAT, T.COD_TRAT_FISC_EST, T.COD_TRAT_FISC_FORA,"
            " (SELECT COUNT(*) FROM PV_PED_ITEM I WHERE I.COD_EMP = P.COD_EMP"
            " AND I.COD_PED = P.COD_PED%1)"
            " FROM PV_PEDIDO P"
            " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
            " WHERE %2 = ? AND P.COD_PED = ?")
            .arg(filtroItens, db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP"))),
        {company, order});
    if (!q.next())
        throw Error(QStringLiteral("Pedido %1 não encontrado.").arg(order));
    EntradaAuditoriaPedido e;
    e.COD_EMP = company;
    e.COD_PED = order;
    // The positions follow the SELECT list, so a column added in the middle of that list shifts
    // every index after it.
    e.COD_PAGTO = q.value(0);
    e.COD_VEND = q.value(1);
    e.DT_ENTREGA = q.value(2).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(2)));
    e.TIPO_MOVTO = q.value(3);
    // A NULL total is recorded as 0, unlike the payment term and the seller, which keep their
    // NULL.
    e.VR_PEDIDO = q.value(4).toDouble();
    e.MOVTO_TIPO = textoOuNulo(q.value(5));
    e.MOVTO_HAB_VENDA = textoOuNulo(q.value(6));
    e.MOVTO_HAB_ESTOQUE = textoOuNulo(q.value(7));
    e.MOVTO_HAB_FINANCEIRO = textoOuNulo(q.value(8));
    e.MOVTO_DEVOLUCAO = textoOuNulo(q.value(9));
    e.MOVTO_DESCONTO = textoOuNulo(q.value(10));
    e.MOVTO_EXIGE_LIB_FAT = textoOuNulo(q.value(11));
    e.MOVTO_COD_TRAT_FISC_EST = q.value(12);
    e.MOVTO_COD_TRAT_FISC_FORA = q.value(13);
    e.QTD_ITENS = q.value(14).toInt() + (contagem == ContagemItensAuditoria::TodosMaisUm ? 1 : 0);
    return e;
}

// Replaces the movement flags and the two fiscal treatment codes with those of the order's latest
// audit row; the item count, total, dates and TIPO_MOVTO keep the values already in the entry. It
// belongs between building the entry and saving it. With no earlier audit row it returns false and
// leaves the entry unchanged.
bool AplicaFlagsUltimaAuditoria(db::Database &db, int company, int order,
                                EntradaAuditoriaPedido &entrada)
{
    // Descending ID_ALT puts the most recent audit row first, and just that row is read.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT MOVTO_TIPO, MOVTO_HAB_VENDA, MOVTO_HAB_ESTOQUE, "
                       "MOVTO_HAB_FINANCEIRO, MOVTO_DEVOLUCAO, MOVTO_DESCONTO, "
                       "MOVTO_EXIGE_LIB_FAT, MOVTO_COD_TRAT_FISC_EST, "
                       "MOVTO_COD_TRAT_FISC_FORA FROM PV_PEDIDO_AUDITORIA WHERE COD_EMP "
                       "= ? AND COD_PED = ? ORDER BY ID_ALT DESC"),
        {company, order});
    if (!q.next())
        return false;
    // Copied as stored, without textoOuNulo, so the new row repeats exactly what the previous one
    // holds.
    entrada.MOVTO_TIPO = q.value(0);
    entrada.MOVTO_HAB_VENDA = q.value(1);
    entrada.MOVTO_HAB_ESTOQUE = q.value(2);
    entrada.MOVTO_HAB_FINANCEIRO = q.value(3);
    entrada.MOVTO_DEVOLUCAO = q.value(4);
    entrada.MOVTO_DESCONTO = q.value(5);
    entrada.MOVTO_EXIGE_LIB_FAT = q.value(6);
    entrada.MOVTO_COD_TRAT_FISC_EST = q.value(7);
    entrada.MOVTO_COD_TRAT_FISC_FORA = q.value(8);
    return true;
}

// Returns the ID_ALT given to the row, so the caller can refer to it afterwards.
qint64 GravaAuditoriaPedido(db::Database &db, const EntradaAuditoriaPedido &e, const QString &acao,
                            const QString &usuario)
{
    // Drawing the number and inserting the row belong to one transaction, and the commit is
    // reached only when both succeeded.
    db::Transaction tx(db);
    const qint64 id =
        app::ProximoCodigo(db, QStringLiteral("ID_ALT"), QStringLiteral("PV_PEDIDO_AUDITORIA"));
    // The same TIPO_MOVTO goes in as old and new type, so a row written here records no change of
    // type. Action and user are cut to 20 and 30 characters: a 25-character action loses its last
    // 5. The time comes from the server, not from the workstation's clock. The lot, window and
    // delivery sequence arguments are not given and keep their defaults.
    SP_ERP_INSERE_PV_PEDIDO_AUDITORIA(db, {.PCOD_EMP = e.COD_EMP,
                                           .PID_ALT = id,
                                           .PCOD_PED = e.COD_PED,
                                           .PCOD_PAGTO = e.COD_PAGTO,
                                           .PCOD_VEND = e.COD_VEND,
                                           .PDT_ENTREGA = e.DT_ENTREGA,
                                           .PQTD_ITENS = e.QTD_ITENS,
                                           .PVR_PEDIDO = e.VR_PEDIDO,
                                           .PTIPO_MOVTO_ANT = e.TIPO_MOVTO,
                                           .PTIPO_MOVTO_NOVO = e.TIPO_MOVTO,
                                           .PACAO = acao.left(20),
                                           .PUSUARIO = usuario.left(30),
                                           .PDATA = db::DataHoraServidor(db),
                                           .PMOVTO_TIPO = e.MOVTO_TIPO,
                                           .PMOVTO_HAB_VENDA = e.MOVTO_HAB_VENDA,
                                           .PMOVTO_HAB_ESTOQUE = e.MOVTO_HAB_ESTOQUE,
                                           .PMOVTO_HAB_FINANCEIRO = e.MOVTO_HAB_FINANCEIRO,
                                           .PMOVTO_DEVOLUCAO = e.MOVTO_DEVOLUCAO,
                                           .PMOVTO_DESCONTO = e.MOVTO_DESCONTO,
                                           .PMOVTO_EXIGE_LIB_FAT = e.MOVTO_EXIGE_LIB_FAT,
                                           .PMOVTO_COD_TRAT_FISC_EST = e.MOVTO_COD_TRAT_FISC_EST,
                                           .PMOVTO_COD_TRAT_FISC_FORA = e.MOVTO_COD_TRAT_FISC_FORA});
    tx.commit();
    return id;
}

} // namespace tarvo::sales
