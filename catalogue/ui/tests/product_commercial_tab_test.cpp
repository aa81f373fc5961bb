/*
 * Checks the commercial tab of a product, and the panel with its average costs per branch, on a
 * small seeded database. The tab writes straight into the fixture's produto dataset, so a test
 * that changes something first calls Edit on it and then acts through the widgets. Typing is
 * imitated by the fixture's type helper, and the search dialogs are replaced by callbacks set on
 * the tab. The results are read from both sides, the dataset fields and the texts on screen.
 */
#include "catalogue/ui/product_commercial_tab.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "stock/ui/f_cons_forn.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: product 10 (unit UN, which demands a container) purchased at 10 with margin 30;
// bottle 20 in a container unit; supplier 7 "ACME".
struct Fixture {
    // The monthly closing table is created with an extra statement next to the registered schemas.
    // The average cost test fills it.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    purchasing::registerPurchasingSchema, registerCatalogueSchema},
                   u"CREATE TABLE NF_FECHTO_ESTOQUE (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER"
                   " NOT NULL, COD_PROD INTEGER NOT NULL, MES_ANO VARCHAR(7) NOT NULL,"
                   " SALDO_QTD NUMERIC(15,3), CUSTO_MEDIO NUMERIC(15,4), SALDO_VALOR"
                   " NUMERIC(15,2), USUARIO VARCHAR(30), DATA_HORA TIMESTAMP,"
                   " PRIMARY KEY (COD_EMP, COD_FIL, COD_PROD, MES_ANO))"_s};
    db::Database &db = t.db();
    // Both datasets are declared before the tab, which works on them, so the tab is destroyed
    // first and does not outlive them.
    db::Dataset produto{db};
    db::Dataset fornecedores{db};
    std::unique_ptr<ProductCommercialTab> tab;

    Fixture()
    {
        // The two flags are opposites: UN demands a container and is not one, GFA is a container
        // and demands none. Product 10 uses the first and product 20 the second.
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, EXIGE_VASILHAME, VASILHAME) VALUES"
                " (1, 'UN', 'S', 'N'), (1, 'GFA', 'N', 'S')"_s);
        // The prices of product 10 agree with each other: 10 plus 30 percent is 13. The tests on
        // recalculation start from that balance.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM,"
                " VR_COMPRA, LUCRO, VR_VENDA, COMISSAO) VALUES"
                " (1, 10, 'CERVEJA', 'UN', 'S', 10, 30, 13, 2),"
                " (1, 20, 'GARRAFA', 'GFA', 'S', 1, 1, 1, 0)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 7, 'ACME')"_s);
        produto.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
        produto.Open();
        fornecedores.setSql(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = 1"_s);
        fornecedores.Open();
        tab = std::make_unique<ProductCommercialTab>(db, produto);
        tab->empresa = 1;
        tab->apelido = u"MARIA"_s;
        tab->hoje = [] { return QDate(2026, 3, 9); };
        // The tab gets a plain pointer to a dataset the fixture owns and has already opened.
        tab->fornecedores = &fornecedores;
        tab->AjustaCamposPrecoPorFilial(false, 0);
    }

    // Imitates typing a value and leaving the field. QLineEdit::setText emits neither textEdited
    // nor editingFinished, so handlers bound to them would not run without these two lines, sent
    // in the order a user causes them.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
        Q_EMIT edit->editingFinished();
    }
};

} // namespace

TEST(ProductCommercialTab, PriceCaptionsFollowTheFormulaOrHideWithPricesPerBranch)
{
    Fixture f;
    // The second argument picks the formula and with it the caption of the margin field. The first
    // one tells whether prices are kept per branch.
    f.tab->AjustaCamposPrecoPorFilial(false, 1);
    EXPECT_EQ(f.tab->lblPercLucro->text(), u"* MarkUp D"_s);
    EXPECT_FALSE(f.tab->dbeVrCompra->isHidden());

    // With prices per branch the purchase value, margin and sale value disappear from this tab,
    // label included. The commission is not a price and stays.
    f.tab->AjustaCamposPrecoPorFilial(true, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{f.tab->dbeVrCompra, f.tab->dbePercLucro,
                                                       f.tab->dbeVrVenda, f.tab->lblVrVenda})
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(f.tab->dbeComissao->isHidden());
}

TEST(ProductCommercialTab, ChangingThePurchaseValueRecomputesTheSaleValue)
{
    Fixture f;
    f.produto.Edit();
    // Called after Edit and before any typing, as the start of a change on the tab.
    f.tab->iniciaAlteracao();
    // The margin of 30 is kept and the sale value follows: 20 plus 30 percent is 26. The purchase
    // field uses four decimals and the sale field three.
    f.type(f.tab->dbeVrCompra, u"20,0000"_s);
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"VR_VENDA"_s).AsFloat(), 26);
    EXPECT_EQ(f.tab->dbeVrVenda->text(), u"26,000"_s);

    // A new sale value recomputes the margin; leaving it unchanged does nothing more.
    f.type(f.tab->dbeVrVenda, u"30,000"_s);
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"LUCRO"_s).AsFloat(), 50);
    // Writes a margin that does not fit the prices, as a marker. Leaving the sale field again with
    // the same text must keep 49; a needless recalculation would turn it back into 50.
    f.produto.FieldByName(u"LUCRO"_s).SetAsFloat(49);
    Q_EMIT f.tab->dbeVrVenda->editingFinished();
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"LUCRO"_s).AsFloat(), 49);
}

TEST(ProductCommercialTab, SituationChoiceStampsAndIsLockedWithoutTheRight)
{
    Fixture f;
    f.produto.Edit();
    // Marking the product inactive writes "N" to INC_ICM and stamps user and date. Going back to
    // active removes the user again.
    f.tab->rbInativo->click();
    EXPECT_TRUE(f.tab->situacaoAlterada);
    EXPECT_EQ(f.produto.FieldByName(u"INC_ICM"_s).AsString(), u"N"_s);
    EXPECT_EQ(f.tab->dbeUsuarioInativacao->text(), u"MARIA"_s);
    EXPECT_FALSE(f.tab->dbeDtDesativacao->text().isEmpty());
    f.tab->rbAtivo->click();
    EXPECT_TRUE(f.tab->dbeUsuarioInativacao->text().isEmpty());
    // The flag records that the choice was touched, and limpaEstado resets it.
    f.tab->limpaEstado();
    EXPECT_FALSE(f.tab->situacaoAlterada);

    // The first permission is the same in both calls, so it is the second that locks and unlocks
    // the situation choice.
    f.tab->aplicaPermissoes({true, false});
    EXPECT_FALSE(f.tab->rbInativo->isEnabled());
    f.tab->aplicaPermissoes({true, true});
    EXPECT_TRUE(f.tab->rbInativo->isEnabled());
}

TEST(ProductCommercialTab, SupplierLookupAndCheck)
{
    Fixture f;
    ScriptedMessages boxes;
    f.produto.Edit();
    // Stands in for the user in the search window: it runs a search with the start of the name,
    // and the tab then takes over the supplier found, code and name.
    f.tab->executaConsultaFornecedor = [](stock::TF_consForn &consulta) {
        consulta.Pesquisa(u"ACM"_s);
    };
    f.tab->actPesquisaForn->trigger();
    EXPECT_EQ(f.produto.FieldByName(u"COD_FORN"_s).AsInteger(), 7);
    EXPECT_EQ(f.tab->edtFantasiaForn->text(), u"ACME"_s);

    // No supplier 8 exists. Besides the message, the name must be emptied, or "ACME" would stand
    // beside a code it does not belong to.
    f.type(f.tab->dbeCodForn, u"8"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"Fornecedor não cadastrado !"_s});
    EXPECT_TRUE(f.tab->edtFantasiaForn->text().isEmpty());
}

TEST(ProductCommercialTab, ContainerBoxFollowsTheUnitAndRefusesUnknownProducts)
{
    Fixture f;
    ScriptedMessages boxes;
    // isVisible is true only when the parents are shown too, so the tab must be on screen before
    // the container box is checked.
    f.tab->show();
    f.produto.Edit();
    f.type(f.tab->dbeCodVasilhame, u"20"_s);
    EXPECT_TRUE(f.tab->gbVasilhame->isVisible());
    EXPECT_EQ(f.tab->edtDescVasilhame->text(), u"GARRAFA"_s);

    // An unknown code is not kept: the field becomes null and its text is cleared, which undoes
    // the valid 20 entered before.
    f.type(f.tab->dbeCodVasilhame, u"999"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto não encontrado"_s});
    EXPECT_TRUE(f.produto.FieldByName(u"COD_PROD_VASILHAME"_s).IsNull());
    EXPECT_TRUE(f.tab->dbeCodVasilhame->text().isEmpty());

    // The chooser returns just a product code. The tab stores it and looks up the description, as
    // it does for a typed code.
    f.tab->consultaProdutoVasilhame = [] { return 20; };
    f.tab->actPesqProdVasilhame->trigger();
    EXPECT_EQ(f.produto.FieldByName(u"COD_PROD_VASILHAME"_s).AsInteger(), 20);
    EXPECT_EQ(f.tab->edtDescVasilhame->text(), u"GARRAFA"_s);
}

TEST(ProductAverageCostPanel, SummaryPerBranchAndItsMonthsOnExpand)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
              " (1, 2, 'LOJA DOIS')"_s);
    // Three closings: two months for branch 1 and one for branch 2. The uneven numbers let the
    // test tell a summary from a detail list.
    f.db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
              " CUSTO_MEDIO) VALUES (1, 1, 10, '12/2025', 10), (1, 1, 10, '01/2026', 11),"
              " (1, 2, 10, '01/2026', 12)"_s);
    ProductAverageCostPanel panel(f.db);
    panel.CarregaCustoMedioFiliais(1, 10);
    EXPECT_EQ(panel.gbCustoMedio->title(),
              u"Custo Médio - Últimos 12 meses (apenas informativo)"_s);
    // One row per branch, not one per closing, which would make three.
    EXPECT_EQ(panel.wwdbgCustoMedio->model()->rowCount(), 2);
    // Called directly in place of opening the detail in the grid. The two rows expected are the
    // months of branch 1; a list not limited to one branch would show three.
    panel.wwexpCustoMedioBeforeExpand();
    EXPECT_EQ(panel.wwdbgCustoMedioDetalhe->model()->rowCount(), 2);
    EXPECT_EQ(panel.wwdbgCustoMedioDetalhe->model()->headerData(0, Qt::Horizontal).toString(),
              u"Mês/Ano"_s);
}
