/*
 * Drives the commercial message window against a scratch database, through its actions, buttons
 * and edits. The fixture seeds rights and rows and signs a user in, then janela() builds the
 * window on that data, so a change of user has to come first. Message boxes are answered and
 * recorded by caixas. The tests compare what the grid shows with what the tables hold after a
 * cancel, a failed save and a good save.
 */
#include "admin/admin_schema.h"
#include "admin/ui/frm_msg_com.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "integrations/integrations_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// ANA (7) may alter "Mensagem Comercial" of "Vendas"; BIA (8) only sees it. One instruction.
struct MessageWindow {
    // Declared first because db is bound to t.db() and members are initialised in declaration
    // order.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, admin::registerAdminSchema,
         stock::registerStockSchema, sales::registerSalesSchema,
         invoicing::registerInvoicingSchema, receivables::registerReceivablesSchema,
         payables::registerPayablesSchema, pricing::registerPricingSchema,
         integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    MessageWindow()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        entra(7);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP)"
                " VALUES ('Vendas', 1, 4, 'Mensagem Comercial', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 1, 4, 'S', 'S', 'S'),"
                " (1, 8, 'Vendas', 1, 4, 'N', 'N', 'N')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (MEN_COM, HAB_INST_PGTO) VALUES ('OFERTA', 1)"_s);
        // Company 2's row is there to be left out: the grid shows one instruction while the table
        // holds two. Its code 2 also matters to the numbering checked after a save.
        db.exec(u"INSERT INTO VD_INSTRUCAO_PGTO (COD_EMP, COD_INST_PAGTO, DESCRICAO,"
                " PORCENTAGEM_REAJUSTE) VALUES (1, 1, 'A VISTA', 0), (2, 2, 'OUTRA EMPRESA', 1)"_s);
    }
    // The destructor body runs before the members are destroyed, so the context drops its
    // connection while the database still exists.
    ~MessageWindow() { db::TRyApplicationContext::ResetForTesting(); }
    void entra(int usuario)
    {
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = usuario;
        db::TRyApplicationContext::SetUserData(u);
    }
    std::unique_ptr<TfrmMsgCom> janela()
    {
        auto w = std::make_unique<TfrmMsgCom>(db, nullptr);
        // The unique_ptr owns the window; with delete-on-close left on, closing it would free it a
        // second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Counts across companies, so the seed alone gives 2.
    int instrucoes() { return db.scalar(u"SELECT COUNT(*) FROM VD_INSTRUCAO_PGTO"_s).toInt(); }
};

void digita(QTableWidget *g, int linha, const QString &descricao, const QString &perc)
{
    g->item(linha, 0)->setText(descricao);
    g->item(linha, 1)->setText(perc);
}

} // namespace

TEST(TfrmMsgCom, ShowsTheCompanysInstructionsAndAddedOnesCancelledLeaveTheTable)
{
    MessageWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Mensagem Comercial ::"_s);
    EXPECT_EQ(w->dbeMsgCom->text(), u"OFERTA"_s);
    ASSERT_EQ(w->wwdbgInstrucaoPgto->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmMsgCom"_s);
    // Browsing: Adicionar does nothing.
    w->btnAdicionarItensClick();
    EXPECT_EQ(w->wwdbgInstrucaoPgto->rowCount(), 1);
    w->Alterar->trigger();
    w->btnAdicionarItensClick();
    w->btnAdicionarItensClick();
    // One loaded row plus two added ones. They exist only in the grid so far, which is why
    // cancelling brings it back to 1 and the table stays at 2.
    EXPECT_EQ(w->wwdbgInstrucaoPgto->rowCount(), 3);
    w->CancelarExecute();
    EXPECT_EQ(w->wwdbgInstrucaoPgto->rowCount(), 1);
    EXPECT_EQ(f.instrucoes(), 2);
    // Remover asks, No by default keeps the row.
    w->Alterar->trigger();
    // The answer has to be scripted before the click, because the question is asked inside it.
    f.caixas.answerNo();
    w->btnRemoverItensClick();
    EXPECT_EQ(f.caixas.last().text,
              u"Tem certeza que deseja excluir esta instrução de pagamento?"_s);
    EXPECT_EQ(f.caixas.last().defaultButton, MessageButton::No);
    EXPECT_EQ(w->wwdbgInstrucaoPgto->rowCount(), 1);
    w->CancelarExecute();
}

TEST(TfrmMsgCom, MessageAndInstructionsAreSavedTogether)
{
    MessageWindow f;
    auto w = f.janela();
    w->Alterar->trigger();
    w->dbeMsgCom->clear();
    // Real key events are sent because the upper-casing of typed text is part of what is checked.
    QTest::keyClicks(w->dbeMsgCom, u"promo"_s);
    EXPECT_EQ(w->dbeMsgCom->text(), u"PROMO"_s);
    w->btnAdicionarItensClick();
    // Row 0 is the seeded instruction, so the added one is row 1. The percentage is typed with a
    // decimal comma and must be stored as 2.5.
    digita(w->wwdbgInstrucaoPgto, 1, u"30 DIAS"_s, u"2,5"_s);
    {
        // The block limits the forced failure to this one save; the later SalvarExecute runs after
        // falha is gone.
        tarvo::testing::FalhaAoGravar falha(f.db, u"VD_INSTRUCAO_PGTO"_s, u"falha forçada"_s);
        w->SalvarExecute();
    }
    EXPECT_TRUE(f.caixas.last().text.startsWith(
        u"Ocorreu um erro ao salvar as instruções de pagamento. Msg.Original: "_s));
    EXPECT_TRUE(w->editando());
    // The message must still be the old one although only the instruction table failed: both
    // writes stand or fall together.
    EXPECT_EQ(f.db.scalar(u"SELECT MEN_COM FROM VD_PARAMETRO"_s).toString().trimmed(),
              u"OFERTA"_s);
    EXPECT_EQ(f.instrucoes(), 2);
    // Saved again once the failure is gone: both, the new instruction numbered above the rest.
    w->SalvarExecute();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.db.scalar(u"SELECT MEN_COM FROM VD_PARAMETRO"_s).toString().trimmed(),
              u"PROMO"_s);
    // Codes 1 and 2 are taken, the second by company 2, so the new one is 3. Numbering from
    // company 1's rows alone would give 2.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_INST_PAGTO FROM VD_INSTRUCAO_PGTO WHERE DESCRICAO ="
                          " '30 DIAS'"_s)
                  .toInt(),
              3);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT PORCENTAGEM_REAJUSTE FROM VD_INSTRUCAO_PGTO WHERE"
                                 " COD_INST_PAGTO = 3"_s)
                         .toDouble(),
                     2.5);
    // Another company's instruction is neither shown nor touched.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM VD_INSTRUCAO_PGTO WHERE COD_EMP = 2"_s).toInt(),
              1);
}

TEST(TfrmMsgCom, WithoutTheAlterRightThereIsNoWorkingAlterar)
{
    MessageWindow f;
    f.entra(8);
    auto w = f.janela();
    EXPECT_FALSE(w->Alterar->isVisible());
    // Tried twice: through the hidden action, then by calling the handler directly, which must
    // refuse by itself.
    w->Alterar->trigger();
    EXPECT_FALSE(w->editando());
    w->AlterarExecute();
    EXPECT_FALSE(w->editando());
}
