// The production order window: a new order takes the chosen plan's products with their inputs,
// follows a changed quantity to make, is saved whole, and "Movimenta Estoque " moves the inputs
// out once and finishes it; a finished order is neither altered nor deleted.

#include "production/ui/frm_pcp_ordem_producao.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/rpt_rel_pcp_ordem_producao.h"
#include "stock/ui/f_cons_forn.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::production;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1, user 7 ("ANA") with the order's rights; a plan whose parameter loads its
// products, product 10 made on post 1 from 2,5 of 30 and 1 of 40 for a base of 10.
struct Fixture {
    // The order window reaches beyond production into stock, labels, suppliers and user rights, so
    // the schemas of those modules are registered in the same database.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, logistics::registerLogisticsSchema, registerProductionSchema,
         purchasing::registerPurchasingSchema, catalogue::registerCatalogueSchema,
         barcode::registerBarcodeSchema, invoicing::registerInvoicingSchema}};
    tarvo::testing::ScriptedMessages caixas;
    // A shorthand for the database owned by t. It must stay declared after t, because members are
    // initialised in the order of their declaration.
    db::Database &db = t.db();

    Fixture()
    {
        // The clock stands at 15 March 2026, which the list's date search later shows as its
        // starting day.
        db.setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // The context is shared by the whole process, so the connection, user and company are set
        // here before a window is built.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Rights to insert, alter and delete are granted to user 7, as the tests trigger all three
        // actions.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'PCP', 1, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 7,"
                " 'ANA', 'ANINHA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'FILIAL')"_s);
        for (auto [cod, desc, tipo] :
             {std::tuple{10, "PAO DE QUEIJO", "04"}, std::tuple{30, "POLVILHO", "01"},
              std::tuple{40, "QUEIJO", "01"}})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', ?)"_s,
                    {cod, QString::fromLatin1(desc), QString::fromLatin1(tipo)});
        db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO, EQUIPE_QTD,"
                " ESTOQUE_INTER) VALUES (1, 1, 1, 'FORNO', 1, 'N')"_s);
        // Only product 10 is tied to a post. That is why 30 is neither loaded from the plan nor
        // accepted when its code is typed, although it exists in the product table.
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO, UNID,"
                " TIPO_ITEM) VALUES (1, 1, 10, 1, 'KG', '04')"_s);
        // CAR_ITENS_OP 'S' makes a new order load the plan's products. Tests that add the product
        // by hand switch it to 'N' before they open the window.
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, CAR_ITENS_OP,"
                " QTD_INSUMOS) VALUES (1, 1, 3, 'MARCO', 'S', 'N')"_s);
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO, COD_PARAM)"
                " VALUES (1, 1, 7, 'VENDAS', 3)"_s);
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, COD_PLANO_VENDAS, COD_PARAM, HAB_MOV_EST, MOV_EST_FISCFISIC,"
                " DATA_INI, DATA_FIM) VALUES (1, 1, 9, 'PLANO DE MARCO', 7, 3, 'S', 0, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        // Product 30 is planned too but has no post: it is not loaded.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD, COD_PROD,"
                " INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, 10, 'N', 40), (1, 1, 9, 30, 'N',"
                " 8)"_s);
        // The tree is written for a base of 10, so an input's standard is the quantity to make /
        // 10 x its tree quantity. For 40 that is 10 of product 30 and 4 of product 40.
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, 1, 10, 10)"_s);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD) VALUES (1, 1, 1, 30, 'KG', 2.5), (1, 1, 1, 40, 'KG', 1)"_s);
        // Both inputs start at 100, which makes the quantity moved out readable as the difference
        // from 100.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 30, 100), (1, 1, 40, 100)"_s);
        // Balance control of labels is off here; the test that takes part of a label turns it on
        // before the window opens.
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, HAB_CTRLSLD_ETIQ_CODEBAR_PCP,"
                " MOVEST_INSUMO_PCP) VALUES (1, 1, 'N', 'S')"_s);
    }
    // The context points at this fixture's database. This body runs before the members are
    // destroyed, so the pointer is dropped while the database still exists.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmPCPOrdemProducao> janela()
    {
        auto w = std::make_unique<TfrmPCPOrdemProducao>();
        // The unique_ptr owns the window. With delete on close, Qt would free it at closing and
        // the pointer would free it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // The value of a single-cell query as a number. A null result reads as 0, so a check against 0
    // cannot tell null from zero.
    double num(const QString &sql) { return db.scalar(sql).toDouble(); }
};

// Chooses the first row of the search of type Busca once it shows.
template <typename Busca> struct Escolhe {
    // It runs for as long as the object lives and accepts each search of its type that shows
    // meanwhile. Tests therefore keep the object in a small block around the one action that opens
    // the search.
    QTimer timer;
    // Tells a test whether the search really opened; without it, a search that never appeared
    // would pass unnoticed wherever the fields already hold the expected values.
    bool visto = false;
    QPoint posicao;
    std::function<void(Busca &)> antes; // typed into the search before choosing
    // The timer starts here, before the action that opens the search, because a modal dialog does
    // not return to the test until it is closed. The ticks are delivered by the dialog's own event
    // loop.
    Escolhe()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *busca = qobject_cast<Busca *>(QApplication::activeModalWidget());
            // A modal window of another type, or a search not yet on screen, is left alone and
            // looked at again 20 ms later.
            if (!busca || !busca->isVisible())
                return;
            visto = true;
            // The position is read while the dialog is still open, for the test that checks where
            // it was placed.
            posicao = busca->pos();
            if (antes)
                antes(*busca);
            // Accepting ends the dialog with its current row and lets the trigger or click that
            // opened it continue.
            busca->accept();
        });
        timer.start();
    }
};
using EscolhePlano = Escolhe<TfrmPCPPesqPlanoProd>;

// One column as a list, so that row count, order and text are checked in one comparison. Each cell
// of the column needs an item.
QStringList coluna(QTableWidget *g, int c)
{
    QStringList v;
    for (int r = 0; r < g->rowCount(); ++r)
        v << g->item(r, c)->text();
    return v;
}

TEST(TfrmPCPOrdemProducao, ANewOrderTakesThePlansProductsAndMovingStockFinishesIt)
{
    Fixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Ordem de Produção ::"_s);
    {
        EscolhePlano escolha;
        // trigger() returns only after the timer has accepted the search, so the checks below see
        // an order already filled from the plan.
        w->actNovo->trigger();
        EXPECT_TRUE(escolha.visto);
    }
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w->dbeCodPlano->text(), u"9"_s);
    EXPECT_EQ(w->dbeDescPlano->text(), u"PLANO DE MARCO"_s);
    EXPECT_FALSE(w->btnMovimentaEstoque->isHidden());
    EXPECT_FALSE(w->btnFinalizar->isEnabled()); // only while altering
    ASSERT_EQ(w->grdElaborados->rowCount(), 1);
    EXPECT_EQ(w->grdElaborados->item(0, 1)->text(), u"PAO DE QUEIJO"_s);
    EXPECT_EQ(w->grdElaborados->item(0, 2)->text(), u"40,000"_s);
    EXPECT_EQ(coluna(w->grdInsumos, 1), (QStringList{u"POLVILHO"_s, u"QUEIJO"_s}));
    // Standard quantities for 40 on a base of 10: 40 / 10 x 2.5 = 10 and 40 / 10 x 1 = 4.
    EXPECT_EQ(coluna(w->grdInsumos, 3), (QStringList{u"10,000"_s, u"4,000"_s}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_ordem_producao"_s);

    // The quantity to make drives the standard and, with no label read, the used quantities.
    w->grdElaborados->item(0, 2)->setText(u"20"_s);
    EXPECT_EQ(coluna(w->grdInsumos, 3), (QStringList{u"5,000"_s, u"2,000"_s}));
    EXPECT_EQ(coluna(w->grdInsumos, 4), (QStringList{u"5,000"_s, u"2,000"_s}));
    // The used quantity may differ from the standard of 2. The cell is typed with a decimal comma,
    // and the order behind the grid must receive 2.5.
    w->grdInsumos->item(1, 4)->setText(u"2,5"_s);
    EXPECT_DOUBLE_EQ(w->ordem().insumos[1].qtd, 2.5);

    // Without a description the save is refused with a message, and the order stays open for the
    // second attempt.
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe uma descrição para a Ordem de Produção."_s});
    f.caixas.clear();
    w->dbeDescOp->setText(u"FORNADA"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    // OP_FIM is 0 after a plain save; moving the stock is what turns it to 1.
    EXPECT_EQ(f.num(u"SELECT COUNT(*) FROM PCP_OP WHERE DESC_OP = 'FORNADA' AND OP_FIM = 0"_s), 1);
    EXPECT_EQ(f.num(u"SELECT QTD FROM PCP_OP_ELAB WHERE COD_PROD = 10"_s), 20);
    // The saved quantity is the typed 2.5 and not the standard 2.
    EXPECT_EQ(f.num(u"SELECT QTD FROM PCP_OP_ITEM WHERE COD_PROD = 40"_s), 2.5);

    // The saved order is opened again, as finishing is enabled only while altering.
    w->actAlterar->trigger();
    EXPECT_TRUE(w->btnFinalizar->isEnabled());
    // The consent is set before the click because the confirmation is shown inside it. One click
    // then yields two boxes, the question and the success message.
    f.caixas.answerYes();
    w->btnMovimentaEstoque->click();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Tem certeza que deseja realizar a movimentação de estoque dos"
                           " insumos?"_s,
                           u"Estoque fisico atualizado com sucesso."_s}));
    f.caixas.clear();
    // Stock falls by the used quantities: 100 - 5 = 95 and 100 - 2.5 = 97.5. Taking the standard
    // for product 40 would have left 98.
    EXPECT_EQ(f.num(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 30"_s), 95);
    EXPECT_EQ(f.num(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 40"_s), 97.5);
    EXPECT_EQ(f.num(u"SELECT COUNT(*) FROM PCP_OP WHERE OP_FIM = 1 AND DT_HR_MOVEST IS NOT"
                    " NULL"_s),
              1);
    // Moving the stock also closes the edit, so no separate save follows.
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);

    // The list on showing holds the open orders only; every order is listed on request.
    EXPECT_TRUE(w->dataset()->IsEmpty());
    w->ckbTodosRegistros->click();
    ASSERT_FALSE(w->dataset()->IsEmpty());
    // Both actions must be refused for a finished order. The messages are compared together, so
    // their order shows that each refusal came from its own action.
    w->actAlterar->trigger();
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Não é possível modificar ordem de produção já finalizada."_s,
                           u"Não é possível excluir ordem de produção já finalizada."_s}));
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    // The order is still there after the refused deletion.
    EXPECT_EQ(f.num(u"SELECT COUNT(*) FROM PCP_OP"_s), 1);
}

TEST(TfrmPCPOrdemProducao, AnOpenOrderIsDeletedWithItsChildren)
{
    Fixture f;
    // Changed before the window opens, so the new order starts with no products and the rows come
    // from the entry fields.
    f.db.exec(u"UPDATE PCP_PARAM SET CAR_ITENS_OP = 'N'"_s);
    auto w = f.janela();
    {
        EscolhePlano escolha;
        w->actNovo->trigger();
    }
    EXPECT_EQ(w->grdElaborados->rowCount(), 0);
    // Adding with an empty product code only asks for the product.
    w->btnAdicionar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o produto!"_s});
    f.caixas.clear();
    w->edtCodProd->setText(u"30"_s);
    // setText does not emit editingFinished, which in use comes from Enter or from leaving the
    // field. The test emits it to start the lookup of the typed code.
    Q_EMIT w->edtCodProd->editingFinished(); // 30 has no post
    w->edtCodProd->setText(u"10"_s);
    Q_EMIT w->edtCodProd->editingFinished();
    EXPECT_EQ(w->edtProduto->text(), u"PAO DE QUEIJO"_s);
    w->edtQtd->setText(u"10"_s);
    w->btnAdicionar->click();
    // The same product is offered a second time. It must be refused, since an order holds a
    // product to make once.
    w->edtCodProd->setText(u"10"_s);
    Q_EMIT w->edtCodProd->editingFinished();
    w->btnAdicionar->click();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Produto não cadastrado"_s,
                           u"Produto PAO DE QUEIJO já existe no Apontamento de Produção!"_s}));
    f.caixas.clear();
    // Needs for a single row of 10: 2.5 and 1. Had the refused second row counted, they would be
    // higher.
    EXPECT_EQ(coluna(w->grdInsumos, 3), (QStringList{u"2,500"_s, u"1,000"_s}));
    w->dbeDescOp->setText(u"TESTE"_s);
    w->actSalvar->trigger();
    ASSERT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    // The children must exist before the deletion, or finding none afterwards would prove nothing.
    ASSERT_EQ(f.num(u"SELECT COUNT(*) FROM PCP_OP_ITEM"_s), 2);
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
    // Counts cannot be negative, so a sum of 0 means that the order, its products and its inputs
    // are all gone.
    EXPECT_EQ(f.num(u"SELECT (SELECT COUNT(*) FROM PCP_OP) + (SELECT COUNT(*) FROM PCP_OP_ELAB) +"
                    " (SELECT COUNT(*) FROM PCP_OP_ITEM)"_s),
              0);
}

// Without balance control a label is taken whole in place of the standard row, a product code
// only finds its input, and the save marks the label used.
TEST(TfrmPCPOrdemProducao, ALabelReadReplacesTheStandardRowAndCodesFindTheirInput)
{
    Fixture f;
    // Each product gets 789 followed by its own code, so 30 answers to 78930 and 40 to 78940.
    f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '789' || CAST(COD_PROD AS VARCHAR(5))"_s);
    // The label code is 11 followed by the number 7 padded with zeros to 36 digits, 38 characters
    // in all. Its length sets it apart from the five-digit product codes used beside it.
    const QString etiqueta = u"11"_s + QString::number(7).rightJustified(36, u'0');
    // One label of product 30 holding 6, less than the standard of 10, so the grid shows which of
    // the two is in use.
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD,"
              " COD_ETIQUETA, QTD, DT_VALIDADE, TIPO_ETIQUETA, SITUACAO) VALUES (1, 1, 'L1', 1, 1,"
              " 30, ?, 6, ?, 'UF', 'A')"_s,
              {etiqueta, QDateTime(QDate(2026, 12, 31), QTime())});
    auto w = f.janela();
    {
        EscolhePlano escolha;
        w->actNovo->trigger();
    }
    ASSERT_EQ(w->ordem().etiquetas.size(), 2); // the standard rows under the inputs' own codes
    EXPECT_EQ(w->ordem().etiquetas[0].codEtiqueta, u"78930"_s);
    // Does what a reader does: puts the code in the field and has the window process it.
    const auto le = [&](const QString &codigo) {
        w->edtCodBarras->setText(codigo);
        w->LeCodigoBarras();
    };
    le(etiqueta);
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w->lblProdutoLido->text(), u"POLVILHO"_s);
    EXPECT_EQ(w->edtUltimaConferencia->text(), etiqueta);
    // The label's 6 takes the place of the standard 10 and is not added to it. Product 40 had no
    // label and keeps its 4.
    EXPECT_EQ(coluna(w->grdInsumos, 4), (QStringList{u"6,000"_s, u"4,000"_s}));
    // The order also keeps a standard row for product 40, yet this grid lists just the label that
    // was read.
    EXPECT_EQ(coluna(w->grdEtiquetas, 0), QStringList{etiqueta});
    // The input taken by the label is no longer typed; the other still is.
    EXPECT_FALSE(w->grdInsumos->item(0, 4)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w->grdInsumos->item(1, 4)->flags() & Qt::ItemIsEditable);
    // A read label leaves the used quantities alone when the quantity to make changes.
    w->grdElaborados->item(0, 2)->setText(u"20"_s);
    // The standards still follow the new quantity of 20, while the used quantities stay at 6 and
    // 4. Product 40 keeps its 4 too, although its own label was never read.
    EXPECT_EQ(coluna(w->grdInsumos, 3), (QStringList{u"5,000"_s, u"2,000"_s}));
    EXPECT_EQ(coluna(w->grdInsumos, 4), (QStringList{u"6,000"_s, u"4,000"_s}));

    // A product code moves the current row to its input and shows its name; it takes no quantity.
    le(u"78940"_s);
    EXPECT_EQ(w->lblProdutoLido->text(), u"QUEIJO"_s);
    EXPECT_EQ(w->grdInsumos->currentRow(), 1);
    // An unknown code is reported in the label beside the field, not in a box, and the field is
    // emptied for the next reading.
    le(u"999"_s);
    EXPECT_EQ(w->lblProdutoLido->text(), u"Produto não relacionado no pedido selecionado."_s);
    EXPECT_EQ(w->edtCodBarras->text(), QString());
    // The same label read twice would count its 6 twice, so the second reading is refused.
    le(etiqueta);
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Etiqueta %1 já lida nessa Ordem de Produção!"_s.arg(etiqueta)});
    f.caixas.clear();

    w->dbeDescOp->setText(u"FORNADA"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    // No filter is needed, as the table holds this one label. It was stored with 'A', and the save
    // has changed it.
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_ETIQUETA"_s).toString(), u"T"_s);
    EXPECT_EQ(f.num(u"SELECT QTD FROM PCP_OP_ITEM_ETIQ WHERE COD_ITEM = 30"_s), 6);
}

// Under balance control a label is taken in part: the balance the order's other products made
// leave is shown, and the typed quantity is taken from it.
TEST(TfrmPCPOrdemProducao, UnderBalanceControlTheTypedPartOfALabelIsTaken)
{
    Fixture f;
    // Both settings are made before the window is opened, so its first reading already works under
    // balance control.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET HAB_CTRLSLD_ETIQ_CODEBAR_PCP = 'S'"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '789' || CAST(COD_PROD AS VARCHAR(5))"_s);
    const QString etiqueta = u"11"_s + QString::number(8).rightJustified(36, u'0');
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD,"
              " COD_ETIQUETA, QTD, DT_VALIDADE, TIPO_ETIQUETA, SITUACAO) VALUES (1, 1, 'L1', 1, 1,"
              " 30, ?, 6, ?, 'UF', 'A')"_s,
              {etiqueta, QDateTime(QDate(2026, 12, 31), QTime())});
    auto w = f.janela();
    {
        EscolhePlano escolha;
        w->actNovo->trigger();
    }
    // The quantity field opens only after a label has been read, because a typed quantity needs a
    // label to be taken from.
    EXPECT_FALSE(w->edtQtdLida->isEnabled());
    w->edtCodBarras->setText(etiqueta);
    w->LeCodigoBarras();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(w->edtQtdLida->isEnabled());
    // Nothing has been taken from the label yet, so its whole 6 is available.
    EXPECT_EQ(w->lblSaldo->text(), u"Saldo Disponível: 6,000"_s);
    // 7 is more than the 6 available and is refused. The field still takes the next value, so the
    // user can correct it without reading the label again.
    w->edtQtdLida->setText(u"7"_s);
    w->LeQuantidadeEtiqueta();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Qtd. Digitada ultrapassa o saldo atual da etiqueta!"_s});
    f.caixas.clear();
    w->edtQtdLida->setText(u"2,5"_s);
    w->LeQuantidadeEtiqueta();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    // Once a quantity is accepted the field closes until another label is read.
    EXPECT_FALSE(w->edtQtdLida->isEnabled());
    // The used quantity is the typed 2.5, in place of the standard 10 and of the label's full 6.
    EXPECT_EQ(w->grdInsumos->item(0, 4)->text(), u"2,500"_s);
    EXPECT_EQ(coluna(w->grdEtiquetas, 2), QStringList{u"2,500"_s});
    // The same label again for the same input is refused.
    w->edtCodBarras->setText(etiqueta);
    // The label would still have 6 - 2.5 = 3.5 left, so this refusal is about the repetition
    // within one input and not about the balance.
    w->LeCodigoBarras();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Não permitido repetir etiqueta, no insumo do Item Elaborado!"_s});
}

} // namespace

namespace {

// Each document's texts, pages one after the other.
QStringList textos(const report::Document &d)
{
    QStringList t;
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (!e.text.isEmpty())
                t << e.text;
    return t;
}

// "Imprimir" of the order window runs the report of the saved order without its window; the
// report's own window prints the order chosen in the search, or order 0 before any choice.
TEST(TrptrelPCPOrdemProducao, PrintsTheSavedOrChosenOrderOnePagePerProductMade)
{
    Fixture f;
    std::vector<report::Document> previas;
    // The hook refers to the local vector previas, so it is removed before the function ends, once
    // the last document has been printed.
    report::setPreviewHook(
        [&](const report::Document &d, const QString &) { previas.push_back(d); });
    auto w = f.janela();
    {
        EscolhePlano escolha;
        w->actNovo->trigger();
    }
    EXPECT_FALSE(w->actImprimir->isEnabled());
    // A disabled action does not react to trigger(), so the handler is called directly to reach
    // its own check for an unsaved order.
    w->actImprimirExecute();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"É necessário salvar o registro antes de realizar a impressão!"_s});
    f.caixas.clear();
    w->dbeDescOp->setText(u"FORNADA"_s);
    w->actSalvar->trigger();
    ASSERT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(w->actImprimir->isEnabled());
    w->actImprimir->trigger();
    ASSERT_EQ(previas.size(), 1u);
    // The number is given by the save, so it is read from the order and not written into the test.
    const int codOp = w->ordem().codOp;
    const QStringList impresso = textos(previas.front());
    EXPECT_TRUE(impresso.contains(u"Ordem de Produção : %1 FORNADA"_s.arg(codOp)));
    EXPECT_TRUE(impresso.contains(u"PAO DE QUEIJO"_s));
    EXPECT_TRUE(impresso.contains(u"10,000"_s)); // POLVILHO for 40
    const report::Document &d = previas.front();
    QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    report::paintPage(pintor, d.pages.front(), 5);
    pintor.end();
    tarvo::testing::salvaFoto(pagina, u"relatorio_ordem_producao"_s);
    // Emptied so that the two documents of the report window are found at positions 0 and 1.
    previas.clear();

    auto r = std::make_unique<TrptrelPCPOrdemProducao>();
    r->setAttribute(Qt::WA_DeleteOnClose, false);
    r->show();
    EXPECT_EQ(r->windowTitle(), u":: Ordem de Produção ::"_s);
    tarvo::testing::expectFitsClerkScreens(r.get(), u"rpt_rel_pcp_ordem_producao"_s);
    EXPECT_TRUE(r->edtCodOp->isReadOnly());
    // Printed before an order has been chosen: this gives a document for order 0, with its heading
    // but without the items part. It is previas[0] below.
    r->actImprimirExecute();
    {
        Escolhe<TfrmPCPPesqOP> escolha;
        r->btnPesqOp->click();
        EXPECT_TRUE(escolha.visto);
        // The report window places its search at the top left corner of the screen.
        EXPECT_EQ(escolha.posicao, QPoint(0, 0));
    }
    EXPECT_EQ(r->edtCodOp->text(), QString::number(codOp));
    EXPECT_EQ(r->edtDescOp->text(), u"FORNADA"_s);
    r->actImprimirExecute();
    // Removed as soon as both documents are in, while the vector it writes to still exists.
    report::setPreviewHook({});
    ASSERT_EQ(previas.size(), 2u);
    EXPECT_TRUE(textos(previas[0]).contains(u"Ordem de Produção : 0"_s));
    EXPECT_FALSE(textos(previas[0]).contains(u"Itens"_s));
    // The order makes one product, hence one page.
    EXPECT_EQ(previas[1].pages.size(), 1u);
    EXPECT_TRUE(textos(previas[1]).contains(u"Itens"_s));
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
}

} // namespace

namespace {

// The list searches by day and by situation, "Todos os registros" and "Por Semelhança" holding
// opposite values.
TEST(TfrmPCPOrdemProducao, TheListSearchesByDayAndSituation)
{
    Fixture f;
    // ALFA is open and was entered on the 10th; BETA is finished and was entered on the 15th. Each
    // search below can thus be told by which names come back.
    for (auto [codOp, desc, fim, dia] :
         {std::tuple{1, "ALFA", 0, 10}, std::tuple{2, "BETA", 1, 15}})
        f.db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD, OP_FIM,"
                  " DT_HR_CAD) VALUES (1, 1, ?, ?, 9, ?, ?)"_s,
                  {codOp, QString::fromLatin1(desc), fim,
                   QDateTime(QDate(2026, 3, dia), QTime(9, 0))});
    auto w = f.janela();
    // Descriptions in the order of the dataset. Reading them moves the dataset to its end, so the
    // current record is not kept.
    const auto lista = [&] {
        QStringList d;
        for (w->dataset()->First(); !w->dataset()->Eof(); w->dataset()->Next())
            d << w->dataset()->FieldByName(u"DESC_OP"_s).AsString();
        return d;
    };
    EXPECT_EQ(lista(), QStringList{u"ALFA"_s});
    // click() is used because it emits the signals of a real click, which switch the text field
    // for the date fields.
    w->rdbOpc3->click();
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    EXPECT_FALSE(w->dtpDataIni->isHidden());
    EXPECT_EQ(w->dtpDataIni->date(), QDate(2026, 3, 15));
    // With the start on the 15th only BETA is found, although it is finished: the day search is
    // not held to open orders. Its entry at 9:00 counts, so the search reaches past the midnight
    // that begins the day.
    w->btnPesquisar->click();
    EXPECT_EQ(lista(), QStringList{u"BETA"_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_ordem_producao_lista"_s);
    w->dtpDataIni->setDate(QDate(2026, 3, 1));
    w->btnPesquisar->click();
    EXPECT_EQ(lista(), (QStringList{u"ALFA"_s, u"BETA"_s}));
    // The second date type goes by the date of alteration, which neither row has, so the same
    // period now finds nothing.
    w->cbxTipoData->setCurrentIndex(1); // no order was altered
    w->btnPesquisar->click();
    EXPECT_EQ(lista(), QStringList{});

    w->rdbSituacao->click();
    EXPECT_TRUE(w->dtpDataIni->isHidden());
    EXPECT_FALSE(w->cbxSituacao->isHidden());
    // Index 1 lists the finished orders and index 0 the open ones. Starting with 1 makes each step
    // change the list, as BETA comes first and ALFA after it.
    for (auto [indice, esperado] : {std::pair{1, u"BETA"}, std::pair{0, u"ALFA"}}) {
        w->cbxSituacao->setCurrentIndex(indice);
        w->btnPesquisar->click();
        EXPECT_EQ(lista(), QStringList{QString::fromUtf16(esperado)});
    }

    // The check boxes must begin in this state for the clicks below to show one being turned off
    // as the other is turned on, and back again.
    ASSERT_TRUE(w->ckbPorSemelhanca->isChecked());
    w->ckbTodosRegistros->click();
    EXPECT_FALSE(w->ckbPorSemelhanca->isChecked());
    EXPECT_EQ(lista(), (QStringList{u"ALFA"_s, u"BETA"_s}));
    w->ckbTodosRegistros->click();
    EXPECT_TRUE(w->ckbPorSemelhanca->isChecked());
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
}

// The product to make comes from the product-per-post search of the plan, and an input's
// supplier from the active suppliers' dialog; both are saved with the order.
TEST(TfrmPCPOrdemProducao, TheProductAndTheInputsSupplierAreChosenInTheirSearches)
{
    Fixture f;
    // With no products loaded from the plan, the one in the order can only come from the search.
    f.db.exec(u"UPDATE PCP_PARAM SET CAR_ITENS_OP = 'N'"_s);
    // The supplier is stored as active, since the dialog used below lists active suppliers.
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, ATIVO) VALUES"
              " (1, 12, 'MOINHO SA', 'MOINHO', 'S')"_s);
    auto w = f.janela();
    {
        EscolhePlano escolha;
        w->actNovo->trigger();
    }
    {
        Escolhe<TfrmPCPPesqProdPosto> escolha;
        w->btnPesqProd->click();
        EXPECT_TRUE(escolha.visto);
    }
    EXPECT_EQ(w->edtCodProd->text(), u"10"_s);
    EXPECT_EQ(w->edtProduto->text(), u"PAO DE QUEIJO"_s);
    // 40 on a base of 10 brings in both inputs, which gives row 0 its supplier cell.
    w->edtQtd->setText(u"40"_s);
    w->btnAdicionar->click();
    ASSERT_EQ(w->grdInsumos->rowCount(), 2);
    {
        // Leaving the code empty opens the same search.
        Escolhe<TfrmPCPPesqProdPosto> escolha;
        // Adding the product has emptied its code field, so leaving the field now asks for a
        // product again.
        Q_EMIT w->edtCodProd->editingFinished();
        EXPECT_TRUE(escolha.visto);
    }
    EXPECT_EQ(w->edtProduto->text(), u"PAO DE QUEIJO"_s);
    w->grdInsumos->setCurrentCell(0, 5);
    {
        Escolhe<stock::TF_consForn> escolha;
        // The dialog is searched by name before it is accepted, so that the supplier is in its
        // list and can be chosen.
        escolha.antes = [](stock::TF_consForn &b) { b.Pesquisa(u"MOINHO"_s); };
        // The signal is emitted directly in place of a mouse double click on the supplier cell. It
        // returns after the dialog has closed, with the code already in the cell.
        Q_EMIT w->grdInsumos->cellDoubleClicked(0, 5);
        EXPECT_TRUE(escolha.visto);
    }
    EXPECT_EQ(w->grdInsumos->item(0, 5)->text(), u"12"_s);
    // The supplier cell is not typed; its code comes from the dialog, which keeps it to existing
    // suppliers.
    EXPECT_FALSE(w->grdInsumos->item(0, 5)->flags() & Qt::ItemIsEditable);
    w->dbeDescOp->setText(u"FORNADA"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(f.num(u"SELECT COD_FORN FROM PCP_OP_ITEM WHERE COD_PROD = 30"_s), 12);
    // The supplier is saved in two places: on the input itself and on its label row, which exists
    // here even though no label was read.
    EXPECT_EQ(f.num(u"SELECT COD_FORN FROM PCP_OP_ITEM_ETIQ WHERE COD_ITEM = 30"_s), 12);
}

} // namespace
