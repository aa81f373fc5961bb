// The product tree register: the master looked up among the branch's posts, inputs added,
// refused and removed in the window, the whole tree saved through the tree rules, a cancelled
// change leaving the stored inputs, and a copy starting a new tree with the inputs.

#include "production/ui/frm_pcp_arvore_formul.h"

#include "janelas_fixture.h"

#include "framework/testing/layout_check.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Types as a user would: focus, empty the field, then key by key. The focus stays in the field
// afterwards, so editingFinished is emitted by hand when the window's lookup should run; with sai
// false, the caller triggers the next step itself.
void digita(QLineEdit *e, const QString &texto, bool sai = true)
{
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, texto);
    if (sai)
        Q_EMIT e->editingFinished();
}

// Goes through the whole entry of one input. The code is looked up before the quantity and loss
// are typed, and the add button comes last. An empty loss is allowed. A refused lookup does not
// stop the helper, so one call can raise two messages.
void insumo(TfrmPCPArvoreFormul &w, const QString &codigo, const QString &qtd,
            const QString &perda = QString())
{
    digita(w.edtCodInsumo, codigo, false);
    w.EscolheInsumo();
    digita(w.edtQtdInsumo, qtd, false);
    digita(w.edtPerdaInsumo, perda, false);
    w.btnAdicionar->click();
}

TEST(TfrmPCPArvoreFormul, ATreeIsBuiltInTheWindowAndSavedWhole)
{
    CadastrosFixture f;
    db::Database &db = f.t.db();
    // The types matter: '03' serves as the master and '01' as inputs, while '07' makes product 50
    // one that the window refuses.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
            " (1, 20, 'MASSA', 'KG', '03'), (1, 30, 'POLVILHO', 'KG', '01'), (1, 40, 'QUEIJO',"
            " 'KG', '01'), (1, 50, 'CANETA', 'UN', '07')"_s);
    db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO) VALUES"
            " (1, 1, 2, 'MISTURADOR')"_s);
    // The master is looked up among the products tied to a post; through this row product 20
    // brings the post MISTURADOR with it.
    db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO) VALUES"
            " (1, 1, 20, 2)"_s);
    auto w = f.janela<TfrmPCPArvoreFormul>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Árvore de Produtos / Formulação ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_arvore_formul"_s);
    w->actNovo->trigger();
    // Without a master the lookup refuses the input, and the add button then finds no product
    // chosen, hence two messages for one attempt.
    insumo(*w, u"30"_s, u"1"_s);
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Necessário informar o produto mestre da Árvore de"
                                             " Produtos antes de inserir os itens!"_s,
                                             u"Informe o produto!"_s}));
    f.caixas.clear();
    digita(w->dbeCodProd, u"20"_s);
    EXPECT_EQ(w->dbeDescProd->text(), u"MASSA"_s);
    EXPECT_EQ(w->dbeDescPosto->text(), u"MISTURADOR"_s);
    digita(w->dbeQtd, u"10"_s);
    // The master can't be an input of its own tree.
    insumo(*w, u"20"_s, u"1"_s);
    insumo(*w, u"50"_s, u"1"_s); // not a production type
    insumo(*w, u"30"_s, u"1"_s, u"100,0001"_s);
    // Five messages from three attempts: the master as input and product 50 each raise the
    // lookup's refusal and then "Informe o produto!", while product 30 is found and stops only at
    // its loss.
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Produto já indicado como o produto mestre da árvore, impossível"
                           " adicionar o mesmo como item da composição/decomposição!"_s,
                           u"Informe o produto!"_s, u"Produto não cadastrado!"_s,
                           u"Informe o produto!"_s, u"Perda não pode ser maior que 100% !"_s}));
    f.caixas.clear();
    // A loss of exactly 100 is accepted; the limit is crossed by the 100,0001 tried above.
    insumo(*w, u"30"_s, u"4"_s, u"100"_s);
    insumo(*w, u"40"_s, u"2,5"_s);
    // Only the two accepted inputs are in the grid; the refused attempts left no row.
    EXPECT_EQ(w->grdItens->rowCount(), 2);
    EXPECT_EQ(w->grdItens->item(0, 2)->text(), u"01-MATÉRIA-PRIMA"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_arvore_formul_registro"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Post 2 was never typed: it came with the master's lookup and is stored with the tree.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS WHERE COD_PROD = 20 AND QTD = 10"
                      " AND COD_POSTO = 2"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS_ITENS"_s), 2);

    // Removing an input and cancelling leaves the stored ones.
    w->actAlterar->trigger();
    w->grdItens->setCurrentCell(0, 0);
    // Removing an input asks for confirmation first, so the answer is queued before the click.
    f.caixas.answerYes();
    w->btnRemover->click();
    EXPECT_EQ(w->grdItens->rowCount(), 1);
    w->actCancelar->trigger();
    // The removal touched only the window's list; cancelling brings back both stored inputs, and
    // the table still holds 2.
    EXPECT_EQ(w->grdItens->rowCount(), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS_ITENS"_s), 2);
    f.caixas.clear();

    // A copy: a new tree with the inputs and no master.
    w->actCopiar->trigger();
    // The copy is already a new record in Insert, with both inputs carried over. The master is
    // left out and has to be chosen for the new tree.
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    EXPECT_EQ(w->insumos().size(), 2);
    EXPECT_TRUE(w->dbeCodProd->text().isEmpty());
    w->actCancelar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmPCPArvoreFormul, TypingAQuantityOrALossInTheGridEditsThatInput)
{
    CadastrosFixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
            " (1, 20, 'MASSA', 'KG', '03'), (1, 30, 'POLVILHO', 'KG', '01'), (1, 40, 'QUEIJO',"
            " 'KG', '01')"_s);
    db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO) VALUES"
            " (1, 1, 2, 'MISTURADOR')"_s);
    db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO) VALUES"
            " (1, 1, 20, 2)"_s);
    // The tree is written straight into the tables before the window is made, so it opens on a
    // stored record and the test starts in browsing.
    db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, UNID, QTD,"
            " TIPO, PROD_FINAL, COD_POSTO, PERDA) VALUES (1, 1, 1, 20, 'KG', 10, 'C', 'S', 2, 0)"_s);
    db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, UNID,"
            " QTD, PERDA) VALUES (1, 1, 1, 30, 'KG', 4, 0), (1, 1, 1, 40, 'KG', 2.5, 0)"_s);
    auto w = f.janela<TfrmPCPArvoreFormul>();
    ASSERT_EQ(w->grdItens->rowCount(), 2);
    // Browsing: typing edits nothing.
    w->grdItens->setCurrentCell(1, 4);
    QTest::keyClicks(w->grdItens, u"3"_s);
    // The button's caption shows the state: "Editar" when no input is open, "Salvar" while one is.
    EXPECT_EQ(w->btnEditar->text(), u"Editar"_s);
    w->actAlterar->trigger();
    // Not a quantity's column.
    w->grdItens->setCurrentCell(1, 1);
    QTest::keyClicks(w->grdItens, u"3"_s);
    EXPECT_EQ(w->btnEditar->text(), u"Editar"_s);
    w->grdItens->setCurrentCell(1, 4);
    // The key typed on the grid is not lost: it opens the input and becomes the first character of
    // its quantity, replacing the stored 2,5.
    QTest::keyClicks(w->grdItens, u"3"_s);
    EXPECT_EQ(w->btnEditar->text(), u"Salvar"_s);
    EXPECT_EQ(w->edtCodInsumo->text(), u"40"_s);
    EXPECT_EQ(w->edtQtdInsumo->text(), u"3"_s);
    // Typing goes on in the entry field, after the "3" already there, which makes "3,5".
    QTest::keyClicks(w->edtQtdInsumo, u",5"_s);
    w->btnEditar->click();
    EXPECT_EQ(w->btnEditar->text(), u"Editar"_s);
    ASSERT_EQ(w->insumos().size(), 2);
    // The second input of the list is the one changed, the same row that was current in the grid.
    EXPECT_DOUBLE_EQ(w->insumos().at(1).qtd, 3.5);
    // The loss's column types into the loss.
    w->grdItens->setCurrentCell(0, 5);
    QTest::keyClicks(w->grdItens, u"2"_s);
    // The edit takes the code of the current row, now product 30 in the first row.
    EXPECT_EQ(w->edtCodInsumo->text(), u"30"_s);
    EXPECT_EQ(w->edtPerdaInsumo->text(), u"2"_s);
    w->btnEditar->click();
    EXPECT_DOUBLE_EQ(w->insumos().at(0).perda, 2);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

} // namespace
