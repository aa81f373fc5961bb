// The order's warehouse labels: GS1-128 logistic labels with their stored SSCCs, the volume
// labels of automated picking and the small-parts labels.
#include "sales/etiquetas_gs1_128.h"
#include "sales/etiquetas_miudezas_volumes.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"
#include "framework/report/report_template.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The texts and bar-code data of each printed page, in drawing order.
QStringList conteudo(const report::Document &d)
{
    QStringList out;
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text || e.kind == report::ElementKind::Barcode)
                out << e.text;
    return out;
}

// Company 1 "FRIGORIFICO BOM CORTE LTDA", user 1 "ANA SOUZA". Customer 7 of Campinas takes
// GS1-128 labels, customer 8 refuses them, customer 9 never said.
class EtiquetasPedidoTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, barcode::registerBarcodeSchema,
                    catalogue::registerCatalogueSchema, logistics::registerLogisticsSchema,
                    registerSalesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    QList<report::Document> impressas;
    QStringList impressoras;
    SaidaEtiqueta saida = [this](const report::Document &d, const QString &impressora) {
        impressas << d;
        impressoras << impressora;
    };

    EtiquetasPedidoTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES"
                " (1, 'FRIGORIFICO BOM CORTE LTDA')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, TIPO_EXIBICAO,"
                " CFG_PATHPRINTER_ETIQUETA, PATHPRINTER_ETIQ_CODEBAR_UA) VALUES"
                " (1, 1, 'ANA SOUZA', 0, ' ZEBRA ', ' GS1 ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 50, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE,"
                " IMP_ETIQUETA_GS1_128) VALUES (1, 7, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', 50,"
                " 'S'), (1, 8, 'CASA SILVA LTDA', 'SILVA', 50, 'N'),"
                " (1, 9, 'EMPORIO LUZ LTDA', 'LUZ', 50, NULL)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_SEPARAUTOMAT, HAB_ETIQUETAS_VOLUME,"
                " HAB_ETIQUETA_MIUDEZA) VALUES ('S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, NUMERO_REGISTRO_SIF,"
                " SEQUENCIA_PROCESSADORES) VALUES (1, 1, '1234', 1)"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'CAMARA FRIA'), (1, 2, 'MERCEARIA')"_s);
        // 10 by the kilo and 11 by the box carry the GS1 licence, 12 does not; 13 'kg' in
        // lower case is not the variable-weight unit.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " PREFIXO_GTIN, COD_SET, PE_QTD) VALUES"
                " (1, 10, '7891234567895', 'PICANHA BOVINA', 'KG', '789123456', 1, 12),"
                " (1, 11, '7891234500014', 'HAMBURGUER CX', 'CX', '789123456', 1, 12),"
                " (1, 12, '7891234500021', 'CARVAO 5KG', 'UN', NULL, 2, NULL),"
                " (1, 13, '7891234500038', 'LINGUICA', 'kg', '789123456', 2, 10)"_s);
        pedido(70, 7, u"F"_s, u"3"_s);
    }
    ~EtiquetasPedidoTest() override { db::TRyApplicationContext::ResetForTesting(); }

    void pedido(int numero, int cliente, const QString &situacao, const QVariant &volume)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, VOLUME,"
                " DATA, DT_ENTREGA) VALUES (1, ?, 1, ?, ?, ?, ?, ?)"_s,
                {numero, cliente, situacao, volume, QDateTime(QDate(2026, 12, 18), QTime(9, 0)),
                 QDateTime(QDate(2026, 12, 21), QTime(0, 0))});
    }
    void item(int numero, int item, int produto, double qtd, const char *cancelado = "N")
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                " CANCELADO) VALUES (1, ?, ?, ?, 'UN', ?, ?)"_s,
                {numero, item, QString::number(produto), qtd, QString::fromLatin1(cancelado)});
    }
    // A box of the item checked through its warehouse label.
    void caixa(int numero, int item, int produto, int caixa, const QString &etiqueta,
               const char *situacao = "A")
    {
        db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD,"
                " PESO_CX, COD_ETIQUETA) VALUES (1, ?, ?, ?, ?, 12.5, ?)"_s,
                {numero, item, caixa, produto, etiqueta});
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                " COD_PROD, COD_ETIQUETA, QTD, PESO, TARA_EMBALAGEM, TARA_EMBALAGEM_INT,"
                " DT_FABRIC, DT_VALIDADE, SITUACAO) VALUES (1, 1, 'L2612', ?, ?, ?, ?, 10, 12.5,"
                " 0.25, 0.25, ?, ?, ?)"_s,
                {item, caixa, produto, etiqueta, QDateTime(QDate(2026, 12, 10), QTime(0, 0)),
                 QDateTime(QDate(2027, 3, 31), QTime(0, 0)), QString::fromLatin1(situacao)});
    }
    // Order 70: two boxes of item 1 (by the kilo), one of item 2 plus a cancelled label, and
    // one box of a product without licence.
    void caixasDoPedido70()
    {
        item(70, 1, 10, 25);
        item(70, 2, 11, 2);
        item(70, 3, 12, 1);
        caixa(70, 1, 10, 1, u"E1"_s);
        caixa(70, 1, 10, 2, u"E2"_s);
        caixa(70, 2, 11, 1, u"E3"_s);
        caixa(70, 2, 11, 2, u"E4"_s, "C");
        caixa(70, 3, 12, 1, u"E5"_s);
    }
    QStringList ligacoes()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COD_ETIQUETA_CODEBAR, SSCC FROM LG_CODEBAR_ETIQUETA_GS1_128"
                              " ORDER BY COD_ETIQUETA_CODEBAR"_s);
        while (q.next())
            out << q.value(0).toString() + u"="_s + q.value(1).toString();
        return out;
    }
    // The SSCC printed on each label.
    QStringList ssccsImpressos() const
    {
        QStringList out;
        for (const report::Document &d : impressas) {
            const QStringList c = conteudo(d);
            for (const QString &s : c)
                if (s.startsWith(u"[00]"_s))
                    out << s.mid(4);
        }
        return out;
    }
};

TEST_F(EtiquetasPedidoTest, FirstPrintStoresEachBoxsSsccAndAReprintShowsTheSameCodes)
{
    caixasDoPedido70();
    ImprimeEtiquetasGS1128(db, 70, saida);
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    // The cancelled label and the product without licence get no label and no link.
    const QStringList esperado{u"E1=078912345600000018"_s, u"E2=078912345600000025"_s,
                               u"E3=078912345600000032"_s};
    EXPECT_EQ(ligacoes(), esperado);
    EXPECT_EQ(ssccsImpressos(), (QStringList{u"078912345600000018"_s, u"078912345600000025"_s,
                                             u"078912345600000032"_s}));
    EXPECT_EQ(impressoras, QStringList(3, u"GS1"_s));

    // A new box of item 2 is the only one that gets a new code.
    caixa(70, 2, 11, 3, u"E6"_s);
    impressas.clear();
    ImprimeEtiquetasGS1128(db, 70, saida);
    EXPECT_EQ(ssccsImpressos(), (QStringList{u"078912345600000018"_s, u"078912345600000025"_s,
                                             u"078912345600000032"_s, u"078912345600000049"_s}));
    EXPECT_EQ(ligacoes().size(), 4);
}

TEST_F(EtiquetasPedidoTest, CustomersWithoutTheFlagAndOrdersWithoutLicenceGetNoLabel)
{
    pedido(71, 8, u"F"_s, QVariant());
    pedido(72, 9, u"F"_s, QVariant());
    pedido(73, 7, u"F"_s, QVariant());
    for (int p : {71, 72, 73}) {
        item(p, 1, 10, 1);
        caixa(p, 1, 10, 1, u"X%1"_s.arg(p));
    }
    item(73, 2, 12, 1);
    db.exec(u"UPDATE PV_PED_ITEM SET COD_PROD = '12' WHERE COD_PED = 73"_s);
    db.exec(u"UPDATE PV_PED_ITEM_VOLUMES SET COD_PROD = 12 WHERE COD_PED = 73"_s);
    const struct {
        int pedido;
        QStringList mensagens;
    } casos[] = {
        {71, {}},
        {72, {}},
        {73,
         {u"Não há itens com licença GS1 cadastrada e/ou conferidos via ZodeZev no pedido 73 para "
          "impressão de etiquetas GS1-128!"_s}},
        {99,
         {u"Não foi possível encontrar flag de impressão de etiqueta GS1-128 no cadastro do "
          "cliente do pedido 99"_s}},
    };
    for (const auto &c : casos) {
        caixas.clear();
        ImprimeEtiquetasGS1128(db, c.pedido, saida);
        EXPECT_EQ(caixas.texts(), c.mensagens) << c.pedido;
        EXPECT_TRUE(impressas.isEmpty()) << c.pedido;
        EXPECT_TRUE(ligacoes().isEmpty()) << c.pedido;
    }
}

TEST_F(EtiquetasPedidoTest, APrintThatFailsAfterTheLinkWasStoredKeepsTheSsccForTheReprint)
{
    caixasDoPedido70();
    int chamadas = 0;
    ImprimeEtiquetasGS1128(db, 70, [&](const report::Document &, const QString &) {
        ++chamadas;
        throw Error(u"impressora desligada"_s);
    });
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(caixas.texts(),
              QStringList{u"ERRO ao imprimir etiqueta GS1-128 do pedido 70,  produto 10 !\r"
                          "Msg.Original: impressora desligada"_s});
    EXPECT_EQ(caixas.last().icon, MessageIcon::Error);
    EXPECT_EQ(ligacoes(), QStringList{u"E1=078912345600000018"_s});
    EXPECT_FALSE(db.inTransaction());
    ImprimeEtiquetasGS1128(db, 70, saida);
    EXPECT_EQ(ssccsImpressos().value(0), u"078912345600000018"_s);
}

TEST_F(EtiquetasPedidoTest, TwoWorkstationsPrintingTheSameOrderShowTheSameCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race on PostgreSQL";
    caixasDoPedido70();
    std::mutex m;
    QList<QStringList> porEstacao(2);
    tarvo::testing::onTwoWorkstations(t, u"gs1"_s, [&](int estacao, db::Database &conexao) {
        ImprimeEtiquetasGS1128(conexao, 70, [&](const report::Document &d, const QString &) {
            const std::lock_guard lock(m);
            for (const QString &s : conteudo(d))
                if (s.startsWith(u"[00]"_s))
                    porEstacao[estacao] << s.mid(4);
        });
    });
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(ligacoes().size(), 3);
    QStringList guardados;
    for (const QString &l : ligacoes())
        guardados << l.section(u'=', 1);
    EXPECT_EQ(porEstacao[0], guardados);
    EXPECT_EQ(porEstacao[1], guardados);
}

TEST_F(EtiquetasPedidoTest, InsideACallersTransactionTheRunLeavesItOpen)
{
    caixasDoPedido70();
    db::Transaction tx(db);
    ImprimeEtiquetasGS1128(db, 70, saida);
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(impressas.size(), 3);
    tx.commit();
    EXPECT_EQ(ligacoes().size(), 3);
}

TEST_F(EtiquetasPedidoTest, TheLabelCarriesTheElementStringsOfItsDesign)
{
    caixasDoPedido70();
    item(70, 4, 13, 1);
    caixa(70, 4, 13, 1, u"E7"_s);
    ImprimeEtiquetasGS1128(db, 70, saida);
    ASSERT_EQ(impressas.size(), 4);
    // By the kilo: indicator digit 9 in the GTIN, net and gross weight and the count.
    const QStringList kg = conteudo(impressas[0]);
    EXPECT_TRUE(kg.contains(u"Net Weight (kg) / Peso Líquido"_s));
    EXPECT_TRUE(kg.contains(u"12,500"_s));
    EXPECT_TRUE(kg.contains(u"[01]97891234567898[3103]012500[3303]013000[30]10"_s));
    EXPECT_TRUE(kg.contains(u"[15]270331[11]261210[7031]0761234[10]L2612"_s));
    EXPECT_TRUE(kg.contains(u"(01)97891234567898(3103)012500(3303)013000(30)10"_s));
    EXPECT_TRUE(kg.contains(u"FRIGORIFICO BOM CORTE LTDA"_s));
    // By the box, and "kg" in lower case: the fixed-weight design.
    for (const qsizetype i : {2, 3}) {
        const QStringList fixo = conteudo(impressas[i]);
        EXPECT_FALSE(fixo.contains(u"Net Weight (kg) / Peso Líquido"_s)) << i;
        EXPECT_TRUE(fixo.contains(u"[7031]0761234[10]L2612"_s)) << i;
    }
    EXPECT_TRUE(conteudo(impressas[2]).contains(u"[01]07891234500014[15]270331[11]261210"_s));
}

// Orders of customer 7 for the volume labels: 80 finalised with 3 volumes, 81 open, 82 without
// a count, 83 with more volumes than a label code holds.
class EtiquetasVolumesTest : public EtiquetasPedidoTest {
protected:
    EtiquetasVolumesTest()
    {
        pedido(80, 7, u"F"_s, u" 3 "_s);
        pedido(81, 7, u"A"_s, u"2"_s);
        pedido(82, 7, u"F"_s, QVariant());
        pedido(83, 7, u"F"_s, u"1000"_s);
    }
    void layoutPersonalizado()
    {
        report::BandReport layout(report::PageSetup::custom(60, 30).margins(2, 2, 2, 2));
        layout.detail().height(26).field(0, 0, 50, u"DESC_VOL"_s).field(0, 8, 50,
                                                                         u"PED_CODEBAR"_s);
        db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TEMPLATE, TIPO_ETIQUETA) VALUES (1, 1, 1, 'VOLUMES', ?, 4)"_s,
                {report::templateToText(report::ReportTemplate::fromReport(layout)).toUtf8()});
    }
};

TEST_F(EtiquetasVolumesTest, FromTheMenuEachOrderGetsItsLabelsOrItsMessage)
{
    const QString naoFinalizado = u"Pedido de Venda não Finalizado."_s;
    const QString semVolumes =
        u"Pedido de Venda não possui quantidade de Volumes.\rImpressão da etiqueta cancelada!"_s;
    for (const bool personalizado : {false, true}) {
        if (personalizado)
            layoutPersonalizado();
        const struct {
            int pedido;
            QStringList mensagens;
            int etiquetas;
        } casos[] = {{81, {naoFinalizado}, 0}, {82, {semVolumes}, 0}, {80, {}, 3}};
        for (const auto &c : casos) {
            caixas.clear();
            impressas.clear();
            ImprimeEtiquetasVolumesSepAut(db, c.pedido, true, false, saida);
            EXPECT_EQ(caixas.texts(), c.mensagens) << c.pedido << personalizado;
            int paginas = 0;
            for (const report::Document &d : impressas)
                paginas += static_cast<int>(d.pages.size());
            EXPECT_EQ(paginas, c.etiquetas) << c.pedido << personalizado;
        }
        QStringList textos;
        for (const report::Document &d : impressas)
            textos << conteudo(d);
        for (const QString &n : {u"1"_s, u"2"_s, u"3"_s}) {
            EXPECT_TRUE(textos.contains(n + u" / 3"_s)) << personalizado;
            EXPECT_TRUE(textos.contains(u"000000080"_s + n.rightJustified(3, u'0')))
                << personalizado;
        }
        EXPECT_EQ(impressoras.last(), u"ZEBRA"_s);
    }
}

TEST_F(EtiquetasVolumesTest, AThousandVolumesAreRefusedNotCut)
{
    EXPECT_THROW(ImprimeEtiquetasVolumesSepAut(db, 83, true, false, saida), Error);
    layoutPersonalizado();
    try {
        ImprimeEtiquetasVolumesSepAut(db, 83, true, false, saida);
        ADD_FAILURE() << "printed 1000 volumes";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"máximo 999"_s)) << e.message().toStdString();
    }
    EXPECT_TRUE(impressas.isEmpty());
}

TEST_F(EtiquetasVolumesTest, TheOrderSavePrintsOnlyFromThePickingWindowAndSilently)
{
    // Another entry form: nothing.
    ImprimeEtiquetasVolumesSepAut(db, 81, false, false, saida);
    EXPECT_TRUE(impressas.isEmpty());
    // The picking window saved it: any situation, no message when there is nothing.
    ImprimeEtiquetasVolumesSepAut(db, 81, false, true, saida);
    ImprimeEtiquetasVolumesSepAut(db, 82, false, true, saida);
    ImprimeEtiquetasVolumesSepAut(db, 99, false, true, saida);
    EXPECT_EQ(impressas.size(), 2);
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    // Without automated picking, not even the menu prints.
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_ETIQUETAS_VOLUME = 'N'"_s);
    impressas.clear();
    ImprimeEtiquetasVolumesSepAut(db, 80, true, false, saida);
    EXPECT_TRUE(impressas.isEmpty());
    EXPECT_TRUE(caixas.empty());
}

TEST_F(EtiquetasVolumesTest, TheDisplayTypeChoosesTheCustomersName)
{
    for (const auto &[tipo, nome] : {std::pair{0, u"BOM PRECO"_s},
                                     std::pair{1, u"MERCADO BOM PRECO LTDA"_s}}) {
        db.exec(u"UPDATE TUSUARIOS SET TIPO_EXIBICAO = ?"_s, {tipo});
        impressas.clear();
        ImprimeEtiquetasVolumesSepAut(db, 80, true, false, saida);
        ASSERT_EQ(impressas.size(), 3);
        EXPECT_TRUE(conteudo(impressas[0]).contains(nome)) << tipo;
        EXPECT_TRUE(conteudo(impressas[0]).contains(u"CAMPINAS - SP"_s)) << tipo;
    }
}

// Order 70's items for the small parts: 25 kg in packages of 12 leave 1 loose, 24 in packages
// of 12 leave none, the product without package goes whole; a cancelled item is left out.
class EtiquetasMiudezasTest : public EtiquetasPedidoTest {
protected:
    EtiquetasMiudezasTest()
    {
        item(70, 1, 10, 25);
        item(70, 2, 11, 24);
        item(70, 3, 12, 2.5);
        item(70, 4, 13, 7, "S");
    }
};

TEST_F(EtiquetasMiudezasTest, TheProcedureListsTheLooseUnitsBySector)
{
    const db::RowSet r = SP_ERP_CONS_ETIQUETAS_MIUDEZAS(db, 1, 70, 1);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"DESC_SETOR"_s).toString(), u"CAMARA FRIA"_s);
    EXPECT_EQ(r.value(0, u"COD_PROD"_s).toString(), u"10"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"RESTO"_s).toDouble(), 1.0);
    EXPECT_EQ(r.value(1, u"DESC_SETOR"_s).toString(), u"MERCEARIA"_s);
    EXPECT_DOUBLE_EQ(r.value(1, u"RESTO"_s).toDouble(), 2.5);
    EXPECT_EQ(r.value(0, u"CLIENTE"_s).toString(), u"MERCADO BOM PRECO LTDA"_s);
    EXPECT_EQ(r.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
}

TEST_F(EtiquetasMiudezasTest, OneSheetPerSectorOnTheUsersLabelPrinter)
{
    ImprimeEtiquetasMiudezas(db, 70, saida);
    ASSERT_EQ(impressas.size(), 1);
    EXPECT_EQ(impressoras, QStringList{u"ZEBRA"_s});
    const report::Document &d = impressas[0];
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_NEAR(d.setup.widthMm, 100.076, 1e-9);
    const QStringList c = conteudo(d);
    EXPECT_TRUE(c.contains(u"BOM PRECO"_s)); // trade name for display type 0
    EXPECT_TRUE(c.contains(u"CAMARA FRIA"_s));
    EXPECT_TRUE(c.contains(u"1,000"_s));
    EXPECT_TRUE(c.contains(u"2,500"_s));
    EXPECT_TRUE(c.contains(u"18/12/2026"_s));
    EXPECT_TRUE(caixas.empty());
}

TEST_F(EtiquetasMiudezasTest, NothingWithoutTheParameterOrTheLabelPrinterAndAFailureOnlyWarns)
{
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_ETIQUETA = '  '"_s);
    ImprimeEtiquetasMiudezas(db, 70, saida);
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_ETIQUETA = 'ZEBRA'"_s);
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_ETIQUETA_MIUDEZA = 'N'"_s);
    ImprimeEtiquetasMiudezas(db, 70, saida);
    EXPECT_TRUE(impressas.isEmpty());
    EXPECT_TRUE(caixas.empty());

    db.exec(u"UPDATE VD_PARAMETRO SET HAB_ETIQUETA_MIUDEZA = 'S'"_s);
    EXPECT_NO_THROW(ImprimeEtiquetasMiudezas(
        db, 70, [](const report::Document &, const QString &) { throw Error(u"sem papel"_s); }));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().icon, MessageIcon::Warning);
    EXPECT_EQ(caixas.last().text, u"Não foi possível imprimir as etiquetas de miudezas do pedido "
                                  "70.\rMsg.Original: sem papel"_s);
}

} // namespace
