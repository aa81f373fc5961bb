// The order against records print window: the filters each print type shows, the typed codes
// checked, and the prints previewed with the order's records in the header.

#include "production/ui/rpt_rel_pcp_ordem_prod_x_apont.h"

#include "janelas_fixture.h"

#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Order 7 has a product, an input and two records; order 8 has its own row alone, for the print
// that finds nothing. Previews are kept with their titles, in print order.
struct OpXApFixture : CadastrosFixture {
    std::vector<std::pair<QString, report::Document>> previas;
    OpXApFixture()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &titulo) {
            previas.emplace_back(titulo, d);
        });
        auto &db = t.db();
        // RAZAO_SOCIAL and FANTASIA differ, so the supplier check in the test shows which one the
        // window displays: FANTASIA, without the LTDA.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES (1,"
                " 5, 'LATICINIOS SUL LTDA', 'LATICINIOS SUL')"_s);
        for (auto [cod, desc] : {std::pair{10, u"PAO DE QUEIJO"_s}, std::pair{30, u"POLVILHO"_s}})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', '04')"_s,
                    {cod, desc});
        db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD) VALUES"
                " (1, 1, 7, 'OP PAO', 9), (1, 1, 8, 'OP VAZIA', 9)"_s);
        db.exec(u"INSERT INTO PCP_OP_ELAB (COD_EMP, COD_DIV, COD_OP, COD_PROD, QTD) VALUES (1, 1,"
                " 7, 10, 100)"_s);
        db.exec(u"INSERT INTO PCP_OP_ITEM (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_PROD, UNID,"
                " QTD_PADRAO, QTD, COD_FORN) VALUES (1, 1, 7, 10, 30, 'KG', 4, 40, 5)"_s);
        // Both records belong to order 7, and record 7 merely shares the order's number. The
        // print's header must list them as "7, 9".
        for (int cod : {7, 9})
            db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                    " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT, COD_OP) VALUES (1, 1, ?, 9, 1, ?,"
                    " 7)"_s,
                    {cod, QDateTime(kHoje, QTime(8, 0))});
    }
    // Removes the lambda that captured this fixture, so no later preview reaches a destroyed
    // object.
    ~OpXApFixture() { report::setPreviewHook({}); }
    // Texts of the first page of the last preview; calling it before a print would read an empty
    // vector.
    QStringList textos() const
    {
        QStringList t;
        for (const report::Element &e : previas.back().second.pages.front().elements)
            if (e.kind == report::ElementKind::Text)
                t << e.text;
        return t;
    }
};

} // namespace

TEST(TrptrelPCPOrdemProdXApont, EachPrintTypeShowsItsFiltersAndTheOrdersRecords)
{
    OpXApFixture f;
    auto w = f.janela<TrptrelPCPOrdemProdXApont>();
    EXPECT_EQ(w->windowTitle(), u":: Ordem de Produção X Apontamento ::"_s);
    EXPECT_FALSE(w->grpFornecedor->isVisible());
    EXPECT_FALSE(w->grpPeriodo->isVisible());
    EXPECT_FALSE(w->grpProduto->isVisible());

    // An unknown code must bring the message and also empty the field, so that it does not stay
    // there for a later print.
    w->edtCodOp->setText(u"99"_s);
    w->ConfereOrdem();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Código de ordem de produção inexistente."_s});
    EXPECT_TRUE(w->edtCodOp->text().isEmpty());
    f.caixas.clear();
    w->edtCodOp->setText(u"7"_s);
    w->ConfereOrdem();
    EXPECT_EQ(w->edtDescOp->text(), u"OP PAO"_s);

    w->rdbAnalitico->setChecked(true);
    EXPECT_TRUE(w->grpFornecedor->isVisible());
    EXPECT_TRUE(w->grpPeriodo->isVisible());
    // Supplier 6 is not in the fixture. The messages are cleared afterwards because the checks
    // compare the full list of them.
    w->edtCodForn->setText(u"6"_s);
    w->ConfereFornecedor();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Fornecedor não cadastrado"_s});
    f.caixas.clear();
    w->edtCodForn->setText(u"5"_s);
    w->ConfereFornecedor();
    EXPECT_EQ(w->edtNomeForn->text(), u"LATICINIOS SUL"_s);
    w->ckbPeriodo->setChecked(true);
    // Going back to this type must drop the filters set under the other one: the period tick and
    // supplier 5.
    w->rdbSintetico->setChecked(true);
    EXPECT_FALSE(w->ckbPeriodo->isChecked());
    EXPECT_TRUE(w->edtCodForn->text().isEmpty());

    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    EXPECT_TRUE(f.textos().contains(u"Apontamentos      : 7, 9"_s)) << f.textos().join(u" | "_s).toStdString();
    EXPECT_TRUE(f.textos().contains(u"Ordem de Produção : 7 - OP PAO"_s));

    // The layout is measured in this type, with the product group on screen.
    w->rdbAnaliticoInsumos->setChecked(true);
    EXPECT_TRUE(w->grpProduto->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rptrel_pcp_ordem_prod_x_apont"_s);

    // An order without products prints nothing and is cleared.
    w->rdbSintetico->setChecked(true);
    // Order 8 exists, so the message concerns missing data and not an unknown code. The list
    // holding this one text also shows that the earlier print raised none.
    w->UsaOrdem(8, u"OP VAZIA"_s);
    w->actImprimir->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não há dados de apontamentos a serem exibidos!"_s});
    EXPECT_TRUE(w->edtCodOp->text().isEmpty());
    EXPECT_EQ(f.previas.size(), 1u);
}
