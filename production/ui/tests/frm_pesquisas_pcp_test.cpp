// The production searches as windows: each lists its rows on showing, follows the typed text,
// and gives back the current row as the choice, except where "Fechar" means no choice.

#include "production/ui/frm_pesquisas_pcp.h"

#include "janelas_fixture.h"

#include "framework/db/dataset.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/ry_check_combo.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Oven (1) and mixer (2) in branch 1, oven two (3) in branch 2; plan 8 makes product 10 at the
// oven; sales plan 1 of product 10's tree; order 5 open, 6 finished.
struct PesquisasFixture : CadastrosFixture {
    // Each search gets at least one row that it must leave out, so a filter that stopped working
    // would change a count: a post of another branch, a product without a tree, a finished order.
    PesquisasFixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
                " (1, 10, 'PAO DE QUEIJO', 'KG', '04'), (1, 20, 'MASSA 100%', 'KG', '03')"_s);
        db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO) VALUES"
                " (1, 1, 1, 'FORNO'), (1, 1, 2, 'MISTURADOR'), (1, 2, 3, 'FORNO DOIS')"_s);
        // Product 20 at post 2 is outside plan 8, so both the post search and the product search
        // drop it when given that plan.
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO) VALUES"
                " (1, 1, 10, 1), (1, 1, 20, 2)"_s);
        // Product 20 gets no tree, which keeps it out of the sales plan's product search.
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, 1, 10, 1)"_s);
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, DATA_INI, DATA_FIM) VALUES (1, 1, 8, 'MARCO', ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " COD_PROD, INTERMEDIARIO) VALUES (1, 1, 8, 10, 'N')"_s);
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO, COD_PARAM,"
                " DT_INI, DT_FIM) VALUES (1, 1, 1, 'META DE MARCO', 1, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        // Both orders belong to plan 8 and, below, make the same product; OP_FIM is what tells the
        // open one from the finished one.
        db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD, OP_FIM,"
                " DT_HR_CAD) VALUES (1, 1, 5, 'ABERTA', 8, 0, ?), (1, 1, 6, 'FECHADA', 8, 1, ?)"_s,
                {QDateTime(kHoje, QTime(8, 0)), QDateTime(kHoje, QTime(9, 0))});
        db.exec(u"INSERT INTO PCP_OP_ELAB (COD_EMP, COD_DIV, COD_OP, COD_PROD, QTD) VALUES"
                " (1, 1, 5, 10, 1), (1, 1, 6, 10, 1)"_s);
    }
};

// Counts the rows of the search's dataset rather than those painted in the grid.
int linhas(TfrmPesquisaPcp &w)
{
    return w.adodtsPesq().RecordCount();
}

// Picks the option by its position among the group's child buttons, so the order in which the
// window creates them matters. An index past the end gives null.
QRadioButton *rgPesqOpcao(TfrmPesquisaPcp &w, int i)
{
    return w.rgPesq->findChildren<QRadioButton *>().value(i);
}

TEST(PesquisasPcpJanelas, EachListsItsRowsAndFollowsTheText)
{
    PesquisasFixture f;
    db::Database &db = f.t.db();
    TfrmPesqCadPostoMaq maquina(db, 1);
    maquina.show();
    EXPECT_EQ(maquina.windowTitle(), u":: PCP - Pesquisa Posto / Máquina ::"_s);
    EXPECT_EQ(linhas(maquina), 2); // branch 1's posts
    // Lower-case keys come out as capitals, and "MIS" leaves MISTURADOR but not FORNO.
    QTest::keyClicks(maquina.edtPesq, u"mis"_s);
    EXPECT_EQ(maquina.edtPesq->text(), u"MIS"_s);
    EXPECT_EQ(linhas(maquina), 1);
    maquina.actFechar->trigger();
    // In this window "Fechar" hands back the current row, unlike in the order and production
    // record searches.
    EXPECT_EQ(maquina.Escolhido().value(u"COD_POSTO"_s).toInt(), 2);
    tarvo::testing::expectFitsClerkScreens(&maquina, u"frm_pesq_cad_posto_maq"_s);

    // Opened with a plan: each post of the plan once; "Fechar" tells the caller nothing was chosen.
    TfrmPCPPesqPT postos(db);
    // Set before show(), because the list is read on showing. Plan 8 makes product 10, which is
    // registered at post 1, so one of the two posts of branch 1 remains.
    postos.CodPlanoFiltro = 8;
    postos.show();
    EXPECT_EQ(linhas(postos), 1);
    postos.actFechar->trigger();
    EXPECT_EQ(postos.CodPlanoFiltro, 0);
    tarvo::testing::expectFitsClerkScreens(&postos, u"frm_pcp_pesq_pt"_s);

    TfrmPCPPesqPlanoProd planos(db);
    planos.show();
    EXPECT_EQ(linhas(planos), 1);
    tarvo::testing::expectFitsClerkScreens(&planos, u"frm_pcp_pesq_plano_prod"_s);

    TfrmPCPPesqProdPosto produtos(db);
    // This window takes the plan as text and needs the "S" beside it, while the post search takes
    // a plain number.
    produtos.FiltraPorPlano = u"S"_s;
    produtos.CodPlanoFiltro = u"8"_s;
    produtos.show();
    EXPECT_EQ(linhas(produtos), 1);
    tarvo::testing::expectFitsClerkScreens(&produtos, u"frm_pcp_pesq_prod_posto"_s);

    // The sales plan's products: those with a tree; a typed "%" is a character.
    TfrmPCPPesqProdPlanoVendas vendas(db);
    vendas.show();
    EXPECT_EQ(linhas(vendas), 1);
    // Ticks by row number, but the choice is given as product codes: row 0 yields 10.
    vendas.MarcaLinha(0, true);
    EXPECT_EQ(vendas.Selecionados(), QList<int>{10});
    tarvo::testing::expectFitsClerkScreens(&vendas, u"frm_pcp_pesq_prod_plano_vendas"_s);

    TfrmPCPPesqPlanoVendas planosVendas(db);
    planosVendas.show();
    EXPECT_EQ(linhas(planosVendas), 1);
    // As a LIKE wildcard "%" would match META DE MARCO and keep the row; taken literally it
    // matches nothing.
    QTest::keyClicks(planosVendas.edtPesq, u"%"_s);
    EXPECT_EQ(linhas(planosVendas), 0);
    tarvo::testing::expectFitsClerkScreens(&planosVendas, u"frm_pcp_pesq_plano_vendas"_s);

    // Open orders only; "Fechar" chooses nothing.
    TfrmPCPPesqOP ordens(db);
    // Both options are filled in before show(), since the search runs on showing.
    ordens.MovestQtdPcp = u"N"_s;
    ordens.QtdInsumosIgualOp = u"N"_s;
    ordens.show();
    EXPECT_EQ(linhas(ordens), 1);
    ordens.actFechar->trigger();
    EXPECT_TRUE(ordens.Escolhido().isEmpty());
    tarvo::testing::expectFitsClerkScreens(&ordens, u"frm_pcp_pesq_op"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmPCPPesqProdPlanoVendas, GroupsAndClassesNarrowTheListAndTheTickedRowsAreTheChoice)
{
    CadastrosFixture f;
    db::Database &db = f.t.db();
    // Three products with trees: 10 and 20 of group 1, 30 of group 2; 20 of class 5.
    db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 1, 'PADARIA'), (1,"
            " 2, 'LATICINIOS'), (1, 3, 'SEM PRODUTOS')"_s);
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 5, 'CONGELADOS')"_s);
    // Products 10 and 30 carry class 0, so choosing class 5 leaves product 20 alone.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM, GRUPO, CLASSE)"
            " VALUES (1, 10, 'PAO DE QUEIJO', 'KG', '04', 1, 0), (1, 20, 'BISCOITO', 'KG', '04', 1,"
            " 5), (1, 30, 'REQUEIJAO', 'KG', '04', 2, 0)"_s);
    db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD) VALUES"
            " (1, 1, 1, 10, 1), (1, 1, 2, 20, 1), (1, 1, 3, 30, 1)"_s);
    TfrmPCPPesqProdPlanoVendas w(db);
    w.show();
    // Groups and classes that have products, "000-…" first and alone ticked.
    ASSERT_EQ(w.cbMercadoria->itemCount(), 3);
    // Group 3 has no products and is left out, so the groups are 000, 001 and 002, and the classes
    // 000 and 005. The checks by index below rely on this order.
    ASSERT_EQ(w.cbClasse->itemCount(), 2);
    EXPECT_TRUE(w.cbMercadoria->isChecked(0));
    EXPECT_FALSE(w.cbMercadoria->isChecked(1));
    // "Todos os registros" ticked: every product, the filters disabled.
    EXPECT_TRUE(w.ckbTodosRegistros->isChecked());
    EXPECT_FALSE(w.cbMercadoria->isEnabled());
    EXPECT_FALSE(w.edtPesq->isEnabled());
    EXPECT_EQ(linhas(w), 3);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pcp_pesq_prod_plano_vendas_filtros"_s);
    // click() acts as the user does and sends clicked; setChecked() would send only toggled.
    w.ckbTodosRegistros->click();
    EXPECT_TRUE(w.cbMercadoria->isEnabled());
    EXPECT_TRUE(w.edtPesq->isEnabled());
    // By code the text takes digits only.
    rgPesqOpcao(w, 0)->click();
    // The letter is dropped, which leaves "20" and the one product with that code.
    QTest::keyClicks(w.edtPesq, u"2a0"_s);
    EXPECT_EQ(w.edtPesq->text(), u"20"_s);
    EXPECT_EQ(linhas(w), 1);
    // Changing the option empties the text, so "20" is not carried into the search by description,
    // where letters are accepted again.
    rgPesqOpcao(w, 1)->click();
    EXPECT_TRUE(w.edtPesq->text().isEmpty());
    QTest::keyClicks(w.edtPesq, u"a"_s);
    EXPECT_EQ(w.edtPesq->text(), u"A"_s);
    w.edtPesq->clear();
    // clear() does not send textEdited, so it is emitted by hand to run the search again with the
    // empty text.
    Q_EMIT w.edtPesq->textEdited(QString());
    // Ticks the entries that begin with the given code and unticks all others, so nothing is left
    // over from the previous case.
    const auto marca = [](TRyCheckCombo *c, const QString &inicio) {
        for (int i = 0; i < c->itemCount(); ++i)
            c->setChecked(i, c->itemText(i).startsWith(inicio));
    };
    // Group, class and expected rows. Group 1 holds products 10 and 20, and group 2 holds 30; 20
    // is the only one in class 5, so group 2 with class 5 gives none.
    const struct {
        const char16_t *grupo;
        const char16_t *classe;
        int linhas;
    } casos[] = {
        {u"001", u"000", 2}, // PADARIA
        {u"002", u"000", 1},
        {u"001", u"005", 1}, // PADARIA and CONGELADOS
        {u"002", u"005", 0},
        {u"000", u"000", 3},
    };
    for (const auto &c : casos) {
        marca(w.cbMercadoria, QString::fromUtf16(c.grupo));
        marca(w.cbClasse, QString::fromUtf16(c.classe));
        EXPECT_EQ(linhas(w), c.linhas) << QString::fromUtf16(c.grupo).toStdString() << " "
                                       << QString::fromUtf16(c.classe).toStdString();
    }
    // "000-TODOS" ticked beside a group filters by that group.
    marca(w.cbMercadoria, u"002"_s);
    w.cbMercadoria->setChecked(0, true);
    EXPECT_EQ(linhas(w), 1);
    // The button goes back to "000" alone, which lifts the group filter: from one row to three.
    w.btnLimpaMercadoria->click();
    EXPECT_TRUE(w.cbMercadoria->isChecked(0));
    EXPECT_FALSE(w.cbMercadoria->isChecked(2));
    EXPECT_EQ(linhas(w), 3);

    // Nothing ticked is refused; "Seleciona todos" ticks every row; a new search unticks them.
    w.btnAdicionarSelecionados->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Selecione ao menos um produto!"_s});
    // The refusal must leave the window open, so that the user can still tick something.
    EXPECT_TRUE(w.isVisible());
    w.ckbSelecionaTodos->click();
    EXPECT_EQ(w.Selecionados().size(), 3);
    // The tick is also readable through the grid's model, as the check state of column 0.
    EXPECT_EQ(w.dbgPesq->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    marca(w.cbMercadoria, u"002"_s);
    // Changing a filter searches again. Ticks kept from the old list could return products that
    // are no longer shown.
    EXPECT_TRUE(w.Selecionados().isEmpty());
    // A click on column 1, beside the tick, marks the row too. With group 2 alone, row 0 is
    // product 30.
    Q_EMIT w.dbgPesq->clicked(w.dbgPesq->model()->index(0, 1));
    EXPECT_EQ(w.Selecionados(), QList<int>{30});
    w.btnAdicionarSelecionados->click();
    EXPECT_FALSE(w.isVisible());
    // Accepted tells the caller that there is a choice to read from Selecionados().
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST(TfrmPCPPesqAP, RecordsByPlanOrPostOfTheCompanyAndFecharChoosesNothing)
{
    PesquisasFixture f;
    db::Database &db = f.t.db();
    // Record 5 has the same plan and post as record 3 and differs in the company, so only the
    // company filter can drop it.
    db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_PLANO_PROD,"
            " COD_POSTO) VALUES (1, 1, 3, 8, 1), (1, 1, 4, 8, 2), (2, 1, 5, 8, 1)"_s);
    TfrmPCPPesqAP w(db);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: PCP - Pesquisa por Apontamento de Produção ::"_s);
    EXPECT_EQ(linhas(w), 2); // another company's record is not listed
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pcp_pesq_ap"_s);
    // By the post's description, containing the text.
    w.rgPesq->findChildren<QRadioButton *>().value(2)->setChecked(true);
    QTest::keyClicks(w.edtPesq, u"mist"_s);
    EXPECT_EQ(linhas(w), 1);
    // Before closing, the choice is already the current row: "MIST" finds post 2, and with it
    // record 4.
    EXPECT_EQ(w.Escolhido().value(u"COD_APONT"_s).toInt(), 4);
    // By code, digits only.
    w.rgPesq->findChildren<QRadioButton *>().value(0)->setChecked(true);
    w.edtPesq->clear();
    // The "x" is dropped and "3" remains, which finds record 3.
    QTest::keyClicks(w.edtPesq, u"x3"_s);
    EXPECT_EQ(w.edtPesq->text(), u"3"_s);
    EXPECT_EQ(linhas(w), 1);
    w.actFechar->trigger();
    // The same call gave a row before "Fechar", so it is the closing that empties the choice.
    EXPECT_TRUE(w.Escolhido().isEmpty());
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

} // namespace
