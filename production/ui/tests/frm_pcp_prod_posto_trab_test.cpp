// The products-per-post register: the product and the post looked up as their codes are left,
// the row saved through the rules, a duplicate refused, and a row a tree uses kept.

#include "production/ui/frm_pcp_prod_posto_trab.h"

#include "janelas_fixture.h"

#include "framework/testing/layout_check.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Real key events let the field's own input handling run, and clear() first drops what an earlier
// call left there. Key clicks alone do not send editingFinished, so it is emitted by hand to make
// the window look the code up before the next line reads the result.
void digita(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, texto);
    Q_EMIT e->editingFinished();
}

TEST(TfrmPCPProdPostotrab, TheRowIsLookedUpSavedOnceAndKeptWhileATreeUsesIt)
{
    CadastrosFixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
            " (1, 10, 'PAO DE QUEIJO', 'KG', '04'), (1, 50, 'CANETA', 'UN', '07')"_s);
    // Post 3 exists, but in branch 2, so its refusal below comes from the branch and not from an
    // absent row.
    db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO) VALUES"
            " (1, 1, 1, 'FORNO'), (1, 2, 3, 'FORNO DOIS')"_s);
    auto w = f.janela<TfrmPCPProdPostotrab>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Produto/Material por Posto de Trabalho ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_prod_posto_trab"_s);
    w->actNovo->trigger();
    EXPECT_EQ(w->dbcEstagioFinal->currentText(), u"Sim"_s);
    EXPECT_EQ(w->dbcExigeApontamento->currentText(), u"Sim"_s);
    digita(w->dbeCodProd, u"50"_s); // any type typed by code
    EXPECT_EQ(w->dbeDescProd->text(), u"CANETA"_s);
    EXPECT_EQ(w->dbeTipoItem->text(), u"07-MATERIAL DE USO E CONSUMO"_s);
    // A failed lookup must also wipe the description of the product found before, or CANETA would
    // stand beside code 99.
    digita(w->dbeCodProd, u"99"_s);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto não cadastrado"_s});
    EXPECT_TRUE(w->dbeDescProd->text().isEmpty());
    // Messages pile up and each check compares the whole list, so it is emptied after every
    // expected one.
    f.caixas.clear();
    digita(w->dbeCodProd, u"10"_s);
    digita(w->dbeCodPosto, u"3"_s); // a post of branch 2
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Posto/Máquina não cadastrado"_s});
    f.caixas.clear();
    digita(w->dbeCodPosto, u"1"_s);
    EXPECT_EQ(w->dbeDescPosto->text(), u"FORNO"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_prod_posto_trab_registro"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Unit and type were not entered by the test: KG and 04 can come only from product 10's row.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PROD_POSTO_TRAB WHERE COD_DIV = 1 AND COD_PROD ="
                      " 10 AND COD_POSTO = 1 AND UNID = 'KG' AND TIPO_ITEM = '04'"_s),
              1);
    EXPECT_EQ(w->dataset()->RecordCount(), 1);

    w->actNovo->trigger();
    digita(w->dbeCodProd, u"10"_s);
    digita(w->dbeCodPosto, u"1"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Cadastro duplicado. Já existe um cadastro com mesmo produto e"
                          " posto/máquina para a mesma filial. Operação Cancelada."_s});
    f.caixas.clear();
    // Leaves the refused new row before the delete is tried on the saved one.
    w->actCancelar->trigger();

    // This tree row names product 10 at post 1 in branch 1, the same three values as the saved
    // row.
    db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD,"
            " COD_POSTO) VALUES (1, 1, 4, 10, 1, 1)"_s);
    // The answer is queued first because the question is asked while the action runs.
    f.caixas.answerYes();
    w->actExcluir->trigger();
    // The question is message 0 and the error message 1; the assertion stops the test before at(1)
    // could go out of range.
    ASSERT_EQ(f.caixas.texts().size(), 2);
    EXPECT_TRUE(f.caixas.texts().at(1).startsWith(
        u"Erro ao excluir produto material pois o mesmo possui vinculo na Árvore de Produtos!"
        " Msg.Original: "_s));
    // Counting the whole table also shows that the duplicate left no second row.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PROD_POSTO_TRAB"_s), 1);
}

} // namespace
