// The sales plan register and its orders-in-portfolio selection: a new plan needs a current
// parameter, the mode-2 suggestion fills the quantity, a product twice is refused, the plan is
// saved whole, and the selection hands the ticked orders' items over as links.

#include "production/ui/frm_pcp_pesq_pedidos_carteira.h"
#include "production/ui/frm_pcp_plano_vendas.h"

#include "janelas_fixture.h"

#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/ry_check_combo.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Seeds what both windows need, but no production parameter, so that a test can first see the
// refusal of a new plan. Orders 1 and 2 belong to the same customer and product and differ in
// date, situation and batch.
struct PlanoJanelaFixture : CadastrosFixture {
    PlanoJanelaFixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
                " (1, 10, 'PAO DE QUEIJO', 'KG', '04')"_s);
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO) VALUES"
                " (1, 1, 10, 1)"_s);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, 1, 10, 1)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 7,"
                " 'PADARIA')"_s);
        // 90 units sold three months ago; an open order of batch 5 in portfolio.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " TIPO_MOVTO, COD_LOTE) VALUES (1, 1, 1, 7, ?, 'F', 1, 0), (1, 2, 1, 7, ?, 'A', 1,"
                " 5)"_s,
                {QDateTime(kHoje.addMonths(-3), QTime(9, 0)), QDateTime(kHoje, QTime(9, 0))});
        // The 90 units, spread over 3 months, give the suggested quantity of 30. The 12 units of
        // order 2 are what the portfolio selection hands over.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO) VALUES"
                " (1, 1, 1, '10', 90, 'N'), (1, 2, 1, '10', 12, 'N')"_s);
        // Batch 5 open on its itinerary; batch 6 closed.
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'ROTA NORTE')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO) VALUES (1, 5, 3,"
                " '0'), (1, 6, 3, '1')"_s);
    }
    // Called by the test once the refusal has been checked; with this period in place a new plan
    // can be started.
    void parametro()
    {
        t.db().exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                    " DT_PLANO_FIM) VALUES (1, 1, 1, 'MARCO', ?, ?)"_s,
                    {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
    }
};

// QComboBox emits activated only when a user picks an entry, not on setCurrentIndex. It is emitted
// by hand so that slots tied to a user's choice run too.
void escolhe(QComboBox *c, int indice)
{
    c->setCurrentIndex(indice);
    Q_EMIT c->activated(indice);
}

TEST(TfrmPCPPlanoVendas, AMode2PlanIsSuggestedCheckedAndSavedWhole)
{
    PlanoJanelaFixture f;
    auto w = f.janela<TfrmPCPPlanoVendas>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Plano de Vendas / Meta ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_plano_vendas"_s);
    // No parameter exists yet, so the action must stop at the message and leave the dataset in
    // Browse.
    w->actNovo->trigger();
    ASSERT_EQ(f.caixas.texts().size(), 1);
    EXPECT_TRUE(f.caixas.texts().at(0).startsWith(
        u"Necessário cadastrar um parâmetro de produção para o período atual"_s));
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    f.caixas.clear();

    f.parametro();
    w->actNovo->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    QTest::keyClicks(w->dbeDescricao, u"meta de marco"_s);
    ASSERT_EQ(w->dblcbParametro->count(), 1);
    escolhe(w->dblcbParametro, 0);
    // The entry at index 2 is saved as SUGESTAO_QTD = 2, which the query after the save confirms.
    escolhe(w->dbcSugestao, 2);
    // The number of months has to be in place before the product is chosen, because the suggestion
    // is worked out at that moment.
    QTest::keyClicks(w->dbeMeses, u"3"_s);
    QTest::keyClicks(w->edtCodProd, u"10"_s);
    w->EscolheProduto();
    // 90 units sold ÷ 3 months = 30. The 12 units of the open order are not counted.
    EXPECT_EQ(w->edtQtd->text(), u"30,000"_s);
    // The first add takes the suggested quantity as it stands. Adding product 10 again is refused
    // by name, and the plan keeps a single row.
    w->btnAdicionar->click();
    QTest::keyClicks(w->edtCodProd, u"10"_s);
    w->EscolheProduto();
    w->btnAdicionar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto PAO DE QUEIJO já existe no Plano de Vendas!"_s});
    f.caixas.clear();
    // Typing in the grid's quantity edits the row; its post turns "Salvar" back to "Editar".
    w->grdItens->setCurrentCell(0, 3);
    // The key pressed on the grid replaces the quantity in the edit field, and the next key is
    // sent to that field, so "4" and then "5" make 45.
    QTest::keyClicks(w->grdItens, u"4"_s);
    EXPECT_EQ(w->btnEditar->text(), u"Salvar"_s);
    EXPECT_EQ(w->edtQtd->text(), u"4"_s);
    QTest::keyClicks(w->edtQtd, u"5"_s);
    w->btnEditar->click();
    EXPECT_EQ(w->btnEditar->text(), u"Editar"_s);
    EXPECT_EQ(w->grdItens->item(0, 3)->text(), u"45,000"_s);
    // A second edit brings the quantity back to 30, which shows that a row can be edited again
    // after its post and sets the value expected in the saved item.
    w->grdItens->setCurrentCell(0, 3);
    QTest::keyClicks(w->grdItens, u"3"_s);
    QTest::keyClicks(w->edtQtd, u"0"_s);
    w->btnEditar->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_plano_vendas_registro"_s);
    std::vector<report::Document> previas;
    // Installed before the first print so that it also proves the refused one produced no
    // document. It refers to the local vector and is removed after the second print.
    report::setPreviewHook([&](const report::Document &d, const QString &titulo) {
        EXPECT_EQ(titulo, u":: PCP - Plano de Vendas ::"_s);
        previas.push_back(d);
    });
    // The plan is still being inserted, so printing is refused until it has been saved.
    w->actImprimir->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"É necessário salvar o registro antes de realizar a impressão!"_s});
    f.caixas.clear();
    EXPECT_TRUE(previas.empty());
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The description was typed in small letters and is stored in capitals.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS WHERE DESCRICAO = 'META DE MARCO' AND"
                      " COD_PARAM = 1 AND SUGESTAO_QTD = 2 AND ULT_X_MESES = 3"_s),
              1);
    // QTD and QTD_SUGERIDA are separate columns. They agree here because the edits ended at the
    // suggested 30.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS_ITENS WHERE COD_PROD = 10 AND QTD ="
                      " 30 AND QTD_SUGERIDA = 30 AND ULT_X_MESES = 3"_s),
              1);
    EXPECT_EQ(w->grdItens->rowCount(), 1);
    // Saved, the plan prints its items.
    w->actImprimir->trigger();
    report::setPreviewHook({});
    ASSERT_EQ(previas.size(), 1u);
    QStringList textos;
    for (const report::Element &e : previas.front().pages.front().elements)
        textos << e.text;
    EXPECT_TRUE(textos.contains(u"PAO DE QUEIJO"_s));
    EXPECT_TRUE(textos.contains(u"Tipo   : Sintético"_s));
    EXPECT_TRUE(textos.contains(u"Plano de Vendas        : 1 - META DE MARCO"_s));
    const report::Document &d = previas.front();
    // The page is drawn at 5 pixels per millimetre, and the same factor is passed to paintPage.
    QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    report::paintPage(p, d.pages.front(), 5);
    p.end();
    tarvo::testing::salvaFoto(pagina, u"relatorio_plano_vendas"_s);
}

// Follows one batch from the search to the links handed over, then repeats it with the order
// unticked.
TEST(TfrmPCPPesqPedidosEmCarteira, TheTickedOrdersItemsBecomeLinks)
{
    PlanoJanelaFixture f;
    TfrmPCPPesqPedidosEmCarteira w(f.t.db(), 1, 0);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: PCP - Pesquisa Pedidos em Carteira ::"_s);
    // Searching without a batch is refused before any order is listed.
    w.btnPesquisar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o lote!"_s});
    f.caixas.clear();
    QTest::keyClicks(w.edtLote, u"5"_s);
    w.btnPesquisar->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Order 2 is the only one in batch 5; order 1 has batch 0.
    ASSERT_EQ(w.grdPedidos->rowCount(), 1);
    EXPECT_EQ(w.edtItinerario->text(), u"ROTA NORTE"_s);
    // Orders found by the search start out ticked, so adding straight away takes them all.
    EXPECT_EQ(w.grdPedidos->item(0, 0)->checkState(), Qt::Checked);
    // The order's items open under it.
    w.expPedidos->expand(0);
    // The detail comes back as a general widget. The cast gives null if it is not a table, and the
    // fatal check stops the test before it is used.
    auto *itens = qobject_cast<QTableWidget *>(w.expPedidos->detail(0));
    ASSERT_TRUE(itens);
    ASSERT_EQ(itens->rowCount(), 1);
    EXPECT_EQ(itens->item(0, 1)->text(), u"PAO DE QUEIJO"_s);
    EXPECT_EQ(itens->item(0, 3)->text(), u"12,000"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pcp_pesq_pedidos_carteira"_s);
    // Pedidos() is read after this click, which turns the ticked orders' items into links.
    w.btnAdicionar->click();
    ASSERT_EQ(w.Pedidos().size(), 1);
    EXPECT_EQ(w.Pedidos().at(0).codPed, 2);
    EXPECT_DOUBLE_EQ(w.Pedidos().at(0).qtd, 12);
    // An unticked order leaves its items out.
    TfrmPCPPesqPedidosEmCarteira outra(f.t.db(), 1, 0);
    QTest::keyClicks(outra.edtLote, u"5"_s);
    outra.btnPesquisar->click();
    // The row was ticked by the search, so it has to be unticked explicitly. Adding then gives an
    // empty result, not an error.
    outra.MarcaPedido(0, false);
    outra.btnAdicionar->click();
    EXPECT_TRUE(outra.Pedidos().isEmpty());
}

TEST(TfrmPCPPesqPedidosEmCarteira, BatchAndCustomerAreLookedUpOrSearchedAndShowTheirNames)
{
    PlanoJanelaFixture f;
    TfrmPCPPesqPedidosEmCarteira w(f.t.db(), 1, 0);
    // Counts the calls to both search callbacks, which tells a code that was looked up from one
    // that was searched for.
    int buscas = 0;
    // Stands in for the batch search window and returns the code with the name to show. An empty
    // optional is the type's way to say that nothing was chosen.
    w.buscaLote = [&]() -> std::optional<std::pair<int, QString>> {
        ++buscas;
        return std::pair{5, u"ROTA NORTE"_s};
    };
    w.buscaCliente = [&]() -> std::optional<std::pair<int, QString>> {
        ++buscas;
        return std::pair{7, u"PADARIA"_s};
    };
    // The window must be shown, since isVisible below is true only when the parents are visible as
    // well.
    w.show();
    // A typed batch is looked up: a closed or missing one is refused and cleared.
    for (const char16_t *codigo : {u"6", u"99"}) {
        // Keys are added to what the field already holds. The refusal has to clear it, or the
        // second pass would look up "699" instead of "99".
        QTest::keyClicks(w.edtLote, QString::fromUtf16(codigo));
        w.btnPesqLote->click();
        EXPECT_EQ(f.caixas.texts(),
                  QStringList{u"Lote não encontrado ou sua situação é diferente de \"Aberto\"!"_s});
        f.caixas.clear();
        EXPECT_TRUE(w.edtLote->text().isEmpty());
        EXPECT_TRUE(w.edtItinerario->text().isEmpty());
    }
    // The refused batch left the field empty, so the search asks for one again.
    w.btnPesquisar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o lote!"_s});
    f.caixas.clear();
    // Typed codes were looked up directly, without opening the search.
    EXPECT_EQ(buscas, 0);
    // An empty code opens the search.
    w.btnPesqLote->click();
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(w.edtLote->text(), u"5"_s);
    EXPECT_EQ(w.edtItinerario->text(), u"ROTA NORTE"_s);
    w.btnLimpaLote->click();
    EXPECT_TRUE(w.edtLote->text().isEmpty() && w.edtItinerario->text().isEmpty());

    // Choosing the customer option swaps the batch field for the customer field.
    w.rdbCliente->setChecked(true);
    EXPECT_TRUE(w.edtCliente->isVisible());
    EXPECT_FALSE(w.edtLote->isVisible());
    // The fixture has no customer 8. The refusal clears the field, so the 7 typed next stands
    // alone.
    QTest::keyClicks(w.edtCliente, u"8"_s);
    w.btnPesqCliente->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Cliente não encontrado!"_s});
    f.caixas.clear();
    EXPECT_TRUE(w.edtCliente->text().isEmpty());
    QTest::keyClicks(w.edtCliente, u"7"_s);
    // The customer button is not clicked this time: the search itself looks up the typed code and
    // fills in the name.
    w.btnPesquisar->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.edtNomeCliente->text(), u"PADARIA"_s);
    // Customer 7 has two orders, one with situation 'F' and one with 'A', and just one is listed.
    ASSERT_EQ(w.grdPedidos->rowCount(), 1);
    EXPECT_EQ(w.grdPedidos->item(0, 4)->text(), u"PADARIA"_s);
    // With the code cleared, the customer button opens the search, which brings the count to 2:
    // one for the batch and one for the customer.
    w.btnLimpaCliente->click();
    w.btnPesqCliente->click();
    EXPECT_EQ(buscas, 2);
    EXPECT_EQ(w.edtNomeCliente->text(), u"PADARIA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pcp_pesq_pedidos_carteira_cliente"_s);

    // No movement type ticked is refused; "Limpar" ticks "000-TODOS" alone again.
    ASSERT_GT(w.cbTiposMovimento->itemCount(), 0);
    w.cbTiposMovimento->setChecked(0, false);
    w.btnPesquisar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o Tipo de Movimento!"_s});
    w.btnLimpaTipos->click();
    EXPECT_TRUE(w.cbTiposMovimento->isChecked(0));
}

} // namespace
