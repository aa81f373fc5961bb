#include "sales/auditoria_pedido_lote.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace tarvo::sales {

namespace {

using Valores = QVariantMap; // column name → value

const QStringList colunasLote = {
    QStringLiteral("COD_LOTE_ATUAL"), QStringLiteral("COD_LOTE_ANT"),
    QStringLiteral("DT_ENT_LOTE"),    QStringLiteral("USUARIO_ENT_LOTE"),
    QStringLiteral("DT_SAIDA_LOTE"),  QStringLiteral("USUARIO_SAIDA_LOTE"),
    QStringLiteral("JANELA_ENTRADA"), QStringLiteral("JANELA_SAIDA"),
    QStringLiteral("SEQ_ENTREGA"),
};

// Values carried over from a previous row: integers below 1, empty dates and blank texts are
// no value at all.
QVariant valorAnterior(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong() < 1 ? QVariant() : v;
    case QMetaType::QString:
        return v.toString().trimmed().isEmpty() ? QVariant() : v;
    default:
        return v;
    }
}

QVariant positivoOuNulo(int v)
{
    return v < 1 ? QVariant() : QVariant(v);
}
QVariant textoOuNulo(const QString &v)
{
    return v.trimmed().isEmpty() ? QVariant() : QVariant(v);
}

// The order's latest audit row (empty when it has none), every column by name.
Valores ultimaAuditoria(db::Database &db, int company, int order, const QStringList &colunas = {})
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM PV_PEDIDO_AUDITORIA WHERE COD_EMP = ?"
                       " AND COD_PED = ? ORDER BY ID_ALT DESC")
            .arg(colunas.isEmpty() ? QStringLiteral("*") : colunas.join(QStringLiteral(", "))),
        {company, order});
    Valores v;
    if (!q.next())
        return v;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        v.insert(r.fieldName(i).toUpper(), valorAnterior(q.value(i)));
    return v;
}

// The row's order columns: the order, its movement type's flags, who and when.
Valores valoresDoPedido(const EntradaAuditoriaPedido &pedido, const QVariant &tipoMovtoAnterior,
                        const QString &acao, const QString &usuario, const QVariant &data)
{
    return {
        {QStringLiteral("COD_EMP"), pedido.COD_EMP},
        {QStringLiteral("COD_PED"), pedido.COD_PED},
        {QStringLiteral("COD_PAGTO"), pedido.COD_PAGTO},
        {QStringLiteral("COD_VEND"), pedido.COD_VEND},
        {QStringLiteral("DT_ENTREGA"), pedido.DT_ENTREGA},
        {QStringLiteral("QTD_ITENS"), pedido.QTD_ITENS},
        {QStringLiteral("VR_PEDIDO"), pedido.VR_PEDIDO},
        {QStringLiteral("TIPO_MOVTO_ANT"), tipoMovtoAnterior},
        {QStringLiteral("TIPO_MOVTO_NOVO"), pedido.TIPO_MOVTO},
        {QStringLiteral("ACAO"), acao},
        {QStringLiteral("USUARIO"), textoOuNulo(usuario.left(30))},
        {QStringLiteral("DATA"), data},
        {QStringLiteral("MOVTO_TIPO"), pedido.MOVTO_TIPO},
        {QStringLiteral("MOVTO_HAB_VENDA"), pedido.MOVTO_HAB_VENDA},
        {QStringLiteral("MOVTO_HAB_ESTOQUE"), pedido.MOVTO_HAB_ESTOQUE},
        {QStringLiteral("MOVTO_HAB_FINANCEIRO"), pedido.MOVTO_HAB_FINANCEIRO},
        {QStringLiteral("MOVTO_DEVOLUCAO"), pedido.MOVTO_DEVOLUCAO},
        {QStringLiteral("MOVTO_DESCONTO"), pedido.MOVTO_DESCONTO},
        {QStringLiteral("MOVTO_EXIGE_LIB_FAT"), pedido.MOVTO_EXIGE_LIB_FAT},
        {QStringLiteral("MOVTO_COD_TRAT_FISC_EST"), pedido.MOVTO_COD_TRAT_FISC_EST},
        {QStringLiteral("MOVTO_COD_TRAT_FISC_FORA"), pedido.MOVTO_COD_TRAT_FISC_FORA},
    };
}

// Runs the audit procedure with the values given (the others null) and the next ID_ALT.
void gravaLinha(db::Database &db, Valores valores)
{
    db::Transaction tx(db);
    valores.insert(
        QStringLiteral("ID_ALT"),
        app::ProximoCodigo(db, QStringLiteral("ID_ALT"), QStringLiteral("PV_PEDIDO_AUDITORIA")));
    const auto v = [&valores](const char *coluna) {
        return valores.value(QString::fromLatin1(coluna));
    };
    SP_ERP_INSERE_PV_PEDIDO_AUDITORIA(
        db, {.PCOD_EMP = v("COD_EMP"),
             .PID_ALT = v("ID_ALT"),
             .PCOD_PED = v("COD_PED"),
             .PCOD_PAGTO = v("COD_PAGTO"),
             .PCOD_VEND = v("COD_VEND"),
             .PDT_ENTREGA = v("DT_ENTREGA"),
             .PQTD_ITENS = v("QTD_ITENS"),
             .PVR_PEDIDO = v("VR_PEDIDO"),
             .PTIPO_MOVTO_ANT = v("TIPO_MOVTO_ANT"),
             .PTIPO_MOVTO_NOVO = v("TIPO_MOVTO_NOVO"),
             .PACAO = v("ACAO"),
             .PUSUARIO = v("USUARIO"),
             .PDATA = v("DATA"),
             .PMOVTO_TIPO = v("MOVTO_TIPO"),
             .PMOVTO_HAB_VENDA = v("MOVTO_HAB_VENDA"),
             .PMOVTO_HAB_ESTOQUE = v("MOVTO_HAB_ESTOQUE"),
             .PMOVTO_HAB_FINANCEIRO = v("MOVTO_HAB_FINANCEIRO"),
             .PMOVTO_DEVOLUCAO = v("MOVTO_DEVOLUCAO"),
             .PMOVTO_DESCONTO = v("MOVTO_DESCONTO"),
             .PMOVTO_EXIGE_LIB_FAT = v("MOVTO_EXIGE_LIB_FAT"),
             .PMOVTO_COD_TRAT_FISC_EST = v("MOVTO_COD_TRAT_FISC_EST"),
             .PMOVTO_COD_TRAT_FISC_FORA = v("MOVTO_COD_TRAT_FISC_FORA"),
             .PCOD_LOTE_ATUAL = v("COD_LOTE_ATUAL"),
             .PCOD_LOTE_ANT = v("COD_LOTE_ANT"),
             .PDT_ENT_LOTE = v("DT_ENT_LOTE"),
             .PUSUARIO_ENT_LOTE = v("USUARIO_ENT_LOTE"),
             .PDT_SAIDA_LOTE = v("DT_SAIDA_LOTE"),
             .PUSUARIO_SAIDA_LOTE = v("USUARIO_SAIDA_LOTE"),
             .PJANELA_ENTRADA = v("JANELA_ENTRADA"),
             .PJANELA_SAIDA = v("JANELA_SAIDA"),
             .PSEQ_ENTREGA = v("SEQ_ENTREGA")});
    tx.commit();
}

// The first row of an order never audited, from the order and its movement type.
Valores primeiraEntrada(db::Database &db, int company, int order)
{
    const EntradaAuditoriaPedido e =
        MontaEntradaAuditoriaPedido(db, company, order, ContagemItensAuditoria::NaoCancelados);
    // The order by its number: never analysed, PostgreSQL may take the company's orders
    // through a shallower index led by the company.
    QSqlQuery q = db.exec(QStringLiteral("SELECT USUARIO_ALTERACAO, DATA_ALTERACAO,"
                                         " USUARIO_CADASTRO, DATA_HORA_CADASTRO FROM PV_PEDIDO"
                                         " WHERE ") +
                              db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                              QStringLiteral(" = ? AND COD_PED = ?"),
                          {company, order});
    q.next();
    const bool alterado = !q.value(0).toString().trimmed().isEmpty();
    const bool dataAlteracao = !q.value(1).isNull();
    return {
        {QStringLiteral("COD_PAGTO"), e.COD_PAGTO},
        {QStringLiteral("COD_VEND"), e.COD_VEND},
        {QStringLiteral("DT_ENTREGA"), e.DT_ENTREGA},
        {QStringLiteral("QTD_ITENS"), e.QTD_ITENS},
        {QStringLiteral("VR_PEDIDO"), e.VR_PEDIDO},
        {QStringLiteral("TIPO_MOVTO_NOVO"), e.TIPO_MOVTO},
        {QStringLiteral("USUARIO"),
         textoOuNulo((alterado ? q.value(0) : q.value(2)).toString())},
        {QStringLiteral("DATA"), dataAlteracao ? q.value(1) : q.value(3)},
        {QStringLiteral("MOVTO_TIPO"), e.MOVTO_TIPO},
        {QStringLiteral("MOVTO_HAB_VENDA"), e.MOVTO_HAB_VENDA},
        {QStringLiteral("MOVTO_HAB_ESTOQUE"), e.MOVTO_HAB_ESTOQUE},
        {QStringLiteral("MOVTO_HAB_FINANCEIRO"), e.MOVTO_HAB_FINANCEIRO},
        {QStringLiteral("MOVTO_DEVOLUCAO"), e.MOVTO_DEVOLUCAO},
        {QStringLiteral("MOVTO_DESCONTO"), e.MOVTO_DESCONTO},
        {QStringLiteral("MOVTO_EXIGE_LIB_FAT"), e.MOVTO_EXIGE_LIB_FAT},
        {QStringLiteral("MOVTO_COD_TRAT_FISC_EST"), e.MOVTO_COD_TRAT_FISC_EST},
        {QStringLiteral("MOVTO_COD_TRAT_FISC_FORA"), e.MOVTO_COD_TRAT_FISC_FORA},
    };
}

} // namespace

namespace {

// The batch audit row itself; raises on failure. `primeira` tells whether it was the order's
// first row, for the message of the variant that shows failures.
void gravaAuditoriaLote(db::Database &db, int order, int batch, int sequence,
                        const QString &usuario, bool entrada, const QString &janela, bool &primeira)
{
    const int company = db::currentCompany();
    Valores v = ultimaAuditoria(db, company, order);
    primeira = entrada && v.isEmpty();
    const QVariant agora = db::DataHoraServidor(db);
    const QVariant loteAnterior = v.value(QStringLiteral("COD_LOTE_ATUAL"));
    if (primeira) {
        v = primeiraEntrada(db, company, order);
        v.insert(QStringLiteral("COD_LOTE_ANT"), QVariant());
    } else {
        v.insert(QStringLiteral("COD_LOTE_ANT"), loteAnterior);
    }
    v.insert(QStringLiteral("COD_EMP"), company);
    v.insert(QStringLiteral("COD_PED"), order);
    v.insert(QStringLiteral("SEQ_ENTREGA"), positivoOuNulo(sequence));
    if (entrada) {
        v.insert(QStringLiteral("ACAO"), QStringLiteral("ENTRADA - LOTE"));
        v.insert(QStringLiteral("COD_LOTE_ATUAL"), positivoOuNulo(batch));
        v.insert(QStringLiteral("DT_ENT_LOTE"), agora);
        v.insert(QStringLiteral("USUARIO_ENT_LOTE"), textoOuNulo(usuario.left(40)));
        v.insert(QStringLiteral("JANELA_ENTRADA"), textoOuNulo(janela));
    } else {
        v.insert(QStringLiteral("ACAO"), QStringLiteral("SAÍDA - LOTE"));
        v.insert(QStringLiteral("COD_LOTE_ATUAL"), QVariant());
        v.insert(QStringLiteral("DT_SAIDA_LOTE"), agora);
        v.insert(QStringLiteral("USUARIO_SAIDA_LOTE"), textoOuNulo(usuario.left(40)));
        v.insert(QStringLiteral("JANELA_SAIDA"), textoOuNulo(janela));
    }
    gravaLinha(db, v);
}

} // namespace

QString GravaAuditoriaPedidoLote(db::Database &db, int order, int batch, int sequence,
                                 const QString &usuario, QChar tipo, const QString &janela)
{
    if (tipo != QLatin1Char('E') && tipo != QLatin1Char('S'))
        return {};
    const bool entrada = tipo == QLatin1Char('E');
    bool primeira = false;
    try {
        // A savepoint keeps the caller's transaction usable when this write fails.
        std::optional<db::Savepoint> sp;
        if (db.inTransaction())
            sp.emplace(db);
        gravaAuditoriaLote(db, order, batch, sequence, usuario, entrada, janela, primeira);
        if (sp)
            sp->release();
    } catch (const std::exception &e) {
        const QString inicio =
            primeira  ? QStringLiteral("Erro ao gravar auditoria do pedido: ")
            : entrada ? QStringLiteral("Erro ao gravar auditoria de entrada no lote do pedido: ")
                      : QStringLiteral("Erro ao gravar auditoria de saída do lote do pedido: ");
        return inicio + QString::number(order) + QStringLiteral(". Msg Org: ") +
               QString::fromUtf8(e.what());
    }
    return {};
}

void GravaAuditoriaPedidoLoteNaTransacao(db::Database &db, int order, int batch, int sequence,
                                         const QString &usuario, QChar tipo, const QString &janela)
{
    if (tipo != QLatin1Char('E') && tipo != QLatin1Char('S'))
        return;
    bool primeira = false;
    gravaAuditoriaLote(db, order, batch, sequence, usuario, tipo == QLatin1Char('E'), janela,
                       primeira);
}

bool GravaAuditoriaFinalizacaoPedido(db::Database &db, const EntradaAuditoriaPedido &pedido,
                                     QString &texto)
{
    Valores lote;
    try {
        lote = ultimaAuditoria(db, pedido.COD_EMP, pedido.COD_PED, colunasLote);
    } catch (const std::exception &e) {
        // A race lost to another desk goes up: the finalisation runs again from its start.
        if (db::isTransientConflict(e))
            throw;
        texto = QStringLiteral("ERRO ao pesquisar registro anterior da auditoria de acesso! "
                               "Msg.Original: ") +
                QString::fromUtf8(e.what());
        return false;
    }
    try {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        Valores v = valoresDoPedido(pedido, pedido.TIPO_MOVTO, QStringLiteral("FINALIZADO"),
                                    user.name, db::DataHoraServidor(db));
        for (const QString &c : colunasLote)
            v.insert(c, lote.value(c));
        gravaLinha(db, v);
    } catch (const std::exception &e) {
        if (db::isTransientConflict(e))
            throw;
        texto = QStringLiteral("ERRO ao inserir auditoria do pedido! Msg.Original: ") +
                QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void GravaAuditoriaGravacaoPedido(db::Database &db, const EntradaAuditoriaPedido &pedido,
                                  const QVariant &tipoMovtoAnterior, const QString &acao,
                                  int loteAtual, const QVariant &sequencia)
{
    const Valores anterior = ultimaAuditoria(db, pedido.COD_EMP, pedido.COD_PED, colunasLote);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QVariant agora = db::DataHoraServidor(db);
    Valores v = valoresDoPedido(pedido, tipoMovtoAnterior, acao.left(20), user.name, agora);
    const int loteAnterior = anterior.value(QStringLiteral("COD_LOTE_ATUAL")).toInt();
    const auto marca = [&](const char *data, const char *usuario, const char *janela) {
        v.insert(QString::fromLatin1(data), agora);
        v.insert(QString::fromLatin1(usuario), textoOuNulo(user.name.left(40)));
        v.insert(QString::fromLatin1(janela), QStringLiteral("PEDIDO DE VENDA"));
    };
    if (anterior.isEmpty()) {
        if (loteAtual > 0) {
            v.insert(QStringLiteral("COD_LOTE_ATUAL"), loteAtual);
            marca("DT_ENT_LOTE", "USUARIO_ENT_LOTE", "JANELA_ENTRADA");
            v.insert(QStringLiteral("SEQ_ENTREGA"), sequencia);
        }
    } else if (loteAtual == 0 && loteAnterior == 0) {
        // Never in a batch: the batch columns stay empty.
    } else if (loteAnterior == loteAtual) {
        for (const QString &c : colunasLote)
            v.insert(c, anterior.value(c));
    } else {
        // Moved from one batch to another (0: none): the exit and the entry at the same moment.
        v.insert(QStringLiteral("COD_LOTE_ATUAL"), loteAtual);
        v.insert(QStringLiteral("COD_LOTE_ANT"), loteAnterior);
        marca("DT_ENT_LOTE", "USUARIO_ENT_LOTE", "JANELA_ENTRADA");
        marca("DT_SAIDA_LOTE", "USUARIO_SAIDA_LOTE", "JANELA_SAIDA");
        v.insert(QStringLiteral("SEQ_ENTREGA"), sequencia);
    }
    gravaLinha(db, v);
}

} // namespace tarvo::sales
