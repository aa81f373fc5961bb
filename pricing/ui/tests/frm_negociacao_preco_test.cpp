/*
 * Tests the negotiated-price window and the dialog that merges negotiation codes, on a database,
 * data module and message boxes built afresh by Janela. A typical run types customer and product
 * through nova, writes the negotiated values straight into the dataset through valores, calls a
 * window action, and then compares the message texts and VD_NEGOCPRECO. The window and the tests
 * share the data module's adodtsNegocPreco, so its state shows whether an insertion was saved
 * (Browse) or refused (still Insert). The login context and the hash limits live outside the
 * fixture, which is why its destructor puts them back.
 */
#include "pricing/ui/frm_negociacao_preco.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "payables/payables_schema.h"
#include "pricing/negociacao_precos.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/frm_negoc_preco_aglutina.h"
#include "pricing/ui/pricing_windows.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: customers 10 MERCADO SOL and 11 PADARIA LUA; products 1 ARROZ TIPO 1 5KG (cost
// 15,00) and 2 FEIJAO CARIOCA 1KG (cost 8,00). User MARIA (nickname MARI) with the rights.
struct Janela {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema,
                    purchasing::registerPurchasingSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, payables::registerPayablesSchema,
                    pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    std::unique_ptr<sales::Tdm_venda> dm;
    QPointer<TfrmNegociacaoPreco> w;

    Janela()
    {
        // Negotiation codes are checked against a stored hash, so the lowest limits keep the tests
        // quick. The setting outlasts this object, and the destructor restores the defaults for
        // whatever test runs next.
        setPasswordHashLimits(minimumPasswordHashLimits());
        db::Database &db = t.db();
        // A fixed time lets the saved DT_NEGOCIACAO be compared for equality with 4 May 2026,
        // 09:15.
        db.setFixedClock(QDateTime(QDate(2026, 5, 4), QTime(9, 15)));
        // The context is static and may still carry another test's login, so it is cleared before
        // the connection, company and user are set. All of this comes before the window is
        // created.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        // The nickname differs from the name on purpose: a saved negotiation must carry MARI in
        // USUARIO, not MARIA.
        user.nickname = u"MARI"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::registerUsageLogRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES ('Vendas', 7, 1,"
                " 'Negociação')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 7, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 10, 'MERCADO SOL'), (1, 11, 'PADARIA LUA')"_s);
        // The purchase values are the lower limits for a negotiated price: 15 for product 1 and 8
        // for product 2. The sale values, 20 and 10, lie above them.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA, VR_VENDA,"
                " COMISSAO, ESTOQUE) VALUES (1, 1, 'ARROZ TIPO 1 5KG', 15, 20, 2, 120),"
                " (1, 2, 'FEIJAO CARIOCA 1KG', 8, 10, 1, 40)"_s);
        dm = std::make_unique<sales::Tdm_venda>(db);
        w = new TfrmNegociacaoPreco(dm.get());
        w->resize(1280, 720);
        w->show();
    }
    ~Janela()
    {
        // The order matters: the window uses the data module, so it goes first. Objects queued
        // with deleteLater are then destroyed at once, while the data module and the context they
        // might use still exist.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dm.reset();
        setPasswordHashLimits(defaultPasswordHashLimits());
        db::TRyApplicationContext::ResetForTesting();
    }
    QVariant valor(const QString &sql) { return t.db().scalar(sql); }
    void foto(QWidget &widget, const QString &nome)
    {
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(&widget, nome);
    }
    // Novo with customer and product typed; the negotiated values are left to the caller.
    void nova(int cliente, int produto)
    {
        w->actNovoExecute();
        ASSERT_EQ(dm->adodtsNegocPreco.State(), db::DatasetState::Insert);
        // setText does not move the focus, so the exit handler is called by hand after each code,
        // as if the user had left the field. The handlers are what fill in the name, the cost and
        // the stock.
        w->dbeCodCli->setText(QString::number(cliente));
        w->dbeCodCliExit();
        w->dbeCodProd->setText(QString::number(produto));
        w->dbeCodProdExit();
    }
    void valores(double negociado, double comissao)
    {
        // The values go into the dataset fields and not through the edits, so a record must
        // already be in Insert or Edit, as after nova or actAlterarExecute.
        dm->adodtsNegocPreco.FieldByName(u"VLR_NEGOC"_s).SetValue(negociado);
        dm->adodtsNegocPreco.FieldByName(u"PERC_COMISSAO_NEGOC"_s).SetValue(comissao);
    }
};

} // namespace

TEST(TfrmNegociacaoPreco, OpensFromItsMenuClass)
{
    Janela j;
    registerPricingWindows();
    ASSERT_TRUE(isFormClassRegistered(u"TfrmNegociacaoPreco"_s));
    // The registry builds a second window beside the fixture's own. It belongs to this test, which
    // deletes it before the fixture takes down the data module and the context.
    QWidget *outra = CriaFormPorNome(u"TfrmNegociacaoPreco"_s);
    ASSERT_NE(outra, nullptr);
    EXPECT_EQ(outra->windowTitle(), u":: Negociação de Preços ::"_s);
    delete outra;
}

TEST(TfrmNegociacaoPreco, NewNegotiationShowsItsCodeUntilSaved)
{
    Janela j;
    j.nova(10, 1);
    // The code is copied now because the label is emptied by the save, and the check against the
    // stored negotiation further down still needs it.
    const int senha = j.w->senhaSorteada();
    EXPECT_GE(senha, 1000);
    EXPECT_LE(senha, 9998);
    EXPECT_EQ(j.w->lblSenha->text(), QString::number(senha));
    EXPECT_EQ(j.w->edtNomeCliente->text(), u"MERCADO SOL"_s);
    // Values use a decimal comma: the cost 15 shows as "15,00", and the stock has three decimals,
    // so "120,000" means one hundred and twenty units.
    EXPECT_EQ(j.w->edtVrCompra->text(), u"15,00"_s);
    EXPECT_EQ(j.w->edtEstoque->text(), u"120,000"_s);

    // One cent below the purchase value is refused and the record stays open.
    j.valores(14.99, 1.5);
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.texts(),
              QStringList{u"Valor de venda negociado não pode ser menor que o de compra!"_s});
    EXPECT_EQ(j.dm->adodtsNegocPreco.State(), db::DatasetState::Insert);

    j.boxes.clear();
    // Exactly the purchase value is allowed: 14.99 was refused against 15.00, while 15 passes. The
    // same open insertion is saved, without typing customer and product again.
    j.valores(15, 1.5);
    j.w->actSalvarExecute();
    EXPECT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(j.dm->adodtsNegocPreco.State(), db::DatasetState::Browse);
    EXPECT_EQ(j.w->statusText(), u"Gravado"_s);
    // Once saved, the code is no longer on screen, and from here on it can only be checked, as the
    // call to ConfereSenhaNegocPreco does with sequence 1 of customer 10.
    EXPECT_TRUE(j.w->lblSenha->text().isEmpty());
    EXPECT_EQ(j.valor(u"SELECT SEQUENCIA FROM VD_NEGOCPRECO WHERE COD_CLI = 10"_s).toInt(), 1);
    // trimmed() drops any padding of the column, so only the nickname itself is compared.
    EXPECT_EQ(
        j.valor(u"SELECT USUARIO FROM VD_NEGOCPRECO WHERE COD_CLI = 10"_s).toString().trimmed(),
        u"MARI"_s);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VLR_COMPRA FROM VD_NEGOCPRECO"_s).toDouble(), 15.0);
    EXPECT_EQ(j.valor(u"SELECT DT_NEGOCIACAO FROM VD_NEGOCPRECO"_s).toDateTime(),
              QDateTime(QDate(2026, 5, 4), QTime(9, 15)));
    EXPECT_TRUE(j.dm->ConfereSenhaNegocPreco(1, 10, QString::number(senha)));

    // The next one of the customer, another product, is number 2.
    j.nova(10, 2);
    j.valores(9, 1);
    j.w->actSalvarExecute();
    // The sequence counts per customer, not per product: product 2 had no negotiation yet, but
    // customer 10 already had number 1. The value 9 passes because the cost of product 2 is 8.
    EXPECT_EQ(j.valor(u"SELECT SEQUENCIA FROM VD_NEGOCPRECO WHERE COD_PROD = 2"_s).toInt(), 2);
}

TEST(TfrmNegociacaoPreco, UsedNegotiationCanBeNeitherChangedNorDeleted)
{
    Janela j;
    // Status 'F' marks the negotiation as used, and that alone blocks both actions tested below.
    j.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, COD_PROD, SEQUENCIA, VLR_NEGOC,"
                  " PERC_COMISSAO_NEGOC, TIPO_VALIDADE, STATUS) VALUES"
                  " (1, 10, 1, 1, 16, 1, 'P', 'F')"_s);
    j.w->ckbTodosRegistros->setChecked(true);
    // setChecked does not emit clicked, so the click handler that loads the list is called
    // directly.
    j.w->ckbTodosRegistrosClick();
    ASSERT_EQ(j.dm->adodtsNegocPreco.RecordCount(), 1);
    j.w->actAlterarExecute();
    j.w->actExcluirExecute();
    // Exactly two texts are expected, one per action. The deletion is refused before any
    // confirmation is asked, so no answer has to be scripted.
    EXPECT_EQ(j.boxes.texts(),
              (QStringList{u"Alteração não permitida, negociação já está utilizada!"_s,
                           u"Exclusão não permitida, negociação já utilizada!"_s}));
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_NEGOCPRECO"_s).toInt(), 1);
}

TEST(TfrmNegociacaoPreco, StatusChangeIsRefusedWhileAnOpenOneExists)
{
    Janela j;
    // This is the only row in the table, so the open negotiation that later blocks the status
    // change is the very record being edited.
    j.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, COD_PROD, SEQUENCIA, VLR_COMPRA,"
                  " VLR_NEGOC, PERC_COMISSAO_NEGOC, TIPO_VALIDADE, STATUS) VALUES"
                  " (1, 10, 1, 1, 15, 16, 1, 'P', 'A')"_s);
    j.w->PesquisaNegociacoes(false);
    j.w->actAlterarExecute();
    ASSERT_EQ(j.dm->adodtsNegocPreco.State(), db::DatasetState::Edit);
    EXPECT_EQ(j.w->edtNomeCliente->text(), u"MERCADO SOL"_s);
    EXPECT_TRUE(j.w->lblSenha->text().isEmpty()); // a stored code is never shown
    // Choosing the used status would take the record out of 'A'. The save looks for open
    // negotiations of customer 10 and product 1, finds the stored row still at 'A', and refuses.
    j.w->rdbUtilizado->click();
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.texts(),
              QStringList{u"Não foi possível salvar o registro, existe(m) negociações em aberto"
                          " para este cliente/produto !"_s});
    EXPECT_EQ(j.valor(u"SELECT STATUS FROM VD_NEGOCPRECO"_s).toString(), u"A"_s);
    // The same status saves.
    j.boxes.clear();
    // The refusal left the record in edit, so going back to its stored status is enough. The value
    // 17 also respects the cost of 15, and the save goes through without a message.
    j.w->rdbCadastrado->click();
    j.dm->adodtsNegocPreco.FieldByName(u"VLR_NEGOC"_s).SetValue(17);
    j.w->actSalvarExecute();
    EXPECT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VLR_NEGOC FROM VD_NEGOCPRECO"_s).toDouble(), 17.0);
}

TEST(TfrmNegociacaoPreco, SearchByCustomerName)
{
    Janela j;
    // The rows separate two filters: the name search must keep only customer 11, and the company
    // filter must drop the row of company 2 even though customer 10 also exists in company 1.
    j.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, COD_PROD, SEQUENCIA, VLR_NEGOC,"
                  " STATUS, TIPO_VALIDADE) VALUES (1, 10, 1, 1, 16, 'A', 'P'),"
                  " (1, 11, 2, 1, 9, 'A', 'D'), (2, 10, 1, 1, 16, 'A', 'P')"_s);
    j.w->rdbOpc1->setChecked(true);
    j.w->ckbPorSemelhanca->setChecked(true);
    j.w->edtTxtPesquisa->setText(u"PADARIA"_s);
    j.w->PesquisaNegociacoes(true);
    ASSERT_EQ(j.dm->adodtsNegocPreco.RecordCount(), 1);
    EXPECT_EQ(j.dm->adodtsNegocPreco.FieldByName(u"COD_CLI"_s).AsInteger(), 11);
    // With false the typed text is ignored: PADARIA is still in the field, yet both rows of
    // company 1 come back.
    j.w->PesquisaNegociacoes(false);
    EXPECT_EQ(j.dm->adodtsNegocPreco.RecordCount(), 2);
}

// The list keeps its titles whichever way its dataset was opened: not yet, by "Novo" (which
// opens it without the list's own setup), or by a search.
TEST(TfrmNegociacaoPreco, ListColumnsKeepTheirTitles)
{
    Janela j;
    // The titles are read from the model again at each call, because the columns change when the
    // dataset is opened.
    const auto titulos = [&j] {
        QStringList t;
        QAbstractItemModel *m = j.w->dbGridMain->model();
        for (int c = 0; c < m->columnCount(); ++c)
            t << m->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    // The order counts as well as the text: with the dataset open, the list is compared as a
    // whole. While it is closed there may be fewer columns, so there each title only has to be one
    // of these.
    const QStringList esperados{
        u"Cliente"_s,    u"Produto"_s,      u"Vlr.Venda"_s,     u"Vlr.Compra"_s,  u"% Com."_s,
        u"Vlr.Negoc."_s, u"% Com.Negoc."_s, u"Tipo.Validade"_s, u"Dt.Val.Ini."_s, u"Dt.Val.Fim"_s,
        u"Status"_s,     u"Dt.Negoc."_s,    u"Dt.Alteração"_s,  u"Usuário"_s};
    // Closed, only the computed fields exist: they are already titled.
    for (const QString &t : titulos())
        EXPECT_TRUE(esperados.contains(t)) << t.toStdString();
    j.w->actNovoExecute();
    ASSERT_TRUE(j.dm->adodtsNegocPreco.Active());
    EXPECT_EQ(titulos(), esperados);
    // The insertion is dropped first, so the search opens the dataset anew and the titles are
    // tested along that path too.
    j.w->actCancelarExecute();
    j.w->PesquisaNegociacoes(false);
    EXPECT_EQ(titulos(), esperados);
}

TEST(TfrmNegocPrecoAglutina, MergeAnnouncesOneCodeForTheOpenNegotiations)
{
    Janela j;
    // Customer 10 has two open negotiations with different products and customer 11 has one, which
    // gives a case that can be merged and one that cannot.
    j.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, COD_PROD, SEQUENCIA, STATUS)"
                  " VALUES (1, 10, 1, 1, 'A'), (1, 10, 2, 2, 'A'), (1, 11, 1, 1, 'A')"_s);
    // Declared after j, the dialog is destroyed before the database and the window it was given.
    TfrmNegocPrecoAglutina d(j.t.db(), j.w);
    bool fechou = false;
    // Closing is reported through this callback, so it has to be in place before the save for
    // fechou to turn true.
    d.aoFechar = [&fechou] { fechou = true; };
    // One open negotiation: nothing to merge.
    d.edtCodCli->setText(u"11"_s);
    d.edtCodCliExit();
    EXPECT_EQ(d.lblQuantidade->text(), u"Quantidade de Negociações: 1"_s);
    EXPECT_FALSE(d.btnSalvar->isEnabled());

    d.edtCodCli->setText(u"10"_s);
    d.edtCodCliExit();
    EXPECT_EQ(d.Enome->text(), u"MERCADO SOL"_s);
    EXPECT_EQ(d.lblQuantidade->text(), u"Quantidade de Negociações: 2"_s);
    ASSERT_TRUE(d.btnSalvar->isEnabled());
    // One answer is enough although two boxes appear: the first asks for confirmation, the second
    // only announces the new code.
    j.boxes.answerYes();
    d.actSalvarExecute();
    ASSERT_EQ(j.boxes.count(), 2);
    EXPECT_EQ(
        j.boxes.texts().first(),
        u"Deseja realmente aglutinar senhas de negociação para o cliente 10 - MERCADO SOL ?"_s);
    const QString prefixo = u"Processo finalizado - Informe ao Vendedor a senha: "_s;
    const QString aviso = j.boxes.texts().last();
    ASSERT_TRUE(aviso.startsWith(prefixo));
    // The new code is taken from the message itself, as the text after the prefix. That also
    // proves that the code announced to the user is the one that was stored.
    const QString senha = aviso.mid(prefixo.size());
    // The same code must now open sequences 1 and 2 of customer 10, and must not open the
    // negotiation of customer 11, which took no part in the merge.
    EXPECT_TRUE(j.dm->ConfereSenhaNegocPreco(1, 10, senha));
    EXPECT_TRUE(j.dm->ConfereSenhaNegocPreco(2, 10, senha));
    EXPECT_FALSE(j.dm->ConfereSenhaNegocPreco(1, 11, senha));
    EXPECT_TRUE(fechou);
}

TEST(TfrmNegociacaoPreco, Picture)
{
    Janela j;
    // One row has a validity period and the other has null dates, so the picture shows filled and
    // empty date cells. The six placeholders are bound in reading order: four dates for the first
    // row, then two for the second, whose period is NULL in the statement.
    j.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, COD_PROD, SEQUENCIA, VLR_VENDA,"
                  " VLR_COMPRA, PERC_COMISSAO, VLR_NEGOC, PERC_COMISSAO_NEGOC, TIPO_VALIDADE,"
                  " DT_VAL_INI, DT_VAL_FIM, STATUS, DT_NEGOCIACAO, DT_ALTERA, USUARIO) VALUES"
                  " (1, 10, 1, 1, 20, 15, 2, 18.5, 1.5, 'D', ?, ?, 'A', ?, ?, 'MARI'),"
                  " (1, 11, 2, 1, 10, 8, 1, 1234.56, 0.5, 'P', NULL, NULL, 'F', ?, ?, 'MARI')"_s,
                  {QDate(2026, 5, 1), QDate(2026, 5, 31), QDateTime(QDate(2026, 5, 1), QTime(8, 0)),
                   QDateTime(QDate(2026, 5, 1), QTime(8, 0)),
                   QDateTime(QDate(2026, 5, 2), QTime(8, 0)),
                   QDateTime(QDate(2026, 5, 2), QTime(8, 0))});
    j.w->ckbTodosRegistros->setChecked(true);
    j.w->ckbTodosRegistrosClick();
    j.foto(*j.w, u"frm_negociacao_preco_lista"_s);
    j.nova(10, 1);
    j.valores(18.5, 1.5);
    // The period option is chosen before its dates are typed. They are written day first, as
    // 31/05/26 shows.
    j.w->rdbPeriodo->setChecked(true);
    j.w->edtDtValIni->setText(u"04/05/26"_s);
    j.w->edtDtValFim->setText(u"31/05/26"_s);
    j.foto(*j.w, u"frm_negociacao_preco_detalhe"_s);
    j.w->actCancelarExecute();
    TfrmNegocPrecoAglutina d(j.t.db(), j.w);
    d.edtCodCli->setText(u"10"_s);
    // Customer 10 has a single open negotiation here, so the dialog is pictured in the state where
    // there is nothing to merge.
    d.edtCodCliExit();
    d.resize(1280, 720);
    j.foto(d, u"frm_negoc_preco_aglutina"_s);
}
