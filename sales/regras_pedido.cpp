#include "sales/regras_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "sales/numeracao_pedido.h"
#include "sales/pedidos_complementares.h"

namespace tarvo::sales {

namespace {

// Runs a step whose failure the routine reports itself: inside the caller's transaction it runs
// in a savepoint, so PostgreSQL does not abort the caller's remaining work.
bool openQuery(db::Dataset &query, const QString &sql, const QVariantList &params)
{
    if (!query.database())
        throw Error(QStringLiteral("Consulta sem conexão."));
    query.Close();
    query.setSql(sql);
    query.setParams(params);
    query.Open();
    return !query.IsEmpty();
}

QString customerColumn(db::Database &db, int customer, const QString &column)
{
    // The column is one of two fixed names, never the caller's text.
    return db
        .scalar(QStringLiteral("SELECT %1 FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?")
                    .arg(column),
                {db::currentCompany(), customer})
        .toString();
}

} // namespace

PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO_Result
PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    db::Transaction tx(db);
    const int company = PCOD_EMP;
    const int order = PCOD_PED;
    const QVariant situation =
        db.scalar(QStringLiteral("SELECT COALESCE(SITUACAO, '') FROM PV_PEDIDO WHERE ") +
                      db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                      QStringLiteral(" = ? AND COD_PED = ?"),
                  {company, order});
    if (situation.isNull())
        throw Error(
            QStringLiteral("Pedido %1 não encontrado na empresa %2.").arg(order).arg(company));
    const QString status = situation.toString().trimmed();
    QString items = QStringLiteral("X");
    if (status == QLatin1String("C")) {
        items = QStringLiteral("C");
    } else if (status == QLatin1String("F")) {
        const bool cut =
            !db.scalar(QStringLiteral("SELECT 1 FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? "
                                      "AND (CANCELADO = 'S' OR CORTE = 'S' OR QTD < QTD_SOLIC)"),
                       {company, order})
                 .isNull();
        items = cut ? QStringLiteral("B") : QStringLiteral("A");
    }
    db.exec(QStringLiteral("INSERT INTO PV_PEDIDO_STATUS_PED (COD_EMP, COD_PED, SITUACAO, "
                           "STATUS_ITENS, ENVIADO) VALUES (?, ?, ?, ?, 'N') "
                           "ON CONFLICT (COD_EMP, COD_PED) DO UPDATE SET "
                           "SITUACAO = excluded.SITUACAO, STATUS_ITENS = excluded.STATUS_ITENS, "
                           "ENVIADO = 'N'"),
            {company, order, status, items});
    tx.commit();
    return {0};
}

int GeraNumeroPedidoVenda(db::Database &db, int company, QString &falha)
{
    falha.clear();
    try {
        return db::emSavepoint(db, [&] {
            return SP_ERP_GETPROXNUMPEDVENDA(db, company).PPEDNUM;
        });
    } catch (const std::exception &e) {
        falha = QStringLiteral("Erro ao Gerar Número do Pedido de Venda [MsgOriginal : ") +
                errorMessage(e) + QLatin1Char(']');
        return 0;
    }
}

int GeraNumeroPedidoVenda(db::Database &db, int company)
{
    QString falha;
    const int numero = GeraNumeroPedidoVenda(db, company, falha);
    if (!falha.isEmpty())
        MensagemSistema(falha, QStringLiteral("E"));
    return numero;
}

bool TituloPedidoLiquidadoOuBoleto(db::Dataset &query, int company, int title,
                                   const QString &titleType)
{
    return openQuery(query,
                     QStringLiteral("SELECT TITULO FROM CR_PARCELAS WHERE COD_EMP = ? AND "
                                    "TITULO = ? AND TIPO = ? AND (DT_PAGTO IS NOT NULL OR "
                                    "BOLID IS NOT NULL)"),
                     {company, title, titleType.trimmed()});
}

bool ConsultaListaPreco(db::Dataset &query, int company, const QString &priceList)
{
    return openQuery(
        query, QStringLiteral("SELECT * FROM VD_LISTAPRECO WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
        {company, priceList});
}

bool ConsultaItemListaPreco(db::Dataset &query, int company, const QString &priceList, int product)
{
    QString sql =
        QStringLiteral("SELECT * FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_LSTPRC = ?");
    QVariantList params{company, priceList};
    if (product != 0) {
        sql += QStringLiteral(" AND COD_PROD = ?");
        params << product;
    }
    return openQuery(query, sql, params);
}

QString RetornaClienteAtivo(db::Database &db, int customer)
{
    return customerColumn(db, customer, QStringLiteral("ATIVO"));
}

QString RetornaFlagCliente(db::Database &db, int customer)
{
    return customerColumn(db, customer, QStringLiteral("FLAG"));
}

bool CondicaoPagtoBaixaEstoque(db::Database &db, int company, int condition)
{
    const QVariant lowers = db.scalar(
        QStringLiteral("SELECT COALESCE(BXEST, '') FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"),
        {company, condition});
    return !lowers.isNull() && lowers.toString().trimmed() == QLatin1String("S");
}

void AtualizaStatusPedidoEnvio(db::Database &db, int company, int order, const QString &situation,
                               const QString &itemStatus)
{
    if (order < 1)
        throw Error(QStringLiteral("Informe o pedido cujo status será enviado."));
    db.exec(QStringLiteral("UPDATE PV_PEDIDO_STATUS_PED SET ENVIADO = 'N', SITUACAO = ?, "
                           "STATUS_ITENS = ? WHERE COD_EMP = ? AND COD_PED = ?"),
            {situation, itemStatus, company, order});
}

bool AtualizaStatusFaturamentoPedido(db::Database &db, int company, int order, QString &error)
{
    try {
        return db::emSavepoint(db, [&] {
            PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO(db, company, order);
            return true;
        });
    } catch (const std::exception &e) {
        error =
            QStringLiteral("ERRO ao atualizar status do faturamento do pedido! Msg.Original: ") +
            errorMessage(e);
        return false;
    }
}

bool ValidaPedidosAbertosLote(db::Database &db, int company, int batch, QString &text)
{
    try {
        const bool open = db::emSavepoint(db, [&] {
            return !db.scalar(QStringLiteral("SELECT P.COD_EMP FROM PV_PEDIDO P CROSS JOIN "
                                             "VD_PARAMETRO V WHERE P.COD_EMP = ? AND "
                                             "P.COD_LOTE = ? AND P.SITUACAO IN ('A', 'S', 'P') "
                                             "AND V.VALIDA_PED_ABERTO_FEC_LOTE = 'S' LIMIT 1"),
                              {company, batch})
                        .isNull();
        });
        if (open)
            text = QStringLiteral("Existem pedidos em aberto nesse lote, finalize-os para concluir "
                                  "esse processo.");
        return open;
    } catch (const std::exception &e) {
        // A check that could not run must not let the batch close.
        text = QStringLiteral("Erro ao pesquisar pedidos em aberto no lote, para validação desse "
                              "fechamento. Msg Orig.: ") +
               errorMessage(e);
        MensagemSistema(text, QStringLiteral("E"));
        return true;
    }
}

bool ProdutoFaturaMultiploUnidAux(db::Database &db, int product)
{
    try {
        return db::emSavepoint(db, [&] {
            return db.scalar(QStringLiteral("SELECT FAT_OBRGMULTUNDSAUX FROM CE_PRODUTOS "
                                            "WHERE COD_EMP = ? AND COD_PROD = ?"),
                             {db::currentCompany(), product})
                       .toString()
                       .trimmed() == QLatin1String("S");
        });
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao verificar parâmetro de faturamento em quantidades "
                                       "múltiplas do produto!\nMsg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return false;
    }
}

bool PedidoVinculadoB2B(db::Database &db, int order)
{
    try {
        return db::emSavepoint(db, [&] {
            return !db.scalar(QStringLiteral("SELECT 1 FROM PV_PEDIDO PED INNER JOIN PV_PEDIDO_B2B "
                                             "B2B ON (PED.COD_EMP = B2B.COD_EMP AND PED.COD_PED = "
                                             "B2B.COD_PED) WHERE ") +
                                  db::columnLeadingNoIndex(db, QStringLiteral("PED.COD_EMP")) +
                                  QStringLiteral(" = ? AND PED.COD_PED = ?"),
                              {db::currentCompany(), order})
                        .isNull();
        });
    } catch (const std::exception &) {
        MensagemSistema(
            QStringLiteral("Não foi possível validar vínculo do pedido com Pedidos B2B!"),
            QStringLiteral("E"));
        return false;
    }
}

} // namespace tarvo::sales
