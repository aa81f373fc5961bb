#include "salesforce/capture/captura_pedidos_pda.h"
#include "salesforce/capture/execucao_captura.h"
#include "salesforce/tests/support/fake_web_service_pda.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/core/registry_store.h"
#include "framework/core/ry_email.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

struct SaidaGravada : SaidaCaptura {
    QStringList linhas;
    QList<CorteCaptura> cortes;
    QStringList errosMostrados;
    void AdicionaLinhaLog(const QString &texto, const QString &tipo) override
    {
        linhas.append(tipo + u": "_s + texto);
    }
    void GravaLogCorte(const CorteCaptura &c) override { cortes.append(c); }
    void MostraErroCaptura(const QString &erros) override { errosMostrados.append(erros); }
    bool tem(const QString &linha) const { return linhas.contains(linha); }
};

struct Item {
    int produto;
    double qtd;
    double unitario;
    int senha = 0;
    QByteArray lista = "L1";
    double desconto = 0;
};

QByteArray pedido(int codPed, const QList<Item> &itens, const QByteArray &codPedTexto = {})
{
    double total = 0;
    for (const Item &i : itens)
        total += i.qtd * i.unitario;
    QByteArray out =
        "<PedInterno><COD_PED>" +
        (codPedTexto.isNull() ? QByteArray::number(codPed) : codPedTexto) +
        "</COD_PED><COD_CLI>501</COD_CLI><COD_PAGTO>30</COD_PAGTO><OBS>Portão 2</OBS>"
        "<VLR_TOTBRUTO>" +
        QByteArray::number(total, 'f', 2) +
        "</VLR_TOTBRUTO><VLR_TOTDESC>0</VLR_TOTDESC><VLR_TOTLIQ>0</VLR_TOTLIQ>"
        "<GERADO_SYNC>N</GERADO_SYNC><HORA_CAD>09:15</HORA_CAD>"
        "<S_DATA_VENDA>2024-03-07</S_DATA_VENDA><S_DATA_ENTREGA>2024-03-08</S_DATA_ENTREGA>"
        "</PedInterno>";
    for (const Item &i : itens)
        out += "<PedInternoItem><COD_PED>" + QByteArray::number(codPed) + "</COD_PED><COD_PROD>" +
               QByteArray::number(i.produto) + "</COD_PROD><QTD>" + QByteArray::number(i.qtd) +
               "</QTD><VLR_UNID>" + QByteArray::number(i.unitario, 'f', 2) +
               "</VLR_UNID><VLR_TOTAL>" + QByteArray::number(i.qtd * i.unitario, 'f', 2) +
               "</VLR_TOTAL><COD_LSTPRC>" + i.lista + "</COD_LSTPRC><VLR_VENDA_ORIG>" +
               QByteArray::number(i.unitario, 'f', 2) +
               "</VLR_VENDA_ORIG><SENHA_NEGOC_ESPECIFICA>" + QByteArray::number(i.senha) +
               "</SENHA_NEGOC_ESPECIFICA><DESCONTO>" + QByteArray::number(i.desconto) +
               "</DESCONTO><BONIFICACAO>0</BONIFICACAO>"
               "</PedInternoItem>";
    return out;
}

struct Captura : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    pricing::registerPricingSchema, sales::registerSalesSchema,
                                    inventory::registerInventorySchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerSalesforceSchema}};
    QTemporaryDir pasta;
    EstadoCaptura estado;
    SaidaGravada saida;
    ArquivoCaptura arquivo;
    tarvo::testing::FakeSmtpServer smtp;

    db::Database &db() { return t.db(); }

    Captura()
    {
        estado.hoje = QDate(2024, 3, 7);
        arquivo = {.empresa = 1,
                   .idPda = u"P1"_s,
                   .arquivo = u"XMLPED_1.XML"_s,
                   .habProntaEntrega = u"N"_s,
                   .filial = 2,
                   .tipoSo = u"W"_s,
                   .pasta = pasta.path(),
                   .modeloCaptaPd = u"1"_s,
                   .usuario = u"ANA"_s,
                   .codUsuario = 5};
        // The duplicate warning goes from the user's own account to the loopback server.
        EXPECT_TRUE(db::prepareInstallationSecrets(db()).isEmpty());
        db().exec(
            u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES (1, 'SUL LTDA', 'SUL')"_s);
        db().exec(
            u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
            " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA, TIPO_EXIBICAO)"
            " VALUES (1, 5, 'ANA', 'ANA', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS', 0)"_s,
            {db::sealCredential(db(), u"s3nha-secreta"_s), int(smtp.port())});
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP) VALUES (1)"_s);
        db().exec(
            u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (1, 'P1', 'WIN', 'W')"_s);
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA)"
                  " VALUES (1, 9, 'JOÃO VENDEDOR', 'P1')"_s);
        db().exec(u"INSERT INTO VD_PARAMETRO (QTD_ITEM_PED, HAB_TIPO_BONIFICACAO) VALUES (3, 0)"_s);
        db().exec(
            u"INSERT INTO TPARAMETROS (COD_EMP, HAB_INTERRUP_CAP_ARQPD_AFVTARVO) VALUES (1, 'N')"_s);
        db().exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, OBS_PED_VENDA) VALUES (1, 501, 'LIGAR')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO) VALUES (1, 30)"_s);
        db().exec(
            u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES (1, 30, 1, 30)"_s);
        for (int p = 1001; p <= 1004; ++p)
            db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, UNID, VR_COMPRA, ICMS)"
                      " VALUES (1, ?, 'CX', 4, 18)"_s,
                      {p});
    }

    bool posta(const QByteArray &corpo, db::Database *conexao = nullptr)
    {
        QFile f(QDir(pasta.path()).filePath(arquivo.arquivo));
        // A Palm handheld's tables are written by the test itself.
        if (arquivo.tipoSo == u"W" && !f.exists()) {
            f.open(QIODevice::WriteOnly);
            f.write("<Pedidos>" + corpo + "</Pedidos>");
            f.close();
        }
        CapturaPedidosPDA captura(conexao ? *conexao : db(), estado, saida);
        captura.opcoesEmail.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
        return captura.posta(arquivo);
    }
    void reescreve() { QFile::remove(QDir(pasta.path()).filePath(arquivo.arquivo)); }

    // The rows as "a|b|c" texts, blanks trimmed (CHAR columns pad on PostgreSQL).
    QStringList textos(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &l : linhas(sql)) {
            QStringList v;
            for (const QVariant &c : l)
                v << (c.isNull() ? QString() : c.toString().trimmed());
            out << v.join(u'|');
        }
        return out;
    }
    QList<QVariantList> linhas(const QString &sql)
    {
        QList<QVariantList> out;
        QSqlQuery q = db().exec(sql);
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.record().count(); ++i)
                l.append(q.value(i));
            out.append(l);
        }
        return out;
    }
};

TEST_F(Captura, AnOrderPastTheItemCountBecomesTwoSalesOrders)
{
    // The same handheld order posted a week before: a possible duplicate of the new one.
    db().exec(
        u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, DATA, VR_PEDIDO, ID_PDA,"
        " COD_PEDIDO_PDA) VALUES (1, 100, 501, 'F', ?, 5, 'P1', 17)"_s,
        {QDateTime(QDate(2024, 2, 29), QTime(0, 0))});
    ASSERT_TRUE(posta(pedido(17, {{1001, 1, 10}, {1002, 2, 10}, {1003, 3, 10}, {1004, 4, 10}})))
        << saida.linhas.join(u'\n').toStdString();
    const auto pedidos =
        linhas(u"SELECT p.COD_PED, p.COD_PEDIDO_PDA, p.SITUACAO, p.VR_PEDIDO,"
               " p.COD_VEND, p.DT_VECTO, p.USUARIO, p.ID_PDA, p.OBS, p.COD_DIV,"
               " (SELECT COUNT(*) FROM PV_PED_ITEM i WHERE i.COD_EMP = p.COD_EMP"
               " AND i.COD_PED = p.COD_PED),"
               " (SELECT COUNT(*) FROM PV_PEDIDO_STATUS_PED s WHERE s.COD_EMP = p.COD_EMP"
               " AND s.COD_PED = p.COD_PED)"
               " FROM PV_PEDIDO p WHERE p.COD_PED > 100 ORDER BY p.COD_PED"_s);
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0][1].toInt(), 17);
    EXPECT_EQ(pedidos[1][1].toInt(), 17);
    EXPECT_EQ(pedidos[0][2].toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(pedidos[0][3].toDouble(), 60.0);
    EXPECT_DOUBLE_EQ(pedidos[1][3].toDouble(), 40.0);
    EXPECT_EQ(pedidos[0][4].toInt(), 9);
    EXPECT_EQ(pedidos[0][5].toDate(), QDate(2024, 4, 7));
    EXPECT_EQ(pedidos[0][6].toString(), u"ANA"_s);
    EXPECT_EQ(pedidos[0][7].toString(), u"P1"_s);
    EXPECT_EQ(pedidos[0][8].toString(), u"Portão 2 LIGAR"_s);
    EXPECT_EQ(pedidos[0][9].toInt(), 2);
    EXPECT_EQ(pedidos[0][10].toInt(), 3);
    EXPECT_EQ(pedidos[1][10].toInt(), 1);
    // The status row and the duplicate warning belong to the last part only.
    EXPECT_EQ(pedidos[0][11].toInt(), 0);
    EXPECT_EQ(pedidos[1][11].toInt(), 1);
    const auto mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].data.contains(
        "Subject: " +
        email_detail::encodeHeaderText(
            u"AVISO - Possível duplicidade no pedido %1"_s.arg(pedidos[1][0].toInt()))))
        << mails[0].data.toStdString();
    EXPECT_EQ(estado.QtdItensCapturados, 4);
    EXPECT_EQ(estado.QtdPedidosCapturados, 1);
    EXPECT_EQ(estado.PedidosCapturados,
              pedidos[0][0].toString() + u","_s + pedidos[1][0].toString());
    EXPECT_TRUE(
        saida.tem(u"OK: Palm Ped.17 Ped. Gerado: %1 Itens: OK"_s.arg(pedidos[1][0].toInt())));
    EXPECT_TRUE(saida.tem(u"OK: Arquivo \"XMLPED_1.XML\" capturado com sucesso."_s));
}

TEST_F(Captura, IndexAndAutomaticCutOfTheItems)
{
    db().exec(u"INSERT INTO PDA_INDICE_REAJ_AFV (COD_EMP, ID_INDICE, COD_LSTPRC, COD_TIPO,"
              " INDICE_LIVRE) VALUES (1, 1, 'L1', 1, 5)"_s);
    db().exec(u"UPDATE PDAS_CONFIG SET HAB_CORTE_AUTOMATICO = 'S', OPCAO_CORTE_AUTOMATICO = 1"_s);
    db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
              " (1, 2, 1001, 100), (1, 2, 1002, 4)"_s);
    estado.HabIndiceReajuste = true;
    ASSERT_TRUE(posta(pedido(17, {{1001, 3, 200.0 / 3}, {1002, 5, 10}})));
    const auto itens = linhas(u"SELECT ITEM, QTD, QTD_SOLIC, VR_UNIT, VR_TOTAL, CANCELADO,"
                              " MOTIVO_DIVERGENCIA FROM PV_PED_ITEM ORDER BY ITEM"_s);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_DOUBLE_EQ(itens[0][4].toDouble(), 210.00);
    EXPECT_DOUBLE_EQ(itens[0][3].toDouble(), 70.00);
    EXPECT_DOUBLE_EQ(itens[1][1].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(itens[1][2].toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(itens[1][4].toDouble(), 0.0);
    EXPECT_EQ(itens[1][5].toString(), u"S"_s);
    EXPECT_EQ(itens[1][6].toString(),
              u"CORTE AUTOMÁTICO PELA CAPTURA DO PEDIDO VIA VED AROZUDU."_s);
    ASSERT_EQ(saida.cortes.size(), 1);
    EXPECT_EQ(saida.cortes[0].produto, 1002);
    EXPECT_EQ(saida.cortes[0].item, 2);
    EXPECT_EQ(saida.cortes[0].quantidade, u"5.00"_s);
    // The written totals: 210.00 of the index, nothing of the cut item (nor its cost).
    const auto cab = linhas(u"SELECT VR_PEDIDO, VR_CUSTO, SITUACAO FROM PV_PEDIDO"_s);
    EXPECT_DOUBLE_EQ(cab[0][0].toDouble(), 210.00);
    EXPECT_DOUBLE_EQ(cab[0][1].toDouble(), 12.00);
    EXPECT_EQ(cab[0][2].toString(), u"A"_s);
}

TEST_F(Captura, ItemRowsAndOrderTotalsByTheRules)
{
    db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC,"
              " TIPO_VALIDADE, STATUS, SENHA_NEGOC_ESPECIFICA) VALUES (1, 501, 1, 1003, 9, 'P',"
              " 'A', ?)"_s,
              {hashPassword(u"77"_s)});
    struct Caso {
        const char *nome;
        QStringList ajustes;
        Item item;
        // QTD|VR_UNIT|VR_TOTAL|DESCONTO|CANCELADO|MOTIVO_DIVERGENCIA|COD_LSTPRC|FATOR_QTD|
        // FATOR_UND|PERC_DESCONTO_INTDUAL
        QString linhaItem;
        // VR_PEDIDO|VR_DESC|VR_CUSTO|SITUACAO|MOTIVO_CANCEL|USUARIO_CANCEL|USUARIO_CADASTRO
        QString cabecalho;
    };
    const QString corte = u"CORTE AUTOMÁTICO PELA CAPTURA DO PEDIDO VIA VED AROZUDU."_s;
    // As long as VD_VENDEDOR.NOME holds; the columns it stamps take it whole on both engines.
    const QString vendedorLongo = u"FRANCISCO DE ASSIS DA CONCEIÇÃO PEREIRA DOS SANTOS OLIVEIRA"
                                  " REPRESENTAÇÕES COMERCIAIS DO NORTE LTDA."_s;
    const Caso casos[] = {
        {"customer discount of 10% on 12.35",
         {u"UPDATE TCLIENTES SET DESCONTO = 10"_s},
         {1001, 2, 12.35},
         u"2|12.35|24.7|1.235|N||L1|||"_s,
         u"22.23|2.47|8|A|||JOÃO VENDEDOR"_s},
        {"a price list beginning with nlo is none",
         {},
         {1001, 1, 10, 0, "nlo5"},
         u"1|10|10|0|N|||||"_s,
         u"10|0|4|A|||JOÃO VENDEDOR"_s},
        {"a factor of 0 gives no factor quantity",
         {u"UPDATE CE_PRODUTOS SET FATOR = 0, FATORUN = 'FD'"_s},
         {1001, 24, 1},
         u"24|1|24|0|N||L1|||"_s,
         u"24|0|96|A|||JOÃO VENDEDOR"_s},
        {"a factor of 12 on 24",
         {u"UPDATE CE_PRODUTOS SET FATOR = 12, FATORUN = 'FD'"_s},
         {1001, 24, 1},
         u"24|1|24|0|N||L1|2|FD|"_s,
         u"24|0|96|A|||JOÃO VENDEDOR"_s},
        {"dual integration writes the handheld's discount apart",
         {u"UPDATE PDAS_CONFIG SET INTEGRACAO_DUAL = 'S'"_s},
         {1001, 1, 10, 0, "L1", 1.5},
         u"1|10|10|0|N||L1|||1.5"_s,
         u"10|0|4|A|||JOÃO VENDEDOR"_s},
        {"a single-use negotiation with the negotiated value confirmed",
         {u"UPDATE PDAS_PDA SET HAB_CONFVLRVENDANEGOC = 'S'"_s},
         {1003, 2, 10, 77},
         u"2|9|18|0|N||L1|||"_s,
         u"18|0|8|A|||JOÃO VENDEDOR"_s},
        {"option 0 cuts at a balance of 0",
         {u"UPDATE PDAS_CONFIG SET HAB_CORTE_AUTOMATICO = 'S', OPCAO_CORTE_AUTOMATICO = 0"_s,
          u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES (1, 2, 1001, 0)"_s},
         {1001, 5, 10},
         u"0|10|0|0|S|"_s + corte + u"|L1|||"_s,
         u"0|0|0|C|CANCELADO PELO CORTE AUTOMÁTICO VIA VED AROZUDU|JOÃO VENDEDOR|JOÃO VENDEDOR"_s},
        {"a seller's name of 100 characters stamps the cut order whole",
         {u"UPDATE PDAS_CONFIG SET HAB_CORTE_AUTOMATICO = 'S', OPCAO_CORTE_AUTOMATICO = 0"_s,
          u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES (1, 2, 1001, 0)"_s,
          u"UPDATE VD_VENDEDOR SET NOME = '"_s + vendedorLongo + u"'"_s},
         {1001, 5, 10},
         u"0|10|0|0|S|"_s + corte + u"|L1|||"_s,
         u"0|0|0|C|CANCELADO PELO CORTE AUTOMÁTICO VIA VED AROZUDU|"_s + vendedorLongo + u'|' +
             vendedorLongo},
        {"option 0 leaves a positive balance short of the quantity",
         {u"UPDATE PDAS_CONFIG SET HAB_CORTE_AUTOMATICO = 'S', OPCAO_CORTE_AUTOMATICO = 0"_s,
          u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES (1, 2, 1001, 1)"_s},
         {1001, 5, 10},
         u"5|10|50|0|N||L1|||"_s,
         u"50|0|20|A|||JOÃO VENDEDOR"_s},
    };
    const QStringList desfaz = {
        u"UPDATE TCLIENTES SET DESCONTO = NULL"_s,
        u"UPDATE CE_PRODUTOS SET FATOR = NULL, FATORUN = NULL"_s,
        u"UPDATE PDAS_CONFIG SET INTEGRACAO_DUAL = NULL, HAB_CORTE_AUTOMATICO = NULL"_s,
        u"UPDATE PDAS_PDA SET HAB_CONFVLRVENDANEGOC = NULL"_s,
        u"DELETE FROM CE_ESTOQUEFILIAL"_s,
        u"DELETE FROM PV_PED_ITEM"_s,
        u"DELETE FROM PV_PEDIDO"_s,
        u"UPDATE VD_VENDEDOR SET NOME = 'JOÃO VENDEDOR'"_s,
    };
    ASSERT_EQ(vendedorLongo.size(), 100);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString &sql : desfaz)
            db().exec(sql);
        for (const QString &sql : c.ajustes)
            db().exec(sql);
        reescreve();
        ASSERT_TRUE(posta(pedido(17, {c.item}))) << saida.linhas.join(u'\n').toStdString();
        EXPECT_EQ(
            textos(u"SELECT QTD, VR_UNIT, VR_TOTAL, DESCONTO, CANCELADO, MOTIVO_DIVERGENCIA,"
                   " COD_LSTPRC, FATOR_QTD, FATOR_UND, PERC_DESCONTO_INTDUAL FROM PV_PED_ITEM"_s),
            QStringList{c.linhaItem});
        EXPECT_EQ(
            textos(u"SELECT VR_PEDIDO, VR_DESC, VR_CUSTO, SITUACAO, MOTIVO_CANCEL, USUARIO_CANCEL,"
                   " USUARIO_CADASTRO FROM PV_PEDIDO"_s),
            QStringList{c.cabecalho});
    }
    // The single-use negotiation was closed by its use.
    EXPECT_EQ(db().scalar(u"SELECT STATUS FROM VD_NEGOCPRECO"_s).toString(), u"F"_s);
}

TEST_F(Captura, OrdersAlreadySentOrWithoutItemsAndTheBillingBranch)
{
    // Every order already synchronised: nothing posted, all counted, the file not captured.
    QByteArray sincronizado = pedido(17, {{1001, 1, 10}});
    sincronizado.replace("<GERADO_SYNC>N</GERADO_SYNC>", "<GERADO_SYNC>S</GERADO_SYNC>");
    EXPECT_FALSE(posta(sincronizado));
    EXPECT_EQ(estado.QtdPedidosCapturados, 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);

    // An order without items is reported and skipped; a later one posts, here at the
    // customer's billing branch, which also takes the following order.
    reescreve();
    db().exec(u"UPDATE PDAS_CONFIG SET HAB_CAPTURA_FILIAL_PDR_PD_CLI = 'S'"_s);
    db().exec(u"UPDATE TCLIENTES SET FILGERNF = 6"_s);
    db().exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = 0"_s);
    QByteArray semItens = pedido(16, {});
    EXPECT_TRUE(posta(semItens + pedido(17, {{1001, 1, 10}, {1002, 1, 10}})));
    EXPECT_TRUE(saida.tem(u"E: Não existem itens cadastrados no pedido 16, captura continua"_s));
    // QTD_ITEM_PED 0: every item a sales order of its own.
    EXPECT_EQ(textos(u"SELECT COD_PEDIDO_PDA, COD_DIV, (SELECT COUNT(*) FROM PV_PED_ITEM i"
                     " WHERE i.COD_EMP = p.COD_EMP AND i.COD_PED = p.COD_PED) FROM PV_PEDIDO p"
                     " ORDER BY COD_PED"_s),
              (QStringList{u"17|6|1"_s, u"17|6|1"_s}));
}

TEST_F(Captura, CommissionByTheListsFixedRateOrItsBand)
{
    db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, TIPO_COMISSAO) VALUES"
              " (1, 'L1', 0), (1, 'L2', 1)"_s);
    db().exec(
        u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, PER_COMISSAO,"
        " VLR_MIN, COMISSAO_MIN, COMISSAO_MAX) VALUES (1, 'L1', 1001, 10, 5, NULL, NULL, NULL),"
        " (1, 'L2', 1002, 10, NULL, 5, 1, 3)"_s);
    ASSERT_TRUE(posta(pedido(17, {{1001, 2, 10}, {1002, 1, 10, 0, "L2"}})));
    EXPECT_EQ(textos(u"SELECT ITEM, COMISSAO FROM PV_PED_ITEM ORDER BY ITEM"_s),
              (QStringList{u"1|5"_s, u"2|3"_s}));
    EXPECT_EQ(textos(u"SELECT VR_COMISSAO FROM PV_PEDIDO"_s), QStringList{u"1.3"_s});
}

TEST_F(Captura, AnEmptyReadyDeliveryFlagIsNoVanYetItsOrdersAreFinished)
{
    arquivo.habProntaEntrega = QString();
    ASSERT_TRUE(posta(pedido(17, {{1001, 1, 10}})));
    EXPECT_EQ(textos(u"SELECT SITUACAO, NF FROM PV_PEDIDO"_s), QStringList{u"F|"_s});
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 0);
}

TEST_F(Captura, AFailedBalanceOrReleaseFlagReadLeavesTheOrderWhole)
{
    db().exec(u"UPDATE PDAS_CONFIG SET HAB_CORTE_AUTOMATICO = 'S', OPCAO_CORTE_AUTOMATICO = 0"_s);
    // Both reads fail in the database; on PostgreSQL the part's transaction must survive them.
    db().exec(u"ALTER TABLE CE_ESTOQUEFILIAL RENAME TO CE_ESTOQUEFILIAL_FORA"_s);
    db().exec(u"ALTER TABLE VD_TIPOMOVTO RENAME TO VD_TIPOMOVTO_FORA"_s);
    const bool capturado = posta(pedido(17, {{1001, 2, 10}}));
    db().exec(u"ALTER TABLE CE_ESTOQUEFILIAL_FORA RENAME TO CE_ESTOQUEFILIAL"_s);
    db().exec(u"ALTER TABLE VD_TIPOMOVTO_FORA RENAME TO VD_TIPOMOVTO"_s);
    ASSERT_TRUE(capturado) << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(textos(u"SELECT QTD, CANCELADO FROM PV_PED_ITEM"_s), QStringList{u"2|N"_s});
    EXPECT_EQ(textos(u"SELECT SITUACAO, PED_BLOQUEADO_TPMOVTO FROM PV_PEDIDO"_s),
              QStringList{u"A|N"_s});
    EXPECT_FALSE(saida.linhas
                     .filter(u"E: Erro ao pesquisar saldo de produto para definição de Corte "
                             "Autómático.Msg Orig.: "_s)
                     .isEmpty());
}

// The freight read of the order's state tells its own failure and goes on: the box waits until
// the part's transaction has ended, and the order is posted.
TEST_F(Captura, AFailedFreightReadIsToldOnceThePartsTransactionHasEnded)
{
    tarvo::testing::ScriptedMessages boxes;
    db().exec(u"ALTER TABLE T_ESTADOS RENAME TO T_ESTADOS_FORA"_s);
    const bool capturado = posta(pedido(17, {{1001, 2, 10}}));
    db().exec(u"ALTER TABLE T_ESTADOS_FORA RENAME TO T_ESTADOS"_s);
    ASSERT_TRUE(capturado) << saida.linhas.join(u'\n').toStdString();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    ASSERT_EQ(boxes.count(), 1) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(boxes.texts().first().startsWith(
        u"ERRO ao pesquisar valor de frete para a UF do destinatário!\rMsg.Original: "_s))
        << boxes.texts().first().toStdString();
}

TEST_F(Captura, ADatedNegotiationIsAcceptedOnItsLastDayAndRefusedTheNext)
{
    db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC,"
              " TIPO_VALIDADE, DT_VAL_INI, DT_VAL_FIM, STATUS, SENHA_NEGOC_ESPECIFICA)"
              " VALUES (1, 501, 1, 1001, 8.5, 'D', '2024-03-01', '2024-03-07', 'A', ?)"_s,
              {hashPassword(u"4321"_s)});
    struct Caso {
        QDate hoje;
        const char *cancelado;
        const char *linha;
    };
    const Caso casos[] = {
        {QDate(2024, 3, 7), "N",
         "OK: Produto: 1001 capturado através da negociação de preços com sucesso."},
        {QDate(2024, 3, 8), "N",
         "E: Produto: 1001 capturado através da negociação de preços com divergência."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.hoje.toString().toStdString());
        estado.hoje = c.hoje;
        saida.linhas.clear();
        ASSERT_TRUE(posta(pedido(17, {{1001, 2, 10, 4321}})));
        EXPECT_TRUE(saida.tem(QString::fromUtf8(c.linha)))
            << saida.linhas.join(u'\n').toStdString();
        const auto itens =
            linhas(u"SELECT CANCELADO, VR_VENDA_ORIG FROM PV_PED_ITEM i JOIN PV_PEDIDO p"
                   " ON p.COD_EMP = i.COD_EMP AND p.COD_PED = i.COD_PED"
                   " ORDER BY p.COD_PED DESC"_s);
        EXPECT_EQ(itens[0][0].toString(), QString::fromLatin1(c.cancelado));
        EXPECT_DOUBLE_EQ(itens[0][1].toDouble(), 8.5);
    }
    // A wrong password cancels the item with its reason.
    reescreve();
    saida.linhas.clear();
    ASSERT_TRUE(posta(pedido(18, {{1001, 2, 10, 1111}})));
    const auto errada =
        linhas(u"SELECT CANCELADO, MOTIVO_DIVERGENCIA FROM PV_PED_ITEM i JOIN PV_PEDIDO p"
               " ON p.COD_EMP = i.COD_EMP AND p.COD_PED = i.COD_PED"
               " WHERE p.COD_PEDIDO_PDA = 18"_s);
    ASSERT_EQ(errada.size(), 1);
    EXPECT_EQ(errada[0][0].toString(), u"S"_s);
    EXPECT_EQ(errada[0][1].toString(), u"SENHA DE NEGOC.INCORRETA"_s);
}

TEST_F(Captura, AFailureAtTheThirdItemRollsBackOnlyThatPart)
{
    db().exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = 2"_s);
    tarvo::testing::FalhaAoGravar falha(db(), u"PV_PED_ITEM"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.COD_PROD = '1003'"_s);
    const QByteArray corpo =
        pedido(17, {{1001, 1, 10}, {1002, 1, 10}, {1003, 1, 10}, {1004, 1, 10}}) +
        pedido(18, {{1001, 1, 10}});
    EXPECT_FALSE(posta(corpo));
    const auto pedidos = linhas(u"SELECT p.COD_PEDIDO_PDA, (SELECT COUNT(*) FROM PV_PED_ITEM i"
                                " WHERE i.COD_EMP = p.COD_EMP AND i.COD_PED = p.COD_PED)"
                                " FROM PV_PEDIDO p ORDER BY p.COD_PED"_s);
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0], (QVariantList{17, 2}));
    EXPECT_EQ(pedidos[1][0].toInt(), 18);
    EXPECT_TRUE(estado.ErroNaCaptura);
    EXPECT_TRUE(saida.errosMostrados.isEmpty());
    const QString erro =
        saida.linhas.filter(u"Erro Ped.: 17 Mens. Orig. Erro ao incluir itens do pedido"_s)
            .value(0);
    EXPECT_TRUE(erro.endsWith(u", captura continua"_s)) << saida.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(
        saida.tem(u"E: Arquivo \"XMLPED_1.XML\" capturado. Ocorreu erro nos seguintes pedidos:"_s));

    // With the interruption setting on, the error window ends the file at once.
    db().exec(u"DELETE FROM PV_PED_ITEM"_s);
    db().exec(u"DELETE FROM PV_PEDIDO"_s);
    db().exec(u"UPDATE TPARAMETROS SET HAB_INTERRUP_CAP_ARQPD_AFVTARVO = NULL"_s);
    EXPECT_FALSE(posta(corpo));
    EXPECT_EQ(saida.errosMostrados.size(), 1);
    EXPECT_EQ(linhas(u"SELECT COD_PEDIDO_PDA FROM PV_PEDIDO"_s), (QList<QVariantList>{{17}}));

    // An installation named in the capture's settings stops whatever the interruption setting.
    db().exec(u"DELETE FROM PV_PED_ITEM"_s);
    db().exec(u"DELETE FROM PV_PEDIDO"_s);
    db().exec(u"UPDATE TPARAMETROS SET HAB_INTERRUP_CAP_ARQPD_AFVTARVO = 'N'"_s);
    db().exec(u"UPDATE PDAS_CONFIG SET ID_AUTENTICACAO_CLI = '12345678'"_s);
    registryWrite(ChaveCapturaPedidos(), u"ClientesInterrompemCaptura"_s, u"87654321, 12345678"_s);
    EXPECT_FALSE(posta(corpo));
    EXPECT_EQ(saida.errosMostrados.size(), 2);
    EXPECT_EQ(linhas(u"SELECT COD_PEDIDO_PDA FROM PV_PEDIDO"_s), (QList<QVariantList>{{17}}));
}

TEST_F(Captura, ASameDayResendReplacesTheOpenOrderAndSkipsOneInSeparation)
{
    const QByteArray corpo = pedido(17, {{1001, 1, 10}});
    ASSERT_TRUE(posta(corpo));
    const int primeiro = db().scalar(u"SELECT COD_PED FROM PV_PEDIDO"_s).toInt();
    ASSERT_TRUE(posta(corpo));
    const auto depois = linhas(u"SELECT COD_PED FROM PV_PEDIDO"_s);
    ASSERT_EQ(depois.size(), 1);
    EXPECT_NE(depois[0][0].toInt(), primeiro);
    EXPECT_EQ(
        db().scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_PED = ?"_s, {primeiro}).toInt(),
        0);
    EXPECT_TRUE(
        saida.tem(u"E: Pedido de Venda já existente na base de dados. Executada a substituição "
                  "do PED. %1/ Palm P1, Ped. 17"_s.arg(primeiro)));
    db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'S'"_s);
    EXPECT_TRUE(posta(corpo));
    EXPECT_EQ(linhas(u"SELECT COD_PED FROM PV_PEDIDO"_s), depois);
    EXPECT_TRUE(saida.tem(
        u"E: Captura ignorada Pedido em Separação/Processo PED. %1/ Palm P1, Ped. 17"_s.arg(
            depois[0][0].toInt())));
    // Sent again another day it is a new order.
    estado.hoje = estado.hoje.addDays(1);
    EXPECT_TRUE(posta(corpo));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 2);
}

// A captured order keeps its days as every other order writer does, the day at midnight: the
// period reads of the sales reports and goals, which bind the day's midnight, find it on its
// first day on both engines.
TEST_F(Captura, ACapturedOrderKeepsItsDaysAtMidnightAsOtherOrdersDo)
{
    ASSERT_TRUE(posta(pedido(17, {{1001, 1, 10}}))) << saida.linhas.join(u'\n').toStdString();
    const QDateTime dia(estado.hoje, QTime(0, 0));
    const struct {
        const char *coluna;
        QDateTime meiaNoite;
    } casos[] = {{"DATA", dia},
                 {"DT_ENTREGA", QDateTime(QDate(2024, 3, 8), QTime(0, 0))},
                 {"DT_VECTO", QDateTime(QDate(2024, 4, 7), QTime(0, 0))}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna);
        const QString coluna = QString::fromLatin1(c.coluna);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = 1 AND "_s + coluna +
                                  u" >= ? AND "_s + coluna + u" < ?"_s,
                              {c.meiaNoite, c.meiaNoite.addDays(1)})
                      .toInt(),
                  1);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = 1 AND "_s + coluna +
                                  u" = ?"_s,
                              {c.meiaNoite})
                      .toInt(),
                  1);
    }
    // The same day's resend still finds the order it replaces, kept at midnight or, as captures
    // kept it before, as the bare date.
    for (const QVariant &guardado : {QVariant(dia), QVariant(estado.hoje)}) {
        db().exec(u"UPDATE PV_PEDIDO SET DATA = ?"_s, {guardado});
        ASSERT_TRUE(posta(pedido(17, {{1001, 1, 10}})));
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    }
}

TEST_F(Captura, AnEmptyOrderNumberRefusesTheWholeFile)
{
    EXPECT_FALSE(posta(pedido(17, {{1001, 1, 10}}, "")));
    ASSERT_FALSE(saida.linhas.isEmpty());
    EXPECT_TRUE(
        saida.linhas.last().startsWith(u"E: Arquivo de pedido XMLPED_1.XML com erro. Msg Org: "_s))
        << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
}

TEST_F(Captura, TwoConnectionsPostingOneHandheldOrderWriteOneSalesOrder)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    QFile f(QDir(pasta.path()).filePath(arquivo.arquivo));
    f.open(QIODevice::WriteOnly);
    f.write("<Pedidos>" + pedido(17, {{1001, 1, 10}, {1002, 1, 10}}) + "</Pedidos>");
    f.close();
    std::atomic<int> falhas{0};
    const auto trabalho = [&] {
        try {
            auto conexao = t.openAnother(u"captura"_s);
            EstadoCaptura e;
            e.hoje = estado.hoje;
            SaidaGravada s;
            CapturaPedidosPDA captura(*conexao, e, s);
            if (!captura.posta(arquivo))
                ++falhas;
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(trabalho);
    std::thread b(trabalho);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 2);
}

// Another desk updates the company row while it holds SQLite's write lock.
void outraMesaEscreve(db::Database &outra)
{
    outra.exec(u"UPDATE TEMPRESA SET FANTASIA = 'SUL 2' WHERE COD_EMP = 1"_s);
}

TEST_F(Captura, APostingWaitsForAnotherDesksWriteInsteadOfFailing)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite's one write lock; PostgreSQL locks rows";
    bool postado = false;
    EXPECT_TRUE(tarvo::testing::whileAnotherWorkstationWrites(
        t, db(), [&] { postado = posta(pedido(17, {{1001, 1, 10}, {1002, 2, 10}})); },
        outraMesaEscreve));
    EXPECT_TRUE(postado) << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"SELECT FANTASIA FROM TEMPRESA"_s).toString().trimmed(), u"SUL 2"_s);
}

TEST_F(Captura, AVanOrderGetsItsInvoiceTitleAndStockExitAndIsReplacedWhenSentAgain)
{
    db().exec(u"UPDATE PDAS_PDA SET HAB_PRONTA_ENTREGA = 'S', TIPO_SO = 'P'"_s);
    db().exec(
        u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL) VALUES (1, 3, '5102')"_s);
    db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, SERIE) VALUES (1, 2, '1')"_s);
    db().exec(u"UPDATE CE_PRODUTOS SET ESTOQUE = 20, EST_FISCAL = 20"_s);
    db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
              " VALUES (1, 2, 1001, 20, 20), (1, 2, 1002, 20, 20)"_s);
    arquivo.habProntaEntrega = u"S"_s;
    arquivo.tipoSo = u"P"_s;
    arquivo.arquivo = u"PED_SYNC.pdb"_s;
    arquivo.tratFiscEstado = 3;
    LinhaCaptura cab(tabelaPedidosCaptura());
    cab.define(u"COD_PED"_s, 55);
    cab.define(u"COD_CLI"_s, 501);
    cab.define(u"DATA_VENDA"_s, QDateTime(QDate(2024, 3, 7), QTime(9, 15)));
    cab.define(u"DATA_ENTREGA"_s, QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
    cab.define(u"COD_PAGTO"_s, 30);
    cab.define(u"VLR_TOTBRUTO"_s, 50.0);
    cab.define(u"GERADO_SYNC"_s, u"N"_s);
    cab.define(u"HORA_CAD"_s, u"09:15"_s);
    cab.define(u"NUM_NF"_s, 1234);
    cab.define(u"GERA_NF"_s, u"S"_s);
    cab.define(u"BC_ICMS"_s, 50.0);
    cab.define(u"VR_ICMS"_s, 9.0);
    cab.define(u"VR_TOTAL_PROD"_s, 50.0);
    cab.define(u"VR_NF"_s, 50.0);
    QList<LinhaCaptura> itens;
    for (const auto &[produto, qtd] : {std::pair{1001, 2.0}, std::pair{1002, 3.0}}) {
        LinhaCaptura i(tabelaItensPedidoCaptura());
        i.define(u"COD_PED"_s, 55);
        i.define(u"COD_PROD"_s, produto);
        i.define(u"UNID"_s, u"CX"_s);
        i.define(u"QTD"_s, qtd);
        i.define(u"VLR_UNID"_s, 10.0);
        i.define(u"VLR_TOTAL"_s, qtd * 10);
        i.define(u"VLR_VENDA_ORIG"_s, 10.0);
        i.define(u"TIPO_OPER"_s, u"VDA"_s);
        i.define(u"ST"_s, u"000"_s);
        i.define(u"ICMS"_s, 18.0);
        itens.append(i);
    }
    gravaTabelaCapturaPalm(tabelaPedidosCaptura(), {cab}, pasta.path());
    gravaTabelaCapturaPalm(tabelaItensPedidoCaptura(), itens, pasta.path());
    const auto estoque = [&](int produto) {
        return db()
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 2"
                    " AND COD_PROD = ?"_s,
                    {produto})
            .toDouble();
    };

    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    ASSERT_TRUE(posta({})) << saida.linhas.join(u'\n').toStdString();
    db().setStatementRecorder(nullptr);
    const int pedido = db().scalar(u"SELECT COD_PED FROM PV_PEDIDO"_s).toInt();
    EXPECT_EQ(textos(u"SELECT SITUACAO, NF, SERIE, COD_FIL_NF FROM PV_PEDIDO"_s),
              QStringList{u"F|1234|1|2"_s});
    EXPECT_EQ(textos(u"SELECT NF, CFOP, VR_NF, PEDIDO, COD_DIV, VR_LV_CONTABIL FROM NF_LANC"_s),
              QStringList{u"1234|5102|50|%1|2|50"_s.arg(pedido)});
    // The book is refreshed by the invoice's whole key, its branch included.
    int leiturasLivro = 0;
    for (const db::RecordedStatement &s : gravador.statements()) {
        if (!s.sql.contains(u"VR_ICMS_DIFERIDO, VR_LV_CONTABIL"_s))
            continue;
        ++leiturasLivro;
        EXPECT_TRUE(s.sql.contains(u" AND COD_DIV = ?"_s)) << s.sql.toStdString();
    }
    EXPECT_EQ(leiturasLivro, 1);
    EXPECT_EQ(textos(u"SELECT TITULO, TIPO, SERIE, COD_DIV, COD_CLI, VALOR FROM CR_TITULO"_s),
              QStringList{u"1234|NF|1|2|501|50"_s});
    // One instalment, due the delivery date plus the term's first interval.
    EXPECT_EQ(linhas(u"SELECT PARCELA, DT_VECTO FROM CR_PARCELAS"_s).size(), 1);
    EXPECT_EQ(db().scalar(u"SELECT DT_VECTO FROM CR_PARCELAS"_s).toDate(), QDate(2024, 4, 7));
    EXPECT_EQ(textos(u"SELECT DISTINCT HISTORICO FROM CE_MOVIMENTO_ESTOQUE"_s),
              QStringList{u"Faturamento pela NF 1234 filial 2"_s});
    EXPECT_DOUBLE_EQ(estoque(1001), 18);
    EXPECT_DOUBLE_EQ(estoque(1002), 17);

    // Sent again: the earlier posting is undone (stock back) and replaced.
    ASSERT_TRUE(posta({})) << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    EXPECT_NE(db().scalar(u"SELECT COD_PED FROM PV_PEDIDO"_s).toInt(), pedido);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(estoque(1001), 18);
    EXPECT_DOUBLE_EQ(estoque(1002), 17);

    // Once its instalment is paid it is refused and left as it was.
    db().exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ?, VR_PAGO = 50"_s, {QDate(2024, 3, 7)});
    const auto antes = linhas(u"SELECT COD_PED FROM PV_PEDIDO"_s);
    EXPECT_FALSE(posta({}));
    EXPECT_FALSE(saida.linhas.filter(u"possui parcela paga!"_s).isEmpty())
        << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(linhas(u"SELECT COD_PED FROM PV_PEDIDO"_s), antes);
    EXPECT_DOUBLE_EQ(estoque(1001), 18);
}

// The order's note is the handheld's note (up to 200), a blank and the customer's order note (up
// to 100): at their longest it is kept whole on both engines.
TEST_F(Captura, TheOrdersNoteKeepsTheHandheldsNoteAndTheCustomersWhole)
{
    const QString cliente = u"Ligar antes: "_s.leftJustified(100, u'9');
    db().exec(u"UPDATE TCLIENTES SET OBS_PED_VENDA = ?"_s, {cliente});
    const struct {
        const char *nome;
        QString nota, obs;
    } casos[] = {
        {"the longest handheld note", u"Entregar pela manhã no portão 2: "_s.leftJustified(200, u'ç'),
         u"Entregar pela manhã no portão 2: "_s.leftJustified(200, u'ç') + u' ' + cliente},
        {"a short handheld note", u"Portão 2"_s, u"Portão 2 "_s + cliente},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(u"DELETE FROM PV_PED_ITEM"_s);
        db().exec(u"DELETE FROM PV_PEDIDO"_s);
        reescreve();
        ASSERT_TRUE(posta(pedido(17, {{1001, 1, 10}})
                              .replace("<OBS>Portão 2</OBS>", "<OBS>" + c.nota.toUtf8() + "</OBS>")))
            << saida.linhas.join(u'\n').toStdString();
        EXPECT_EQ(db().scalar(u"SELECT OBS FROM PV_PEDIDO"_s).toString(), c.obs);
    }
    EXPECT_EQ(casos[0].obs.size(), 301);
}

// A Palm handheld's note has no length of its own in the file: one that with the customer's note
// does not fit the order's column refuses the order naming the field, never cut.
TEST_F(Captura, APalmNoteLongerThanTheOrdersColumnRefusesTheOrderNamingIt)
{
    db().exec(u"UPDATE TCLIENTES SET OBS_PED_VENDA = ?"_s, {QString(100, u'L')});
    db().exec(u"UPDATE PDAS_PDA SET TIPO_SO = 'P'"_s);
    arquivo.tipoSo = u"P"_s;
    arquivo.arquivo = u"PED_SYNC.pdb"_s;
    // The handheld's table with room for a longer note than the office's layout writes.
    TabelaCapturaPalm larga = tabelaPedidosCaptura();
    for (PalmField &f : larga.camposPalm)
        if (f.name == u"OBS"_s)
            f.maxLength = 1000;
    LinhaCaptura cab(larga);
    cab.define(u"COD_PED"_s, 55);
    cab.define(u"COD_CLI"_s, 501);
    cab.define(u"DATA_VENDA"_s, QDateTime(QDate(2024, 3, 7), QTime(9, 15)));
    cab.define(u"DATA_ENTREGA"_s, QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
    cab.define(u"COD_PAGTO"_s, 30);
    cab.define(u"VLR_TOTBRUTO"_s, 20.0);
    cab.define(u"GERADO_SYNC"_s, u"N"_s);
    cab.define(u"HORA_CAD"_s, u"09:15"_s);
    cab.define(u"OBS"_s, QString(201, u'N'));
    LinhaCaptura item(tabelaItensPedidoCaptura());
    item.define(u"COD_PED"_s, 55);
    item.define(u"COD_PROD"_s, 1001);
    item.define(u"UNID"_s, u"CX"_s);
    item.define(u"QTD"_s, 2.0);
    item.define(u"VLR_UNID"_s, 10.0);
    item.define(u"VLR_TOTAL"_s, 20.0);
    item.define(u"VLR_VENDA_ORIG"_s, 10.0);
    item.define(u"TIPO_OPER"_s, u"VDA"_s);
    gravaTabelaCapturaPalm(larga, {cab}, pasta.path());
    gravaTabelaCapturaPalm(tabelaItensPedidoCaptura(), {item}, pasta.path());

    EXPECT_FALSE(posta({}));
    EXPECT_FALSE(
        saida.linhas.filter(u"O campo OBS aceita até 301 caracteres (informados 302)."_s).isEmpty())
        << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE OBS IS NOT NULL"_s).toInt(), 0);
}

// The capture run over the fake handheld service: files listed, posted, renamed when posted.
struct RunCaptura : Captura {
    FakeWebServicePda service;
    ExecucaoCaptura run{db(), saida};
    OpcoesCaptura opcoes{.empresa = 1,
                         .codUsuario = 5,
                         .usuario = u"ANA"_s,
                         .textoPda = u"Todos"_s,
                         .tipo = u"Todos"_s,
                         .filial = 2};

    RunCaptura()
    {
        opcoes.opcoesEmail.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
        db().exec(u"UPDATE PDAS_CONFIG SET URL_WEBService1 = ?, ID_AUTENTICACAO_CLI = 'CLI1',"
                  " HAB_CAPTURA_WEBSERVICE = 'S', ORIGEM_ARQUIVO = ?"_s,
                  {service.url(), pasta.path()});
        db().exec(u"UPDATE PDAS_PDA SET ATIVO = 'S', FTP_SINCRON = '001',"
                  " DIRTEMPDOWNLOADPDB = ?"_s,
                  {pasta.path()});
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES ('Principal', 9, 2, 'CAPTURA', 'S', 1)"_s);
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                  " VALUES (1, 5, 'Principal', 9, 2)"_s);
    }
    QString relatorio(const ResultadoCaptura &r)
    {
        QFile f(r.arquivoLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST(ListaArquivosCaptura, NamesSplitAtSemicolonsAndBlanksAndAddressesLoseTheirCredentials)
{
    EXPECT_EQ(SeparaListaArquivos(u"a;;b;"_s), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(SeparaListaArquivos(u" XMLPED_1.XML ; XMLPED_2.XML"_s),
              (QStringList{u"XMLPED_1.XML"_s, u"XMLPED_2.XML"_s}));
    EXPECT_TRUE(SeparaListaArquivos(u" ;; "_s).isEmpty());
    struct Caso {
        QString url, limpo;
    };
    for (const Caso &c : {Caso{u"http://ana:s3nha@10.0.0.1:8080/afv"_s, u"http://10.0.0.1:8080/afv"_s},
                          Caso{u"http://10.0.0.1/afv"_s, u"http://10.0.0.1/afv"_s}})
        EXPECT_EQ(EnderecoSemCredenciais(c.url), c.limpo) << c.url.toStdString();
}

TEST_F(RunCaptura, APostedFileIsRenamedAndAFailedOneKeepsItsNameAndTheLogIsWritten)
{
    const QByteArray bom = "<Pedidos>" + pedido(17, {{1001, 1, 10}}) + "</Pedidos>";
    service.poeArquivo(u"001"_s, u"XMLPED_1.XML"_s, bom);
    service.poeArquivo(u"001"_s, u"XMLPED_2.XML"_s,
                       "<Pedidos>" + pedido(18, {{1001, 1, 10}}, "") + "</Pedidos>");
    const ResultadoCaptura r = run.executa(opcoes);
    EXPECT_TRUE(r.executada);
    EXPECT_TRUE(r.erro);
    EXPECT_EQ(service.arquivos(u"001"_s), (QStringList{u"XMLPED_1.CAP"_s, u"XMLPED_2.XML"_s}))
        << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    const QString log = relatorio(r);
    EXPECT_TRUE(r.arquivoLog.contains(u"LogsCaptura/Log_Captura"_s)) << r.arquivoLog.toStdString();
    EXPECT_TRUE(log.contains(u"QTD PEDIDOS CAPTURADOS    : 1"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"QTD TITULOS CAPTURADOS    : 0"_s));
    EXPECT_TRUE(log.contains(u"Hora Fim Captura: "_s));
    // By hand: no report by mail.
    EXPECT_FALSE(r.emailEnviado);
    EXPECT_TRUE(smtp.messages().isEmpty());
}

TEST_F(RunCaptura, AnAutomaticRunWithARedLineMailsItsReport)
{
    service.poeArquivo(u"001"_s, u"XMLPED_2.XML"_s,
                       "<Pedidos>" + pedido(18, {{1001, 1, 10}}, "") + "</Pedidos>");
    opcoes.automatica = true;
    opcoes.tipo = u"Pedidos"_s;
    const ResultadoCaptura r = run.executa(opcoes);
    EXPECT_TRUE(r.erro);
    EXPECT_TRUE(r.emailEnviado) << saida.linhas.join(u'\n').toStdString();
    const auto mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].data.contains(email_detail::encodeHeaderText(
        u"Problemas com Processo de Captura - Pedidos"_s)))
        << mails[0].data.toStdString();
    // Kind "Pedidos": the order counters only.
    EXPECT_FALSE(relatorio(r).contains(u"QTD TITULOS"_s));
}

TEST_F(RunCaptura, NoBranchNoRightOrAnFtpInstallationCaptureNothing)
{
    service.poeArquivo(u"001"_s, u"XMLPED_1.XML"_s,
                       "<Pedidos>" + pedido(17, {{1001, 1, 10}}) + "</Pedidos>");
    opcoes.filial = 0;
    ResultadoCaptura r = run.executa(opcoes);
    EXPECT_FALSE(r.executada);
    EXPECT_EQ(r.mensagem, u"Informe a Filial"_s);

    opcoes.filial = 2;
    db().exec(u"UPDATE PDAS_CONFIG SET HAB_CAPTURA_WEBSERVICE = 'N'"_s);
    r = run.executa(opcoes);
    EXPECT_TRUE(r.erro);
    EXPECT_TRUE(saida.tem(QString::fromUtf8("E: Captura via FTP não disponível nesta instalação")));

    db().exec(u"UPDATE PDAS_CONFIG SET HAB_CAPTURA_WEBSERVICE = 'S'"_s);
    db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    r = run.executa(opcoes);
    EXPECT_TRUE(r.erro);
    EXPECT_TRUE(saida.linhas.last().contains(u"sem direito"_s)) << saida.linhas.last().toStdString();
    EXPECT_EQ(service.arquivos(u"001"_s), QStringList{u"XMLPED_1.XML"_s});
    EXPECT_EQ(service.requests(), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
}

TEST_F(RunCaptura, TheKindsListedFollowTheKindBoxAndTheHandheld)
{
    struct Caso {
        const char *tipo;
        const char *habCxVdr;
        int listagens;
    };
    for (const Caso &c : {Caso{"Todos", "S", 4}, Caso{"Todos", "N", 3}, Caso{"Pedidos", "S", 1},
                          Caso{"Caixa-Vendedor", "N", 0}, Caso{"Caixa-Vendedor", "S", 1}}) {
        db().exec(u"UPDATE PDAS_PDA SET HAB_CX_VDR = ?"_s, {QString::fromLatin1(c.habCxVdr)});
        opcoes.tipo = QString::fromLatin1(c.tipo);
        const int antes = int(service.operacoes().count(u"BaixaArquivosPendentes:001"_s));
        const ResultadoCaptura r = run.executa(opcoes);
        EXPECT_FALSE(r.erro) << c.tipo << saida.linhas.join(u'\n').toStdString();
        EXPECT_EQ(service.operacoes().count(u"BaixaArquivosPendentes:001"_s) - antes, c.listagens)
            << c.tipo << " " << c.habCxVdr;
    }
}

TEST_F(RunCaptura, AnAddressWithCredentialsNeverReachesTheLogOrItsFile)
{
    // The service's answer names an address with its user and password.
    service.recusa(u"BaixaArquivosPendentes"_s,
                   u"Falha ao ler http://ana:s3nha@10.0.0.1:8080/afv"_s);
    opcoes.tipo = u"Pedidos"_s;
    const ResultadoCaptura r = run.executa(opcoes);
    EXPECT_TRUE(r.erro);
    const QString pane = saida.linhas.join(u'\n');
    EXPECT_TRUE(pane.contains(u"Msg. Orig.: Falha ao ler http://10.0.0.1:8080/afv"_s))
        << pane.toStdString();
    EXPECT_FALSE(pane.contains(u"s3nha"_s));
    const QString log = relatorio(r);
    EXPECT_TRUE(log.contains(u"http://10.0.0.1:8080/afv"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"s3nha"_s));
}

TEST_F(RunCaptura, ANameWithAFolderPartIsRefusedWithARedLine)
{
    service.poeArquivo(u"001"_s, u"XMLPED_..\\x.XML"_s, "<Pedidos/>");
    const ResultadoCaptura r = run.executa(opcoes);
    EXPECT_TRUE(r.erro);
    EXPECT_TRUE(std::any_of(saida.linhas.begin(), saida.linhas.end(), [](const QString &l) {
        return l.startsWith(u"E: Problemas ao obter arquivos de Pedido!"_s);
    })) << saida.linhas.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(u"../x.XML"_s)));

    // A bare name outside the kind's mask is refused by the capture's own check.
    saida.linhas.clear();
    service.poeArquivo(u"002"_s, u"XMLPEDX.XML"_s, "<Pedidos/>");
    db().exec(u"UPDATE PDAS_PDA SET FTP_SINCRON = '002'"_s);
    EXPECT_TRUE(run.executa(opcoes).erro);
    EXPECT_TRUE(std::any_of(saida.linhas.begin(), saida.linhas.end(), [](const QString &l) {
        return l.startsWith(u"E: Arquivo recusado: \"XMLPEDX.XML\""_s);
    })) << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(service.arquivos(u"002"_s), QStringList{u"XMLPEDX.XML"_s});
}

// Both runs wait here after listing each kind, so that each lists the files before the other
// renames them; a run that does not come within the time lets the other go on.
class Encontro {
public:
    void espera()
    {
        std::unique_lock<std::mutex> lock(m_);
        const int rodada = rodada_;
        if (++chegaram_ == 2) {
            chegaram_ = 0;
            ++rodada_;
            cv_.notify_all();
            return;
        }
        if (!cv_.wait_for(lock, std::chrono::seconds(30), [&] { return rodada_ != rodada; }))
            ++atrasos;
    }
    int atrasos = 0;

private:
    std::mutex m_;
    std::condition_variable cv_;
    int chegaram_ = 0;
    int rodada_ = 0;
};

struct SaidaEncontro : SaidaGravada {
    explicit SaidaEncontro(Encontro &e) : encontro(e) {}
    void MostraProgresso(const ProgressoCaptura &p) override
    {
        if (p.arquivo == 0 && !p.textoTipo.isEmpty())
            encontro.espera();
    }
    Encontro &encontro;
};

// Two workstations capture the handheld at once, each listing its files before the other
// renames them: every order, visit and pre-registration is posted once, every file renamed.
// The later order posting finds the earlier one open and replaces it, as a re-sent order.
TEST_F(RunCaptura, ARunWaitsForAnotherDesksWriteInsteadOfFailing)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite's one write lock; PostgreSQL locks rows";
    db().exec(u"UPDATE PDAS_PDA SET HAB_PRONTA_ENTREGA = 'N'"_s);
    service.poeArquivo(u"001"_s, u"XMLPED_1.XML"_s,
                       "<Pedidos>" + pedido(17, {{1001, 1, 10}, {1002, 1, 10}}) + "</Pedidos>");
    ResultadoCaptura r;
    EXPECT_TRUE(tarvo::testing::whileAnotherWorkstationWrites(
        t, db(), [&] { r = run.executa(opcoes); }, outraMesaEscreve));
    EXPECT_TRUE(r.executada);
    EXPECT_FALSE(r.erro) << saida.linhas.join(u'\n').toStdString();
    EXPECT_EQ(service.arquivos(u"001"_s), QStringList{u"XMLPED_1.CAP"_s});
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 2);
}

TEST_F(RunCaptura, TwoRunsOnTwoConnectionsPostEachFileOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    db().exec(u"UPDATE PDAS_PDA SET HAB_PRONTA_ENTREGA = 'N'"_s);
    service.poeArquivo(u"001"_s, u"XMLPED_1.XML"_s,
                       "<Pedidos>" + pedido(17, {{1001, 1, 10}, {1002, 1, 10}}) + "</Pedidos>");
    service.poeArquivo(
        u"001"_s, u"XMLMOTNVENDA1.XML"_s,
        "<DataSet><MotNVendaInterno><COD_MOTNVENDA_PDA>1</COD_MOTNVENDA_PDA><COD_MOTIVO>2"
        "</COD_MOTIVO><COD_CLI>501</COD_CLI><DATA_NVENDA>2024-11-16</DATA_NVENDA><S_HORACAD>"
        "16:02</S_HORACAD><GERADO_SINC>S</GERADO_SINC><DATA_SINC>2024-11-17</DATA_SINC>"
        "<S_HORASINC>17:31</S_HORASINC></MotNVendaInterno></DataSet>");
    service.poeArquivo(u"001"_s, u"XMLPRECLIENTES1.XML"_s,
                       "<Clientes><Cliente_Interno><CODIGO>1</CODIGO><CNPJ_CPF>11222333000181"
                       "</CNPJ_CPF><RAZAO_SOCIAL>MERCADO 1</RAZAO_SOCIAL><UF>SP</UF>"
                       "<DT_HORA_CAD>05/03/24 14:30</DT_HORA_CAD><CPG>30</CPG></Cliente_Interno>"
                       "</Clientes>");
    Encontro encontro;
    std::atomic<int> falhas{0};
    std::mutex mutexLinhas;
    QStringList linhas;
    const auto trabalho = [&](int n) {
        try {
            auto conexao = t.openAnother(u"captura"_s);
            SaidaEncontro s(encontro);
            ExecucaoCaptura execucao(*conexao, s);
            OpcoesCaptura o = opcoes;
            // Each run its own log file.
            o.quando = QDateTime(QDate(2024, 3, 7), QTime(9, 0, n));
            if (!execucao.executa(o).executada)
                ++falhas;
            const std::lock_guard<std::mutex> lock(mutexLinhas);
            for (const QString &l : s.linhas)
                linhas << QString::number(n) + u" "_s + l;
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(trabalho, 1);
    std::thread b(trabalho, 2);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(encontro.atrasos, 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1)
        << linhas.join(u'\n').toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_NAOVENDA"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO"_s).toInt(), 1);
    EXPECT_EQ(service.arquivos(u"001"_s),
              (QStringList{u"XMLMOTNVENDA1.CAP"_s, u"XMLPED_1.CAP"_s, u"XMLPRECLIENTES1.CAP"_s}));
}

} // namespace
} // namespace tarvo::salesforce::testing
