/*
 * Drives three treasury register windows against a throwaway database and checks what they show,
 * refuse and store. Each test builds a fixture that fills the tables and the process-wide
 * application context, then opens a window on that database. The tests trigger the window's own
 * actions and compare three things: the message boxes caught by the fixture, the window's fields
 * and lists, and the rows read back by SQL. The fixture must be created before its window and
 * outlive it, because the window works on the fixture's database.
 */
#include "treasury/ui/frm_cx_grupo.h"
#include "treasury/ui/frm_cx_param_lancamento.h"
#include "treasury/ui/frm_cx_parametros.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "commercial/commercial_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// User 7 "ANA" of company 1 with every right on the three registers; branches 1 "MATRIZ" and 2
// "LOJA", each with its events and a holder; the parameters of branch 1; a document type, a
// payment form and one posting rule.
struct Registros {
    // Declared first because db below is bound to what t.db() returns, and members are initialised
    // in declaration order. Moving it under db would read an object that is not built yet.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    receivables::registerReceivablesSchema,
                                    registerTreasurySchema}};
    db::Database &db = t.db();
    // Collects the text of the message boxes, so a test can compare them as a list. Tests clear it
    // between steps, since the comparisons are against the whole list and not just the last
    // message.
    tarvo::testing::ScriptedMessages caixas;

    Registros()
    {
        // The context is static and shared by every test in the process, so it is emptied before
        // this fixture's connection, company and user are put in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA')"_s);
        // Only the first element names std::pair; the type of the list is deduced from it and the
        // other braces convert to that type. The numbers 2, 6 and 7 are the same ones OpenAndFit
        // expects from item() of the three windows.
        for (const auto &[item, descricao] : {std::pair{2, u"Grupos"}, {6, u"Parâmetros"},
                                              {7, u"Parâmetros Lançamento"}}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                    " USO_ERP, PRODUTO) VALUES ('Caixa e Bancos', 1, ?, ?, 'S', 'S', 1)"_s,
                    {item, QString::fromUtf16(descricao)});
            // The rights row has to repeat the system, menu and item of the row above, with the
            // company and user of the context. The three 'S' values cover the include, change and
            // delete actions triggered in the tests.
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Caixa e Bancos', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO) VALUES"
                " (1, 1, 1, 'OPERACIONAL', 0)"_s);
        // Branch 2 has a single account that branch 1 lacks, so a list holding just "LOJA" shows
        // that the accounts were read for branch 2.
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED) VALUES"
                " (1, 1, '1.01', 'RECEBIMENTOS', 'C'), (1, 1, '2.01', 'PAGAMENTOS', 'D'),"
                " (1, 2, '9.01', 'LOJA', 'C')"_s);
        db.exec(u"INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, COD_CTA_LIQREC, COD_CTA_LIQPAG,"
                " HAB_LANCPARTIDADOBRADA, DT_INTEGRACAO) VALUES (1, 1, '1.01', '2.01', 'S', 0)"_s);
        // Each branch gets one holder with its own code and description, which lets a test tell
        // from the list alone which branch was used.
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA'), (1, 2, 4, 'CAIXA LOJA')"_s);
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'NF',"
                " 'NOTA FISCAL')"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO')"_s);
        db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, COD_FIL, TIPO_DOCTO, COD_FPG,"
                " COD_PORT) VALUES (1, 1, 1, 'NF', 1, 3)"_s);
    }
    // The destructor body runs before the members are destroyed, so the context lets go of the
    // connection while the database still exists.
    ~Registros() { db::TRyApplicationContext::ResetForTesting(); }

    // Builds and shows a window owned by the returned pointer. Delete-on-close is switched off
    // because otherwise Qt would delete the window on close and the unique_ptr would delete it a
    // second time.
    template <typename W> std::unique_ptr<W> janela()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }

    // Reads the headings from the grid's model in column order, so a comparison also fails on an
    // extra or swapped column. The grid must already have a model.
    static QStringList titulos(QTableView *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    static QStringList itens(QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    // Gives the first value of the query as an integer. It serves for plain columns as well as
    // counts: NewGroup reads TIPO through it.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

// Each register opens with its caption, rights item and list columns, fits the clerk's screens
// on both pages.
TEST(FrmCXRegistros, OpenAndFit)
{
    // One fixture serves the three windows. Each block destroys its window before the next one
    // opens, and the fixture goes last.
    Registros f;
    {
        auto w = f.janela<TfrmCXGrupo>();
        EXPECT_EQ(w->windowTitle(), u" :: Grupos ::"_s);
        EXPECT_EQ(w->item(), 2);
        EXPECT_EQ(Registros::titulos(w->dbGridMain),
                  (QStringList{u"Filial"_s, u"Código"_s, u"Descrição"_s}));
        tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXGrupo"_s);
        // Starting a new record brings up the detail page, so the second fit check measures that
        // page. The cancel then ends the entry before the window is destroyed.
        w->actNovo->trigger();
        tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXGrupo-detalhe"_s);
        w->actCancelar->trigger();
    }
    {
        auto w = f.janela<TfrmCXParametros>();
        EXPECT_EQ(w->windowTitle(), u" :: Parâmetros ::"_s);
        EXPECT_EQ(w->item(), 6);
        EXPECT_EQ(Registros::titulos(w->dbGridMain),
                  (QStringList{u"Filial"_s, u"Conta Liq. Rec."_s, u"Conta Liq. Pag."_s}));
        // The stored row holds only the code '2.01'; the expected text is the description of that
        // account, so this checks the lookup from code to name.
        EXPECT_EQ(w->adodtsCXParametros.FieldByName(u"CTA_LIQPAG_DESC"_s).AsString(),
                  u"PAGAMENTOS"_s);
        tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXParametros"_s);
        w->actAlterar->trigger();
        tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXParametros-detalhe"_s);
        w->actCancelar->trigger();
    }
    {
        auto w = f.janela<TfrmCXParamLancamento>();
        EXPECT_EQ(w->windowTitle(), u" :: Parametrização de Lançamentos ::"_s);
        EXPECT_EQ(w->item(), 7);
        EXPECT_EQ(Registros::titulos(w->dbGridMain),
                  (QStringList{u"Tipo Dcto."_s, u"Desc. Tipo Dcto."_s, u"Forma Pgto."_s,
                               u"Portador"_s}));
        // The rule stores holder 3, and "CAIXA" is the description of that holder in branch 1.
        EXPECT_EQ(w->adodtsCXParamLancamento.FieldByName(u"PORT_DESC"_s).AsString(),
                  u"CAIXA"_s);
        tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXParamLancamento"_s);
        w->actAlterar->trigger();
        tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXParamLancamento-detalhe"_s);
        w->actCancelar->trigger();
    }
}

// A new group starts as branch 1 and "Simples"; without a code the required check stops it;
// with one it is saved upper-cased, with no audit row.
TEST(FrmCXRegistros, NewGroup)
{
    Registros f;
    auto w = f.janela<TfrmCXGrupo>();
    w->actNovo->trigger();
    EXPECT_EQ(w->adodtsCXGrupo.FieldByName(u"COD_FIL"_s).AsInteger(), 1);
    EXPECT_EQ(w->dbcTipo->currentText(), u"Simples"_s);
    // Typed as key events in lower case, so the edit's own input handling takes part and the
    // capitals expected in the table must come from the program.
    QTest::keyClicks(w->dbeDescricao, u"transferencias"_s);
    w->actSalvar->trigger();
    // The refused save leaves the entry open: the code is typed next into the same record, and the
    // description entered before is still there when the second save succeeds. The single row
    // counted is the group inserted by the fixture.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Código deve ser preenchido(a) !"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_GRUPO"_s), 1);
    f.caixas.clear();
    QTest::keyClicks(w->dbeCodigo, u"7"_s);
    w->dbcTipo->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice made by the
    // user. It is emitted by hand so that code listening for that choice runs; the row is then
    // expected to hold TIPO 1.
    Q_EMIT w->dbcTipo->activated(1);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CX_GRUPO WHERE COD_GRUPO = 7"_s).toString(),
              u"TRANSFERENCIAS"_s);
    EXPECT_EQ(f.count(u"SELECT TIPO FROM CX_GRUPO WHERE COD_GRUPO = 7"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
}

// A second row for branch 1 is refused naming the branch and nothing is written; the accounts
// follow the branch; "Não" is stored "N" and shown again on the next change, with its audit row.
TEST(FrmCXRegistros, ParametersWindow)
{
    Registros f;
    auto w = f.janela<TfrmCXParametros>();
    w->actNovo->trigger();
    // The branch is not set here, yet the refusal names branch 1, so the new row already carries
    // it. The message pads the code to three digits: 1 becomes "001-MATRIZ".
    w->adodtsCXParametros.FieldByName(u"COD_CTA_LIQREC"_s).SetAsString(u"1.01"_s);
    w->adodtsCXParametros.FieldByName(u"COD_CTA_LIQPAG"_s).SetAsString(u"2.01"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Já existe um parâmetro cadastrado para a filial 001-MATRIZ. Operação"
                          " cancelada"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PARAMETROS"_s), 1);
    // Unlike the missing code in NewGroup, a duplicate branch ends the entry and returns the
    // window to browsing, so the next step has to start a new record again.
    EXPECT_TRUE(w->browseMode());
    f.caixas.clear();

    w->actNovo->trigger();
    w->adodtsCXParametros.FieldByName(u"COD_FIL"_s).SetAsInteger(2);
    // Setting the field in code moves no focus, so the handler for leaving the branch box is
    // called directly. It must come after the new value, because the account list is rebuilt from
    // the row's branch.
    w->dblFilialExit();
    EXPECT_EQ(Registros::itens(w->dblContaRec), QStringList{u"LOJA"_s});
    w->actCancelar->trigger();

    w->actAlterar->trigger();
    // The stored 'S' must come back as the "Sim" button before the test switches to the other one.
    EXPECT_TRUE(w->rdbPartidaSim->isChecked());
    w->rdbPartidaNao->setChecked(true);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT HAB_LANCPARTIDADOBRADA FROM CX_PARAMETROS"_s).toString(),
              u"N"_s);
    // Opening the row for change once more checks the way back, from the stored "N" to the checked
    // button.
    w->actAlterar->trigger();
    EXPECT_TRUE(w->rdbPartidaNao->isChecked());
    w->actCancelar->trigger();
    // One row is expected although the test also made a refused insert and two cancels: only the
    // change that was really saved leaves a 'SALVAR' record.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmCXParametros'"
                      " AND ACAO = 'SALVAR'"_s),
              1);
}

// The holders follow the row's branch; deleting a rule leaves its document type, payment form
// and holder; the search by holder finds the company's rules only.
TEST(FrmCXRegistros, PostingParametersWindow)
{
    Registros f;
    auto w = f.janela<TfrmCXParamLancamento>();
    w->rdbOpc1->setChecked(true);
    w->ckbPorSemelhanca->setChecked(true);
    // "CAIX" is just the start of "CAIXA", so the single hit depends on the partial match ticked
    // above. "BANCO" fits neither holder and must give an empty list rather than a message.
    w->edtTxtPesquisa->setText(u"CAIX"_s);
    w->PesquisaParametros(false);
    EXPECT_EQ(w->adodtsCXParamLancamento.RecordCount(), 1);
    w->edtTxtPesquisa->setText(u"BANCO"_s);
    w->PesquisaParametros(false);
    EXPECT_EQ(w->adodtsCXParamLancamento.RecordCount(), 0);
    w->PesquisaParametros(true);

    w->actNovo->trigger();
    EXPECT_EQ(Registros::itens(w->dblPortador), QStringList{u"CAIXA"_s});
    w->adodtsCXParamLancamento.FieldByName(u"COD_FIL"_s).SetAsInteger(2);
    // Same order as in the parameters window: first the branch in the row, then the exit handler.
    // The list must change from branch 1's holder to branch 2's, not show both.
    w->dblFilialExit();
    EXPECT_EQ(Registros::itens(w->dblPortador), QStringList{u"CAIXA LOJA"_s});
    w->adodtsCXParamLancamento.FieldByName(u"TIPO_DOCTO"_s).SetAsString(u"NF"_s);
    w->adodtsCXParamLancamento.FieldByName(u"COD_FPG"_s).SetAsInteger(1);
    w->adodtsCXParamLancamento.FieldByName(u"COD_PORT"_s).SetAsInteger(4);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PARAMLANCTO WHERE COD_FIL = 2 AND COD_PORT = 4"_s),
              1);

    // The rule just saved is in the table too, so the cursor is placed on rule 1 explicitly before
    // the delete acts on the current row.
    w->adodtsCXParamLancamento.Locate(u"COD_PARAM"_s, 1);
    // The answer has to be ready before the action is triggered, because the delete asks for
    // confirmation while it runs.
    f.caixas.answerYes();
    w->actExcluir->trigger();
    // Two rules less one leaves the rule of branch 2. The counts that follow still match the
    // fixture's rows: one document type, one payment form and two holders.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PARAMLANCTO"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_TIPODOCTO"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_FPG"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_PORTADOR"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA ="
                      " 'UF_frmCXParamLancamento' AND ACAO = 'EXCLUIR'"_s),
              1);
}
