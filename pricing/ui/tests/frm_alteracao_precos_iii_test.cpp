/*
 * Drives the price change window through the Janela fixture and compares grid contents, message
 * texts and table rows afterwards. Each test builds a Terceira, with extra rows where it needs
 * them, and most of the work goes through item(), a button handler and then the checks. Answers
 * must be queued in boxes before the click that asks, because the questions come up inside that
 * call. Tests that save clear boxes after inicia(), so that the first message they read belongs to
 * the save. confereEstado() gets true for a window in editing and false for an idle one.
 */
#include "pricing/ui/tests/altera_preco_fixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace tarvo::pricing::testing;
using namespace Qt::StringLiterals;

namespace {

// ARROZ (1) and FEIJAO (2) are priced together (group 5, TIPO '0').
void agrupa(db::Database &db)
{
    // The master row of group 5 goes in before the items that point to it by COD_SIMIL.
    db.exec(u"INSERT INTO CE_SIMILARIDADE_MESTRE (COD_EMP, COD_SIMIL, DESCRICAO, TIPO) VALUES"
            " (1, 5, 'GRAOS', '0')"_s);
    db.exec(u"INSERT INTO CE_SIMILARIDADE_ITEM (COD_EMP, COD_SIMIL, COD_PROD) VALUES (1, 5, 1),"
            " (1, 5, 2)"_s);
    // Gives FEIJAO a known bar code, which the test of the similar products expects in column 3 of
    // their grid.
    db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7890000000021' WHERE COD_PROD = 2"_s);
}

// Fixes the first and third arguments of Janela, so that a test passes at most its own data
// preparation. The default is an empty function, for tests that need no further rows.
struct Terceira : Janela {
    explicit Terceira(const std::function<void(db::Database &)> &antes = {})
        : Janela(true, antes, true)
    {
    }
};

} // namespace

TEST(TfrmAlteracaoPrecosIII, OpensByClassNameWithItsOwnCaptions)
{
    Terceira j;
    // Finding a form by name needs the registration first. The lookup then gives back the window
    // the fixture already opened, not a second one.
    registerPricingWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmAlteracaoPrecosIII"_s));
    EXPECT_EQ(CriaFormPorNome(u"TfrmAlteracaoPrecosIII"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u":: Alteração de Preços III ::"_s);
    EXPECT_EQ(titulos(j.w->DBGrid1).at(10), u"Vr ICMS Original"_s);
    EXPECT_EQ(titulos(j.w->DBGridSimilares), (QStringList{u"#"_s, u"Cód. Prod."_s, u"Descrição"_s,
                                                          u"Cód. Barras"_s, u"Situação"_s}));
    EXPECT_FALSE(j.w->grpSimilares->isVisible());
    EXPECT_EQ(j.w->grpSimilares->title(), u"Produtos - Similaridade Precificação"_s);
    EXPECT_EQ(j.w->DBGrid1->model()->rowCount(), 2);
    QAbstractItemModel *itens = j.w->DBGrid1->model();
    // Columns 2 and 3 have their own background colours, while column 0 returns an invalid
    // variant, which leaves the view's normal painting in place.
    EXPECT_EQ(itens->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
    EXPECT_EQ(itens->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
    EXPECT_FALSE(itens->index(0, 0).data(Qt::BackgroundRole).isValid());
    confereEstado(j, false);
}

TEST(TfrmAlteracaoPrecosIII, AnItemPricedBeforeIsConfirmedOrTakenOut)
{
    // confirma answers the first question and retira the second, where None means that no second
    // question is expected. edita is the state the window must end in, and flag is what the item's
    // row must hold afterwards.
    struct Caso {
        MessageButton confirma, retira;
        bool edita;
        QString flag;
    };
    // Yes goes straight to editing. No and then Yes takes the item out, so its flag reads back
    // empty. No and then No leaves flag 'A' and an idle window.
    for (const Caso &c : {Caso{MessageButton::Yes, MessageButton::None, true, u"A"_s},
                          Caso{MessageButton::No, MessageButton::Yes, false, QString()},
                          Caso{MessageButton::No, MessageButton::No, false, u"A"_s}}) {
        // Puts both answers into one number, so that a failure tells which round it belongs to.
        SCOPED_TRACE(int(c.confirma) * 10 + int(c.retira));
        Terceira j([](db::Database &db) {
            // Date and user are both filled because the question quotes them: 2026-12-05 14:30
            // must appear as 05/12/2026 14:30.
            db.exec(u"UPDATE CE_MOVIM_ITEM SET DT_PRECIFICACAO = ?, USUARIO_PRECIFICACAO = 'JOSE'"
                    " WHERE LANC = 100 AND ITEM = 2"_s,
                    {QDateTime(QDate(2026, 12, 5), QTime(14, 30))});
        });
        j.item(u"2"_s);
        j.boxes.answer(c.confirma);
        // A second answer is queued just for the rounds that begin with No, since Yes leads to no
        // further question.
        if (c.retira != MessageButton::None)
            j.boxes.answer(c.retira);
        j.w->bbAlterarClick();
        EXPECT_EQ(j.boxes.shown().at(0).text,
                  u"O produto FEIJAO CARIOCA 1KG,\nno lançamento 100, já foi precificado "
                  "anteriormente!\n(Por: JOSE em 05/12/2026 14:30 )\nConfirma precificação?"_s);
        if (c.retira != MessageButton::None) {
            EXPECT_EQ(j.boxes.shown().at(1).text,
                      u"Deseja que este produto seja retirado da precificação?"_s);
        }
        confereEstado(j, c.edita);
        EXPECT_EQ(j.flag(100, 2), c.flag);
    }
}

TEST(TfrmAlteracaoPrecosIII, SimilarProductsAreListedTickedAndPricedOnSave)
{
    Terceira j(agrupa);
    j.item(u"1"_s);
    j.inicia();
    ASSERT_TRUE(j.w->grpSimilares->isVisible());
    EXPECT_EQ(j.w->lblQtdSimilares->text(), u"Qtd. Prods. Similares: 1"_s);
    QAbstractItemModel *sim = j.w->DBGridSimilares->model();
    // ARROZ is the product being priced, so of the two members of the group FEIJAO alone is
    // listed.
    ASSERT_EQ(sim->rowCount(), 1);
    EXPECT_EQ(sim->index(0, 0).data().toString(), u"Sim"_s);
    EXPECT_EQ(sim->index(0, 1).data().toString(), u"2"_s);
    EXPECT_EQ(sim->index(0, 3).data().toString(), u"7890000000021"_s);
    // The status names entry 100 because FEIJAO has a waiting item of its own there, item 2.
    EXPECT_EQ(sim->index(0, 4).data().toString(), u"C/Entrada - Movim: 100"_s);

    // Enter on "#" switches the tick; the title click sets every row to N, then to S (shown as
    // "Não" and "Sim").
    j.w->DBGridSimilares->setCurrentIndex(sim->index(0, 0));
    // Enter acts on the current cell, which is why column 0 was made current first.
    QTest::keyClick(j.w->DBGridSimilares, Qt::Key_Return);
    EXPECT_EQ(sim->index(0, 0).data().toString(), u"Não"_s);
    QTest::keyClick(j.w->DBGridSimilares, Qt::Key_Return);
    EXPECT_EQ(sim->index(0, 0).data().toString(), u"Sim"_s);
    // Emitting the header's signal directly spares the test from working out where the title lies
    // on screen. The two clicks end with the row ticked again, which the save below relies on.
    Q_EMIT j.w->DBGridSimilares->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(sim->index(0, 0).data().toString(), u"Não"_s);
    Q_EMIT j.w->DBGridSimilares->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(sim->index(0, 0).data().toString(), u"Sim"_s);

    j.boxes.clear();
    j.w->bbsalvarClick();
    confereEstado(j, false);
    EXPECT_FALSE(j.w->grpSimilares->isVisible());
    // Item 1 was the one opened, yet product 2 gets the cost of 16.0: the save carries the pricing
    // over to the ticked similar.
    EXPECT_EQ(j.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 2"_s).toDouble(), 16.0);
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_PROD = 2 AND"
                      " FLAG = 'S'"_s)
                  .toInt(),
              1);
    // The link row ties entry 100, item 1 to product 2, and so records through which item FEIJAO
    // was priced.
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_SIMILARIDADE WHERE COD_LANC = 100 AND"
                      " ITEM_LANC = 1 AND COD_PROD_SIMIL = 2"_s)
                  .toInt(),
              1);
    // FEIJAO's own waiting item was priced with ARROZ: nothing waits any more in entry 100.
    EXPECT_EQ(j.flag(100, 2), QString());
    EXPECT_EQ(j.valor(u"SELECT USUARIO_PRECIFICACAO FROM CE_MOVIM_ITEM WHERE LANC = 100 AND"
                      " ITEM = 2"_s)
                  .toString(),
              u"MARIA"_s);
}

TEST(TfrmAlteracaoPrecosIII, ASimilarWithASavedPricingIsAskedAboutBeforeTheSave)
{
    Terceira j([](db::Database &db) {
        agrupa(db);
        // This row for product 2 with FLAG 'S' counts as a pending change and makes the save ask
        // before it adds another.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC, COD_PROD,"
                " VR_VENDA, FLAG) VALUES (1, 'L2', 2, 11, 'S')"_s);
    });
    j.item(u"1"_s);
    j.inicia();
    j.boxes.clear();
    // No declines a new alteration for FEIJAO but does not stop the save, as the cost and link
    // checked at the end show.
    j.boxes.answerNo();
    j.w->bbsalvarClick();
    // An ASSERT, because at(0) and at(1) below need two messages to exist.
    ASSERT_GE(j.boxes.count(), 2);
    EXPECT_EQ(j.boxes.shown().at(0).text,
              u"Já existe uma alteração pendente para o produto:\n2 - FEIJAO CARIOCA 1KG\n"
              "Deseja criar uma nova alteração?"_s);
    EXPECT_EQ(j.boxes.shown().at(1).text, u"Para que as alterações pendentes sejam efetivadas,\n"
                                          "realize o processo de Imp.Alterações/Finalizar"_s);
    confereEstado(j, false);
    // Its own saved row stays alone; cost and link are written all the same.
    EXPECT_EQ(
        j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_PROD = 2"_s).toInt(),
        1);
    EXPECT_EQ(j.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 2"_s).toDouble(), 16.0);
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_SIMILARIDADE"_s).toInt(), 1);
}

TEST(TfrmAlteracaoPrecosIII, AFailingSaveIsReportedAndStaysEditing)
{
    Terceira j;
    j.item(u"1"_s);
    j.inicia();
    // The item's row disappears after editing has begun, so the save finds nothing to update and
    // reports that the item did not change its state.
    j.t.db().exec(u"DELETE FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = 100 AND ITEM = 1"_s);
    j.boxes.clear();
    j.w->bbsalvarClick();
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().text,
              u"Erro ao salvar alterações de Preços. Msg. Orig.: Item não mudou situação!"_s);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);
    confereEstado(j, true);
}

TEST(TfrmAlteracaoPrecosIII, Picture)
{
    // The group is needed here so that the panel of similar products has something to show in the
    // picture.
    Terceira j(agrupa);
    j.w->resize(1280, 720);
    j.item(u"1"_s);
    j.inicia();
    j.foto(u"frm_alteracao_precos_iii_similares"_s);
}
