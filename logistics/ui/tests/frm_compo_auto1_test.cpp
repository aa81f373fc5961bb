// Composition I driven offscreen: the open orders go into, out of, up and down in and between two
// batch panels through the batch rules, and a panel prints its orders' volume labels.

#include "logistics/ui/frm_compo_auto1.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_model.h"
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1, user 5 with label printer ZEBRA; itinerary 2 NORTE; vehicle 1 of 5.000 kg and
// vehicle 2 of 10 kg; open batches 5 and 6 on vehicle 1, closed batch 7. Orders 11-14 of customer
// 1 (seller 3), each one item of 2 units of 1,5 kg; order 90 of company 2.
struct CompoAuto1Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QDate hoje;

    CompoAuto1Fixture()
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
        db::TRyApplicationContext::SetUserData(user);
        hoje = db.serverDateTime().date();
        for (int emp : {1, 2}) {
            db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF)"
                    " VALUES (?, 10, 'CAMPINAS', 'SP')"_s,
                    {emp});
            db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (?, 3, 'RUI')"_s,
                    {emp});
            db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (?, 2, 'NORTE')"_s,
                    {emp});
            db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL,"
                    " VENDEDOR, CIDADE, ITNCOD) VALUES (?, 1, 'MERCADO', 'MERCADO LTDA', 3, 10,"
                    " 2)"_s,
                    {emp});
            db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, CEP,"
                    " BAIRRO) VALUES (?, 1, 1, '13000000', 'CENTRO')"_s,
                    {emp});
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO, PESO_CUBADO,"
                    " TIPO_UN_PCUBADO) VALUES (?, 1, 1.5, 2, 0)"_s,
                    {emp});
        }
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, CAPAC_KG, CAPAC_CUBADO)"
                " VALUES (1, 1, 'TRUCK', 5000, 0), (1, 2, 'MOTO', 10, 0)"_s);
        const struct {
            int lote;
            const char *sit;
        } lotes[] = {{5, "0"}, {6, "0"}, {7, "1"}};
        for (const auto &l : lotes)
            db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO,"
                    " DATA, ULT_SEQ) VALUES (1, ?, 2, 1, ?, ?, 0)"_s,
                    {l.lote, QString::fromLatin1(l.sit), hoje});
        for (int p : {11, 12, 13, 14})
            pedido(1, p);
        pedido(2, 90);
    }
    ~CompoAuto1Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }

    void pedido(int emp, int cod)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO, COD_ENDERECO, TIPO_MOVTO) VALUES (?, ?, 1, 1, 3, ?, 'A', 1, 1)"_s,
                {emp, cod, QDateTime(hoje, QTime(9, 0))});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CEP, BAIRRO, CIDADE)"
                " VALUES (?, ?, '13000000', 'CENTRO', 10)"_s,
                {emp, cod});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " CANCELADO) VALUES (?, ?, 1, '1', 2, 20, 'N')"_s,
                {emp, cod});
    }
    // The batch's orders by position, "order:position".
    QStringList posicoes(int lote)
    {
        QSqlQuery q = db.exec(u"SELECT COD_PED, SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                              " COD_LOTE = ? ORDER BY SEQ_ENTREGA, COD_PED"_s,
                              {lote});
        QStringList l;
        while (q.next())
            l << q.value(0).toString() + u":"_s + q.value(1).toString();
        return l;
    }
    int ultSeq(int lote)
    {
        return db.scalar(u"SELECT ULT_SEQ FROM VD_LOTE_CADPED WHERE COD_LOTE = ?"_s, {lote})
            .toInt();
    }
};

QStringList coluna(const QTableWidget *grade, int c)
{
    QStringList l;
    for (int r = 0; r < grade->rowCount(); ++r)
        l << grade->item(r, c)->text();
    return l;
}

std::unique_ptr<TfrmCompoAuto1> abreJanela(CompoAuto1Fixture &f, int lote1, int lote2)
{
    auto w = std::make_unique<TfrmCompoAuto1>(f.db, nullptr);
    w->escolheLote[0] = [lote1] { return lote1; };
    w->escolheLote[1] = [lote2] { return lote2; };
    w->show();
    QCoreApplication::processEvents();
    return w;
}

} // namespace

TEST(CompoAuto1, OrdersGoInOutAndMoveInsideABatch)
{
    CompoAuto1Fixture f;
    auto w = abreJanela(f, 5, 6);
    PainelLoteCompoAuto &p = w->paineis[0];
    EXPECT_FALSE(p.btnPedBaixo->isEnabled());
    w->btnPesquisar->click();
    EXPECT_EQ(coluna(w->dbgPedAberto, 0), (QStringList{u"11"_s, u"12"_s, u"13"_s, u"14"_s}))
        << "order 90 is another company's";
    EXPECT_EQ(w->dbgPedAberto->item(0, 5)->text(), u"3,000"_s);

    p.btnPesq->click();
    EXPECT_TRUE(p.btnPedBaixo->isEnabled());
    EXPECT_EQ(p.grpLote->title(), u"Lote Digitação: 5"_s);
    EXPECT_EQ(p.lblCapacidade->text(), u"Capacidade do Veículo(5.000,000)Kg Bruto"_s);
    EXPECT_EQ(p.btnLote->text(), u"Lote:5"_s);
    EXPECT_TRUE(w->cxedtPed->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCompoAuto1"_s);

    w->dbgPedAberto->selectRow(1);
    p.btnPedBaixo->click();
    EXPECT_EQ(f.posicoes(5), QStringList{u"12:1"_s});
    EXPECT_EQ(coluna(w->dbgPedAberto, 0), (QStringList{u"11"_s, u"13"_s, u"14"_s}));
    EXPECT_EQ(w->dbgPedAberto->currentRow(), 1) << "the cursor goes back to its row";
    p.btnTodosBaixo->click();
    EXPECT_EQ(w->dbgPedAberto->rowCount(), 0);
    EXPECT_EQ(f.posicoes(5), (QStringList{u"12:1"_s, u"11:2"_s, u"13:3"_s, u"14:4"_s}));
    EXPECT_EQ(f.ultSeq(5), 4);
    EXPECT_EQ(p.lblEntregas->text(), u"1"_s);
    EXPECT_EQ(p.lblTotal->text(), u"12,000"_s);
    EXPECT_EQ(p.lblValor->text(), u"80,00"_s);
    EXPECT_EQ(p.grade->currentRow(), 3);

    p.grade->selectRow(3);
    p.btnSeqCima->click();
    EXPECT_EQ(f.posicoes(5), (QStringList{u"12:1"_s, u"11:2"_s, u"14:3"_s, u"13:4"_s}));
    EXPECT_EQ(p.grade->currentRow(), 2);
    p.grade->selectRow(1);
    p.btnPedCima->click();
    EXPECT_EQ(f.posicoes(5), (QStringList{u"12:1"_s, u"14:2"_s, u"13:3"_s}));
    EXPECT_EQ(f.ultSeq(5), 3);
    EXPECT_EQ(coluna(w->dbgPedAberto, 0), QStringList{u"11"_s});

    // A cancelled order stays when every order leaves; a finalised one is drawn in red.
    f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 14"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 13"_s);
    p.btnTodosCima->click();
    EXPECT_EQ(f.posicoes(5), QStringList{u"14:1"_s});
    EXPECT_EQ(f.ultSeq(5), 1);
    p.grade->selectRow(0);
    p.btnPedCima->click();
    EXPECT_EQ(f.posicoes(5), QStringList{u"14:1"_s});
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(CompoAuto1, TheSecondPanelRefusesTheFirstPanelsBatchAndKeepsItsOwn)
{
    CompoAuto1Fixture f;
    int escolha = 6;
    auto w = abreJanela(f, 5, 0);
    w->escolheLote[1] = [&escolha] { return escolha; };
    w->paineis[0].btnPesq->click();
    w->paineis[1].btnPesq->click();
    EXPECT_EQ(w->paineis[1].codLote, 6);
    escolha = 5;
    w->paineis[1].btnPesq->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é possível selecionar o lote 5 novamente!"_s});
    EXPECT_EQ(w->paineis[1].codLote, 6);
    EXPECT_EQ(w->paineis[1].grpLote->title(), u"Lote Digitação: 6"_s);
    f.boxes.clear();

    // A closed batch shows nothing; a search closed without a choice still enables the panel.
    escolha = 7;
    w->paineis[1].btnPesq->click();
    EXPECT_EQ(w->paineis[1].grade->rowCount(), 0);
    EXPECT_TRUE(w->paineis[1].edtItinerario->text().isEmpty());
    auto w2 = abreJanela(f, 0, 0);
    w2->paineis[1].btnPesq->click();
    EXPECT_TRUE(w2->paineis[1].btnTodosBaixo->isEnabled());
    EXPECT_EQ(w2->paineis[1].codLote, 0);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(CompoAuto1, RefusalsOfTheSearchTheButtonsAndTheOrderNumber)
{
    CompoAuto1Fixture f;
    auto w = abreJanela(f, 5, 6);
    const struct {
        std::function<void()> acao;
        QString mensagem;
    } casos[] = {
        {[&] {
             w->dtpInicio->setDate(f.hoje.addDays(1));
             w->btnPesquisar->click();
             w->dtpInicio->setDate(f.hoje);
         },
         u"Data inicial não pode ser maior que a data final!"_s},
        {[&] { w->btnPedBaixoClick(0); },
         u"Não existe nenhum pedido disponível para efetuar manipulação."_s},
        {[&] {
             w->btnPesquisar->click();
             w->btnPedBaixoClick(0);
         },
         u"Não existe nenhum lote selecionado para efetuar manipulação do pedido."_s},
        {[&] { w->moveEntreLotes(0, true); },
         u"Não existe nenhum lote selecionado para efetuar manipulação do pedido."_s},
        {[&] {
             w->paineis[0].btnPesq->click();
             w->cxedtPed->setText(u"77"_s);
             QTest::keyClick(w->cxedtPed, Qt::Key_Return);
         },
         u"Pedido informado não encontrado no grid abaixo."_s},
        {[&] { QTest::keyClick(w->cxedtPed, Qt::Key_Return); }, u"Informe o número do pedido!"_s},
        {[&] {
             f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F'"_s);
             w->btnPesquisar->click();
         },
         u"Não existem pedidos nas condições especificadas !"_s},
    };
    for (const auto &c : casos) {
        f.boxes.clear();
        c.acao();
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
    }
    EXPECT_TRUE(f.posicoes(5).isEmpty());
}

TEST(CompoAuto1, OrdersMoveBetweenBatchesAndTheVehicleChanges)
{
    CompoAuto1Fixture f;
    auto w = abreJanela(f, 5, 6);
    w->resize(1016, 660);
    w->actExpandirExecute();
    EXPECT_EQ(w->btnExpandir->text(), u"Retrair Tela"_s);
    w->btnPesquisar->click();
    w->paineis[0].btnPesq->click();
    w->paineis[1].btnPesq->click();
    // The order typed goes into batch 1.
    w->cxedtPed->setText(u"13"_s);
    QTest::keyClick(w->cxedtPed, Qt::Key_Return);
    EXPECT_EQ(f.posicoes(5), QStringList{u"13:1"_s});
    EXPECT_TRUE(w->cxedtPed->text().isEmpty());
    w->paineis[0].btnTodosBaixo->click();
    w->paineis[1].btnLote->click(); // empty box: nothing
    EXPECT_EQ(f.posicoes(5), (QStringList{u"13:1"_s, u"11:2"_s, u"12:3"_s, u"14:4"_s}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCompoAuto1-expandida"_s);

    w->paineis[0].grade->selectRow(1);
    w->sbtInclui->click();
    EXPECT_EQ(f.posicoes(5), (QStringList{u"13:1"_s, u"12:2"_s, u"14:3"_s}));
    EXPECT_EQ(f.posicoes(6), QStringList{u"11:1"_s});
    w->SbtExcluiTodos->click();
    EXPECT_EQ(f.posicoes(5), (QStringList{u"13:1"_s, u"12:2"_s, u"14:3"_s, u"11:4"_s}));
    EXPECT_TRUE(f.posicoes(6).isEmpty());
    EXPECT_EQ(f.ultSeq(5), 4);
    EXPECT_EQ(f.ultSeq(6), 0);
    EXPECT_EQ(w->paineis[1].grade->rowCount(), 0);

    // Vehicle 2 carries 10 kg: the 12 kg of batch 5 turn the total red.
    w->paineis[0].dblckVeiculo->setCurrentIndex(w->paineis[0].dblckVeiculo->findText(u"MOTO"_s));
    f.boxes.answerYes();
    w->paineis[0].btnSalvar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja realmente alterar o veículo do lote 5?"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT COD_VEI FROM VD_LOTE_CADPED WHERE COD_LOTE = 5"_s).toInt(), 2);
    EXPECT_EQ(w->paineis[0].lblCapacidade->text(), u"Capacidade do Veículo(10,000)Kg Bruto"_s);
    EXPECT_TRUE(w->paineis[0].lblTotal->styleSheet().contains(u"red"_s));
    w->actExpandirExecute();
    EXPECT_EQ(w->width(), 767);
}

TEST(CompoAuto1, TheEtiquetasButtonPrintsEveryVolumeOfTheBatchsOrders)
{
    CompoAuto1Fixture f;
    f.db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '3' WHERE COD_PED = 11"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '1' WHERE COD_PED = 12"_s);
    auto w = abreJanela(f, 5, 6);
    QList<int> impressos;
    report::Document ultima;
    w->saidaEtiquetas = [&](const report::Document &d, int pedido) {
        for (size_t i = 0; i < d.pages.size(); ++i)
            impressos << pedido;
        ultima = d;
    };
    w->btnPesquisar->click();
    w->paineis[0].btnPesq->click();
    w->paineis[0].btnPedBaixo->click(); // 11
    w->paineis[0].btnPedBaixo->click(); // 12
    w->paineis[0].btnPedBaixo->click(); // 13, no volumes
    f.boxes.clear();
    w->paineis[0].btnEtiquetas->click();
    EXPECT_EQ(impressos, (QList<int>{11, 11, 11, 12}));
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_TRUE(f.boxes.texts().at(0).startsWith(u"ATENÇÃO! Pedido 13 não possui"_s));
    EXPECT_EQ(f.boxes.texts().at(1),
              u"Processo de impressão de Etiquetas de Volume finalizado !"_s);

    QImage imagem(85 * 8, 65 * 8, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        report::paintPage(pintor, ultima.pages.at(0), 8.0);
    }
    tarvo::testing::salvaFoto(imagem, u"etiqueta_volume_compo_auto1"_s);
}
