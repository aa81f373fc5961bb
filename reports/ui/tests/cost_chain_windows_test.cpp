// The industrial cost analysis and the cost table windows: the month processed, a document's
// months corrected and reprocessed before the table opens, the table's cost columns and its
// file, and the mail window refused without a table or without the user's sender address.
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "reports/formacao_custo.h"
#include "reports/reports_schema.h"
#include "reports/ui/frm_custo.h"
#include "reports/ui/frm_custo_pesq_desp.h"
#include "reports/ui/frm_custo_pesq_prod.h"
#include "reports/ui/frm_apropriacao_custo.h"
#include "reports/ui/frm_envia_tab_custo.h"
#include "reports/ui/frm_gera_custos.h"
#include "reports/ui/frm_gera_tab_custos.h"
#include "reports/ui/reports_windows.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Puts back the session's user and company the test replaced.
struct ContextoRestaurado {
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContextCompanyData company;
    ContextoRestaurado()
    {
        // Taken before the fixture sets its own user and company, because this object is its first
        // member.
        db::TRyApplicationContext::GetUserData(user);
        db::TRyApplicationContext::GetCompanyData(company);
    }
    ~ContextoRestaurado()
    {
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContext::SetCompanyData(company);
        // Not restored but set to null, as the test database does not outlive the fixture.
        db::TRyApplicationContext::SetConnections(nullptr);
        // The next test's window must not find one of these windows' focus left behind.
        if (QWidget *foco = QApplication::focusWidget())
            foco->clearFocus();
        QApplication::setActiveWindow(nullptr);
    }
};

// Seeds one complete cost chain for March 2024: a 400 expense title, its expense account, the
// result account 31111 and cost appropriation 4, plus ten units of product 900 to carry the cost.
// Members are built in order of declaration and destroyed in reverse, so contexto saves the
// session before anything changes it and restores it last.
struct TelasCustoIndustrial : ::testing::Test {
    ContextoRestaurado contexto;
    // The chain reads users, expenses, products and production, so the reports schema alone would
    // not be enough.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    invoicing::registerInvoicingSchema,
                                    payables::registerPayablesSchema,
                                    treasury::registerTreasurySchema,
                                    production::registerProductionSchema,
                                    reports::registerReportsSchema}};
    // Refers into t and must stay declared after it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir home;
    // Read while the old folder is still set; the constructor body replaces it afterwards.
    QString homeAnterior = homeFolder();
    QStringList abertos;

    TelasCustoIndustrial()
    {
        // Exported files go to a temporary folder that is removed with the fixture.
        setHomeFolder(home.path());
        // Records the path instead of starting a program for the file. It captures this, so the
        // destructor has to take it out.
        ui::setExportedFileOpener([this](const QString &p) { abertos << p; });
        // Fixes today at 10 April 2024, which makes 04/2024 the current month and leaves the
        // seeded March as the one before it.
        db.setFixedClock(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, SENHA) VALUES"
                " (1, 1, 'ANA', 'x')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&db);
        // Stores the system's five standard appropriations, on which the formation below and the
        // row counts in the tests depend.
        SemeiaApropriacoesCusto(db, 1);
        // Ties account 31111 to appropriation 4. From then on that account is taken, which the
        // formation test relies on.
        FormacaoCusto adm;
        adm.empresa = 1;
        adm.codApropCusto = 4;
        adm.contas = {{31111, 0}};
        GravaFormacaoCusto(db, adm, u"ANA"_s);
        // CONTA_RESULTADO_RED 31111 is what leads from this expense account to the formation
        // above.
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, CONTA_RESULTADO_RED,"
                " RATEIO_CUSTO) VALUES (1, 50, 'ALUGUEL', 31111, 1)"_s);
        // The title carries code 50, the same as the expense account, and its 400 is the amount
        // later spread over months.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG) VALUES (1, 50, 100, 'DP', 1, ?, 400, 'D')"_s,
                {QDate(2024, 3, 15)});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 900, 'PAO', 'UN', 0)"_s);
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_POSTO,"
                " DT_HR_APONT) VALUES (1, 1, 1, 1, ?)"_s,
                {QDateTime(QDate(2024, 3, 10), QTime(8, 0))});
        // Ten good units and no loss in March give the cost table its single product line.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT, COD_PROD,"
                " QTD_PROD_LIQ, QTD_PERDA) VALUES (1, 1, 1, 900, 10, 0)"_s);
    }
    ~TelasCustoIndustrial() override
    {
        // Both settings are global and would otherwise reach into later tests.
        ui::setExportedFileOpener({});
        setHomeFolder(homeAnterior);
    }
};

TEST_F(TelasCustoIndustrial, TheMonthIsProcessedCorrectedAndItsTableOpened)
{
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(u"TfrmGeraCustos"_s));
    forgetFormClasses();
    // A typed view only; criada keeps the ownership.
    auto *w = qobject_cast<TfrmGeraCustos *>(criada.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    // Only the current month: it is chosen.
    EXPECT_EQ(w->cbbMesAno->currentText(), u"04/2024"_s);
    // The seeded title and production are both in March, so the current month would have nothing
    // to show.
    w->cbbMesAno->setCurrentText(u"03/2024"_s);
    w->btnProcessarClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->grdGrupos->rowCount(), 1);
    EXPECT_EQ(w->grdGrupos->item(0, 0)->text(), u"DESPESAS ADMINISTRATIVAS"_s);
    ASSERT_EQ(w->grdLancamentos->rowCount(), 1);
    EXPECT_EQ(w->grdLancamentos->item(0, 8)->text(), u"1/1"_s);
    // The amount in column 6 is calculated, while the months in column 7 are what the user may
    // correct.
    EXPECT_FALSE(w->grdLancamentos->item(0, 6)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w->grdLancamentos->item(0, 7)->flags() & Qt::ItemIsEditable);
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmGeraCustos"_s);

    // Zero months would leave nothing to divide by: the change is refused with a message.
    EXPECT_FALSE(w->AlteraMesesRateio(0, 0));
    EXPECT_EQ(boxes.texts(), QStringList{u"Meses para Rateio deve ser maior que zero."_s});
    boxes.clear();
    // 400 over 4 months is 100,00 a month, and March becomes instalment 1/4.
    EXPECT_TRUE(w->AlteraMesesRateio(0, 4));
    EXPECT_EQ(w->grdLancamentos->item(0, 6)->text(), u"100,00"_s);
    EXPECT_EQ(w->grdLancamentos->item(0, 8)->text(), u"1/4"_s);
    EXPECT_TRUE(w->alteracoesPendentes());
    // The table would still rest on the old amounts, so it stays locked until the month is
    // reprocessed.
    EXPECT_FALSE(w->btnGerarTabela->isEnabled());
    // Queued beforehand because reprocessing asks for confirmation while the click is still
    // running.
    boxes.answerYes();
    w->btnReprocessarClick();
    // The question is recorded too, hence only the last text is compared.
    EXPECT_EQ(boxes.texts().last(), u"Dados reprocessados com sucesso!"_s);
    EXPECT_TRUE(w->btnGerarTabela->isEnabled());

    // Without gross production and average price, one combination of columns remains: net
    // production at the last price.
    w->ckbCustoBruto->setChecked(false);
    w->ckbCustoMedio->setChecked(false);
    // The click hands back the new window, and the test takes over deleting it.
    std::unique_ptr<QWidget> tabela(w->btnGerarTabelaClick());
    // Hides the fixture's t, the test database, for the rest of this test.
    auto *t = qobject_cast<TfrmGeraTabCustos *>(tabela.get());
    ASSERT_NE(t, nullptr);
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(t->linhas().size(), 1);
    QStringList visiveis;
    for (int c = 0; c < t->wwdbgrdCustos->model()->columnCount(); ++c)
        if (!t->wwdbgrdCustos->isColumnHidden(c))
            visiveis << t->wwdbgrdCustos->model()->headerData(c, Qt::Horizontal).toString();
    // The first 14 visible columns are skipped; what follows are the cost columns that the tick
    // boxes control.
    EXPECT_EQ(visiveis.mid(14), QStringList({u"Produção líquida\nÚltimo preço (R$)"_s,
                                             u"Produção líquida\nÚltimo preço por unidade"_s}));
    tarvo::testing::expectFitsClerkScreens(t, u"TfrmGeraTabCustos"_s);
    // The other view is laid out differently, so its fit is checked separately.
    t->rdbGridCusto->setChecked(true);
    tarvo::testing::expectFitsClerkScreens(t, u"TfrmGeraTabCustos_grid"_s);
    t->btnExcelClick();
    ASSERT_EQ(abertos, QStringList{homePath(u"Custo.slk"_s)});
    QFile slk(abertos[0]);
    ASSERT_TRUE(slk.open(QIODevice::ReadOnly));
    // A SYLK file begins with an ID record.
    EXPECT_TRUE(slk.readAll().startsWith("ID;"));

    // The user has no sender address: refused after the file was written.
    QFile::remove(homePath(u"Custo.slk"_s));
    // Works on the open table window, which must outlive it; tabela is declared earlier and so is
    // destroyed later.
    TfrmEnviaTabCusto envio(db, t);
    envio.setAttribute(Qt::WA_DeleteOnClose, false);
    envio.edtDestinatario->setText(u"a@exemplo.com.br,b@exemplo.com.br"_s);
    boxes.clear();
    envio.actEnviarExecute();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s});
    EXPECT_TRUE(QFile::exists(homePath(u"Custo.slk"_s)));
    // The status has to tell the user that nothing went out, although the attachment exists.
    EXPECT_EQ(envio.status(), u"E-mail não enviado!"_s);
    tarvo::testing::expectFitsClerkScreens(&envio, u"TfrmEnviaTabCusto"_s);
}

TEST_F(TelasCustoIndustrial, AnEmptyMonthAndTheMailWindowWithoutATableAreRefused)
{
    TfrmGeraTabCustos t(db);
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    // February 2024 has no title and no production, so the table opens without lines.
    t.Configura(1, 1, u"02"_s, u"2024"_s, true, true, true, true, true);
    t.btnEmailClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há dados a serem enviados por e-mail!"_s});
    boxes.clear();
    // With no table window there is nothing to export, and the refusal names that cause rather
    // than the sender address.
    TfrmEnviaTabCusto envio(db, nullptr);
    envio.setAttribute(Qt::WA_DeleteOnClose, false);
    envio.edtDestinatario->setText(u"a@exemplo.com.br"_s);
    envio.actEnviarExecute();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não há tabela de custos aberta para enviar por e-mail!"_s});
}

TEST_F(TelasCustoIndustrial, AFormationTakesOnlyAccountsNoOtherFormationHolds)
{
    // Two accounts: 31111, already held by the seeded formation, and 31112, still free.
    db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO,"
            " NAT_CONTAS) VALUES (1, '3.1.1.01.0001', 31111, 'ALUGUEL', '04'),"
            " (1, '3.1.1.01.0002', 31112, 'ENERGIA ELETRICA', '04')"_s);
    // Grants including and changing but not deleting for this window's menu item.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 1, 'Principal', 11, 1, 'S', 'S', 'N')"_s);
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(u"TfrmCusto"_s));
    forgetFormClasses();
    auto *w = qobject_cast<TfrmCusto *>(criada.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    ASSERT_EQ(w->dbGridMain->rowCount(), 1);
    EXPECT_EQ(w->dbGridMain->item(0, 1)->text(), u"DESPESAS ADMINISTRATIVAS"_s);
    // Loads the first formation for editing; the grid shows the account's description, found
    // through its short code.
    w->Edita(0);
    ASSERT_EQ(w->dbgContas->rowCount(), 1);
    EXPECT_EQ(w->dbgContas->item(0, 1)->text(), u"ALUGUEL"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmCusto"_s);

    w->actNovoExecute();
    // Appropriation 4 already has its formation, and a second one for it is refused on saving.
    w->dblckApropriacao->setCurrentIndex(w->dblckApropriacao->findData(4));
    EXPECT_FALSE(w->actSalvarExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Apropriação de custo já cadastrada."_s});
    boxes.clear();
    w->dblckApropriacao->setCurrentIndex(w->dblckApropriacao->findData(1));
    w->btnAdicionarClick();
    // A newly added row may have no item in the cell yet, so one is created if needed. Either way
    // the table signals a change, and that starts the account check.
    w->dbgContas->item(0, 0) ? w->dbgContas->item(0, 0)->setText(u"31111"_s)
                             : w->dbgContas->setItem(0, 0, new QTableWidgetItem(u"31111"_s));
    // The taken account is refused as soon as it is typed, before any attempt to save.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Conta de resultado já vinculada a uma formação de custo."_s});
    boxes.clear();
    // Overwriting the refused code is enough to recover: the description is filled in and no
    // message appears.
    w->dbgContas->item(0, 0)->setText(u"31112"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->dbgContas->item(0, 1)->text(), u"ENERGIA ELETRICA"_s);
    EXPECT_TRUE(w->actSalvarExecute()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->dbGridMain->rowCount(), 2);
    // One link per formation: 31111 for appropriation 4 and 31112 for appropriation 1.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CT_CUSTO_CONTARESULTADO WHERE COD_EMP = 1"_s).toInt(),
              2);
    w->actExcluirExecute();
    EXPECT_EQ(boxes.texts().last(), u"Não é possível excluir uma formação de custo."_s);
}

TEST_F(TelasCustoIndustrial, TheSystemsAppropriationsAreKeptAndAUserOneIsSaved)
{
    // Includes the right to delete, so the refusals below come from the rows being standard ones
    // and not from missing permission.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 1, 'Estoques', 1, 15, 'S', 'S', 'S')"_s);
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(u"TfrmApropriacaoCusto"_s));
    forgetFormClasses();
    auto *w = qobject_cast<TfrmApropriacaoCusto *>(criada.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    ASSERT_EQ(w->dbGridMain->rowCount(), 5);
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmApropriacaoCusto"_s);
    // Changing and deleting act on the current row, here a standard appropriation.
    w->dbGridMain->setCurrentCell(0, 0);
    w->actAlterarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Apropriação de Custo padrão do sistema, impossível alterá-la."_s});
    boxes.clear();
    w->actExcluirExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Apropriação de Custo padrão do sistema, impossível exclui-lá."_s});
    w->actNovoExecute();
    w->edtDescricao->setText(u"FRETES"_s);
    EXPECT_TRUE(w->actSalvarExecute());
    EXPECT_EQ(w->dbGridMain->rowCount(), 6);
    // The user's entry takes the code after the five standard ones.
    EXPECT_EQ(db.scalar(u"SELECT COD_APROP_CUSTO FROM CT_APROPRIACAO_CUSTO WHERE DESCRICAO ="
                        " 'FRETES'"_s)
                  .toInt(),
              6);
}

TEST_F(TelasCustoIndustrial, AnExpenseAddedByHandComesFromTheExpenseSearch)
{
    TfrmGeraCustos w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.cbbMesAno->setCurrentText(u"03/2024"_s);
    w.btnProcessarClick();
    ASSERT_EQ(w.grdLancamentos->rowCount(), 1);
    bool visto = false;
    // Stands in for the user inside the search window, which opens during the button click. It
    // captures visto by reference, so it is removed again before the test ends.
    TfrmCustoPesqDesp::setEscolha([&](TfrmCustoPesqDesp &d) {
        visto = true;
        EXPECT_EQ(d.grdPesquisa->rowCount(), 1);
        tarvo::testing::expectFitsClerkScreens(&d, u"TfrmCustoPesqDesp"_s);
        // Searches by the beginning of ALUGUEL and makes the found row current, as that row is
        // what the caller receives.
        d.rdbDescricao->setChecked(true);
        d.edtPesquisa->setText(u"ALUG"_s);
        d.Pesquisa();
        d.grdPesquisa->setCurrentCell(0, 0);
    });
    // Answers are used in the order queued, and both must be waiting before the click; the second
    // becomes the amount in column 6.
    boxes.type(u"777"_s).type(u"120,00"_s);
    w.btnAdicionarClick();
    TfrmCustoPesqDesp::setEscolha({});
    // Without this check the test could not tell that the search window was opened at all.
    EXPECT_TRUE(visto);
    ASSERT_EQ(w.grdLancamentos->rowCount(), 2);
    EXPECT_EQ(w.grdLancamentos->item(1, 1)->text(), u"IM"_s);
    EXPECT_EQ(w.grdLancamentos->item(1, 3)->text(), u"ALUGUEL"_s);
    // An expense added by hand starts in a single instalment, so its whole 120,00 falls in this
    // month.
    EXPECT_EQ(w.grdLancamentos->item(1, 8)->text(), u"1/1"_s);
    EXPECT_EQ(w.grdLancamentos->item(1, 6)->text(), u"120,00"_s);
    EXPECT_TRUE(w.alteracoesPendentes());

    // The product search of the processed month opens listing everything.
    TfrmCustoPesqProd produtos(db, u"03/2024"_s, u"02/2024"_s);
    EXPECT_EQ(produtos.grdPesquisa->rowCount(), 1);
    // The first row is already chosen, so accepting at once gives product 900.
    EXPECT_EQ(produtos.escolhido(), 900);
    // Nothing can be typed while the search lists everything.
    EXPECT_FALSE(produtos.edtPesquisa->isEnabled());
    produtos.show();
    tarvo::testing::expectFitsClerkScreens(&produtos, u"TfrmCustoPesqProd"_s);
}

} // namespace
