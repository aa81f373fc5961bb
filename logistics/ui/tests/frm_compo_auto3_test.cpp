// Composition III driven offscreen: composing a chosen batch with its totals, a typed row saved
// when the cursor leaves it, taking out and adding by hand, and the goods-for-loading shortcut.

#include "logistics/ui/frm_compo_auto3.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/geolocalizador.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_http_server.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/painel_auto_oculto.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1, user 5; itinerary 2 NORTE, vehicle TRUCK of 40 kg; open batch 5; customers 1
// (place 2) and 2 (no place) of the itinerary, orders 1 and 2 of customer 1 and 3 of customer 2
// for delivery today, each of 10 × 1,5 kg worth R$ 100,00.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema,
                                    salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QDate hoje;

    Fixture()
    {
        app::registerUsageLogRoutines();
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 5, 'ANA SOUZA', 'ANA', 'N')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        hoje = db.serverDateTime().date();
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF)"
                " VALUES (1, 10, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'RUI')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, CAPAC_KG)"
                " VALUES (1, 1, 'TRUCK', 40)"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO,"
                " DATA, ULT_SEQ) VALUES (1, 5, 2, 1, '0', ?, 0)"_s,
                {hoje});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO) VALUES (1, 1, 1.5)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE,"
                " ITNCOD, SEQ_ENTREGA) VALUES (1, 1, 'MERCADO UM', 3, 10, 2, 2),"
                " (1, 2, 'MERCADO DOIS', 3, 10, 2, NULL)"_s);
        for (const auto &[ped, cli] : {std::pair{1, 1}, {2, 1}, {3, 2}})
            pedido(ped, cli);
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    void pedido(int cod, int cli)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " DT_ENTREGA, SITUACAO, TIPO_MOVTO, VR_PEDIDO) VALUES (1, ?, 1, ?, 3, ?, ?, 'A',"
                " 1, 100)"_s,
                {cod, cli, QDateTime(hoje, QTime(8, 0)), QDateTime(hoje, QTime(14, 0))});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CEP, BAIRRO, CIDADE, UF)"
                " VALUES (1, ?, '13000000', 'CENTRO', 10, 'SP')"_s,
                {cod});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " CANCELADO) VALUES (1, ?, 1, '1', 10, 100, 'N')"_s,
                {cod});
    }
    QVariant coluna(int codPed, const QString &c)
    {
        return db.scalar(u"SELECT "_s + c + u" FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {codPed});
    }
};

// The grid as "order:place".
QStringList grade(const QTableWidget *g)
{
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r)
        l << g->item(r, 2)->text() + u":"_s + g->item(r, 0)->text();
    return l;
}

void compoe(TfrmCompoAuto3 &w, int lote = 5)
{
    w.escolheLote = [lote] { return lote; };
    w.btnPesqLot->click();
}

} // namespace

TEST(FrmCompoAuto3, ComposesTheChosenBatchWithItsTotals)
{
    Fixture f;
    TfrmCompoAuto3 w(f.db, nullptr);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), u":: Composição Automática III ::"_s);
    EXPECT_EQ(w.cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.dtpckDtIni->date(), f.hoje);
    EXPECT_EQ(w.lblCapVei->text(), u"Capacidade do Veículo(0,000)Kg"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmCompoAuto3"_s);

    // No batch chosen: the list actions do nothing.
    w.btnRefresh->click();
    w.btnSequenciar->click();
    EXPECT_TRUE(f.boxes.empty());

    compoe(w);
    EXPECT_EQ(w.dbeItn->text(), u"NORTE"_s);
    EXPECT_EQ(w.dbeVei->text(), u"TRUCK"_s);
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"1:2"_s, u"2:2"_s, u"3:999"_s}));
    EXPECT_EQ(w.wwdbgrdCompoIII->item(0, 14)->text(), u"ABERTO"_s);
    EXPECT_EQ(w.wwdbgrdCompoIII->item(0, 2)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(w.sttQtdEnt->text(), u"3"_s);
    EXPECT_EQ(w.sttPesoBrTot->text(), u"45,000"_s);
    EXPECT_EQ(w.sttVlrTotalLote1->text(), u"300,00"_s);
    EXPECT_EQ(w.lblCapVei->text(), u"Capacidade do Veículo(40,000)Kg"_s);
    EXPECT_EQ(w.pbarCapVei->maximum(), 40);
    EXPECT_TRUE(w.sttPesoBrTot->styleSheet().contains(u"red"_s)) << "over capacity";
    EXPECT_TRUE(f.boxes.empty());

    // A batch without orders of the period.
    f.db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO)"
              " VALUES (1, 9, 2, 1, '0')"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET DT_ENTREGA = ? WHERE COD_LOTE IS NULL"_s,
              {QDateTime(f.hoje.addDays(-9), QTime(0, 0))});
    compoe(w, 9);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não existem pedidos para este itinerário"_s});
    EXPECT_EQ(w.codLote(), 0);
    EXPECT_EQ(w.wwdbgrdCompoIII->rowCount(), 0);
}

TEST(FrmCompoAuto3, SequencingMovingAndATypedRow)
{
    Fixture f;
    TfrmCompoAuto3 w(f.db, nullptr);
    w.show();
    compoe(w);
    w.wwdbgrdCompoIII->selectRow(0);
    w.btnCimaUm->click(); // the first row up: nothing
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"1:2"_s, u"2:2"_s, u"3:999"_s}));

    f.boxes.answerYes();
    w.btnSequenciar->click();
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"1:1"_s, u"2:2"_s, u"3:3"_s}));
    w.wwdbgrdCompoIII->selectRow(2);
    w.btnCimaUm->click();
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"1:1"_s, u"3:2"_s, u"2:3"_s}));
    EXPECT_EQ(w.wwdbgrdCompoIII->currentRow(), 1) << "the moved order stays selected";

    // A place and a delivery date typed over are saved when the cursor leaves the row.
    w.wwdbgrdCompoIII->setCurrentCell(0, 0);
    w.wwdbgrdCompoIII->item(0, 0)->setText(u"7"_s);
    w.wwdbgrdCompoIII->item(0, 4)->setText(f.hoje.addDays(1).toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(f.coluna(1, u"SEQ_ENTREGA"_s).toInt(), 1);
    w.wwdbgrdCompoIII->setCurrentCell(1, 0);
    EXPECT_EQ(f.coluna(1, u"SEQ_ENTREGA"_s).toInt(), 7);
    EXPECT_EQ(f.coluna(1, u"DT_ENTREGA"_s).toDateTime(),
              QDateTime(f.hoje.addDays(1), QTime(14, 0)));
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"3:2"_s, u"2:3"_s, u"1:7"_s}));

    // Bad input is refused and the row shown as saved.
    w.wwdbgrdCompoIII->setCurrentCell(0, 0);
    w.wwdbgrdCompoIII->item(0, 0)->setText(u"x"_s);
    w.wwdbgrdCompoIII->setCurrentCell(1, 0);
    EXPECT_EQ(f.boxes.texts().last(), u"Sequência de entrega inválida: x"_s);
    EXPECT_EQ(f.coluna(3, u"SEQ_ENTREGA"_s).toInt(), 2);
    EXPECT_EQ(grade(w.wwdbgrdCompoIII).first(), u"3:2"_s);

    f.boxes.answerYes();
    w.btnOrdenaSeqItn->click();
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"1:2"_s, u"2:2"_s, u"3:999"_s}));
}

// Taken out, an order is not pulled back by "Atualizar"; added by hand it comes back at 999.
TEST(FrmCompoAuto3, TakingOutAndAddingByHand)
{
    Fixture f;
    TfrmCompoAuto3 w(f.db, nullptr);
    w.show();
    compoe(w);
    w.wwdbgrdCompoIII->selectRow(0);
    f.boxes.answerNo();
    w.btnExcPed->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma exclusão do pedido 1 do lote 5?"_s});
    EXPECT_EQ(f.coluna(1, u"COD_LOTE"_s).toInt(), 5);
    f.boxes.clear();
    f.boxes.answerYes();
    w.btnExcPed->click();
    EXPECT_EQ(f.boxes.texts().last(), u"Exclusão realizada com sucesso!"_s);
    EXPECT_EQ(f.coluna(1, u"COD_LOTE_EXC"_s).toInt(), 5);
    EXPECT_EQ(w.sttQtdEnt->text(), u"2"_s);
    w.btnRefresh->click();
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"2:2"_s, u"3:999"_s}));

    w.abreAdicionar = [&] {
        TfrmAdicPedCompoAutoIII d(f.db, w.codLote(), [&] { w.atualizaLista(); }, &w);
        EXPECT_EQ(d.cboxVend->itemText(1), u"RUI"_s);
        EXPECT_EQ(d.cboxItin->itemText(1), u"NORTE"_s);
        d.btnPesqPedAberto->click();
        ASSERT_EQ(d.resultado().size(), 1);
        EXPECT_EQ(d.grdPedidos->item(0, 11)->text(), u"15,000"_s);
        d.btnAdd->click();
        EXPECT_TRUE(d.resultado().isEmpty());
        tarvo::testing::expectFitsClerkScreens(&d, u"TfrmAdicPedCompoAutoIII"_s);
    };
    w.btnAdicPed->click();
    EXPECT_EQ(grade(w.wwdbgrdCompoIII), (QStringList{u"2:2"_s, u"1:999"_s, u"3:999"_s}));
    EXPECT_TRUE(f.coluna(1, u"COD_LOTE_EXC"_s).isNull());
    EXPECT_EQ(w.sttQtdEnt->text(), u"3"_s);
}

TEST(FrmCompoAuto3, GoodsForLoadingAndMapHooks)
{
    Fixture f;
    TfrmCompoAuto3 w(f.db, nullptr);
    w.show();
    QList<int> abertos;
    w.abreMercCarreg = [&](int lote) { abertos << lote; };
    w.actMercCarreg->trigger();
    compoe(w);
    w.actMercCarreg->trigger();
    EXPECT_EQ(abertos, (QList<int>{0, 5}));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"
                          " WHERE ROTINA = 'Mercadorias para Carregamento'"_s)
                  .toInt(),
              2);
    EXPECT_EQ(w.actMercCarreg->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The shortcut panel stays folded at the edge until it is opened.
    auto *atalho = w.findChild<ui::PainelAutoOculto *>(u"pnlAtalho"_s);
    ASSERT_NE(atalho, nullptr);
    EXPECT_FALSE(w.btnMercCarreg->isVisible());
    atalho->faixa()->click();
    EXPECT_TRUE(w.btnMercCarreg->isVisible());
    w.btnMercCarreg->click();
    EXPECT_EQ(abertos, (QList<int>{0, 5, 5}));
    atalho->faixa()->click();
    EXPECT_FALSE(w.btnMercCarreg->isVisible());

    QList<int> pedidos;
    w.abrePedido = [&](int p) { pedidos << p; };
    w.wwdbgrdCompoIII->selectRow(1);
    w.wwdbgrdCompoIIIDblClick();
    EXPECT_EQ(pedidos, QList<int>{2});
}

// "Demonstrar no Mapa" over the composed batch: the customer with a position is asked again and
// marked, the one without is named, the page goes to the browser and the caption names the
// itinerary.
TEST(FrmCompoAuto3, DemonstrarNoMapaMarksTheBatchsCustomers)
{
    Fixture f;
    f.db.exec(u"UPDATE TCLIENTES SET LATITUDE_AUX = -22.9, LONGITUDE_AUX = -47.06"
              " WHERE COD_EMP = 1 AND COD_CLI = 1"_s);
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, API_KEY_GOOGLE_MAPS) VALUES (1, 'CHAVE')"_s);
    tarvo::testing::FakeHttpServer server{
        {200, "text/xml",
         "<DadosRet><Ret><endereco>e</endereco><score>EXACT</score><entrada_nome>n"
         "</entrada_nome><X>-22.9056</X><Y>-47.0608</Y></Ret></DadosRet>"}};
    app::CurlGeolocalizador geo{server.baseAddress(), 5};
    app::Geolocalizador *antes = app::installGeolocalizador(&geo);
    TfrmCompoAuto3 w(f.db, nullptr);
    w.show();
    QList<QUrl> abertos;
    w.abreNavegador = [&](const QUrl &u) {
        abertos << u;
        return true;
    };
    compoe(w);
    w.btnGeraMapa->click();
    app::installGeolocalizador(antes);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(w.lblDescMapa->text(),
              u"Pontos no mapa se referem aos clientes do itinerário NORTE"_s);
    EXPECT_EQ(f.boxes.texts().size(), 1) << f.boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_NEAR(f.db.scalar(u"SELECT LATITUDE_AUX FROM TCLIENTES WHERE COD_EMP = 1 AND"
                            " COD_CLI = 1"_s)
                    .toDouble(),
                -22.9056, 1e-9);
    QFile page(abertos.first().toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(page.readAll()).count(u"InserePontosMapa(\""_s), 2);
}
