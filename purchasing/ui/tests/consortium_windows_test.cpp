// The business-consortium windows: the parameters saved with each treatment once and a second
// row for a branch refused; the supply-order search refusing one branch both ways and listing
// the destination's invoiced products; both on the clerk's screens.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/frm_cons_emp_ped_sup.h"
#include "purchasing/ui/frm_param_cons_emp.h"
#include "purchasing/ui/purchasing_windows.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Sets up one company with two branches in which customer 40 stands for branch 2, plus the price
// list, movement type, fiscal treatment and one invoice that the searches rely on. The parameters
// linking them are left to each test, since the first test is about saving them.
struct JanelasConsorcio : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         inventory::registerInventorySchema, pricing::registerPricingSchema,
         invoicing::registerInvoicingSchema, receivables::registerReceivablesSchema,
         payables::registerPayablesSchema, sales::registerSalesSchema,
         purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // Windows to delete at the end. One that has already closed and deleted itself reads as null,
    // and deleting null does nothing.
    QList<QPointer<QWidget>> janelas;

    JanelasConsorcio()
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
        // Windows made by class name receive no database argument, so the connection has to be in
        // the context before any of them is created.
        db::TRyApplicationContext::SetConnections(&db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Estoques', 1, 10, 'Parâmetros Consórcio Empresarial', 'S',"
                " 'S', 1)"_s);
        // Repeats the key of the menu row above (Estoques, 1, 10), which is what ties the right to
        // the routine.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Estoques', 1, 10, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 40, 'FILIAL NORTE LTDA')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
                " (1, 'L1', 'BASE')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO,"
                " HAB_VENDA) VALUES (1, 9, 'SUPRIMENTO', 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 5, '5102', 'VENDA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 10, 'ARROZ', 'UN', 1)"_s);
        // Invoice 9100 belongs to branch 2 and is dated 5/12/2026 under treatment 5. Branch,
        // period and treatment must all agree with a search for its product to be listed.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DATA, VR_NF,"
                " COD_TRAT_FISC) VALUES (1, 2, 100, 9100, 40, ?, 100, 5)"_s,
                {QDateTime(QDate(2026, 12, 5), QTime(9, 0))});
        // The product is stored here as the text '10' while the product table has the number 10;
        // both mean ARROZ.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_TOTAL) VALUES (1, 2, 100, 1, '10', 10, 100)"_s);
    }
    // Windows go before the connection they use, and the deferred deletions are flushed in between
    // so that nothing is left holding the database.
    ~JanelasConsorcio() override
    {
        for (const QPointer<QWidget> &w : janelas)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Takes over the window: it is deleted by the fixture, so the caller must neither delete it
    // nor give it to another owner.
    template <typename W> W *abre(W *w)
    {
        janelas << w;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // Chooses by the entry's data and not by its text or position. If the value is missing, the
    // ASSERT fails the test but returns from this function only, so the caller goes on.
    static void escolhe(QComboBox *lista, const QVariant &valor)
    {
        const int i = lista->findData(valor);
        ASSERT_GE(i, 0) << valor.toString().toStdString();
        lista->setCurrentIndex(i);
        // Changing the index from code does not emit activated(), which Qt keeps for the user's
        // choice, so it is sent by hand for the handlers that listen to it.
        Q_EMIT lista->activated(i);
    }

    // Fills in a complete record for branch 1, without saving it. It starts with actNovo, so it
    // can be called again for a second record.
    void preenche(TfrmParamConsEmp *w)
    {
        w->actNovo->trigger();
        escolhe(w->dblckFilial, 1);
        // Replaces the customer search with a fixed answer; it has to be set before the button is
        // clicked.
        w->pesquisaCliente = [] { return std::optional<int>(40); };
        w->btnPesquisarCli->click();
        escolhe(w->dblckListaPreco, u"L1"_s);
        escolhe(w->dblckTipoMovto, 9);
        w->btnAdicionar->click();
        // The second click offers the same treatment again, which must not add another row.
        w->btnAdicionar->click();
    }
};

} // namespace

TEST_F(JanelasConsorcio, ParametersSaveEachTreatmentOnceAndRefuseASecondRowForTheBranch)
{
    auto *w = abre(new TfrmParamConsEmp(db));
    preenche(w);
    EXPECT_EQ(w->edtNomeCli->text(), u"FILIAL NORTE LTDA"_s);
    w->actSalvar->trigger();
    // An empty list of messages also shows that the repeated treatment is passed over silently.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_PARAM_CONS_EMP_FISCAL"_s).toInt(), 1);
    // The same branch once more: the save must be refused and the first record must remain the
    // only one.
    preenche(w);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Já existe cadastro de parâmetros para a filial indicada."_s});
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_PARAM_CONS_EMP"_s).toInt(), 1);
}

TEST_F(JanelasConsorcio, TheSupplySearchRefusesOneBranchBothWaysAndListsTheProducts)
{
    // Written straight to the tables so that the search does not depend on the parameter window.
    // Branch 1 supplies, with customer 40 as the buyer.
    db.exec(u"INSERT INTO CE_PARAM_CONS_EMP (COD_EMP, COD_DIV, ID_PARAM, COD_CLI, COD_LSTPRC,"
            " COD_TIPO_OP) VALUES (1, 1, 1, 40, 'L1', 9)"_s);
    // Treatment 5 is the one on invoice 9100; it links the parameters to the invoice that the
    // search should find.
    db.exec(u"INSERT INTO CE_PARAM_CONS_EMP_FISCAL (COD_EMP, ID_PARAM, COD_DIV, COD_TRAT_FISC)"
            " VALUES (1, 1, 1, 5)"_s);
    auto *w = abre(new TfrmConsEmpPedSup(db));
    // Position 0 is the same branch as the origin, so the search is refused; position 1 below is
    // FILIAL NORTE, which issued the invoice.
    w->cbbFilialDest->setCurrentIndex(0);
    w->btnPesquisar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Filial de Origem e Destino devem ser diferentes."_s});
    boxes.clear();
    w->cbbFilialDest->setCurrentIndex(1);
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    w->btnPesquisar->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->wwgrdItensProcesso->rowCount(), 1);
    EXPECT_EQ(w->wwgrdItensProcesso->item(0, 1)->text(), u"ARROZ"_s);
    // Opens the invoices behind the first product row; the customer's name comes from TCLIENTES
    // through the invoice's code 40.
    w->mostraLancamentos(0);
    ASSERT_EQ(w->wwdbgrdLanc->rowCount(), 1);
    EXPECT_EQ(w->wwdbgrdLanc->item(0, 1)->text(), u"9100"_s);
    EXPECT_EQ(w->wwdbgrdLanc->item(0, 3)->text(), u"FILIAL NORTE LTDA"_s);
}

// Follows the run to its end: one supply order is created, the user accepts the invoicing and the
// generator window is opened and searched on his behalf.
TEST_F(JanelasConsorcio, ARunOffersTheAutomaticInvoicingThatThenSearches)
{
    db.exec(u"INSERT INTO CE_PARAM_CONS_EMP (COD_EMP, COD_DIV, ID_PARAM, COD_CLI, COD_LSTPRC,"
            " COD_TIPO_OP) VALUES (1, 1, 1, 40, 'L1', 9)"_s);
    db.exec(u"INSERT INTO CE_PARAM_CONS_EMP_FISCAL (COD_EMP, ID_PARAM, COD_DIV, COD_TRAT_FISC)"
            " VALUES (1, 1, 1, 5)"_s);
    // The supply order is made out to customer 40, who gets a default address here.
    db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, NUMERO,"
            " TIPO, PADRAO) VALUES (1, 40, 1, 'RUA UM', '10', 'E', 'S')"_s);
    // Branch 1 holds 100 units against the 10 invoiced, so stock does not limit the order.
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
            " QTD_EMPENHO) VALUES (1, 1, 10, 100, 100, 0)"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
    // Menu row and right for the automatic invoicing, so that user 1 may open it once he says Yes.
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
            " ('Nota Fiscal', 1, 6, 'Geração Automática')"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 6, 'S', 'S', 'S')"_s);
    app::registerUsageLogRoutines();
    int pesquisas = 0;
    registerFormClass(u"TfrmGerAutNF"_s, [&pesquisas]() -> QWidget * {
        auto *w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto *b = new QPushButton(u"Pesquisar"_s, w);
        b->setObjectName(u"btnPesquisar"_s);
        QObject::connect(b, &QPushButton::clicked, [&pesquisas] { ++pesquisas; });
        return w;
    });
    auto *w = abre(new TfrmConsEmpPedSup(db));
    w->cbbFilialDest->setCurrentIndex(1);
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    w->btnPesquisar->click();
    ASSERT_EQ(w->itens().size(), 1);
    boxes.answerYes();
    w->btnProcessarPedido->click();
    // Two texts, one Yes: the first reports the order created, and only the second is a question.
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts()[0].startsWith(
        u"Processo de geração do Pedido de Suprimento finalizado com sucesso. Pedido gerado: "_s));
    EXPECT_EQ(boxes.texts()[1], u"Deseja realizar o processo de geração da nota fiscal ?"_s);
    // Exactly one click proves that the window was opened and also made to search, and not twice.
    EXPECT_EQ(pesquisas, 1);
    // The processed products leave the list, so a second click cannot order them again.
    EXPECT_TRUE(w->itens().isEmpty());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_SUPR"_s).toInt(), 1);
    if (QWidget *gerador = ui::windowOpener().instance(u"TfrmGerAutNF"_s))
        gerador->close();
    // The registered factory refers to the local counter, so it must not outlive this test.
    forgetFormClasses();
}

// Both windows are created by name alone and shown before being measured, since the layout is only
// settled after the events have run.
TEST_F(JanelasConsorcio, AreRegisteredByClassNameAndFitTheClerksScreens)
{
    registerPurchasingWindows();
    for (const QString &classe : {u"TfrmParamConsEmp"_s, u"TfrmConsEmpPedSup"_s}) {
        QPointer<QWidget> w(CriaFormPorNome(classe));
        ASSERT_NE(w, nullptr) << classe.toStdString();
        janelas << w;
        w->show();
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, classe);
    }
    // Opening must be silent even though no consortium parameters exist in this test.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}
