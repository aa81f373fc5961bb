#include "framework/report/band_report.h"
#include "framework/report/page_dump.h"
#include "framework/report/report_template.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "purchasing/impressao_pedido_compra.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_imp_grafica_ped_compra.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QPointer>

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Order 15 of company 1: two products with weights, two instalments; a namesake order item in
// company 2.
struct Print : tarvo::purchasing::testing::PurchasingFixture {
    Print()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID, "
                "PESO_LIQ, PESO_BRUTO) VALUES (1, 7, 'ARZ-5', 'ARROZ 5KG', 'UN', 5, 5.25), "
                "(1, 8, NULL, 'FEIJAO 1KG', 'UN', 1, 1.1)"_s);
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, PREV_ENTREGA, VALOR, COD_FORN, "
                "COD_COMPRADOR, COD_CPG, SITUACAO, VENDEDOR, OBS) VALUES (1, 15, ?, ?, 1234.5, "
                "10, 1, 3, 'A', 'JOSE', 'ENTREGAR PELA MANHA')"_s,
                {QDateTime(QDate(2026, 12, 10), QTime(9, 0)), QDateTime(QDate(2027, 1, 5), {})});
        for (const auto &[item, prod, desc, qtd, unit] :
             QList<std::tuple<int, const char *, const char *, double, double>>{
                 {1, "7", "ARROZ 5KG", 24, 45}, {2, "8", "FEIJAO 1KG", 30, 5.15}})
            db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, "
                    "QTD, QTD_BONIF, VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, 15, ?, ?, ?, 'UN', "
                    "?, 0, ?, ?, 'A')"_s,
                    {item, QLatin1String(prod), QLatin1String(desc), qtd, unit, qtd * unit});
        for (int parcela : {1, 2})
            db.exec(u"INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
                    "VR_PARCELA, DT_VENCTO) VALUES (1, 10, 15, ?, 617.25, ?)"_s,
                    {parcela, QDate(2027, 1, 10).addDays(30 * (parcela - 1))});
    }

    void layout(int codigo, const QVariant &texto)
    {
        db.exec(u"INSERT INTO CC_LAYOUT_PEDIDOS (CODIGO, COD_EMP, DESCRICAO, TEMPLATE) "
                "VALUES (?, 1, ?, ?)"_s,
                {codigo, u"MODELO %1"_s.arg(codigo),
                 texto.isNull() ? QVariant(QMetaType(QMetaType::QByteArray))
                                : QVariant(texto.toString().toUtf8())});
    }

    static QString modelo()
    {
        report::BandReport r;
        r.pageHeader().height(6).text(0, 0, u"MEU PEDIDO"_s).field(40, 0, 30, u"COD_PED"_s);
        r.detail()
            .height(5)
            .field(0, 0, 60, u"DESCRICAO"_s)
            .field(70, 0, 30, u"VR_PARCELA"_s, u"#,0.00"_s);
        return report::templateToText(report::ReportTemplate::fromReport(r));
    }
};

TEST(PurchaseOrderPrint, RowsInstalmentsAndWeightsOfTheCompany)
{
    Print f;
    const db::RowSet itens = PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(f.db, 1, 15);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens.value(0, u"COD_PROD_EXIB"_s).toString(), u"ARZ-5"_s);
    EXPECT_EQ(itens.value(1, u"COD_PROD_EXIB"_s).toString(), u"8"_s);
    EXPECT_EQ(itens.value(0, u"RAZAO_SOCIAL"_s).toString(), u"EMPRESA 1"_s);
    EXPECT_EQ(itens.value(0, u"DESCR_CPG"_s).toString(), u"COND 3"_s);
    EXPECT_TRUE(PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(f.db, 2, 15).isEmpty());
    EXPECT_EQ(PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA_PARCELAS(f.db, 1, 15).size(), 2);
    EXPECT_TRUE(PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA_PARCELAS(f.db, 2, 15).isEmpty());
    const PesosPedido p = SP_ERP_CONSPESOLIQUIDOPESOBRUTO_POR_PEDIDO_DE_COMPRA(f.db, 1, 15);
    EXPECT_DOUBLE_EQ(p.pesoLiquido, 24 * 5 + 30 * 1);
    EXPECT_NEAR(p.pesoBruto, 24 * 5.25 + 30 * 1.1, 1e-9);
}

// An item whose code is no product number is printed with its own code and weighs nothing; on
// PostgreSQL a plain cast of it would fail the whole print.
TEST(PurchaseOrderPrint, AnItemWhoseCodeIsNoNumberIsPrintedAsItIs)
{
    Print f;
    f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, QTD,"
              " QTD_BONIF, VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, 15, 3, 'SERV-01', 'FRETE',"
              " 'UN', 1, 0, 10, 10, 'A')"_s);
    const db::RowSet itens = PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(f.db, 1, 15);
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens.value(2, u"COD_PROD_EXIB"_s).toString(), u"SERV-01"_s);
    const PesosPedido p = SP_ERP_CONSPESOLIQUIDOPESOBRUTO_POR_PEDIDO_DE_COMPRA(f.db, 1, 15);
    EXPECT_DOUBLE_EQ(p.pesoLiquido, 24 * 5 + 30 * 1);
}

TEST(PurchaseOrderPrint, StandardLayoutPage)
{
    Print f;
    const report::Document d = ImprimePedidoCompra(f.db, 1, 15);
    const QString dump = report::dumpPages(d);
    tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/pedido_compra_padrao.txt"_L1);
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    for (const QString &t : {u"Total do Pedido :"_s, u"1.234,50"_s, u"Qtde. Itens:"_s, u"2"_s,
                             u"Peso. Bruto:"_s, u"159,00"_s, u"ARZ-5"_s, u"24,000"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
}

TEST(PurchaseOrderPrint, CustomLayoutOnlyFromAReadableFirstTemplate)
{
    Print f;
    // The first row has no template: the standard layout, whatever the later rows hold.
    f.layout(1, QVariant());
    f.layout(2, Print::modelo());
    EXPECT_FALSE(ExisteLayoutPersonalizado(f.db, 1));
    EXPECT_TRUE(tarvo::testing::dumpTexts(report::dumpPages(ImprimePedidoCompra(f.db, 1, 15)))
                    .contains(u"Total do Pedido :"_s));

    f.db.exec(u"DELETE FROM CC_LAYOUT_PEDIDOS"_s);
    f.layout(1, u"{ isto não é um modelo"_s);
    EXPECT_FALSE(ExisteLayoutPersonalizado(f.db, 1));

    f.db.exec(u"DELETE FROM CC_LAYOUT_PEDIDOS"_s);
    f.layout(1, Print::modelo());
    EXPECT_TRUE(ExisteLayoutPersonalizado(f.db, 1));
    const QStringList textos =
        tarvo::testing::dumpTexts(report::dumpPages(ImprimePedidoCompra(f.db, 1, 15)));
    EXPECT_TRUE(textos.contains(u"MEU PEDIDO"_s));
    EXPECT_TRUE(textos.contains(u"15"_s));
    EXPECT_TRUE(textos.contains(u"FEIJAO 1KG"_s));
    EXPECT_TRUE(textos.contains(u"617,25"_s)); // the first instalment on every row
    EXPECT_FALSE(textos.contains(u"Total do Pedido :"_s));
}

TEST(PurchaseOrderPrint, CancelledOrderRefused)
{
    Print f;
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C'"_s);
    try {
        ImprimePedidoCompra(f.db, 1, 15);
        ADD_FAILURE() << "a cancelled order printed";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Não é possível fazer a impressão de um pedido de compras cancelado!"_s);
    }
}

struct PrintWindows : Print {
    tarvo::testing::ScriptedMessages boxes;
    PrintWindows()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, "
                "PRODUTO) VALUES ('Compras', 4, 1, 'Emissão do Pedido', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', 4, 1, 'S', 'S', 'S')"_s);
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~PrintWindows() { db::TRyApplicationContext::SetConnections(nullptr); }
};

TEST(PurchaseOrderPrintWindow, SupplierOrdersOfOneDayPrinted)
{
    PrintWindows f;
    TfrmImpGraficaPedCompra w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmImpGraficaPedCompra"_s);
    for (const QString &rotulo : {u"Ajuda"_s, u"Fechar"_s}) {
        int vistos = 0;
        for (const QAbstractButton *b : w.findChildren<QAbstractButton *>())
            vistos += b->isVisible() && b->text().remove(u'&') == rotulo;
        EXPECT_EQ(vistos, 1) << rotulo.toStdString();
    }
    EXPECT_EQ(w.dtpInicial->date(), QDate(2026, 12, 18));
    w.BtnPesqPedClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe o fornecedor!"_s);
    w.escolheFornecedor(10, u"FORNECEDOR"_s);
    w.dtpInicial->setDate(QDate(2026, 12, 11));
    w.dtpFinal->setDate(QDate(2026, 12, 10));
    w.BtnPesqPedClick();
    EXPECT_EQ(f.boxes.texts().last(), u"A data inicial não pode ser maior que a data final"_s);
    w.dtpInicial->setDate(QDate(2026, 12, 10));
    w.BtnPesqPedClick();
    ASSERT_EQ(w.pedidos().RecordCount(), 1);
    const report::Document d = w.btnImpClick(false);
    EXPECT_TRUE(tarvo::testing::dumpTexts(report::dumpPages(d)).contains(u"Total do Pedido :"_s));

    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C'"_s);
    EXPECT_TRUE(w.btnImpClick(false).pages.empty());
    EXPECT_EQ(f.boxes.texts().last(),
              u"Não é possível fazer a impressão de um pedido de compras cancelado!"_s);
    w.dtpInicial->setDate(QDate(2026, 12, 11));
    w.dtpFinal->setDate(QDate(2026, 12, 11));
    w.BtnPesqPedClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Não há pedido feito neste intervalo de datas"_s);
}

TEST(PurchaseOrderPrintWindow, OrderWindowPrintsOnlySavedOrders)
{
    PrintWindows f;
    TfrmPed_Compra w(f.db);
    w.resize(1280, 720);
    w.show();
    w.ckbTodosRegistros->setChecked(true);
    w.PesquisaPedidos();
    ASSERT_TRUE(w.modulo().adodtsPed_Compra.Locate(u"COD_PED"_s, 15));
    EXPECT_EQ(w.actImprimir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_FALSE(w.actImprimirExecute(false).pages.empty());
    w.actNovo->trigger();
    ASSERT_EQ(w.modulo().adodtsPed_Compra.State(), db::DatasetState::Insert);
    EXPECT_TRUE(w.actImprimirExecute(false).pages.empty());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Salve o pedido de compra antes de imprimir!"_s});
}

TEST(PurchaseOrderPrintWindow, OpensFromItsMenuRow)
{
    PrintWindows f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmImpGraficaPedCompra"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Impressão Pedido de Compra ::"_s);
}

} // namespace
