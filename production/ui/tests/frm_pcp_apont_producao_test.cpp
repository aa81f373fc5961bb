// The production record window: a new record takes the plan, the post and a product whose
// formulas and inputs follow the produced quantity, is saved whole, and "Movimenta Estoque"
// moves it once; a moved record is not altered. The menu row opens it.

#include "production/ui/frm_mnu_pcp.h"
#include "barcode/ui/frm_codebar_receb.h"
#include "production/ui/frm_pcp_apont_producao.h"
#include "production/ui/rpt_rel_pcp_ordem_prod_x_apont.h"
#include "production/ui/frm_pesquisas_pcp.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/designs_etiqueta.h"
#include "logistics/logistics_schema.h"
#include "production/pcp_menu.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::production;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1, user 7 ("ANA") with the records' rights; plan 9 moving the physical
// stock; product 10 made on post 1, yielding 2 a formula of 4 of input 30.
struct Fixture {
    // All ten schemas are registered up front because the windows under test read tables of
    // several modules: plan and post, product, stock, labels, barcode lots, monthly closing and
    // the audit trail.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, logistics::registerLogisticsSchema, registerProductionSchema,
         purchasing::registerPurchasingSchema, catalogue::registerCatalogueSchema,
         barcode::registerBarcodeSchema, invoicing::registerInvoicingSchema}};
    // Stands in for the message boxes: it feeds the answers queued with answerYes() and keeps each
    // text shown, so a test can compare the exact wording and order.
    tarvo::testing::ScriptedMessages caixas;
    // A reference into the test database above, so it must stay declared after it.
    db::Database &db = t.db();

    Fixture()
    {
        // The clock stands on 15 March 2026, inside plan 9's dates (1 to 31 March). The lot number
        // 260315001 further down starts with this date, and the closed month inserted there is
        // this same one.
        db.setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // The windows are built without a database argument and take the connection, user and
        // company from this global context, so it has to be filled before the first window is
        // made.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        // The name and the nickname differ on purpose: the audit row is found by 'ANA', while the
        // closed month message speaks to 'ANINHA'.
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'PCP', 3, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 7,"
                " 'ANA', 'ANINHA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'FILIAL')"_s);
        for (auto [cod, desc, tipo] :
             {std::tuple{10, "PAO DE QUEIJO", "04"}, std::tuple{30, "POLVILHO", "01"}})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', ?)"_s,
                    {cod, QString::fromLatin1(desc), QString::fromLatin1(tipo)});
        db.exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO, EQUIPE_QTD,"
                " ESTOQUE_INTER) VALUES (1, 1, 1, 'FORNO', 1, 'N')"_s);
        // Ties product 10 to post 1; the product search of the plan is filtered by post as well as
        // by plan.
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO, UNID,"
                " TIPO_ITEM) VALUES (1, 1, 10, 1, 'KG', '04')"_s);
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO,"
                " QTD_INSUMOS_IGUAL_OP) VALUES (1, 1, 3, 'MARCO', 'N')"_s);
        // HAB_MOV_EST 'S' is what the "Movimenta Estoque" assertions rest on, and the plan is the
        // only one, so the first row of the plan search is known.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, COD_PARAM, HAB_MOV_EST, MOV_EST_FISCFISIC, DATA_INI, DATA_FIM)"
                " VALUES (1, 1, 9, 'PLANO DE MARCO', 3, 'S', 0, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD, COD_PROD,"
                " INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, 10, 'N', 40)"_s);
        // One formula yields 2 of product 10, so a produced quantity of 10 means 10 / 2 = 5
        // formulas.
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, 1, 10, 2)"_s);
        // Each formula takes 4 of input 30, so the 5 formulas above consume 5 x 4 = 20.
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD) VALUES (1, 1, 1, 30, 'KG', 4)"_s);
        // The opening balances, 0 of the product and 100 of the input, are the base of the stock
        // figures checked after the movement.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 10, 0), (1, 1, 30, 100)"_s);
    }
    // The context is global and points to this fixture's database, so it is emptied before the
    // database goes and the next test starts with none.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Reads one value as a number; meant for queries that give a single row and column.
    double num(const QString &sql) { return db.scalar(sql).toDouble(); }
};

// Chooses the first row of the plan search once it shows.
struct EscolhePlano {
    // The search is modal, so the call that opens it does not return until it closes. A timer
    // still fires inside the dialog's own event loop and can act on it from there.
    QTimer timer;
    bool visto = false;
    EscolhePlano()
    {
        // It repeats, since the first ticks may come before the search is on screen; those simply
        // return and the next one looks again.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // With no modal window, or with one of another class, the cast gives null and the tick
            // does nothing.
            auto *busca = qobject_cast<TfrmPCPPesqPlanoProd *>(QApplication::activeModalWidget());
            if (!busca || !busca->isVisible())
                return;
            // Lets the test tell that the search really opened, apart from whatever the window
            // shows afterwards.
            visto = true;
            busca->accept();
        });
        timer.start();
    }
};

// Gives a column's texts from top to bottom as displayed, so the comparisons cover row count,
// order and number format ("5,000") at once. Each row must already have an item in that column.
QStringList coluna(QTableWidget *g, int c)
{
    QStringList v;
    for (int r = 0; r < g->rowCount(); ++r)
        v << g->item(r, c)->text();
    return v;
}

TEST(TfrmPCPApontProducao, ANewRecordIsSavedWholeAndMovingStockFreezesIt)
{
    Fixture f;
    auto w = std::make_unique<TfrmPCPApontProducao>();
    // The unique_ptr owns the window; if closing deleted it too, it would be destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Apontamento de Produção e Perdas ::"_s);
    {
        // The helper must exist before the trigger, which blocks while the search is open, and the
        // braces end its timer as soon as the plan is chosen.
        EscolhePlano escolha;
        w->actNovo->trigger();
        EXPECT_TRUE(escolha.visto);
    }
    EXPECT_EQ(w->dbeDescPlano->text(), u"PLANO DE MARCO"_s);
    // isHidden() tells only whether the button itself was hidden, so the check holds whichever
    // page is in front.
    EXPECT_FALSE(w->btnMovimentaEstoque->isHidden());
    // Gives the post straight to the window, without going through the post search.
    w->UsaPosto(1, u"FORNO"_s);
    w->edtCodProd->setText(u"10"_s);
    // setText() does not emit editingFinished, so the lookup that would follow typing is called by
    // hand.
    w->ProcuraProduto();
    EXPECT_EQ(w->edtDescricao->text(), u"PAO DE QUEIJO"_s);
    w->btnAdicionar->click();
    // The box texts are streamed into the assertion so that a failure shows which message
    // appeared.
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(w->grdItens->rowCount(), 1);
    // Setting an item's text emits the table's change signal, so the window reacts as it does to a
    // typed value. Column 3 is the loss and column 2 the produced quantity.
    w->grdItens->item(0, 3)->setText(u"2,5"_s); // a loss alone changes nothing
    EXPECT_EQ(coluna(w->grdInsumos, 3), QStringList{u"0,000"_s});
    w->grdItens->item(0, 2)->setText(u"10"_s);
    // 10 produced at 2 per formula gives 5 formulas.
    EXPECT_EQ(coluna(w->grdItens, 4), QStringList{u"5,000"_s});
    // 5 formulas at 4 each give 20 of the input.
    EXPECT_EQ(coluna(w->grdInsumos, 3), QStringList{u"20,000"_s});
    // This 4 is a quantity of its own beside the 20; the two together leave the stock when it is
    // moved.
    EXPECT_EQ(coluna(w->grdInsumos, 4), QStringList{u"4,000"_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_apont_producao"_s);

    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    // Back in Browse, the save has ended the insert; the stored input below is then read from the
    // table, not from the grid.
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    EXPECT_EQ(f.num(u"SELECT QTD FROM PCP_APONTAMENTO_PRODUCAO_INSUMOS WHERE COD_PROD = 30"_s), 20);

    // Product 10's tree prints layouts 4 and 6; the labels go to the screen once moved.
    for (int layout : {4, 6}) {
        // A label takes two rows: this link from the tree to the layout's code, and the layout
        // itself with its template.
        f.db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ETIQUETAS (COD_EMP, COD_ARVORE, COD_ETIQUETA)"
                  " VALUES (1, 1, ?)"_s,
                  {layout});
        // Both layouts share one default template, so the name, "LAYOUT 4" or "LAYOUT 6", is what
        // tells their prints apart.
        f.db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                  " TIPO_ETIQUETA, TEMPLATE) VALUES (1, 1, ?, ?, 3, ?)"_s,
                  {layout, u"LAYOUT %1"_s.arg(layout),
                   logistics::TextoDesignEtiqueta(
                       logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::PCPProd), 1)
                       .toUtf8()});
    }
    QStringList etiquetas;
    // Replaces the screen destination with a recorder: no preview opens, and the titles are kept
    // in the order of printing.
    w->destinosEtiqueta.tela = [&](const report::Document &, const QString &titulo) {
        etiquetas << titulo;
    };
    // Before the movement the print button is shown but disabled, although the record is already
    // saved.
    EXPECT_TRUE(w->btnImprimir->isHidden() == false && !w->btnImprimir->isEnabled());
    // The movement is started with the record in edit; the Browse state checked below shows that
    // it also closes that edit.
    w->actAlterar->trigger();
    // Two answers for three boxes: one for the question about moving, one for the question about
    // labels. The success notice between them asks nothing.
    f.caixas.answerYes().answerYes();
    w->btnMovimentaEstoque->click();
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Tem certeza que deseja realizar a movimentação de"
                                             " estoque?"_s,
                                             u"Estoque fisico atualizado com sucesso."_s,
                                             u"Deseja imprimir as etiquetas correspondentes?"_s}));
    EXPECT_EQ(etiquetas, (QStringList{u"LAYOUT 4"_s, u"LAYOUT 6"_s}));
    EXPECT_TRUE(w->btnImprimir->isEnabled());
    w->btnImprimir->click();
    // Two labels came with the movement and the button prints the same two again, 2 + 2 = 4.
    EXPECT_EQ(etiquetas.size(), 4);
    EXPECT_EQ(f.num(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 10"_s), 7.5); // 10 in, the loss of 2,5 out
    // 100 less the 20 and the 4 shown in the inputs' two columns leaves 76.
    EXPECT_EQ(f.num(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 30"_s), 76);
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    // The messages so far are dropped, so the next comparison sees the refusal alone.
    f.caixas.clear();
    // The same action opened the record before the movement; now it ends in a message.
    w->actAlterar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Foi realizado movimentação de estoque relacionado a"
                                            " este apontamento. Impossível alterá-lo."_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_apont_producao_lista"_s);

    // "Imprimir AP x OP" opens the order against records print over the list.
    w->actImprimirApXOp->trigger();
    // Found as a child of the record window, yet isWindow() must hold too: the report is owned by
    // it but stands as a window of its own.
    auto *relatorio = w->findChild<TrptrelPCPOrdemProdXApont *>();
    ASSERT_NE(relatorio, nullptr);
    EXPECT_TRUE(relatorio->isVisible());
    EXPECT_TRUE(relatorio->isWindow());
    // This record has no production order linked, and the report starts with the order's field
    // empty.
    EXPECT_EQ(relatorio->edtCodOp->text(), QString());
    relatorio->close();
}

TEST(TfrmPCPApontProducao, TheMenuRowOpensIt)
{
    Fixture f;
    // The menu window's rows come from the database, so they are seeded before it is built.
    seedPCPMenu(f.db);
    // The window is opened by its class name, so the class has to be registered under that name
    // before the click.
    registerFormClass<TfrmPCPApontProducao>(u"TfrmPCPApontProducao"_s);
    TfrmMnuPCP menu;
    // MatchRecursive is needed because the row lies below other items; without it only the top
    // level would be searched.
    const QList<QTreeWidgetItem *> achados = menu.menu()->findItems(
        u"Produção e Perdas"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(achados.isEmpty());
    menu.menu()->setCurrentItem(achados.first());
    // Opens whatever row is current, hence the setCurrentItem() just before.
    menu.menuClick();
    QWidget *janela = ui::windowOpener().instance(u"TfrmPCPApontProducao"_s);
    ASSERT_NE(qobject_cast<TfrmPCPApontProducao *>(janela), nullptr);
    // The window belongs to the opener and not to this test, so it is closed here, while the
    // fixture's database and context still exist.
    ui::windowOpener().closeAll(u"TfrmPCPApontProducao"_s);
}

} // namespace

TEST(TfrmPCPApontProducao, LinkingAnOrderFillsItsProductsAndFreezesTheItems)
{
    Fixture f;
    // Order 7 belongs to plan 9, the plan that the search will choose for the new record.
    f.db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD) VALUES"
              " (1, 1, 7, 'OP DO PAO', 9)"_s);
    f.db.exec(u"INSERT INTO PCP_OP_ELAB (COD_EMP, COD_DIV, COD_OP, COD_PROD, QTD) VALUES (1, 1, 7,"
              " 10, 100)"_s);
    // The order carries its own input line for product 10; the single input expected after linking
    // corresponds to it.
    f.db.exec(u"INSERT INTO PCP_OP_ITEM (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_PROD, UNID,"
              " QTD_PADRAO, QTD) VALUES (1, 1, 7, 10, 30, 'KG', 4, 12)"_s);
    auto w = std::make_unique<TfrmPCPApontProducao>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    // Linking an order is offered only once a new record has been started; the same button is
    // checked again after "Novo".
    EXPECT_FALSE(w->btnVincularOp->isEnabled());
    {
        EscolhePlano escolha;
        w->actNovo->trigger();
    }
    EXPECT_TRUE(w->btnVincularOp->isEnabled());
    // While the new record is being entered, the print of orders against records is off.
    EXPECT_FALSE(w->actImprimirApXOp->isEnabled());
    // No post is chosen yet, so the click ends in a message and no order is linked.
    w->btnVincularOp->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Por favor selecione um Posto de Trabalho antes de"
                                            " vincular uma Ordem de Produção."_s});
    f.caixas.clear();
    w->UsaPosto(1, u"FORNO"_s);
    // Links order 7 by its code, bypassing the order search, and only after the post is set, as
    // the refusal above demands.
    w->VinculaOp(7);
    EXPECT_EQ(w->dbeCodOp->text(), u"7"_s);
    EXPECT_EQ(w->dbeDescOp->text(), u"OP DO PAO"_s);
    EXPECT_EQ(coluna(w->grdItens, 1), QStringList{u"PAO DE QUEIJO"_s});
    EXPECT_EQ(w->apontamento().insumos.size(), 1);
    // A record takes one order: with order 7 linked, the button only reports that it can't be
    // changed.
    w->btnVincularOp->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Ordem de produção já vinculada anteriormente."
                                            " Impossível alterá-la."_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_apont_producao_op"_s);
}

TEST(TfrmPCPApontProducao, LoteZodeZevMakesTheRecordsLotOnceAndOpensItsLabels)
{
    Fixture f;
    // With GERA_UA 'S' for the branch, the receiving window must come up with its labels by
    // storage unit, checked near the end of the test.
    f.db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, COD_FORN, GERA_UA) VALUES"
              " (1, 1, 77, 'S')"_s);
    ApontamentoProducao ap;
    ap.codPlanoProd = 9;
    ap.codPosto = 1;
    ap.data = QDate(2026, 3, 15);
    // The same figures as the formula gives: 10 produced, no loss, 5 formulas, and below it 5 x 4
    // = 20 of input 30.
    ap.itens << ItemApontamento{10, u"KG"_s, 10, 0, 5};
    ap.insumos << InsumoApontamento{10, 30, u"KG"_s, 20, 0};
    // The record is stored through the saving rules before the window exists, so the window finds
    // it when it opens. The code it received is read from ap.codApont later.
    ASSERT_TRUE(GravaApontamento(f.db, ap, {1, 7, u"ANA"_s}).aceita());
    // The second "yes" opens this window by name, so its class must be known to the registry
    // first.
    registerFormClass<barcode::TfrmCodeBarReceb>(u"TfrmCodeBarReceb"_s);
    auto w = std::make_unique<TfrmPCPApontProducao>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    ASSERT_TRUE(w->actLoteCodeBar->isEnabled());
    f.caixas.answerYes().answerYes();
    w->actLoteCodeBar->trigger();
    // The lot number is the fixed date as two digits each of year, month and day, 260315, followed
    // by the sequence 001.
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Tem certeza que deseja gerar um lote ZodeZev para o apontamento"
                           " selecionado?"_s,
                           u"Lote ZodeZev gerado com sucesso!\nNº do lote: 260315001"_s,
                           u"Deseja abrir o lançamento de Etiquetas Codebar?"_s}));
    // The lot's receipt holds the record's code in its NF column, which ties the lot back to the
    // record.
    EXPECT_EQ(f.db.scalar(u"SELECT NF FROM LG_CODEBAR_RECEBIMENTO WHERE COD_LOTE = '260315001'"_s)
                  .toInt(),
              ap.codApont);
    // One audit row for the whole operation, under the user's name and not the nickname.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = 'Operação'"
                          " AND USUARIO = 'ANA'"_s)
                  .toInt(),
              1);
    auto *receb =
        qobject_cast<barcode::TfrmCodeBarReceb *>(ui::windowOpener().instance(u"TfrmCodeBarReceb"_s));
    ASSERT_NE(receb, nullptr);
    EXPECT_NE(receb->janelaEtiquetasPorUA(), nullptr); // the branch labels by storage unit
    ui::windowOpener().closeAll(u"TfrmCodeBarReceb"_s);

    f.caixas.clear();
    // No answers are queued this time: an existing lot is reported with its number before any
    // question is asked.
    w->actLoteCodeBar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Lote ZodeZev já gerado para o apontamento"
                                            " selecionado!\nNº do lote: 260315001"_s});
    // The refused second attempt must not have left another lot behind.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_LOTE"_s).toInt(), 1);
}

TEST(TfrmPCPApontProducao, TheProductSearchOfThePlanFillsOneProductAndAddsSeveral)
{
    Fixture f;
    // A product shows in the search only with all three rows in place here: the product, its link
    // to post 1 and its item in plan 9.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
              " (1, 20, 'BISCOITO', 'UN', '04')"_s);
    f.db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO, UNID,"
              " TIPO_ITEM) VALUES (1, 1, 20, 1, 'UN', '04')"_s);
    f.db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD, COD_PROD,"
              " INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, 20, 'N', 10)"_s);
    auto w = std::make_unique<TfrmPCPApontProducao>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    {
        EscolhePlano escolha;
        w->actNovo->trigger();
    }
    // The search is filtered by post, so without one the click stops at a message and no dialog
    // opens.
    w->btnPesqProd->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Por favor, selecione um Posto de trabalho antes de"
                                            " buscar por um Produto."_s});
    f.caixas.clear();
    w->UsaPosto(1, u"FORNO"_s);
    // The search shows the post's products of the plan; the first is ticked.
    int linhas = -1;
    // The click below blocks in the modal search, so the checks and the choice run from this
    // timer.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *busca =
            qobject_cast<TfrmPCPPesqProdPlanoVendas *>(QApplication::activeModalWidget());
        if (!busca || !busca->isVisible())
            return;
        // These three values are what the window hands to the search: the mode, the post and the
        // plan that narrow the list.
        EXPECT_TRUE(busca->DoApontamento);
        EXPECT_EQ(busca->CodPosto, 1);
        EXPECT_EQ(busca->CodPlanoProd, 9);
        // The count starts at -1, so a search that never opened is not mistaken for one that
        // listed nothing.
        linhas = busca->adodtsPesq().RecordCount();
        busca->MarcaLinha(0, true);
        // Ends the search with the ticked row, which lets the blocked click return.
        busca->AdicionarSelecionados();
    });
    timer.start();
    w->btnPesqProd->click();
    timer.stop();
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(w->edtCodProd->text(), u"20"_s); // listed by description
    EXPECT_EQ(w->edtDescricao->text(), u"BISCOITO"_s);
    EXPECT_EQ(w->edtUnidade->text(), u"UN"_s);
    // A single choice only fills the entry fields; the product joins the grid when it is added.
    EXPECT_EQ(w->grdItens->rowCount(), 0);

    // Several products skip the entry fields and go straight into the grid in the order given,
    // leaving the code field empty.
    w->UsaProdutosEscolhidos({10, 20});
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna(w->grdItens, 1), (QStringList{u"PAO DE QUEIJO"_s, u"BISCOITO"_s}));
    EXPECT_TRUE(w->edtCodProd->text().isEmpty());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_apont_producao_busca"_s);

    // "Editar" opens the item's produced quantity; "Salvar" posts it and the formulas follow.
    w->grdItens->setCurrentCell(0, 0);
    // The button has two roles told by its caption: "Editar" opens the current row, "Salvar" posts
    // what was typed.
    w->btnEditar->click();
    EXPECT_EQ(w->btnEditar->text(), u"Salvar"_s);
    QLineEdit *editor = nullptr;
    // The table's cell editor is a line edit placed inside the viewport; the visible one is taken,
    // as others may be there hidden.
    for (QLineEdit *e : w->grdItens->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(u"10"_s);
    // The second click posts the editor's text into the record itself: 10 produced, and again 10 /
    // 2 = 5 formulas.
    w->btnEditar->click();
    EXPECT_EQ(w->btnEditar->text(), u"Editar"_s);
    EXPECT_DOUBLE_EQ(w->apontamento().itens.at(0).qtdProdLiq, 10);
    EXPECT_EQ(coluna(w->grdItens, 4).at(0), u"5,000"_s);
    // A closed month refuses it.
    f.db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
              " VALUES (1, 1, 3, 2026, 'Fechado')"_s);
    w->btnEditar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"ANINHA, período do apontamento com status FECHADO!\n"
                                            "Operação não permitida."_s});
    // The caption has not changed, so the refusal came before the row was opened for editing.
    EXPECT_EQ(w->btnEditar->text(), u"Editar"_s);
}
