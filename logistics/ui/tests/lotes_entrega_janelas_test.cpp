// The delivery-batch windows driven offscreen: the batch pick of the compositions and the
// manual volume labels, with their fit on a clerk's screen and a picture of a label.

#include "logistics/ui/frm_compo_auto2.h"
#include "logistics/ui/frm_pesq_cad_lot_ped2.h"
#include "logistics/ui/rpt_rel_imp_etiq_vol.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/etiquetas_volume_pedido.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1, user 5; itineraries 2 NORTE and 3 SUL, vehicle 1; open batches 5 (today, NORTE)
// and 6 (yesterday, SUL), closed batch 7, and batch 8 whose vehicle is missing.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO,"
                " CFG_PATHPRINTER_ETIQUETA) VALUES (1, 5, 'ANA SOUZA', 'ANA', 'ZEBRA')"_s);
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
        const QDate hoje = db.serverDateTime().date();
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'NORTE'),"
                " (1, 3, 'SUL')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, CAPAC_KG, CAPAC_CUBADO)"
                " VALUES (1, 1, 'TRUCK', 5000, 0)"_s);
        const struct {
            int lote, itn, vei;
            const char *sit;
            QDate data;
        } lotes[] = {{5, 2, 1, "0", hoje},
                     {6, 3, 1, "0", hoje.addDays(-1)},
                     {7, 2, 1, "1", hoje},
                     {8, 2, 4, "0", hoje}};
        for (const auto &l : lotes)
            db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO,"
                    " DATA, ULT_SEQ) VALUES (1, ?, ?, ?, ?, ?, 0)"_s,
                    {l.lote, l.itn, l.vei, QString::fromLatin1(l.sit), l.data});
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
};

QList<int> lotesDaGrade(const QTableWidget *grade)
{
    QList<int> l;
    for (int r = 0; r < grade->rowCount(); ++r)
        l << grade->item(r, 0)->text().toInt();
    return l;
}

} // namespace

TEST(LotesEntregaJanelas, TheBatchPickListsTheCompanysBatchesWithVehicleAndItinerary)
{
    Fixture f;
    TfrmPesqCadLotPed2 w(f.db);
    w.resize(1016, 660);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.cboxDesc->currentText(), u"000-TODOS"_s);
    EXPECT_FALSE(w.ckbLotesFechados->isVisible());
    EXPECT_EQ(w.CodLote(), 0);
    w.btnPesquisar->click();
    EXPECT_EQ(lotesDaGrade(w.dbgLotes), (QList<int>{5, 6})) << "batch 8 has no vehicle";
    EXPECT_EQ(w.dbgLotes->item(0, 4)->text(), u"5.000,000"_s);
    EXPECT_EQ(w.dbgLotes->item(0, 8)->text(), u"ABERTO"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPesqCadLotPed2"_s);

    w.ckbSomenteHoje->setChecked(true);
    w.btnPesquisar->click();
    EXPECT_EQ(lotesDaGrade(w.dbgLotes), (QList<int>{5}));
    w.ckbLotesFechados->setChecked(true);
    w.btnPesquisar->click();
    EXPECT_EQ(lotesDaGrade(w.dbgLotes), (QList<int>{7}));
    w.ckbLotesFechados->setChecked(false);
    w.ckbSomenteHoje->setChecked(false);
    w.cboxDesc->setCurrentIndex(w.cboxDesc->findText(u"003-SUL"_s));
    w.btnPesquisar->click();
    EXPECT_EQ(lotesDaGrade(w.dbgLotes), (QList<int>{6}));

    // Enter chooses the current row and closes; the chosen batch carries its columns.
    w.dbgLotes->setFocus();
    QTest::keyClick(w.dbgLotes, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.LoteEscolhido().value(0, u"COD_LOTE"_s).toInt(), 6);
    EXPECT_EQ(w.LoteEscolhido().value(0, u"SIT"_s).toString(), u"ABERTO"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(LotesEntregaJanelas, TheBatchPickWithNothingFoundChoosesNothing)
{
    Fixture f;
    TfrmPesqCadLotPed2 w(f.db);
    w.show();
    QCoreApplication::processEvents();
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET DATA = ?"_s, {f.db.serverDateTime().date().addDays(-3)});
    w.ckbSomenteHoje->setChecked(true);
    w.btnPesquisar->click();
    EXPECT_EQ(w.dbgLotes->rowCount(), 0);
    w.dbgLotesDblClick();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.LoteEscolhido().isEmpty());
    // Closed with "Fechar" after a search, the current row stays for the caller.
    w.ckbSomenteHoje->setChecked(false);
    w.btnPesquisar->click();
    w.dbgLotes->selectRow(1);
    w.btnFechar->click();
    EXPECT_EQ(w.CodLote(), 6);
    w.cboxDesc->setCurrentIndex(-1);
    w.btnPesquisar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o Itinerário"_s});
}

TEST(LotesEntregaJanelas, TheVolumeLabelWindowPrintsOneJobPerVolume)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CIDADE) VALUES"
              " (1, 1, 'MERCADO CENTRAL', 10)"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO) VALUES"
              " (1, 40, 1, 'F'), (1, 41, 1, 'C')"_s);
    f.db.exec(u"INSERT INTO LG_FUNCIONARIO_SEPARACAO (COD_EMP, COD_FUNC, NOME, ATIVO)"
              " VALUES (1, 7, 'JOAO', 'S')"_s);
    TrptrelImpEtiqVol w(f.db, nullptr);
    QList<report::Document> etiquetas;
    QStringList impressoras;
    w.saida = [&](const report::Document &d, const QString &impressora) {
        etiquetas.append(d);
        impressoras << impressora;
    };
    w.resize(1016, 660);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.cbxFuncionario->currentText(), u"007-JOAO"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TrptrelImpEtiqVol"_s);

    QTest::keyClicks(w.edtPedido, u"4a1"_s);
    EXPECT_EQ(w.edtPedido->text(), u"41"_s) << "digits only";
    w.edtVolumes->setText(u"3"_s);
    w.actImprimir->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pedido de venda inexistente!"_s});
    EXPECT_TRUE(etiquetas.isEmpty());
    f.boxes.clear();

    w.edtPedido->setText(u"40"_s);
    w.actImprimir->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(etiquetas.size(), 3);
    EXPECT_EQ(impressoras.first(), u"ZEBRA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT VOLUME FROM PV_PEDIDO WHERE COD_PED = 40"_s).toString(), u"3"_s);

    // The last label as a picture: something is drawn on it.
    QImage imagem(100 * 8, 50 * 8, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        report::paintPage(p, etiquetas.last().pages.at(0), 8.0);
    }
    int escuros = 0;
    for (int y = 0; y < imagem.height(); y += 2)
        for (int x = 0; x < imagem.width(); x += 2)
            escuros += qGray(imagem.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(escuros, 200);
    tarvo::testing::salvaFoto(imagem, u"etiqueta_volume_pedido"_s);
}

// Composition II composes batch 5 (itinerary NORTE) from its customers' order, adds an order by
// hand after the last, and closing without confirming releases only what it placed.
TEST(LotesEntregaJanelas, CompositionTwoComposesAddsAndUndoesOnClose)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
    f.db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'RUI')"_s);
    const struct {
        int cliente, itn;
        QVariant seq;
    } clientes[] = {{1, 2, 3}, {2, 2, QVariant()}, {3, 2, 1}, {4, 3, 1}};
    for (const auto &c : clientes)
        f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE,"
                  " ITNCOD, SEQ_ENTREGA) VALUES (1, ?, 'CLIENTE', 3, 10, ?, ?)"_s,
                  {c.cliente, c.itn, c.seq});
    for (int p = 1; p <= 4; ++p)
        f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                  " SITUACAO) VALUES (1, ?, 1, ?, 3, ?, 'A')"_s,
                  {10 + p, p, QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
              " COD_LOTE, SEQ_ENTREGA) VALUES (1, 30, 1, 1, 3, 'A', 5, 1)"_s);
    auto w = std::make_unique<TfrmCompoAuto2>(f.db, nullptr);
    w->escolheLote = [] { return 5; };
    int adicionado = 0;
    w->abreConsultaPedidos = [&] {
        TfrmPesqPedAbe consulta(f.db, [&](int codPed) { w->AdicionaPedido(codPed); });
        consulta.show();
        QCoreApplication::processEvents();
        consulta.btnPesqPedAberto->click();
        adicionado = consulta.dbgPesqPedAbe->rowCount();
        tarvo::testing::expectFitsClerkScreens(&consulta, u"TfrmPesqPedAbe"_s);
        consulta.btnAdicionar->click();
    };
    w->resize(1016, 660);
    w->show();
    QCoreApplication::processEvents();
    w->btnPesqLot->click();
    EXPECT_EQ(w->edtItinerario->text(), u"NORTE"_s);
    EXPECT_EQ(w->edtVeiculo->text(), u"TRUCK"_s);
    ASSERT_EQ(w->dbgPedidos->rowCount(), 4);
    QStringList pedidos;
    for (int r = 0; r < 4; ++r)
        pedidos << w->dbgPedidos->item(r, 2)->text();
    EXPECT_EQ(pedidos, (QStringList{u"30"_s, u"13"_s, u"11"_s, u"12"_s}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCompoAuto2"_s);

    w->btnAdicPed->click();
    EXPECT_EQ(adicionado, 1) << "order 14 of another itinerary";
    EXPECT_EQ(f.db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_PED = 14"_s).toInt(), 5);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não existem pedidos em aberto"_s});
    f.boxes.clear();

    w->close();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_LOTE = 5"_s).toInt(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_PED = 30"_s).toInt(), 5);
    EXPECT_EQ(f.db.scalar(u"SELECT ULT_SEQ FROM VD_LOTE_CADPED WHERE COD_LOTE = 5"_s).toInt(), 0);

    // Confirmed, the composition stays when the window closes.
    auto w2 = std::make_unique<TfrmCompoAuto2>(f.db, nullptr);
    w2->escolheLote = [] { return 5; };
    w2->show();
    w2->btnPesqLot->click();
    f.boxes.answerYes();
    w2->btnFecharComp->click();
    w2->close();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_LOTE = 5"_s).toInt(), 4);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma o fechamento da composição?"_s});
}
