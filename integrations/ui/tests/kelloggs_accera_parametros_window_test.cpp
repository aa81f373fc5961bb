/*
 * Exercises the parameter windows of Kelloggs, JDE, Genexis and Accera: browsing, editing, refused
 * saves, successful saves and, for Accera, cancelling. The fixture gives two companies parameter
 * rows and logs user 7 into company 1, so that a missing company filter shows up in the grid or in
 * the other company's data. Windows are opened through the sales menu caption and the form
 * registry. A test puts the window in edit mode with the alter action, types through a helper that
 * imitates user input, saves, and then reads the tables directly. A refused save keeps the window
 * in edit mode with the typed values, so later steps build on earlier ones.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "integrations/accera_parametros.h"
#include "integrations/integrations_schema.h"
#include "integrations/kelloggs_parametros.h"
#include "integrations/ui/frm_accera_parametros.h"
#include "integrations/ui/frm_genexis_parametros.h"
#include "integrations/ui/frm_kelloggs_parametros.h"
#include "integrations/ui/integrations_windows.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1 and company 2 with their rows; user 7 may alter the three routines.
struct Janelas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerIntegrationsSchema}};
    // A reference into t, which is why t comes first in the declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;

    Janelas()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        // Grants the rights by menu item, on which the alter action depends for this user.
        for (int item : {8, 10, 20})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 13, ?, 'S', 'S', 'S')"_s,
                    {item});
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, TIPO) VALUES"
                " (1, 1, 'VENDA', 'S'), (1, 4, 'BONIFICACAO', 'S')"_s);
        // Both companies get the same kinds of rows. Company 2 is never logged in; its rows are
        // there to show that listing and saving stay within company 1.
        for (int empresa : {1, 2}) {
            // The sale list is the company's own number, "1" or "2", so the Kelloggs test can tell
            // from the value whose row was written.
            GaranteParametrosKelloggsJde(db, empresa, {u"%1"_s.arg(empresa), {}, {}, {}});
            GaranteParametrosAccera(db, empresa, u"1"_s, {}, {}, {});
            db.exec(u"INSERT INTO VD_PARAM_GENEXIS (COD_EMP, COD_TIPO_MOVTO_VENDA, INF_PED_CANC,"
                    " VERSAO_LAYOUT_VENDAS) VALUES (?, '1', '1', '10')"_s,
                    {empresa});
        }
        // Comes after the loop because the password goes into company 1's JDE parameters, which
        // the loop has created.
        GravaSenhaFtpJde(db, 1, u"s3nha"_s);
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
    // Clears the context's pointer to the database before t is destroyed.
    ~Janelas() { db::TRyApplicationContext::ResetForTesting(); }

    // Opens a window by its menu caption and hands over ownership. A missing row or a form of
    // another class is reported here and also returned as null, so the tests still assert the
    // pointer before using it.
    template <typename Janela> std::unique_ptr<Janela> abre(const QString &caption)
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(caption);
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return nullptr;
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<Janela> w(qobject_cast<Janela *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        EXPECT_NE(w, nullptr);
        if (w) {
            // Stops Qt from deleting a window that the unique_ptr will delete.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

// Sets the text as if the user had typed it. QLineEdit emits textEdited for user input but not for
// setText, so the signal is sent by hand; otherwise handlers connected to it would not learn of
// the change.
void digita(QLineEdit *e, const QString &t)
{
    e->setText(t);
    Q_EMIT e->textEdited(t);
}

} // namespace

TEST(TfrmKelloggsParametros, ListsTheCompanysRowOnlyAndSavesAfterTheListChecks)
{
    Janelas j;
    auto w = j.abre<TfrmKelloggsParametros>(u"Kelloggs - Parâmetros"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Kelloggs - Parâmetros ::"_s);
    // The company's row can be altered but not added or deleted, so both actions are hidden.
    EXPECT_FALSE(w->actNovo->isVisible());
    EXPECT_FALSE(w->actExcluir->isVisible());
    // Two rows are in the table; the grid shows the one of the logged-in company.
    EXPECT_EQ(w->dbGridMain->model()->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmKelloggsParametros"_s);
    // Browsing: the folder button does nothing.
    w->btnDriArqIntClick();
    EXPECT_TRUE(j.arquivos.pedidos().isEmpty());

    w->actAlterar->trigger();
    // Real key events are sent here, since setText would bypass the filtering of typed keys. The
    // letter and the semicolon are dropped and the stored "1" stays.
    QTest::keyClicks(w->dbedtTipoMovtoVenda, u"a;"_s);
    EXPECT_EQ(w->dbedtTipoMovtoVenda->text(), u"1"_s);
    // Digits and commas pass the key filter, so the form of the list is checked on saving: "1,,5"
    // has an empty item between its commas.
    digita(w->dbedtTipoMovtoVenda, u"1,,5"_s);
    w->actSalvarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Tipo(s) de Movimento para venda inválido(s)!"_s});
    // The fixture inserts movement types 1 and 4 but no 5, and the list is still accepted: the
    // save checks how the list is written, not whether the codes exist.
    digita(w->dbedtTipoMovtoVenda, u"1,4,5"_s);
    const QString pasta = QDir::tempPath() + u"/kelloggs"_s;
    j.arquivos.choose(pasta);
    w->btnDriArqIntClick();
    // The chosen folder is stored with native separators and one added at the end, so
    // /tmp/kelloggs becomes /tmp/kelloggs/ on Linux.
    EXPECT_EQ(w->dbedtDirArqInt->text(), QDir::toNativeSeparators(pasta) + QDir::separator());
    w->actSalvarExecute();
    // Still the one message from the refused save: a successful save says nothing.
    EXPECT_EQ(j.caixas.texts().size(), 1);
    EXPECT_EQ(j.db.scalar(u"SELECT TIPO_MOVTO_VENDA FROM VD_PARAM_KELLOGGS WHERE COD_EMP = 1"_s)
                  .toString(),
              u"1,4,5"_s);
    // Company 2 keeps its own "2", which shows that the update was limited to company 1.
    EXPECT_EQ(j.db.scalar(u"SELECT TIPO_MOVTO_VENDA FROM VD_PARAM_KELLOGGS WHERE COD_EMP = 2"_s)
                  .toString(),
              u"2"_s);
}

TEST(TfrmJdeParametros, NeverReadsTheFtpPasswordAndKeepsItOnSave)
{
    Janelas j;
    // Takes the stored value straight from the table before the window opens, to compare it after
    // the save.
    const QString selada =
        j.db.scalar(u"SELECT FTP_SENHA FROM VD_PARAM_JDE WHERE COD_EMP = 1"_s).toString();
    auto w = j.abre<TfrmJdeParametros>(u"JDE - Parâmetros"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: JDE - Parâmetros ::"_s);
    EXPECT_TRUE(w->rbClassificacao->isChecked());
    EXPECT_EQ(w->dbGridMain->model()->rowCount(), 1);
    // Goes through the headers because a column can be in the grid's model without being visible
    // on screen.
    for (int c = 0; c < w->dbGridMain->model()->columnCount(); ++c)
        EXPECT_NE(w->dbGridMain->model()->headerData(c, Qt::Horizontal).toString(),
                  u"FTP_SENHA"_s);
    w->pgcPrincipal->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmJdeParametros"_s);
    w->actAlterar->trigger();
    // Uses click() rather than setChecked() since it also emits clicked, as a user's choice would.
    w->rbAtividade->click();
    // A comma at the end leaves an empty last item, which is refused like one in the middle.
    digita(w->dbedtTipoMovtoTransf, u"9,"_s);
    w->actSalvarExecute();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Tipo(s) de Movimento para transferência inválido(s)!"_s});
    digita(w->dbedtTipoMovtoTransf, u"9"_s);
    w->actSalvarExecute();
    // Proves that the save really reached the table; without this, an unchanged password below
    // would prove nothing.
    EXPECT_EQ(j.db.scalar(u"SELECT TIPO_IMPRESSAO_SETOR FROM VD_PARAM_JDE WHERE COD_EMP = 1"_s)
                  .toString(),
              u"1"_s);
    EXPECT_EQ(j.db.scalar(u"SELECT FTP_SENHA FROM VD_PARAM_JDE WHERE COD_EMP = 1"_s).toString(),
              selada);
}

TEST(TfrmGenexisParametros, EditsTheExistingRowWithTheSaleListRequired)
{
    Janelas j;
    auto w = j.abre<TfrmGenexisParametros>(u"Genexis - Parâmetros"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Parâmetros Genexis ::"_s);
    w->pgcPrincipal->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmGenexisParametros"_s);
    w->pgcGenexis->setCurrentIndex(1);
    // The inner tabs hide one another, so the second one is shown and captured separately before
    // going back to the first.
    tarvo::testing::salvaFoto(w->grab().toImage(), u"frmGenexisParametros-servico"_s);
    w->pgcGenexis->setCurrentIndex(0);
    // Outside edit mode the folder button does not open the dialog.
    w->btnDirArqServClick();
    EXPECT_TRUE(j.arquivos.pedidos().isEmpty());
    w->actAlterar->trigger();
    // Cases of refused lists: no sale type at all, an empty item in the middle, an empty item at
    // the end, and a good sale list with a bad bonus list. The last one gets as far as the bonus
    // check because the sale list before it is valid.
    const struct {
        const char16_t *venda;
        const char16_t *bonif;
        const char16_t *mensagem;
    } casos[] = {{u"", u"", u"Informe ao menos um Tipo de Movimento para Venda!"},
                 {u"2,,5", u"", u"Tipo(s) de Movimento para venda inválido(s)!"},
                 {u"2,5,", u"", u"Tipo(s) de Movimento para venda inválido(s)!"},
                 {u"2,5,9", u"3,", u"Tipo(s) de Movimento para bonificação inválido(s)!"}};
    QStringList esperadas;
    for (const auto &c : casos) {
        digita(w->dbedtTipoMovtoVenda, QString::fromUtf16(c.venda));
        digita(w->dbedtTipoMovtoBonif, QString::fromUtf16(c.bonif));
        // No cancel is needed between cases, because a refused save stays in edit mode and the
        // next case overwrites both fields.
        w->actSalvarExecute();
        esperadas << QString::fromUtf16(c.mensagem);
    }
    // Compares the whole list, so each case must give exactly one message and in this order.
    EXPECT_EQ(j.caixas.texts(), esperadas);
    // The bonus list may be empty, unlike the sale list. The sale field still holds "2,5,9" from
    // the last case, and that is the value found in the table below.
    digita(w->dbedtTipoMovtoBonif, QString());
    j.arquivos.choose(u"/srv/genexis"_s);
    w->btnDirArqServClick();
    // Found by its object name, which is made of the column name and the value that the button
    // stores.
    w->findChild<QRadioButton *>(u"VERSAO_LAYOUT_VENDAS_11"_s)->click();
    w->actSalvarExecute();
    EXPECT_EQ(j.caixas.texts().size(), esperadas.size());
    QSqlQuery q = j.db.exec(u"SELECT COD_TIPO_MOVTO_VENDA, DIR_ARQ_SERV, VERSAO_LAYOUT_VENDAS,"
                            " INF_PED_CANC FROM VD_PARAM_GENEXIS WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"2,5,9"_s);
    // Stored as chosen, without the closing separator that the Kelloggs window adds.
    EXPECT_EQ(q.value(1).toString(), u"/srv/genexis"_s);
    EXPECT_EQ(q.value(2).toString(), u"11"_s);
    // This field was not touched and keeps its seeded value; trimming ignores any padding from the
    // column.
    EXPECT_EQ(q.value(3).toString().trimmed(), u"1"_s);
}

TEST(TfrmAcceraParametros, FreeFieldRowsAreSavedWithTheRowAndCancelLeavesThem)
{
    Janelas j;
    auto w = j.abre<TfrmAcceraParametros>(u"Accera - Parâmetros"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Accera - Parâmetros ::"_s);
    w->actAlterar->trigger();
    EXPECT_EQ(w->grdCamposLivres->rowCount(), 1); // the first row started
    // Adds a second row, both still blank, so the save below has something to complain about.
    w->btnAdicionaClick();
    w->pgcPrincipal->setCurrentIndex(1);
    w->rbCampoLivreSim->click();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmAcceraParametros"_s);
    w->actSalvarExecute();
    // The free-field problems are gathered into one message instead of stopping at the first.
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"- Campo livre não pode estar em branco\n\n"
                          "- Identificador do campo livre não pode estar em branco\n\n"
                          "- Identificador dos demais tipos não pode estar em branco\n"_s});
    // Cancelling after adding rows leaves the table as it was.
    w->actCancelar->trigger();
    EXPECT_EQ(j.db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_ACCERA_MOV_CAMPO_LIVRE"_s).toInt(), 0);
    // The grid is emptied as well, so the rows that were added do not linger outside edit mode.
    EXPECT_EQ(w->grdCamposLivres->rowCount(), 0);

    // Two rows of one type: the free-field write fails and the row is not saved either.
    w->actAlterar->trigger();
    // Editing starts with one row again; this adds the second, giving the indexes 0 and 1 used in
    // the loop.
    w->btnAdicionaClick();
    w->rbCampoLivreSim->click();
    // Fills both identifiers, so the checks pass this time and the save goes on to the database.
    digita(w->dbedtIdentCampoLivre, u"TIPO_OPER"_s);
    digita(w->dbedtDemaisMovim, u"OUTROS"_s);
    digita(w->dbedtTipoMovtoVenda, u"1,4"_s);
    for (int i = 0; i < 2; ++i) {
        // Column 0 holds a combo box for the type and column 1 plain text. Picking index 1 in both
        // rows makes the duplicate that the write rejects.
        qobject_cast<QComboBox *>(w->grdCamposLivres->cellWidget(i, 0))->setCurrentIndex(1);
        w->grdCamposLivres->item(i, 1)->setText(u"VENDA"_s);
    }
    w->actSalvarExecute();
    // The earlier validation message plus the new error.
    ASSERT_EQ(j.caixas.texts().size(), 2);
    // Compares the fixed beginning alone, since the database's own error text follows it.
    EXPECT_TRUE(j.caixas.texts().last().startsWith(
        u"ERRO ao salvar as informações!\rMsg.Original: "_s));
    // The typed "1,4" is not there: the parameter row and the free-field rows are saved together
    // or not at all.
    EXPECT_EQ(j.db.scalar(u"SELECT TIPO_MOVTO_VENDA FROM VD_PARAM_ACCERA WHERE COD_EMP = 1"_s)
                  .toString(),
              u"1"_s);
    // The window is still editing with the values typed before, so giving the second row a
    // different type is enough for the save to succeed.
    qobject_cast<QComboBox *>(w->grdCamposLivres->cellWidget(1, 0))->setCurrentIndex(2);
    w->grdCamposLivres->item(1, 1)->setText(u"BONIF"_s);
    w->actSalvarExecute();
    EXPECT_EQ(j.caixas.texts().size(), 2);
    EXPECT_EQ(j.db.scalar(u"SELECT TIPO_MOVTO_VENDA FROM VD_PARAM_ACCERA WHERE COD_EMP = 1"_s)
                  .toString(),
              u"1,4"_s);
    const auto campos = LeCamposLivresAccera(j.db, 1);
    // Asserted because the next checks index the second entry.
    ASSERT_EQ(campos.size(), 2);
    // The second combo choice, index 2, is stored as type 4, so the table holds a code of its own
    // and not the position in the list.
    EXPECT_EQ(campos[1].tipo, 4);
    EXPECT_EQ(campos[1].campoLivre, u"BONIF"_s);
    // "Não" disables the group and skips the checks.
    w->rbCampoLivreNao->setChecked(true);
    EXPECT_FALSE(w->grbCampoLivre->isEnabled());
}
