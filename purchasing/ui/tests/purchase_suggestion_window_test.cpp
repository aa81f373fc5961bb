#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/registry_store.h"
#include "framework/db/list_parameter.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/ry_check_combo.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/f_tab_prod.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/frm_cons_hist_comp_forn.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_impressao.h"
#include "purchasing/ui/sugestao_compras_model.h"
#include "receivables/titulo_pedido.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with branches 1 and 2, two products with stock in branch 1 (one of them "D'ÁGUA"),
// user 1 logged in.
struct Suggestion {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    explicit Suggestion(const QString &multiplasFiliais = u"N"_s)
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContext::SetConnections(&db);
        db.setFixedClock(QDateTime(QDate(2026, 1, 31), QTime(10, 0)));
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES (1, 'E', 'E')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                "(1, 1, 'LOJA'), (1, 2, 'CENTRAL')"_s);
        db.exec(u"INSERT INTO CC_PARAMETROS (COD_EMP, MULT_SELECAO_FILIAL_SUG_COMP, "
                "EXIBE_ESTOQUE_CD) VALUES (1, ?, 'N')"_s,
                {multiplasFiliais});
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_ESTOQPORFILIAL) "
                "VALUES ('N', 'S')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'C1')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES "
                "(1, 1, 'F1')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 1, 'G1')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, HAB_VENDA) VALUES "
                "(1, 1, 'VENDA', 'S')"_s);
        for (const auto &[cod, desc, est] : QList<std::tuple<int, const char *, double>>{
                 {10, "AGUA D'ÁGUA", 5}, {20, "AGUA DAGUA", 0}}) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATOR, "
                    "EST_MIN, EST_MAX, INC_ICM, GRUPO, CLASSE, FABRICANTE) "
                    "VALUES (1, ?, ?, 'UN', 12, 10, 50, 'S', 1, 1, 1)"_s,
                    {cod, QString::fromUtf8(desc)});
            db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) "
                    "VALUES (1, 1, ?, ?)"_s,
                    {cod, est});
        }
    }
    ~Suggestion()
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
};

TEST(PurchaseSuggestionWindow, OpensFitsAndPassesTheSingleBranchAsAnInteger)
{
    Suggestion f;
    TfrmSugNecCompra w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmSugNecCompra"_s);
    EXPECT_EQ(w.windowTitle(), u":: Sugestão/Necessidade de Compras ::"_s);
    EXPECT_TRUE(w.cxckhbxFilial->isHidden());
    EXPECT_TRUE(w.cxckhbxComprador->isHidden()); // no buyer x product relation
    EXPECT_EQ(w.listaFiliais(), u"(1)"_s);
    EXPECT_EQ(TfrmSugNecCompra::listaDoCombo(w.cxckhbxClasse).front(), u'(');
}

TEST(PurchaseSuggestionWindow, AllItemPassesZeroAndAnEmptyComboStopsTheSearch)
{
    Suggestion f(u"S"_s);
    TfrmSugNecCompra w(f.db);
    ASSERT_FALSE(w.cxckhbxFilial->isHidden());
    ASSERT_GT(w.cxckhbxFilial->itemCount(), 0);
    EXPECT_TRUE(db::parseListParameter(w.listaFiliais(), db::ListKind::Integers).holdsAll() ||
                w.listaFiliais() == u"(001)"_s);
    w.cxckhbxClasse->unselectAll();
    w.actLocalizarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Selecione pelo menos uma classe!"_s);
    EXPECT_FALSE(w.model().aberto());
}

TEST(PurchaseSuggestionWindow, LocalFiltersWorkOnTheLoadedRows)
{
    Suggestion f;
    TfrmSugNecCompra w(f.db);
    w.edtFiltroAdicional->setText(u"D'ÁGUA"_s); // closed set: nothing happens
    w.AplicaFiltroGrid();
    EXPECT_FALSE(w.model().aberto());
    w.edtFiltroAdicional->clear();
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 2) << f.boxes.texts().join(u" | "_s).toStdString();
    w.wwrdgFiltroAdicional->button(1)->click(); // "Desc.Produto" clears the text
    w.edtFiltroAdicional->setText(u"d'água"_s);
    w.AplicaFiltroGrid();
    ASSERT_EQ(w.model().rowCount(), 1);
    EXPECT_EQ(w.model().linha(0).codProd, 10);
    w.edtFiltroAdicional->clear();
    w.chkEstPositivo->setChecked(true);
    EXPECT_EQ(w.model().rowCount(), 1);
    w.chkEstZero->setChecked(true);
    EXPECT_EQ(w.model().rowCount(), 0);
}

TEST(PurchaseSuggestionWindow, RulesNeedASearchAndKeepTheEditedRowsInMemory)
{
    Suggestion f;
    TfrmSugNecCompra w(f.db);
    w.cbbSugQtd->setCurrentIndex(5);
    w.btnAplicarSugestoes->click();
    EXPECT_EQ(f.boxes.last().text,
              u"É necessário efetuar a pesquisa antes de aplicar a sugestão de compra!"_s);
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 2);
    w.cbbSugQtd->setCurrentIndex(1);
    w.edtVariavel->clear();
    w.btnAplicarSugestoes->click();
    EXPECT_EQ(f.boxes.last().text, u"Informe quantidade de dias para o cálculo!"_s);
    w.cbbSugQtd->setCurrentIndex(5);
    w.btnAplicarSugestoes->click();
    EXPECT_DOUBLE_EQ(w.model().linha(0).qtdCompra, 40); // 50 - 10
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CC_PEDIDO"_s).toInt(), 0);
}

TEST(PurchaseSuggestionWindow, SavedColumnChoiceHidesColumnsAtTheNextSearch)
{
    Suggestion f;
    {
        TfrmSugNecCompra w(f.db);
        w.caixasColunas.at(0)->setChecked(false); // "Estoque Mínimo"
        w.cxbtnSalvarExib->click();
        EXPECT_EQ(f.boxes.last().text,
                  u"Visualização de colunas salva com sucesso para seu usuário!"_s);
    }
    TfrmSugNecCompra w(f.db);
    EXPECT_FALSE(w.caixasColunas.at(0)->isChecked());
    w.actLocalizarExecute();
    const int col = int(SugestaoComprasModel::colunas().indexOf(u"EST_MIN"_s));
    EXPECT_TRUE(w.wwdbgdProdutosSugeridos->isColumnHidden(col));
    EXPECT_EQ(SugestaoComprasModel::titulo(u"EST_MIN"_s), u"Estoque\nMínimo"_s);
}

// The grid's widths and column order stay on the workstation: the next window opens with them
// and keeps them across a search.
TEST(PurchaseSuggestionWindow, GridLayoutKeptForTheNextWindow)
{
    Suggestion f;
    QTemporaryDir home;
    const QString antes = homeFolder();
    setHomeFolder(home.path());
    const auto coluna = [](const char *nome) {
        return int(SugestaoComprasModel::colunas().indexOf(QLatin1String(nome)));
    };
    {
        TfrmSugNecCompra w(f.db);
        w.show();
        QHeaderView *h = w.wwdbgdProdutosSugeridos->horizontalHeader();
        h->resizeSection(coluna("DESCRICAO"), 233);
        h->moveSection(h->visualIndex(coluna("ESTOQUE")), 1);
        w.close();
    }
    ASSERT_TRUE(registryRead(chaveLayoutGrades(), TfrmSugNecCompra::NomeLayoutGrade()));
    TfrmSugNecCompra w(f.db);
    w.show();
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 2);
    QHeaderView *h = w.wwdbgdProdutosSugeridos->horizontalHeader();
    EXPECT_EQ(h->sectionSize(coluna("DESCRICAO")), 233);
    EXPECT_EQ(h->visualIndex(coluna("ESTOQUE")), 1);
    EXPECT_EQ(h->visualIndex(coluna("COD_FIL")), 0);
    setHomeFolder(antes);
}

// Five products priced at their cost, supplier 10 with its terms, a buyer for user 1 and at
// most three items per order.
struct SuggestionOrders : Suggestion {
    SuggestionOrders()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, SENHA, ATIVO) "
                "VALUES (1, 1, 'ANA SOUZA', 'ANA', 'x', 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CPG, "
                "ATIVO) VALUES (1, 10, 'FORNECEDOR LTDA', 'FORNECEDOR', 3, 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) "
                "VALUES (1, 3, 'COND 3', 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
                "VALUES (1, 3, 1, 100, 30)"_s);
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO, COD_USER) "
                "VALUES (1, 1, 'ANA SOUZA', 'S', 1)"_s);
        db.exec(u"UPDATE CC_PARAMETROS SET QTD_MAX_ITENS_PEDIDO = 3"_s);
        for (int cod : {30, 40, 50})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATOR, "
                    "EST_MIN, EST_MAX, INC_ICM, GRUPO, CLASSE, FABRICANTE) "
                    "VALUES (1, ?, ?, 'UN', 12, 10, 50, 'S', 1, 1, 1)"_s,
                    {cod, u"PRODUTO %1"_s.arg(cod)});
        db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 2, COD_FORN = 10"_s);
    }
};

TEST(PurchaseSuggestionWindow, ItemLimitGivesAnOrderOfThreeThenOneOfTwoAfterTheSave)
{
    SuggestionOrders f;
    TfrmSugNecCompra w(f.db);
    w.edtCodForn->setText(u"10"_s);
    w.ValidaFornecedor();
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 5);
    w.cbbSugQtd->setCurrentIndex(5); // maximum - minimum: 40
    w.cbbSugValor->setCurrentIndex(2); // current cost: 2.00
    w.btnAplicarSugestoes->click();
    QList<int> itensPorPedido;
    int aberturas = 0;
    w.exibePedido = [&](TfrmPed_Compra &pedido) {
        ++aberturas;
        itensPorPedido << pedido.modulo().adodtsPed_Compra_Item.RecordCount();
        pedido.dbePrevEntrega->setText(u"10/02/26"_s);
        pedido.actSalvarExecute();
    };
    w.GeraPedidoCompra();
    EXPECT_EQ(itensPorPedido, (QList<int>{3, 2})) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CC_PEDIDO"_s).toInt(), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CC_PED_ITEM"_s).toInt(), 5);
    EXPECT_TRUE(f.boxes.texts().contains(
        u"Pedido de compra atingiu o limite máximo de itens permitido!"_s));
    for (int r = 0; r < w.model().rowCount(); ++r)
        EXPECT_EQ(w.model().linha(r).pedGerado, u"Sim"_s);
    // Every row ordered: nothing is offered again.
    w.GeraPedidoCompra();
    EXPECT_EQ(aberturas, 3);
    EXPECT_EQ(itensPorPedido.last(), 0);
}

TEST(PurchaseSuggestionWindow, OrderClosedUnsavedEndsTheCycle)
{
    SuggestionOrders f;
    TfrmSugNecCompra w(f.db);
    w.actLocalizarExecute();
    w.cbbSugQtd->setCurrentIndex(5);
    w.cbbSugValor->setCurrentIndex(2);
    w.btnAplicarSugestoes->click();
    int aberturas = 0;
    w.exibePedido = [&](TfrmPed_Compra &pedido) {
        ++aberturas;
        pedido.close();
    };
    // Closing the filled order asks before its items are dropped.
    f.boxes.clear();
    f.boxes.answerYes();
    w.GeraPedidoCompra();
    EXPECT_EQ(aberturas, 1);
    EXPECT_TRUE(f.boxes.texts().contains(
        u"Os itens digitados neste pedido ainda não foram gravados. "
        "Deseja fechar a janela e descartá-los?"_s));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CC_PEDIDO"_s).toInt(), 0);
    EXPECT_EQ(w.model().rowCount(), 5); // the filter is off again
}

// Shown by the suggestion, the order window keeps the order it was handed (its own opening
// search is skipped), takes the suggestion's branch, and a cancel closes it and clears the flag.
TEST(PurchaseSuggestionWindow, OrderWindowShownByTheSuggestionKeepsItsOrder)
{
    SuggestionOrders f;
    TfrmSugNecCompra w(f.db);
    w.actLocalizarExecute();
    w.cbbSugQtd->setCurrentIndex(5);
    w.cbbSugValor->setCurrentIndex(2);
    w.btnAplicarSugestoes->click();
    int aberturas = 0;
    w.exibePedido = [&](TfrmPed_Compra &pedido) {
        ++aberturas;
        EXPECT_TRUE(pedido.AbertoPelaSugestao);
        EXPECT_EQ(pedido.FilialSugestao, 1);
        pedido.show();
        db::Dataset &h = pedido.modulo().adodtsPed_Compra;
        EXPECT_EQ(h.State(), db::DatasetState::Insert);
        EXPECT_EQ(h.FieldByName(u"COD_DIV"_s).AsInteger(), 1);
        EXPECT_EQ(pedido.modulo().adodtsPed_Compra_Item.RecordCount(), 3);
        pedido.actCancelarExecute();
        EXPECT_FALSE(pedido.isVisible());
        EXPECT_FALSE(pedido.AbertoPelaSugestao);
    };
    w.GeraPedidoCompra();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CC_PEDIDO"_s).toInt(), 0);
}

} // namespace

// "Imprimir" prints the rows the grid shows, as filtered; with none it says so.
TEST(PurchaseSuggestionWindow, PrintsTheFilteredRowsAndRefusesAnEmptyGrid)
{
    Suggestion f;
    std::vector<QString> previews;
    report::setPreviewHook([&](const report::Document &doc, const QString &) {
        previews.push_back(report::dumpPages(doc));
    });
    TfrmSugNecCompra w(f.db);
    EXPECT_FALSE(w.ImprimirClick());
    EXPECT_EQ(f.boxes.last().text, u"Não há dados a serem impressos!"_s);
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 2) << f.boxes.texts().join(u" | "_s).toStdString();
    w.chkEstPositivo->setChecked(true); // the water with 5 in stock only
    ASSERT_TRUE(w.ImprimirClick()) << f.boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList t = tarvo::testing::dumpTexts(previews[0]);
    EXPECT_TRUE(t.contains(u"AGUA D'ÁGUA"_s));
    EXPECT_FALSE(t.contains(u"AGUA DAGUA"_s));
    for (const QString &expected :
         {u":: Sugestão/Necessidade de Compras ::"_s, u"Fil."_s, u"Código"_s, u"Descrição"_s,
          u"Mínimo"_s, u"Máximo"_s, u"Atual"_s, u"Qtd.Venda"_s, u"Estoq.-Qtd."_s,
          u"Consumo no"_s, u"Unid."_s, u"Quantidade"_s, u"Vr.Unit."_s, u"10,000"_s, u"50,000"_s,
          u"5,000"_s, u"Filial    : "_s + w.cbbFilial->currentText()})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    // No supplier chosen: no supplier line.
    EXPECT_FALSE(t.join(u'|').contains(u"Fornecedor:"_s));
    CabecalhoSugestao c;
    c.filiais = w.cbbFilial->currentText();
    c.fornecedor = u"7 - DISTRIBUIDORA"_s;
    c.inicio = QDate(2026, 1, 1);
    c.fim = QDate(2026, 1, 31);
    const report::Document doc =
        ImprimeSugestaoCompras(w.model().visiveis(), w.model().unidade(), c);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_GT(doc.setup.widthMm, doc.setup.heightMm);
    EXPECT_TRUE(tarvo::testing::dumpTexts(report::dumpPages(doc))
                    .contains(u"Fornecedor: 7 - DISTRIBUIDORA"_s));
    tarvo::testing::salvaPaginaPng(doc, u"sugestao_compras"_s);
    report::setPreviewHook({});
}

// "Histórico de compras" opens the supplier purchase history on the current row's product.
TEST(PurchaseSuggestionWindow, PurchaseHistoryOpensOnTheCurrentProduct)
{
    Suggestion f;
    TfrmSugNecCompra w(f.db);
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 2);
    w.wwdbgdProdutosSugeridos->setCurrentIndex(w.model().index(1, 0));
    w.btnHistoricoCompras->click();
    TfrmConsHistCompForn *aberta = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<TfrmConsHistCompForn *>(top))
            aberta = h;
    ASSERT_NE(aberta, nullptr);
    EXPECT_EQ(aberta->edtProduto->text(), w.model().linha(1).descricao);
    delete aberta;
}

// "Calcular Imposto" hands the current row's product to the calculator; none before a search.
TEST(PurchaseSuggestionWindow, TaxCalculatorOpensOnTheCurrentProduct)
{
    Suggestion f;
    TfrmSugNecCompra w(f.db);
    QList<int> abertos;
    w.abreCalculadora = [&](int produto) { abertos << produto; };
    w.btnCalcularImposto->click();
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 2);
    w.wwdbgdProdutosSugeridos->setCurrentIndex(w.model().index(1, 0));
    w.btnCalcularImposto->click();
    EXPECT_EQ(abertos, (QList<int>{0, w.model().linha(1).codProd}));
}

// Each list's "X" leaves only its first ("all") item checked.
TEST(PurchaseSuggestionWindow, ClearButtonsCheckTheFirstItemAgain)
{
    Suggestion f(u"S"_s);
    TfrmSugNecCompra w(f.db);
    EXPECT_FALSE(w.btnLimpaFilial->isHidden());
    EXPECT_TRUE(w.btnLimpaComprador->isHidden()); // no buyer x product relation
    const QList<QPair<const char *, TRyCheckCombo *>> listas{
        {"btnLimpaFilial", w.cxckhbxFilial},       {"btnLimpaClasse", w.cxckhbxClasse},
        {"btnLimpaFabricante", w.cxckhbxFabricante}, {"btnLimpaMercadoria", w.cxckhbxMercadoria},
        {"btnLimpaTipoMovto", w.cxckhbxTipoMovto}};
    for (const auto &[nome, lista] : listas) {
        SCOPED_TRACE(nome);
        ASSERT_GE(lista->itemCount(), 2);
        lista->unselectAll();
        lista->setChecked(1, true);
        auto *botao = w.findChild<QPushButton *>(QLatin1String(nome));
        ASSERT_NE(botao, nullptr);
        botao->click();
        EXPECT_TRUE(lista->isChecked(0));
        for (int i = 1; i < lista->itemCount(); ++i)
            EXPECT_FALSE(lista->isChecked(i)) << i;
    }
}

// A double click opens the product query on the row's display code, for the chosen branch.
TEST(PurchaseSuggestionWindow, DoubleClickQueriesTheRowsProductByCode)
{
    Suggestion f;
    TfrmSugNecCompra w(f.db);
    EXPECT_EQ(w.wwdbgdProdutosSugeridosDblClick(), nullptr); // nothing searched yet
    w.actLocalizarExecute();
    ASSERT_EQ(w.model().rowCount(), 2);
    w.wwdbgdProdutosSugeridos->setCurrentIndex(w.model().index(1, 0));
    std::unique_ptr<QWidget> janela(w.wwdbgdProdutosSugeridosDblClick());
    auto *consulta = qobject_cast<pricing::TF_tabProd *>(janela.get());
    ASSERT_NE(consulta, nullptr);
    EXPECT_EQ(consulta->Filial, 1);
    EXPECT_TRUE(consulta->rdbCodigo->isChecked());
    EXPECT_EQ(consulta->edtPesquisa->text(), w.model().linha(1).codProdExib);
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// The "?" beside the reorder-point types explains both formulas.
TEST(PurchaseSuggestionWindow, ReorderPointHelpShowsBothFormulas)
{
    Suggestion f;
    TfrmSugNecCompra w(f.db);
    w.cxbtnAjudaTipoCalcPP->click();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    const QString texto = f.boxes.texts().first();
    EXPECT_TRUE(texto.startsWith(u"Tipos de cálculo para o Ponto de Pedido (PP)"_s));
    EXPECT_TRUE(texto.contains(u"PP = ((Qtd. Consumo no Período / Período em Dias) * Lead Time) "
                               "+ Qtd. Estoque Mínimo"_s));
    EXPECT_TRUE(texto.endsWith(u"  PP = Qtd. Estoque Mínimo"_s));
}
