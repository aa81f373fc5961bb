/*
 * Tests the Frutap file generation window and its parameter window, both created as the sales menu
 * does it: the menu row found by caption gives the class name, and the form registry builds the
 * form. Each test seeds its own database, fills the static application context before creating the
 * window, and clears it once the window is gone. The first test checks that stored branch
 * parameters become the window's defaults and that a file is written. The second checks which
 * stored row is loaded, and the rule of one parameter row per branch.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "integrations/exportacao_frutap.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_frutap_geracao.h"
#include "integrations/ui/frm_frutap_parametros.h"
#include "integrations/ui/integrations_windows.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

// Branch 1 has its Frutap parameters (types 1 and 5, 10 days), branch 2 none; one finalised
// order of type 1 today.
TEST(TfrmFrutapGeracao, OpensWithTheBranchsDefaultsAndWritesTheFile)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    purchasing::registerPurchasingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    // Captures message texts so that they can be compared; it must live as long as the window
    // does.
    tarvo::testing::ScriptedMessages caixas;
    QTemporaryDir pasta;
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'FILIAL')"_s);
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) VALUES"
            " (1, 30, 'FRUTAP', '12345678000199')"_s);
    // Type 9 is not among the branch's default types. With it in the table, a window that ticked
    // all types instead of the stored 1 and 5 would fail the check below.
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO) VALUES"
            " (1, 1, 'VENDA', 'S'), (1, 5, 'BONIF', 'S'), (1, 9, 'TROCA', 'S')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ) VALUES"
            " (1, 100, 'MERCADO', '1234567000190')"_s);
    // Dated relative to today because the window's period starts a number of days before the
    // current date; a fixed date would drop out of it as time passes.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, TIPO_MOVTO,"
            " SITUACAO) VALUES (1, 500, 1, 100, ?, 1, 'F')"_s,
            {QDateTime(QDate::currentDate(), QTime(8, 0))});
    ParametrosFrutap p;
    p.COD_DIV = 1;
    p.COD_CLIENTE_FRUTAP = 45;
    // The same fourteen digits as the supplier's CNPJ above, here with punctuation.
    p.CNPJ_FRUTAP = u"12.345.678/0001-99"_s;
    p.CAMINHO_SALVAR_ARQUIVO = pasta.path();
    p.TIPOS_MOVTO_PADRAO = {1, 5};
    p.QTD_DIAS_PERIODO = 10;
    // Stored before the window is created, since the window shows these defaults as soon as it
    // opens. Branch 2 gets no row, which the last step of the test needs.
    GravaParametrosFrutap(db, 1, p, std::nullopt);
    // The context is static and outlives a single test, so it is emptied before this test's
    // connection, company and user are set.
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = 1;
    usuario.userCode = 7;
    usuario.name = u"CARLA"_s;
    db::TRyApplicationContext::SetUserData(usuario);

    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Integração Frutap - Geração"_s);
    // Stops here on a missing menu row, as linha is dereferenced a few lines below.
    ASSERT_NE(linha, nullptr);
    // The registry is emptied before and after use: the form can then only come from
    // registerIntegrationsWindows, and no registration is carried into another test.
    forgetFormClasses();
    registerIntegrationsWindows();
    // The cast gives null when the menu row names a class of another type, which the assertion
    // after it reports.
    std::unique_ptr<TfrmFrutapGeracao> w(
        qobject_cast<TfrmFrutapGeracao *>(CriaFormPorNome(linha->classe)));
    forgetFormClasses();
    ASSERT_NE(w, nullptr);
    // The unique_ptr owns the window. If closing also deleted it, it would be destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmFrutapGeracao"_s);
    // The stored period of 10 days, counted back from today.
    EXPECT_EQ(w->dtpInicial->date(), QDate::currentDate().addDays(-10));
    // The extra parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    EXPECT_EQ(w->cbxTipoMovimento->checkedData(), (QVariantList{1, 5}));
    w->actGerarArquivoExecute();
    ASSERT_EQ(caixas.texts().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].startsWith(u"Arquivo gerado com sucesso!"_s));
    // The temporary directory starts empty, so one file proves that exactly one was written and
    // that it went to the path in the parameters.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
    caixas.clear();
    // Index 1 is branch 2, which has no parameters. Choosing it is enough to raise the message,
    // without any attempt to generate; the branch code is shown padded to three digits.
    w->cbxFilial->setCurrentIndex(1);
    EXPECT_EQ(caixas.texts().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].startsWith(u"A filial 002-FILIAL não possui parâmetros"_s))
        << caixas.texts()[0].toStdString();
    // The window goes first, while the context and the database it was opened with still exist.
    w.reset();
    db::TRyApplicationContext::ResetForTesting();
}

TEST(TfrmFrutapParametros, ListsTheCompanysRowsAndRefusesASecondRowForABranch)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    purchasing::registerPurchasingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    QTemporaryDir pasta;
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
    // Gives user 7 the rights to insert, change and delete on this menu item; the test goes on to
    // insert a record.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 13, 18, 'S', 'S', 'S')"_s);
    // Company 2 also has a branch 1, so a lookup by branch code alone would not tell the two
    // companies apart.
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'FILIAL'), (2, 1, 'OUTRA')"_s);
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) VALUES"
            " (1, 30, 'FRUTAP', '12345678000199')"_s);
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO) VALUES"
            " (1, 1, 'VENDA', 'S')"_s);
    // One row for each company, both for branch 1 but with different movement types: '1' for
    // company 1 and '0' for company 2. The types tell which of the two rows the window loaded.
    db.exec(u"INSERT INTO VD_PARAM_FRUTAP (COD_EMP, COD_DIV, COD_CLIENTE_FRUTAP, CNPJ_FRUTAP,"
            " CAMINHO_SALVAR_ARQUIVO, TIPOS_MOVTO_PADRAO, QTD_DIAS_PERIODO) VALUES"
            " (1, 1, 45, '12.345.678/0001-99', ?, '1', 30), (2, 1, 9, '1', ?, '0', 30)"_s,
            {pasta.path(), pasta.path()});
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = 1;
    usuario.userCode = 7;
    usuario.name = u"CARLA"_s;
    db::TRyApplicationContext::SetUserData(usuario);
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Integração Frutap - Parâmetros"_s);
    ASSERT_NE(linha, nullptr);
    forgetFormClasses();
    registerIntegrationsWindows();
    std::unique_ptr<TfrmFrutapParametros> w(
        qobject_cast<TfrmFrutapParametros *>(CriaFormPorNome(linha->classe)));
    forgetFormClasses();
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    // Opening the window adds no row: these are the two inserted above.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_FRUTAP"_s).toInt(), 2);
    // Type 1 comes from company 1's row; company 2's row would give 0.
    EXPECT_EQ(w->cbxTipos->checkedData(), QVariantList{1});
    w->pgcPrincipal->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmFrutapParametros"_s);
    w->actNovoExecute();
    // QLineEdit emits textEdited only for input by the user, not for setText, so the signal is
    // raised by hand to imitate typing.
    const auto digita = [](QLineEdit *e, const QString &t) {
        e->setText(t);
        Q_EMIT e->textEdited(t);
    };
    // The branch is found by its code, not by its position. setCurrentIndex does not emit
    // activated, which Qt keeps for a choice by the user, so it is emitted separately.
    w->cbbFilial->setCurrentIndex(w->cbbFilial->findData(1));
    Q_EMIT w->cbbFilial->activated(w->cbbFilial->currentIndex());
    digita(w->dbeCodCliente, u"46"_s);
    digita(w->dbeCnpj, u"12.345.678/0001-99"_s);
    digita(w->dbeCaminho, pasta.path());
    // The first argument is a position in the list, not a movement type. The entry at position 0
    // is saved as type 0, as the check at the end shows.
    w->cbxTipos->setChecked(0, true);
    w->actSalvarExecute();
    // Branch 1 already has its row, so saving is refused with one message, and the new record
    // stays open for correction.
    ASSERT_EQ(caixas.texts().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].contains(u" - Já existe uma configuração para essa filial"_s));
    caixas.clear();
    // Only the branch changes. The code, CNPJ, path and type entered before the refusal are kept
    // and saved with branch 2.
    w->cbbFilial->setCurrentIndex(w->cbbFilial->findData(2));
    Q_EMIT w->cbbFilial->activated(w->cbbFilial->currentIndex());
    w->actSalvarExecute();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    // Reads the record back from the database for company 1 and branch 2, so the check does not
    // depend on what the window displays.
    const ParametrosFrutap nova = LeParametrosFrutap(db, 1, 2);
    EXPECT_TRUE(nova.encontrado);
    EXPECT_EQ(nova.COD_CLIENTE_FRUTAP, 46);
    EXPECT_EQ(nova.TIPOS_MOVTO_PADRAO, QList<int>{0});
    w.reset();
    db::TRyApplicationContext::ResetForTesting();
}
