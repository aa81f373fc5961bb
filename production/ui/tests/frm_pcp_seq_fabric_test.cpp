// The fabrication sequence window: posts typed and added, removed and moved in memory, saved
// with the header; a second sequence of the product in the branch refused; a delete answered
// No writes nothing; the print.

#include "production/ui/frm_pcp_seq_fabric.h"

#include "janelas_fixture.h"

#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Adds to the base data product 10 and four posts, and gathers printed documents in previas
// instead of opening a preview. Tests read previas after triggering the print.
struct Fixture : CadastrosFixture {
    std::vector<report::Document> previas;
    Fixture()
    {
        // The hook is global and captures this, so it may not outlive the fixture.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
        auto &db = t.db();
        // The base fixture grants items 1, 2, 5, 7 and 8; item 6 is added here.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'PCP', 1, 6, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
                " (1, 10, 'PAO DE QUEIJO', 'KG', '04')"_s);
        db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO, EQUIPE_QTD,"
                " ESTOQUE_INTER) VALUES (1, 1, 1, 'MISTURADOR', 1, 'N'), (1, 1, 2, 'MODELADORA',"
                " 1, 'N'), (1, 1, 3, 'FORNO', 1, 'N'), (1, 1, 4, 'EMBALADORA', 1, 'N')"_s);
        // Only post 3 is registered for product 10, yet the test also puts posts 1, 2 and 4 in its
        // sequence.
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO, UNID,"
                " TIPO_ITEM) VALUES (1, 1, 10, 3, 'KG', '04')"_s);
    }
    // The destructor body runs before previas is destroyed, so the hook is gone before its target
    // is.
    ~Fixture() { report::setPreviewHook({}); }
};

// setText does not send editingFinished, so the lookup is called directly, before the button adds
// the post it found.
void adiciona(TfrmPCPSeqFabric &w, int posto)
{
    w.edtCodPosto->setText(QString::number(posto));
    w.PesquisaPosto();
    w.btnAdicionar->click();
}

// Reads column c from the top row down. Every cell must hold an item, since item() returns null
// for an empty one.
QStringList coluna(QTableWidget *g, int c)
{
    QStringList v;
    for (int r = 0; r < g->rowCount(); ++r)
        v << g->item(r, c)->text();
    return v;
}

TEST(TfrmPCPSeqFabric, PostsAddedRemovedAndMovedAreSavedWithTheProduct)
{
    Fixture f;
    auto w = f.janela<TfrmPCPSeqFabric>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Sequência de Fabricação X Produto ::"_s);
    w->actNovo->trigger();
    w->dbeCodProd->setText(u"99"_s);
    w->dbeCodProdExit();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto não cadastrado!"_s});
    f.caixas.clear();
    w->dbeCodProd->setText(u"10"_s);
    w->dbeCodProdExit();
    EXPECT_EQ(w->edtDescProd->text(), u"PAO DE QUEIJO"_s);
    for (int p : {1, 2, 3})
        adiciona(*w, p);
    // Post 3 is already in the grid: the message comes and no row is added, as the list 1, 3, 4
    // below confirms.
    adiciona(*w, 3);
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Posto/Máquina já existente no Sequenciamento de Fabricação do Produto!"_s});
    f.caixas.clear();
    // Rows count from 0, so this is post 2. Removing it from 1, 2, 3 and adding 4 gives 1, 3, 4.
    w->grdPostos->setCurrentCell(1, 0);
    f.caixas.answerYes();
    w->btnRemover->click();
    adiciona(*w, 4);
    EXPECT_EQ(coluna(w->grdPostos, 0), (QStringList{u"1"_s, u"3"_s, u"4"_s}));
    w->grdPostos->setCurrentCell(0, 0);
    w->btnCima->click(); // the first up: nothing
    // Moving the first row down turns 1, 3, 4 into 3, 1, 4. The selection goes with the moved row,
    // so the current row still reads MISTURADOR.
    w->btnBaixo->click();
    EXPECT_EQ(coluna(w->grdPostos, 2), (QStringList{u"FORNO"_s, u"MISTURADOR"_s, u"EMBALADORA"_s}));
    EXPECT_EQ(w->grdPostos->item(w->grdPostos->currentRow(), 2)->text(), u"MISTURADOR"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_seq_fabric_registro"_s);
    // Drops the removal question, so the check after saving sees only messages of the save.
    f.caixas.clear();
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'\n').toStdString();
    // Post 1 stands second in the grid but is saved with SEQ 3, so the stored number is not the
    // row position. It fits numbers 1, 2, 3 given on adding, a gap left by post 2, and posts 1 and
    // 3 trading numbers in the move.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_SEQ_FABRIC_PROD_POSTO WHERE COD_POSTO = 1 AND SEQ"
                      " = 3"_s),
              1);

    w->actNovo->trigger();
    w->dbeCodProd->setText(u"10"_s);
    w->dbeCodProdExit();
    // The posts differ from the first sequence; the product alone makes it a duplicate.
    adiciona(*w, 3);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto duplicado. Operação Cancelada."_s});
    f.caixas.clear();
    w->actCancelar->trigger();
    w->pgcPrincipal->setCurrentIndex(0);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_seq_fabric"_s);

    // The earlier save may have written audit rows, so the count before the delete is the
    // yardstick, not zero.
    const int auditorias = f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s);
    f.caixas.answerNo();
    w->actExcluir->trigger();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_SEQ_FABRIC_PROD"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), auditorias);

    w->actImprimir->trigger();
    // Stops here if nothing was printed, because back() on an empty vector is undefined.
    ASSERT_EQ(f.previas.size(), 1u);
    QStringList textos;
    for (const report::Element &e : f.previas.back().pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            textos << e.text;
    EXPECT_TRUE(textos.contains(u":: PCP - Sequência de Fabricação x Produto ::"_s));
    EXPECT_TRUE(textos.contains(u"3 - FORNO"_s));
}

} // namespace
