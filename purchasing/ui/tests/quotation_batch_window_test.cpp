/*
 * Drives the batch-building window through its own widgets on a seeded database. Pending
 * requisition lines are searched by branch and priority, moved into a new batch, then saved with a
 * buyer and the authoriser's password. The fixture seeds the data and shows the form in its
 * constructor, and a test calls localiza() to fill the pending list before it moves lines. Answers
 * to message boxes are queued before the action that asks.
 */
#include "framework/testing/layout_check.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/requisicao_compra.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_monta_lote_cota.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Two approved requisitions of branch 2 (the second line of the first not to be quoted, the
// third urgent), user 1 an authoriser with password ABC and buyer 1.
struct BatchWindow : tarvo::purchasing::testing::RequisitionFixture {
    ScriptedMessages boxes;
    QPointer<TfrmMontaLoteCota> form;

    BatchWindow()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        db.exec(u"INSERT INTO CC_AUTORIZADOR (COD_EMP, COD_AUTORIZ, NOME, COD_USER, ATIVO, "
                "SENHA) VALUES (1, 3, 'CHEFE', 1, 'S', ?)"_s,
                {GeraCredencialSenha(u"ABC"_s)});
        // The later updates count on these saves being numbered COD_REQ 1 and 2. Each line asks
        // for as many units as its item number, so a requisition holds 1 and 2 units of product
        // 100.
        for (int n = 1; n <= 2; ++n) {
            Requisicao r;
            r.empresa = 1;
            r.filial = 2;
            r.codUser = 1;
            r.usuario = u"ANA SOUZA"_s;
            QList<ItemRequisicao> itens;
            for (int item = 1; item <= 2; ++item) {
                ItemRequisicao i;
                i.item = item;
                i.codProd = 100;
                i.unid = u"UN"_s;
                i.qtd = double(item);
                i.diasEntrega = 1;
                i.centroCusto = 1;
                itens << i;
            }
            EXPECT_FALSE(GravaRequisicao(db, r, itens));
        }
        // STATUS 4 is the value an approval writes; it has to be set here because saving alone
        // does not approve a requisition.
        db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 4"_s);
        db.exec(u"UPDATE CC_REQ_ITEM SET COTACAO = 'N' WHERE COD_REQ = 1 AND ITEM = 2"_s);
        db.exec(u"UPDATE CC_REQ_ITEM SET PRIORIDADE = '2' WHERE COD_REQ = 2 AND ITEM = 1"_s);
        form = new TfrmMontaLoteCota(db);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
    }
    // QPointer does not own the window. Deleting it here ends it before the scripted messages and
    // the base's database go.
    ~BatchWindow() { delete form.data(); }

    void localiza(int prioridade = 0)
    {
        const int i = form->dblckFilial->findData(2);
        form->dblckFilial->setCurrentIndex(i);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
        // sent by hand.
        Q_EMIT form->dblckFilial->activated(i);
        form->cbbPrioridadeFiltro->setCurrentIndex(prioridade);
        form->actLocalizar->trigger();
    }
};

TEST(QuotationBatchWindow, ListsFitAndThePriorityFilterApplies)
{
    BatchWindow f;
    EXPECT_EQ(f.form->windowTitle(), u":: Lote para Cotação ::"_s);
    f.localiza();
    // Two requisitions of two lines give 4; the line marked COTACAO 'N' is listed too. The product
    // combo has one entry because all four lines are of product 100.
    ASSERT_EQ(f.form->pendentes().RecordCount(), 4);
    EXPECT_EQ(f.form->dblckCodReduzido->count(), 1);
    tarvo::testing::expectFitsClerkScreens(f.form, u"TfrmMontaLoteCota"_s);
    f.localiza(2);
    EXPECT_EQ(f.form->pendentes().RecordCount(), 1);
    EXPECT_EQ(f.form->pendentes().FieldByName(u"PRIORIDADE_DESC"_s).AsString(), u"Urgente"_s);
}

TEST(QuotationBatchWindow, NotToBeQuotedLineAsksAndTheBatchIsCreated)
{
    BatchWindow f;
    f.localiza();
    db::Dataset &p = f.form->pendentes();
    ASSERT_TRUE(p.Locate(u"COD_REQ;ITEM"_s, QVariantList{1, 2}));
    // Moving the line marked 'N' asks first, and a No must leave the batch empty.
    f.boxes.answerNo();
    f.form->spbBaixo->click();
    EXPECT_EQ(f.form->novoLote().RecordCount(), 0);
    f.boxes.answerYes();
    ASSERT_TRUE(p.Locate(u"COD_REQ;ITEM"_s, QVariantList{1, 2}));
    f.form->spbBaixo->click();
    p.First();
    f.form->spbBaixo->click();
    EXPECT_EQ(f.form->novoLote().RecordCount(), 2);

    f.form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe o Comprador!"_s);
    f.form->dblckCodComprador->setCurrentIndex(0);
    EXPECT_EQ(f.form->dblckComprador->currentText(), u"ANA SOUZA"_s);
    QTest::keyClicks(f.form->edtSenha, u"abc"_s);
    f.boxes.answerYes();
    f.form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Lote de Cotação criado com Sucesso!"_s);
    EXPECT_EQ(f.form->novoLote().RecordCount(), 0);
    EXPECT_EQ(f.form->pendentes().RecordCount(), 2);
    // The batch item adds up the lines of the product: 2 units from item 2 plus 1 from the first
    // line still pending give 3.
    EXPECT_EQ(
        f.db.scalar(u"SELECT QTD FROM CC_LOTE_COTA_ITEM WHERE COD_LOTE_COTA = 1"_s).toDouble(),
        3.0);
}

} // namespace
