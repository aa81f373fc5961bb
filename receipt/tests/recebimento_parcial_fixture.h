#pragma once

// A receipt against purchase orders, without its document: orders of supplier 10 with their
// payment term, an unprocessed entry written straight into CE_MOVIM_NPROC and its items, and
// the link lines the check ("Valida Compras") would have left. The partial-receipt tests build
// on it, and so can the save's.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receipt/vinculo_pedido_compra.h"
#include "stock/stock_schema.h"

#include <QString>

namespace tarvo::receipt::testing {

struct RecebimentoComPedidos {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, purchasing::registerPurchasingSchema,
         commercial::registerCommercialSchema, receipt::registerReceiptSchema}};
    VinculoPedidosCompra vinculo;
    QList<ItemNFeVinculo> itens;

    RecebimentoComPedidos()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = QStringLiteral("ANA PAULA");
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        exec("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
             " (1, 100, 'ARROZ TIPO 1 5KG', 'UN'), (1, 200, 'FEIJAO CARIOCA 1KG', 'UN'),"
             " (1, 300, 'OLEO DE SOJA 900ML', 'CX'), (2, 100, 'OUTRA EMPRESA', 'UN')");
        // Term 30: three instalments of 33.33 % at 30, 60 and 90 days (another company's
        // term of the same code has other shares).
        exec("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 30, '30/60/90'),"
             " (2, 30, 'OUTRA')");
        exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
             " VALUES (1, 30, 3, 33.34, 90), (1, 30, 1, 33.33, 30), (1, 30, 2, 33.33, 60),"
             " (2, 30, 1, 100, 10)");
        exec("INSERT INTO CC_PARAMETROS (COD_EMP, CONSIDERA_PED_EMPROCESSO) VALUES (1, 'N')");
    }
    ~RecebimentoComPedidos() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }
    void exec(const char *sql, const QVariantList &params = {})
    {
        t.db().exec(QString::fromUtf8(sql), params);
    }

    // A purchase order of supplier 10, term 30, branch 1.
    void pedido(int numero, const char *recebtoParcial, const QString &obs = QString())
    {
        exec("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_COMPRADOR,"
             " COD_CPG, OBS, COD_DIV, SITUACAO, VENDEDOR, RECEBTO_PARCIAL) VALUES (1, ?, ?, 0, 10,"
             " 4, 30, ?, 1, 'P', 'JOSE', ?)",
             {numero, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), obs,
              QString::fromLatin1(recebtoParcial)});
    }
    void linhaPedido(int pedido, int item, int produto, double qtd, double vrUnit,
                     const QString &obs = QString())
    {
        exec("INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, QTD, VR_UNIT,"
             " VR_TOTAL, UNID, SITUACAO, OBS) VALUES (1, ?, ?, ?, 'X', ?, ?, ?, 'UN', 'ABE', ?)",
             {pedido, item, QString::number(produto), qtd, vrUnit, qtd * vrUnit,
              obs.isEmpty() ? QVariant() : QVariant(obs)});
    }

    // The entry `lanc` as the save writes it before the orders: header and one item per
    // received product (the NF-e item numbers 1..n).
    void lancamento(int lanc, const QList<int> &produtos)
    {
        exec("INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, FLAG) VALUES"
             " (1, ?, 1, 10, 4321, '0')",
             {lanc});
        for (int i = 0; i < produtos.size(); ++i)
            exec("INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD) VALUES"
                 " (1, ?, ?, ?, 1)",
                 {lanc, i + 1, QString::number(produtos[i])});
    }

    // An NF-e item and the link line of order line (pedido, item) under it, with the check's
    // result: conf "F" (whole), "P" (balance to a new order) or "D" (finished short).
    void recebe(int pedido, int itemPedido, int produto, double qtdPedida, double qtdRecebida,
                double vrUnit, const char *conf)
    {
        ItemNFeVinculo it;
        it.ITEM = int(itens.size()) + 1;
        it.posicao = it.ITEM;
        it.ProdutoVinc = produto;
        it.QtdVinc = qtdRecebida;
        it.VrUnitVinc = vrUnit;
        it.Produto = QStringLiteral("PRODUTO %1 DO FORNECEDOR").arg(produto);
        itens << it;

        LinhaPedCompra l;
        l.COD_EMP = 1;
        l.PEDIDO = pedido;
        l.ITEM = itemPedido;
        l.UNID = QStringLiteral("UN");
        l.QTD = qtdPedida;
        l.VR_UNIT = vrUnit;
        l.COD_PROD = produto;
        l.ID_RELACAO = it.ITEM;
        l.ITEM_NFE = it.posicao;
        l.CONF_QTD = QString::fromLatin1(conf);
        l.CONF_VALOR = QStringLiteral("F");
        l.OBS = QStringLiteral("Vinculado OK");
        const QString c = l.CONF_QTD;
        if (c == u"F") {
            l.SITUACAO = QStringLiteral("FIN");
        } else if (c == u"P") {
            l.SITUACAO = QStringLiteral("DIP");
            l.QTD_DIVERGENTE = qtdPedida - qtdRecebida;
        } else if (c == u"D") {
            l.SITUACAO = QStringLiteral("FIN");
            l.OBS_PEDIDO = QStringLiteral("Finalizado com divergência fora da % de aceite");
            l.QTD_DIVERGENTE = qtdPedida - qtdRecebida;
        }
        vinculo.cdsPedCompra << l;
        bool jaLigado = false;
        for (const PedidoVinculado &p : vinculo.cdsPedidosVinculados)
            jaLigado = jaLigado || p.COD_PED == pedido;
        if (!jaLigado)
            vinculo.cdsPedidosVinculados << PedidoVinculado{1, pedido, QStringLiteral("S")};
    }

    // Order 500 (partial receipt allowed) of three lines: 10 × 3.333 of 100, 5 × 7 of 200 and
    // 12 × 2.5 of 300; the document brings only the third, whole.
    void pedidoTresLinhasUmaRecebida()
    {
        pedido(500, "S", QStringLiteral("COMPRA DE DEZEMBRO"));
        linhaPedido(500, 1, 100, 10, 3.333);
        linhaPedido(500, 2, 200, 5, 7);
        linhaPedido(500, 3, 300, 12, 2.5);
        recebe(500, 3, 300, 12, 12, 2.5, "F");
    }
};

} // namespace tarvo::receipt::testing
