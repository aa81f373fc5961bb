// The allowance windows: the statement (manual entries typed through the rules, automatic ones
// only looked at) and the allowance menu that opens it.

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/window_opener.h"
#include "payables/menu_verba_comercial.h"
#include "payables/payables_schema.h"
#include "payables/ui/frm_mnu_vb_comercial.h"
#include "framework/ui/frm_pesq_descricao.h"
#include "payables/ui/frm_param_vb_x_tipo_movto.h"
#include "payables/ui/frm_pesq_extrato_verba.h"
#include "payables/ui/frm_vb_comercial.h"
#include "payables/ui/frm_vb_extrato.h"
#include "payables/ui/frm_vb_fechamento.h"
#include "payables/ui/frm_vb_param.h"
#include "payables/ui/frm_vb_rel_ext.h"
#include "payables/ui/payables_windows.h"
#include "payables/verba_comercial.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// Extra tables beside the registered schemas. The text is read as Latin-1, so it has to stay free
// of wider characters. Several tests insert into TCLIENTES, PV_PEDIDO, CE_PRODUTOS and CE_CLASSES
// without naming columns, which makes the column order part of the contract.
const char kTables[] = R"(
CREATE TABLE VD_VENDEDOR (
  COD_EMP INTEGER NOT NULL, COD_VEND INTEGER NOT NULL, NOME VARCHAR(100), ATIVO CHAR(1),
  COD_SUP_VDA INTEGER, PERC_RETORNO_EMPRESA NUMERIC(9,4), PERC_RETORNO_VENDEDOR NUMERIC(9,4),
  PERC_RETORNO_VENDAS NUMERIC(9,4), PERC_RETORNO_INADIMPL NUMERIC(9,4),
  PRIMARY KEY (COD_EMP, COD_VEND)
);
CREATE TABLE VD_VBPARAM (
  COD_EMP INTEGER NOT NULL, COD_EVTO_COMP_PEDVDA INTEGER, COD_EVTO_EST_COMP_PEDVDA INTEGER,
  COD_EVTO_COMP_DEVOL_PEDVDA INTEGER, COD_EVTO_EST_COMP_DEVOL_PEDVDA INTEGER,
  COD_EVTO_COMP_DED_TP_MOVTO INTEGER, COD_EVTO_EST_DED_TP_MOVTO INTEGER,
  COD_FECHTO_VBCOMERCIAL INTEGER, COD_REAB_FECHTO_VBCOMERCIAL INTEGER,
  DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL DATE, VLRVENDA_VLRMINIMO CHAR(1), TIPO_COMP_VERBA INTEGER,
  VB_NEG_CONTAB_CTA_VB VARCHAR(1),
  PRIMARY KEY (COD_EMP)
);
CREATE TABLE VD_TIPOMOVTO (
  COD_EMP INTEGER NOT NULL, COD_TIPO_OP INTEGER NOT NULL, APELIDO VARCHAR(40), TIPO CHAR(1),
  ATIVO CHAR(1), HAB_VENDA CHAR(1), HAB_ESTOQUE CHAR(1), HAB_FINANCEIRO CHAR(1),
  DEVOLUCAO CHAR(1), DESCONTO CHAR(1), EXIGE_LIB_FAT CHAR(1),
  PRIMARY KEY (COD_EMP, COD_TIPO_OP)
);
CREATE TABLE VD_LISTAPRECO (
  COD_EMP INTEGER NOT NULL, COD_LSTPRC VARCHAR(10) NOT NULL, DESCRICAO VARCHAR(40),
  ATIVO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_LSTPRC)
);
CREATE TABLE PV_PEDIDO (
  COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, COD_DIV INTEGER, COD_VEND INTEGER,
  COD_CLI INTEGER,
  PRIMARY KEY (COD_EMP, COD_PED)
);
CREATE TABLE TCLIENTES (
  COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL, NOME_FANTASIA VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_CLI)
);
CREATE TABLE CE_PRODUTOS (
  COD_EMP INTEGER NOT NULL, COD_PROD INTEGER NOT NULL, DESCRICAO VARCHAR(60), CLASSE INTEGER,
  PRIMARY KEY (COD_EMP, COD_PROD)
);
CREATE TABLE CE_CLASSES (
  COD_EMP INTEGER NOT NULL, COD_CLASSES INTEGER NOT NULL, DESCRICAO VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_CLASSES)
);
)";

// User 7 (CARLA) of company 1 holds every allowance routine; sellers 3 ANA and 4 BIA; ANA has
// one automatic credit of 50.
struct Verba {
    // First member, hence the last destroyed: the reference below and the windows of a test depend
    // on it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerPayablesSchema},
                                   QString::fromLatin1(kTables)};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    // The order matters: the menu rows are seeded before the rights are copied from them, and the
    // basic events exist before the first entry is posted.
    Verba()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'CARLA', 'CARLA')"_s);
        seedMenuVerbaComercial(db);
        // Grants whatever rows the menu seeding created, so a routine added there is granted here
        // without a change.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU WHERE SISTEMA = ?"_s,
                {SistemaVerbaComercial()});
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'ANA', 'S'), (1, 4, 'BIA', 'S')"_s);
        // Gives company 1 its parameter row and the three events the tests rely on: 1 credit, 2
        // debit and 3 closing.
        CadastraVerbaBasica(db, 1);
        // Posts seller 3's automatic entry of 50, the opening state of the balances expected
        // below.
        SP_ERP_VBFECHTO_FINALIZACAO(db, 1, 1, 3, 50);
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
    }
    ~Verba()
    {
        // Windows opened through the menu belong to the opener and would outlive the test; the
        // statement is closed here while its database still exists.
        ui::windowOpener().closeAll(u"TfrmVbExtrato"_s);
        db::TRyApplicationContext::ResetForTesting();
    }
    // Returns the first value as trimmed text, so numbers are compared as strings such as "2".
    QString valor(const QString &sql) { return db.scalar(sql).toString().trimmed(); }
};

} // namespace

// Looks up ANA's statement, is refused on her automatic entry, then keys a manual debit. The event
// decides the type, the save checks the amount, and a good save returns to the search tab with the
// list read again.
TEST(TfrmVbExtrato, AutomaticEntriesAreOnlyLookedAtAndAManualOneIsTypedThroughTheRules)
{
    Verba f;
    TfrmVbExtrato w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Extrato ::"_s);
    // The seller's code is padded to three digits in front of the name, the form other tests
    // search for too.
    EXPECT_EQ(w.cbbPesqVendedor->currentText(), u"003-ANA"_s);
    EXPECT_EQ(w.actPesqParam->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    ASSERT_TRUE(w.actPesqParamExecute());
    ASSERT_EQ(w.adodtsVbExtrato.RecordCount(), 1);

    // trigger() does nothing on a disabled action, so the two messages also show that both actions
    // are enabled and that the entry's origin is what stops them.
    w.actAlterar->trigger();
    w.actExcluir->trigger();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Alteração não permitida, gerado pelo processamento Automático"_s,
                           u"Exclusão não permitida, gerado pelo processamento Automático"_s}));
    f.caixas.clear();

    w.actNovo->trigger();
    EXPECT_EQ(w.pgcPrincipal->currentWidget(), w.tbsDetalhe);
    EXPECT_EQ(w.edtOrigem->text(), u"Manual"_s);
    EXPECT_EQ(w.cbbStatus->currentText(), u"Aberto"_s);
    EXPECT_EQ(w.edtData->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    w.cbbEvento->setCurrentIndex(w.cbbEvento->findText(u"DÉBITO DE VERBA"_s));
    // The type is filled in by the event just chosen, S for the debit.
    EXPECT_EQ(w.edtTipo->text(), u"S"_s);
    w.actSalvar->trigger();
    // The refused save leaves the entry open for typing, so the amount can be added and the same
    // entry saved.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Valor do Movimento deve ser preenchido(a) !"_s});
    // Stored as typed: a positive amount on a debit event.
    w.edtVlrMovto->setText(u"12,50"_s);
    w.edtObs->setText(u"ajuste"_s);
    // Measured here while the detail tab is in front; the search tab is measured at the end.
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_vb_extrato_detalhe"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_VBEXTRATO"_s), u"2"_s);
    // Reads the manual entry back as one string: type S, origin 1, status 0, the context's user,
    // the remark turned to capitals and seller 3.
    EXPECT_EQ(f.valor(u"SELECT TIPO || '|' || ORIGEM || '|' || STATUS || '|' || USUARIO_INC ||"
                      " '|' || OBS || '|' || COD_VEND FROM VD_VBEXTRATO WHERE ORIGEM = '1'"_s),
              u"S|1|0|CARLA|AJUSTE|3"_s);
    // The amount keeps its sign as typed; the type S alone marks it as a debit.
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VLR_MOVTO FROM VD_VBEXTRATO WHERE ORIGEM = '1'"_s).toDouble(), 12.50);
    EXPECT_EQ(w.pgcPrincipal->currentWidget(), w.tbsPesquisa);
    EXPECT_EQ(w.adodtsVbExtrato.RecordCount(), 2);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_vb_extrato"_s);
}

// Runs the same search under changing filters over two entries, ANA's and BIA's, and counts the
// rows. A half-filled period is accepted without a message.
TEST(TfrmVbExtrato, OnlyOneDateMeansNoDateConditionAndTheFiltersNarrow)
{
    Verba f;
    // BIA's entry of 5, so that the choice of every seller differs from ANA's list.
    SP_ERP_VBFECHTO_FINALIZACAO(f.db, 1, 2, 4, 5);
    TfrmVbExtrato w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.mskDtIni->setText(u"01/01/90"_s);
    ASSERT_TRUE(w.actPesqParamExecute());
    EXPECT_EQ(w.adodtsVbExtrato.RecordCount(), 1); // ANA's, whatever its date
    w.cbbPesqVendedor->setCurrentIndex(0);         // every salesperson
    ASSERT_TRUE(w.actPesqParamExecute());
    EXPECT_EQ(w.adodtsVbExtrato.RecordCount(), 2);
    // With both ends given the condition applies, and a period of two days in January of year 90
    // holds neither entry.
    w.mskDtFim->setText(u"02/01/90"_s);
    ASSERT_TRUE(w.actPesqParamExecute());
    EXPECT_EQ(w.adodtsVbExtrato.RecordCount(), 0);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

// Closes a balance of 1.000,00 split 40, 30, 20 and 10 percent. Each share needs an event before
// saving; the three outgoing shares take 800,00 and the 200,00 left for the allowance opens the
// next period.
TEST(TfrmVbFechamento, TheSharesTakeTheirOccurrencesAndTheVerbaShareStartsTheNextPeriod)
{
    Verba f;
    // The four percentages add up to 100, so the shares use up the balance exactly.
    f.db.exec(u"UPDATE VD_VENDEDOR SET PERC_RETORNO_EMPRESA = 40, PERC_RETORNO_VENDEDOR = 30,"
              " PERC_RETORNO_VENDAS = 20, PERC_RETORNO_INADIMPL = 10 WHERE COD_VEND = 3"_s);
    // Together with the fixture's 50 this makes 1.000.
    SP_ERP_VBFECHTO_FINALIZACAO(f.db, 1, 1, 3, 950);
    TfrmVbFechamento w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Fechamento ::"_s);
    EXPECT_FALSE(w.spbSalvar->isEnabled());
    // No seller has been chosen yet, so the search is refused and nothing is loaded.
    w.spbPesquisarClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o Vendedor"_s});
    f.caixas.clear();
    w.dblckVendedor->setCurrentIndex(w.dblckVendedor->findText(u"003-ANA"_s));
    w.spbPesquisarClick();
    QStringList valores;
    for (QLineEdit *e : w.edtValor)
        valores << e->text();
    // Screen order: company 40 percent, seller 30, default 10 and allowance 20. The last two stand
    // in the reverse of the column order in the table.
    EXPECT_EQ(valores, (QStringList{u"400,00"_s, u"300,00"_s, u"100,00"_s, u"200,00"_s}));
    EXPECT_EQ(w.edtSldAnt->text(), u"0,00"_s);
    EXPECT_EQ(w.edtSldAtual->text(), u"1.000,00"_s);
    // The day opens into its two entries.
    auto *dias = w.dbGridFechto->findChild<ui::ExpandableRows *>();
    ASSERT_NE(dias, nullptr);
    // The detail table is asked for after the row has been expanded; detail(0) belongs to day row
    // 0.
    dias->expand(0);
    auto *detalhe = qobject_cast<QTableWidget *>(dias->detail(0));
    ASSERT_NE(detalhe, nullptr);
    ASSERT_EQ(detalhe->rowCount(), 2);
    // The second entry of the day is the 950 posted by this test, after the fixture's 50.
    EXPECT_EQ(detalhe->item(1, 3)->text(), u"950,00"_s);
    EXPECT_EQ(detalhe->item(1, 0)->text(), u"Entrada"_s);
    dias->collapse(0);

    // Event 1 is a credit and the allowance share wants a closing event. The next line tries the
    // reverse, the closing event on the company's share.
    EXPECT_FALSE(w.escolheOcorrencia(ParcelaFechamento::Verba, 1));
    EXPECT_FALSE(w.escolheOcorrencia(ParcelaFechamento::Empresa, 3));
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"O tipo do extrato não pode ser diferente do Fechamento"_s,
                           u"Evento permitido somente para o campo Verba"_s}));
    f.caixas.clear();
    for (ParcelaFechamento p : {ParcelaFechamento::Empresa, ParcelaFechamento::Vendedor,
                                ParcelaFechamento::Inadimplencia})
        EXPECT_TRUE(w.escolheOcorrencia(p, 2));
    EXPECT_TRUE(w.escolheOcorrencia(ParcelaFechamento::Verba, 3));
    // Index 3 is the allowance share; its button goes off once the event is accepted and comes
    // back after the save.
    EXPECT_FALSE(w.spbParcela[3]->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_vb_fechamento"_s);
    // click() has no effect on a disabled button, so the closing found below also shows that the
    // four events enabled the save.
    w.spbSalvar->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The window searched again: the period starts at the closing just posted.
    EXPECT_EQ(w.edtSldAnt->text(), u"200,00"_s);
    // Nothing was posted after the closing, so the current balance equals the opening one: 1.000
    // less 400, 300 and 100.
    EXPECT_EQ(w.edtSldAtual->text(), u"200,00"_s);
    EXPECT_TRUE(w.spbParcela[3]->isEnabled());
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_VBEXTRATO WHERE TIPO = 'F'"_s), u"1"_s);
}

// Uses the event dialog by itself for the allowance share. A refused event leaves the dialog
// unaccepted, and the caller reads the choice through evento().
TEST(TfrmVbFechtoOcorre, TheDialogKeepsOnlyAnEventThatSuitsTheShare)
{
    Verba f;
    TfrmVbFechtoOcorre d(f.db, ParcelaFechamento::Verba, u"200,00"_s);
    d.dblckExtrato->setCurrentIndex(d.dblckExtrato->findText(u"CRÉDITO DE VERBA"_s));
    // Choosing an event also proposes its text as the remark.
    EXPECT_EQ(d.edtObs->text(), u"CRÉDITO NA VERBA COMERCIAL"_s);
    d.spbSalvar->click();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"O tipo do extrato não pode ser diferente do Fechamento"_s});
    // The refused save must not end the dialog as accepted, or a caller would take the unsuitable
    // event.
    EXPECT_NE(d.result(), QDialog::Accepted);
    d.dblckExtrato->setCurrentIndex(d.dblckExtrato->findText(u"FECHAMENTO DE VERBA"_s));
    d.spbSalvar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // 3 is the code of the closing event, the one the shares of the closing window use.
    EXPECT_EQ(d.evento(), 3);
    EXPECT_EQ(d.edtVlrOcorr->text(), u"200,00"_s);
}

// Adds, alters and tries to delete an event. Required fields hold back the save, the new code
// follows the company's highest, and an event in use survives a confirmed deletion.
TEST(TfrmVbComercial, ANewEventIsNumberedForTheCompanyAndANamedOneIsNotDeleted)
{
    Verba f;
    TfrmVbComercial w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Evento ::"_s);
    ASSERT_EQ(w.adodtsVbComercial.RecordCount(), 3);
    w.actNovo->trigger();
    // A new event starts as incoming, so the test has to choose outgoing itself.
    EXPECT_TRUE(w.rdbEntrada->isChecked());
    w.edtDescricao->setText(u"bonificação"_s);
    w.rdbSaida->setChecked(true);
    w.actSalvar->trigger();
    // The description was given and the history was not; the record stays in entry and is
    // completed below.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Histórico deve ser preenchido(a) !"_s});
    f.caixas.clear();
    w.edtHistorico->setText(u"bonificação ao cliente"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_vb_comercial_detalhe"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Code 4 follows the three basic events, and the lower case texts are stored in capitals.
    EXPECT_EQ(f.valor(u"SELECT DESCRICAO || '|' || TIPO || '|' || HISTORICO FROM VD_VBEVENTO"
                      " WHERE COD_EMP = 1 AND COD_EVTO = 4"_s),
              u"BONIFICAÇÃO|S|BONIFICAÇÃO AO CLIENTE"_s);
    EXPECT_EQ(w.adodtsVbComercial.RecordCount(), 4);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_vb_comercial"_s);
    // Altered, it keeps its code.
    ASSERT_TRUE(w.adodtsVbComercial.Locate(u"COD_EVTO"_s, 4));
    w.actAlterar->trigger();
    EXPECT_EQ(w.edtDescricao->text(), u"BONIFICAÇÃO"_s);
    EXPECT_TRUE(w.rdbSaida->isChecked());
    w.rdbEntrada->setChecked(true);
    w.actSalvar->trigger();
    EXPECT_EQ(f.valor(u"SELECT TIPO FROM VD_VBEVENTO WHERE COD_EMP = 1 AND COD_EVTO = 4"_s),
              u"E"_s);
    // Still four rows: the alteration changed event 4 in place and added none.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_VBEVENTO"_s), u"4"_s);
    // Event 1 is named by ANA's entry and by the parameters.
    ASSERT_TRUE(w.adodtsVbComercial.Locate(u"COD_EVTO"_s, 1));
    // The Yes is queued for the confirmation; the refusal comes after it and is therefore the last
    // text.
    f.caixas.answerYes();
    w.actExcluir->trigger();
    ASSERT_FALSE(f.caixas.texts().isEmpty());
    EXPECT_EQ(f.caixas.texts().last(), u"O evento 1 não pode ser excluído: é usado no extrato da"
                                       " verba comercial. Operação cancelada!"_s);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_VBEVENTO"_s), u"4"_s);
}

// Keys the same deduction with different percentages. The accepted range is above 0 and up to 100
// inclusive, and a second row for the same branch, type and seller is refused.
TEST(TfrmParamVbXTipoMovto, APercentageOfAtMostAHundredAndOneRowPerBranchTypeAndSeller)
{
    Verba f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    // One outgoing and one incoming type, so the count of the combo shows that the incoming one is
    // left out.
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO) VALUES"
              " (1, 5, 'BONIFICACAO', 'S'), (1, 6, 'COMPRA', 'E')"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
              " (1, 'AFV1', 'LISTA DO PALM')"_s);
    TfrmParamVbXTipoMovto w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Cadastro Dedução Verba x Tipo de Movimento ::"_s);
    EXPECT_EQ(w.cbbTipoMovto->count(), 2); // the outgoing type only, after the empty item
    // Keys a full record. Item 0 of the combos is empty, so index 1 is the first real entry; the
    // seller is found by code.
    const auto nova = [&](const QString &percentual) {
        w.actNovo->trigger();
        w.cbbFilial->setCurrentIndex(1);
        w.cbbTipoMovto->setCurrentIndex(1);
        w.cbbVendedor->setCurrentIndex(w.cbbVendedor->findData(3));
        w.cbbListaPreco->setCurrentIndex(1);
        w.edtPercentual->setText(percentual);
        w.actSalvar->trigger();
    };
    // A refused record is still being edited, so it is cancelled before the next one is started.
    nova(u"100,01"_s);
    w.actCancelar->trigger();
    nova(u"0"_s);
    w.actCancelar->trigger();
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Percentual não pode ser maior que 100!"_s,
                                             u"Percentual não pode ser menor ou igual a 0!"_s}));
    f.caixas.clear();
    // The upper limit itself is allowed, against 100,01 above.
    nova(u"100"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The row is stored as active without the test having touched that field.
    EXPECT_EQ(f.valor(u"SELECT COD_DIV || '|' || COD_TIPO_OP || '|' || COD_VEND || '|' || ATIVO"
                      " || '|' || COD_LSTPRC_AFV FROM VD_PARAM_VERBAXTPMOVTO"_s),
              u"1|5|3|S|AFV1"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_param_vb_x_tipo_movto"_s);
    // Another percentage does not make it another deduction; the message names the existing one by
    // its code.
    nova(u"50"_s);
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Já existe uma dedução cadastrada com estas informações!\nCód."
                          " Dedução: 1. Operação cancelada!"_s});
    w.actCancelar->trigger();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_PARAM_VERBAXTPMOVTO"_s), u"1"_s);
    // Searched by the salesperson's name.
    w.edtTxtPesquisa->setText(u"bi"_s);
    w.AbreDeducoes();
    EXPECT_EQ(w.adodtsDeducoes.RecordCount(), 0);
    w.edtTxtPesquisa->setText(u"an"_s);
    w.AbreDeducoes();
    EXPECT_EQ(w.adodtsDeducoes.RecordCount(), 1);
}

// Empties the company's parameters to key them anew. A company has one row, so the new action is
// open just while there is none; the tick for negative amounts goes with the split into accounts.
TEST(TfrmVbParam, NewOnlyWhileTheCompanyHasNoRowAndSplitAccountsStaySplit)
{
    Verba f;
    TfrmVbParam w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Parâmetros ::"_s);
    EXPECT_FALSE(w.actNovo->isEnabled()); // company 1 has its row
    f.db.exec(u"DELETE FROM VD_VBPARAM"_s);
    // The row was deleted behind the window's back, so the parameters are read again before the
    // action is checked.
    w.AbreParametros();
    EXPECT_TRUE(w.actNovo->isEnabled());
    w.actNovo->trigger();
    // Position 0 is stored as the sales order event and position 4 as the closing event, as the
    // row read back below shows.
    w.cbbEventos[0]->setCurrentIndex(w.cbbEventos[0]->findText(u"CRÉDITO DE VERBA"_s));
    w.cbbEventos[4]->setCurrentIndex(w.cbbEventos[4]->findText(u"FECHAMENTO DE VERBA"_s));
    // Item 1 is the split into accounts, which opens the tick for negative amounts.
    w.wwdbcbbCompTpVb->setCurrentIndex(1);
    EXPECT_TRUE(w.ckbVbNegContaVerba->isEnabled());
    w.ckbVbNegContaVerba->setChecked(true);
    // Going back to item 0 clears the tick as well as disabling it, so no tick is left without a
    // split.
    w.wwdbcbbCompTpVb->setCurrentIndex(0);
    EXPECT_FALSE(w.ckbVbNegContaVerba->isChecked());
    EXPECT_FALSE(w.ckbVbNegContaVerba->isEnabled());
    w.wwdbcbbCompTpVb->setCurrentIndex(1);
    w.ckbVbNegContaVerba->setChecked(true);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_vb_param"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Company 1, event 1, closing event 3, split mode 1 and the tick as S.
    EXPECT_EQ(f.valor(u"SELECT COD_EMP || '|' || COD_EVTO_COMP_PEDVDA || '|' ||"
                      " COD_FECHTO_VBCOMERCIAL || '|' || TIPO_COMP_VERBA || '|' ||"
                      " VB_NEG_CONTAB_CTA_VB FROM VD_VBPARAM"_s),
              u"1|1|3|1|S"_s);
    EXPECT_FALSE(w.actNovo->isEnabled());
    w.actAlterar->trigger();
    // Once stored, the split can no longer be changed through an alteration.
    EXPECT_FALSE(w.wwdbcbbCompTpVb->isEnabled());
}

// Checks that the menu shows the routines of its table once each and that a click on the
// statement's row opens the window and writes one audit row.
TEST(TfrmMnuVBComercial, TheSixRoutinesAndTheStatementOpensFromItsRow)
{
    Verba f;
    // The menu opens a window by its class name, so the windows are registered beforehand.
    registerPayablesWindows();
    TfrmMnuVBComercial menu;
    EXPECT_EQ(menu.windowTitle(), u":: Verba Comercial ::"_s);
    for (const app::LinhaMenuModulo &linha : TabelaMenuVerbaComercial())
        EXPECT_EQ(
            menu.menu()->findItems(linha.caption, Qt::MatchExactly | Qt::MatchRecursive).size(), 1)
            << linha.caption.toStdString();
    const QList<QTreeWidgetItem *> extrato =
        menu.menu()->findItems(u"Extrato"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(extrato.size(), 1);
    // menuClick() works on the current item, so the row is made current first.
    menu.menu()->setCurrentItem(extrato.first());
    menu.menuClick();
    auto *w = qobject_cast<TfrmVbExtrato *>(ui::windowOpener().instance(u"TfrmVbExtrato"_s));
    ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->windowTitle(), u":: Extrato ::"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(), 1);
    menu.show();
    menu.menu()->expandAll();
    tarvo::testing::expectFitsClerkScreens(&menu, u"frm_mnu_vb_comercial"_s);
}

// Opens the statement report from the menu and prints ANA's analytic statement through a preview
// hook, then paints the first page to an image.
TEST(TfrmVbRelExt, OpensFromItsRowAndPrintsTheAnalyticStatementWithItsBalance)
{
    Verba f;
    registerPayablesWindows();
    TfrmMnuVBComercial menu;
    const QList<QTreeWidgetItem *> linha =
        menu.menu()->findItems(u"Extrato Verba Comercial"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(linha.size(), 1);
    menu.menu()->setCurrentItem(linha.first());
    menu.menuClick();
    auto *w = qobject_cast<TfrmVbRelExt *>(ui::windowOpener().instance(u"TfrmVbRelExt"_s));
    ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->windowTitle(), u":: Relatório Extrato :: "_s);
    w->show();
    // Without accounts: neither account nor period, the period not required.
    EXPECT_FALSE(w->cbbContaVerba->isEnabled());
    EXPECT_FALSE(w->mskDtIni->isEnabled());
    EXPECT_FALSE(w->ckbSYSPerObrigatorio->isChecked());
    tarvo::testing::expectFitsClerkScreens(w, u"frm_vb_rel_ext"_s);

    std::optional<report::Document> impresso;
    // The hook is global and writes to a local variable by reference. It is removed right after
    // printing so that no later preview reaches the variable once it is gone.
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    w->dblckPesqVendedor->setCurrentIndex(w->dblckPesqVendedor->findData(3));
    w->rbAna->setChecked(true);
    EXPECT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    report::setPreviewHook({});
    ASSERT_TRUE(impresso.has_value());
    const QString paginas = report::dumpPages(*impresso);
    for (const QString &texto : {u"[ Extrato Analítico ]"_s, u"Vendedor: ANA"_s,
                                 u"Saldo Anterior: 0,00"_s, u"Saldo Atual:"_s, u"50,00"_s})
        EXPECT_TRUE(paginas.contains(texto)) << texto.toStdString();
    // The company does not split into accounts here, so the page must carry no account line.
    EXPECT_FALSE(paginas.contains(u"Conta: "_s));
    // Five pixels per millimetre, the same factor given to paintPage: a page 210 mm wide becomes
    // 1050 pixels.
    QImage pagina(int(impresso->setup.widthMm * 5), int(impresso->setup.heightMm * 5),
                  QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        QPainter p(&pagina);
        // The inner block ends the painter before the image is handed on.
        report::paintPage(p, impresso->pages[0], 5.0);
    }
    tarvo::testing::salvaFoto(pagina, u"frm_vb_rel_ext_analitico"_s);
    // The fixture closes just the statement window, so this one is closed here, before its
    // database goes.
    ui::windowOpener().closeAll(u"TfrmVbRelExt"_s);
}

namespace {

// The page as the preview shows it, saved for a look.
void fotografa(const report::Document &d, const QString &nome)
{
    QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        QPainter p(&pagina);
        // Needs a document with at least one page; the callers assert that something was printed
        // first.
        report::paintPage(p, d.pages[0], 5.0);
    }
    tarvo::testing::salvaFoto(pagina, nome);
}

// No text of the first page runs into the next one on its line (the column captions above all).
void esperaTextosSeparados(const report::Document &d)
{
    EXPECT_TRUE(tarvo::testing::textsStandClear(d.pages.at(0)));
}

// Prints the window's statement, returning its pages as text (empty when nothing printed); every
// page printed is measured by esperaTextosSeparados.
QString imprime(TfrmVbRelExt &w, std::optional<report::Document> &impresso)
{
    // Cleared first, so a refused print returns empty text and not the pages of the print before
    // it.
    impresso.reset();
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    w.actImprimirExecute();
    report::setPreviewHook({});
    // A document without pages has no first page to measure.
    if (impresso && !impresso->pages.empty())
        esperaTextosSeparados(*impresso);
    return impresso ? report::dumpPages(*impresso) : QString();
}

// Types `texto` in the search, runs it, takes the first row with Enter (or closes with Fechar).
void pesquisa(QDialog &d, const QString &texto, bool toma)
{
    // Works on different search dialogs through the object names they share, edtPesq and dbgPesq,
    // instead of their classes.
    d.show();
    auto *edt = d.findChild<QLineEdit *>(u"edtPesq"_s);
    edt->setText(texto);
    // A TfrmTempPesq runs its search through the action; for another dialog the change of text is
    // all that is sent.
    if (auto *busca = qobject_cast<TfrmTempPesq *>(&d))
        busca->actLocalizar->trigger();
    auto *grade = d.findChild<QTableView *>(u"dbgPesq"_s);
    if (toma)
        QTest::keyClick(grade, Qt::Key_Return);
    else if (auto *busca = qobject_cast<TfrmTempPesq *>(&d))
        busca->btnFechar->click();
    else
        d.close();
}

} // namespace

// Goes through the report variants in one window. Each variant enables its own search, whose
// result is kept as "code-name" text that the print then filters by; changing the variant empties
// that text. The search dialogs are answered by a hook according to their name and how often they
// have opened.
TEST(TfrmVbRelExt, EachVariantPrintsItsPageAndTheSearchesFillTheChosenText)
{
    Verba f;
    // The customer, product and class tables also get a company 2 row, two of them matching the
    // text searched, which must not be found.
    f.db.exec(u"INSERT INTO TCLIENTES VALUES (1, 1, 'MERCADO BOM'), (2, 1, 'OUTRA')"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO VALUES (1, 50, 2, 3, 1)"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS VALUES (1, 101, 'ARROZ', 9), (2, 102, 'ARROZ DE LA', 9)"_s);
    f.db.exec(u"INSERT INTO CE_CLASSES VALUES (1, 9, 'GRAOS'), (2, 8, 'GRAOS DE LA')"_s);
    // A 7,50 credit for ANA tied to an order, its branch and product 101, through which the
    // customer, product and class variants reach it.
    f.db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
              " ORIGEM, VLR_MOVTO, COD_FIL_VDA, COD_PEDVDA, ITEM, COD_PROD) VALUES"
              " (1, 100, 3, 1, 'E', ?, '0', '0', 7.5, 2, 50, 1, 101)"_s,
              {QDate(2026, 3, 3)});
    auto *w = new TfrmVbRelExt(f.db);
    w->show();
    tarvo::testing::expectFitsClerkScreens(w, u"frm_vb_rel_ext"_s);
    std::optional<report::Document> impresso;
    QStringList abertas;
    // Replaces the opening of the dialogs. The name is added before counting, so the first opening
    // gives 1.
    w->abrePesquisa = [&](QDialog &d) {
        abertas << d.objectName();
        // The class search takes nothing the first time, the customer's the second.
        const int vez = int(abertas.count(d.objectName()));
        if (vez == 1 && d.objectName() != u"TfrmPesqClasse"_s) {
            d.show();
            tarvo::testing::expectFitsClerkScreens(&d, d.objectName().toLower());
        }
        // Customer: taken the first time, closed the second. Class: the reverse. Product: taken.
        const bool toma = d.objectName() == u"TfrmPesqClasse"_s ? vez > 1
                          : d.objectName() == u"TfrmPesqCli"_s  ? vez == 1
                                                                : true;
        // The class search that takes nothing also looks for "ZZZ", which no class contains.
        const QString texto = d.objectName() == u"TfrmPesqCli"_s    ? u"MERC"_s
                              : d.objectName() == u"TfrmPesqProd"_s ? u"ARR"_s
                              : toma                                ? u"GRA"_s
                                                                    : u"ZZZ"_s;
        pesquisa(d, texto, toma);
    };

    // Only the chosen variant's search; switching clears the chosen text.
    w->rbAnaCli->setChecked(true);
    EXPECT_TRUE(w->btnPesqCli->isEnabled());
    EXPECT_FALSE(w->btnPesqProd->isEnabled());
    // Printing without a customer is refused, so the returned text is empty.
    EXPECT_TRUE(imprime(*w, impresso).isEmpty());
    EXPECT_EQ(f.caixas.texts().value(0), u"Não foi informado o Cliente!"_s);
    // The customer search needs a seller.
    w->dblckPesqVendedor->setCurrentIndex(-1);
    // Without a seller the search stops at its message: the hook has recorded no dialog.
    w->actLocalizarExecute();
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(f.caixas.texts().value(1), u"Informe um vendedor!"_s);
    w->dblckPesqVendedor->setCurrentIndex(w->dblckPesqVendedor->findData(3));
    w->actLocalizar->trigger(); // Ctrl+L
    EXPECT_EQ(abertas, QStringList{u"TfrmPesqCli"_s});
    EXPECT_EQ(w->edtResPesq->text(), u"1-MERCADO BOM"_s);
    w->btnPesqCli->click(); // closed with "Fechar": the chosen text stays
    EXPECT_EQ(w->edtResPesq->text(), u"1-MERCADO BOM"_s);
    QString paginas = imprime(*w, impresso);
    for (const QString &t : {u"[ Extrato Analítico por Cliente ]"_s, u"Cliente: 1-MERCADO BOM"_s,
                             u"Vendedor: ANA"_s, u"7,50"_s})
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString();
    ASSERT_TRUE(impresso.has_value());
    // Wider than high, so the customer variant is laid out in landscape.
    EXPECT_GT(impresso->setup.widthMm, impresso->setup.heightMm); // across the page
    fotografa(*impresso, u"frm_vb_rel_ext_analitico_cliente"_s);

    w->rbAnaProd->setChecked(true);
    // The customer's text must not survive, or it would be read as a product.
    EXPECT_TRUE(w->edtResPesq->text().isEmpty());
    w->btnPesqProd->click();
    EXPECT_EQ(w->edtResPesq->text(), u"101-ARROZ"_s); // the company's product
    EXPECT_TRUE(imprime(*w, impresso).contains(u"Produto: 101-ARROZ"_s));

    // The class search: nothing matching takes nothing; the company's class is taken.
    w->rbAnaCla->setChecked(true);
    w->btnPesqCla->click();
    EXPECT_TRUE(w->edtResPesq->text().isEmpty());
    // The second opening searches for "GRA" and takes company 1's class 9, not company 2's class
    // 8.
    w->btnPesqCla->click();
    EXPECT_EQ(w->edtResPesq->text(), u"9-GRAOS"_s);
    paginas = imprime(*w, impresso);
    EXPECT_TRUE(paginas.contains(u"Classe: GRAOS"_s));
    EXPECT_TRUE(paginas.contains(u"ARROZ"_s));

    w->rbSinII->setChecked(true);
    EXPECT_FALSE(w->btnPesqCla->isEnabled());
    paginas = imprime(*w, impresso);
    // The summary is not bound to a customer or product: ANA's 50,00 and 7,50 with BIA's nothing
    // give 57,50.
    for (const QString &t : {u"[ Extrato Sintético - Por Vendedor ]"_s, u"3 ANA"_s, u"4 BIA"_s,
                             u"Total Vendedores: 2"_s, u"Saldo Atual Total: 57,50"_s})
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString();
    ASSERT_TRUE(impresso.has_value());
    fotografa(*impresso, u"frm_vb_rel_ext_sintetico_ii"_s);
    // Created with new and held by a raw pointer, so it is deleted here while the database is
    // still alive.
    delete w;
}

// Limits user 7 to the sellers of supervisor 2. BIA is the one such seller, so ANA must be missing
// from the lookup and from the summary, even though she holds the balance.
TEST(TfrmVbRelExt, ARestrictedUserPrintsOneOfHisSellers)
{
    Verba f;
    f.db.exec(u"UPDATE TUSUARIOS SET HABVISSUPER = 'S' WHERE COD_USER = 7"_s);
    f.db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 2 WHERE COD_VEND = 4"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_VISSUPER VALUES (1, 7, 2)"_s);
    auto *w = new TfrmVbRelExt(f.db);
    w->show();
    // A single seller in the lookup is also the one selected on opening.
    ASSERT_EQ(w->dblckPesqVendedor->count(), 1);
    EXPECT_EQ(w->dblckPesqVendedor->currentData().toInt(), 4);
    // Ctrl+Del empties the seller: the statement is refused.
    w->dblckPesqVendedor->setFocus();
    // The key goes to the combo itself, and the empty seller then makes the analytic print stop
    // with a message.
    QTest::keyClick(w->dblckPesqVendedor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w->dblckPesqVendedor->currentIndex(), -1);
    std::optional<report::Document> impresso;
    EXPECT_TRUE(imprime(*w, impresso).isEmpty());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe um vendedor!"_s});
    // Every seller's balance lists only his.
    w->rbSinII->setChecked(true);
    // The seller is still empty here: the summary does not need one and keeps to the user's own
    // sellers.
    const QString paginas = imprime(*w, impresso);
    EXPECT_TRUE(paginas.contains(u"4 BIA"_s));
    EXPECT_FALSE(paginas.contains(u"3 ANA"_s));
    EXPECT_TRUE(paginas.contains(u"Total Vendedores: 1"_s));
    delete w;
}

// Turns on the split into accounts and prints the same seller once per account. The period becomes
// required, and the balance is that of the chosen account.
TEST(TfrmVbRelExt, SplitIntoAccountsTheDayStatementTakesTheAccountAndThePeriod)
{
    Verba f;
    f.db.exec(u"UPDATE VD_VBPARAM SET TIPO_COMP_VERBA = 1 WHERE COD_EMP = 1"_s);
    // Today is taken from the database's clock, so the period is built from the server's date.
    const QDate hoje = f.db.serverDateTime().date();
    // Puts the one existing entry, ANA's 50, into account E.
    f.db.exec(u"UPDATE VD_VBEXTRATO SET COD_CONTA = 'E'"_s);
    auto *w = new TfrmVbRelExt(f.db);
    w->show();
    EXPECT_TRUE(w->cbbContaVerba->isEnabled());
    EXPECT_TRUE(w->ckbSYSPerObrigatorio->isChecked());
    std::optional<report::Document> impresso;
    // The period is required.
    EXPECT_TRUE(imprime(*w, impresso).isEmpty());
    // The missing period shows one message and nothing is printed.
    EXPECT_EQ(f.caixas.texts().size(), 1);
    w->dblckPesqVendedor->setCurrentIndex(w->dblckPesqVendedor->findData(3));
    // Yesterday to today, typed with a two-digit year, and expected on the page in that same form.
    w->mskDtIni->setText(hoje.addDays(-1).toString(u"dd/MM/yy"_s));
    w->mskDtFim->setText(hoje.toString(u"dd/MM/yy"_s));
    struct Caso {
        QString conta, saldo;
    };
    // Account E holds the 50,00 entry. Account V holds none, and its statement is still printed,
    // with a balance of 0,00.
    for (const Caso &c : {Caso{u"E - EMPRESA"_s, u"50,00"_s}, Caso{u"V - VERBA"_s, u"0,00"_s}}) {
        w->cbbContaVerba->setCurrentText(c.conta);
        const QString paginas = imprime(*w, impresso);
        EXPECT_TRUE(paginas.contains(u"Conta: "_s + c.conta)) << c.conta.toStdString();
        EXPECT_TRUE(paginas.contains(u"Período: "_s + w->mskDtIni->text() + u" até "_s +
                                     w->mskDtFim->text()));
        EXPECT_TRUE(paginas.contains(u"Saldo Atual: "_s + c.saldo)) << paginas.toStdString();
    }
    delete w;
}
