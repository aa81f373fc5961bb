#include "sales/pedido_auditoria.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::sales {

namespace {

const char *const procedimento = "SP_ERP_INSERE_PV_PEDIDO_AUDITORIA";

struct Coluna {
    const char *nome;
    QMetaType::Type tipo;
};

// The table's columns in the procedure's parameter order.
const Coluna colunas[] = {
    {"COD_EMP", QMetaType::Int},
    {"ID_ALT", QMetaType::LongLong},
    {"COD_PED", QMetaType::Int},
    {"COD_PAGTO", QMetaType::Int},
    {"COD_VEND", QMetaType::Int},
    {"DT_ENTREGA", QMetaType::QDateTime},
    {"QTD_ITENS", QMetaType::Int},
    {"VR_PEDIDO", QMetaType::Double},
    {"TIPO_MOVTO_ANT", QMetaType::Int},
    {"TIPO_MOVTO_NOVO", QMetaType::Int},
    {"ACAO", QMetaType::QString},
    {"USUARIO", QMetaType::QString},
    {"DATA", QMetaType::QDateTime},
    {"MOVTO_TIPO", QMetaType::QString},
    {"MOVTO_HAB_VENDA", QMetaType::QString},
    {"MOVTO_HAB_ESTOQUE", QMetaType::QString},
    {"MOVTO_HAB_FINANCEIRO", QMetaType::QString},
    {"MOVTO_DEVOLUCAO", QMetaType::QString},
    {"MOVTO_DESCONTO", QMetaType::QString},
    {"MOVTO_EXIGE_LIB_FAT", QMetaType::QString},
    {"MOVTO_COD_TRAT_FISC_EST", QMetaType::Int},
    {"MOVTO_COD_TRAT_FISC_FORA", QMetaType::Int},
    {"COD_LOTE_ATUAL", QMetaType::Int},
    {"COD_LOTE_ANT", QMetaType::Int},
    {"DT_ENT_LOTE", QMetaType::QDateTime},
    {"USUARIO_ENT_LOTE", QMetaType::QString},
    {"DT_SAIDA_LOTE", QMetaType::QDateTime},
    {"USUARIO_SAIDA_LOTE", QMetaType::QString},
    {"JANELA_ENTRADA", QMetaType::QString},
    {"JANELA_SAIDA", QMetaType::QString},
    {"SEQ_ENTREGA", QMetaType::Int},
};

void insereAuditoria(db::RoutineContext &ctx)
{
    QStringList nomes;
    QStringList marcas;
    QVariantList valores;
    for (const Coluna &c : colunas) {
        nomes << QString::fromLatin1(c.nome);
        marcas << QStringLiteral("?");
        valores << ctx.param(QStringLiteral("@P") + QString::fromLatin1(c.nome));
    }
    if (valores.value(1).isNull())
        throw Error(QStringLiteral("Código da alteração (ID_ALT) não informado."));
    ctx.db().exec(QStringLiteral("INSERT INTO PV_PEDIDO_AUDITORIA (%1) VALUES (%2)")
                      .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                  valores);
}

QVariant textoOuNulo(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toString());
}

} // namespace

void registerPedidoAuditoriaRoutines()
{
    db::Routine r;
    r.name = QString::fromLatin1(procedimento);
    for (const Coluna &c : colunas)
        r.parameters.append({QStringLiteral("@P") + QString::fromLatin1(c.nome), c.tipo});
    r.body = insereAuditoria;
    db::registerRoutine(std::move(r));
}

EntradaAuditoriaPedido MontaEntradaAuditoriaPedido(db::Database &db, int company, int order,
                                                   ContagemItensAuditoria contagem)
{
    QString filtroItens;
    if (contagem == ContagemItensAuditoria::NaoCortados)
        filtroItens = QStringLiteral(" AND COALESCE(I.CORTE, 'N') <> 'S'");
    else if (contagem == ContagemItensAuditoria::NaoCancelados)
        filtroItens = QStringLiteral(" AND COALESCE(I.CANCELADO, 'N') <> 'S'");
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT P.COD_PAGTO, P.COD_VEND, P.DT_ENTREGA, P.TIPO_MOVTO, P.VR_PEDIDO, T.TIPO,"
            " T.HAB_VENDA, T.HAB_ESTOQUE, T.HAB_FINANCEIRO, T.DEVOLUCAO, T.DESCONTO,"
            " T.EXIGE_LIB_FAT, T.COD_TRAT_FISC_EST, T.COD_TRAT_FISC_FORA,"
            " (SELECT COUNT(*) FROM PV_PED_ITEM I WHERE I.COD_EMP = P.COD_EMP"
            " AND I.COD_PED = P.COD_PED%1)"
            " FROM PV_PEDIDO P"
            " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
            " WHERE P.COD_EMP = ? AND P.COD_PED = ?")
            .arg(filtroItens),
        {company, order});
    if (!q.next())
        throw Error(QStringLiteral("Pedido %1 não encontrado.").arg(order));
    EntradaAuditoriaPedido e;
    e.COD_EMP = company;
    e.COD_PED = order;
    e.COD_PAGTO = q.value(0);
    e.COD_VEND = q.value(1);
    e.DT_ENTREGA = q.value(2).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(2)));
    e.TIPO_MOVTO = q.value(3);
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

bool AplicaFlagsUltimaAuditoria(db::Database &db, int company, int order,
                                EntradaAuditoriaPedido &entrada)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT MOVTO_TIPO, MOVTO_HAB_VENDA, MOVTO_HAB_ESTOQUE, "
                       "MOVTO_HAB_FINANCEIRO, MOVTO_DEVOLUCAO, MOVTO_DESCONTO, "
                       "MOVTO_EXIGE_LIB_FAT, MOVTO_COD_TRAT_FISC_EST, "
                       "MOVTO_COD_TRAT_FISC_FORA FROM PV_PEDIDO_AUDITORIA WHERE COD_EMP "
                       "= ? AND COD_PED = ? ORDER BY ID_ALT DESC"),
        {company, order});
    if (!q.next())
        return false;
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

qint64 GravaAuditoriaPedido(db::Database &db, const EntradaAuditoriaPedido &e, const QString &acao,
                            const QString &usuario)
{
    db::Transaction tx(db);
    const qint64 id =
        app::ProximoCodigo(db, QStringLiteral("ID_ALT"), QStringLiteral("PV_PEDIDO_AUDITORIA"));
    db::StoredProc proc(db, QString::fromLatin1(procedimento));
    proc.setParam(QStringLiteral("@PCOD_EMP"), e.COD_EMP);
    proc.setParam(QStringLiteral("@PID_ALT"), id);
    proc.setParam(QStringLiteral("@PCOD_PED"), e.COD_PED);
    proc.setParam(QStringLiteral("@PCOD_PAGTO"), e.COD_PAGTO);
    proc.setParam(QStringLiteral("@PCOD_VEND"), e.COD_VEND);
    proc.setParam(QStringLiteral("@PDT_ENTREGA"), e.DT_ENTREGA);
    proc.setParam(QStringLiteral("@PTIPO_MOVTO_ANT"), e.TIPO_MOVTO);
    proc.setParam(QStringLiteral("@PTIPO_MOVTO_NOVO"), e.TIPO_MOVTO);
    proc.setParam(QStringLiteral("@PACAO"), acao.left(20));
    proc.setParam(QStringLiteral("@PQTD_ITENS"), e.QTD_ITENS);
    proc.setParam(QStringLiteral("@PVR_PEDIDO"), e.VR_PEDIDO);
    proc.setParam(QStringLiteral("@PUSUARIO"), usuario.left(30));
    proc.setParam(QStringLiteral("@PDATA"), db::DataHoraServidor(db));
    proc.setParam(QStringLiteral("@PMOVTO_TIPO"), e.MOVTO_TIPO);
    proc.setParam(QStringLiteral("@PMOVTO_HAB_VENDA"), e.MOVTO_HAB_VENDA);
    proc.setParam(QStringLiteral("@PMOVTO_HAB_ESTOQUE"), e.MOVTO_HAB_ESTOQUE);
    proc.setParam(QStringLiteral("@PMOVTO_HAB_FINANCEIRO"), e.MOVTO_HAB_FINANCEIRO);
    proc.setParam(QStringLiteral("@PMOVTO_DEVOLUCAO"), e.MOVTO_DEVOLUCAO);
    proc.setParam(QStringLiteral("@PMOVTO_DESCONTO"), e.MOVTO_DESCONTO);
    proc.setParam(QStringLiteral("@PMOVTO_EXIGE_LIB_FAT"), e.MOVTO_EXIGE_LIB_FAT);
    proc.setParam(QStringLiteral("@PMOVTO_COD_TRAT_FISC_EST"), e.MOVTO_COD_TRAT_FISC_EST);
    proc.setParam(QStringLiteral("@PMOVTO_COD_TRAT_FISC_FORA"), e.MOVTO_COD_TRAT_FISC_FORA);
    proc.ExecProc();
    tx.commit();
    return id;
}

} // namespace tarvo::sales
