/*
 * Drives the portfolio register, its free-text SQL dialog and its unlock dialog the way a clerk
 * would, and checks fields, message boxes and stored rows. Each test builds its own seeded
 * fixture, opens the window through janela() and triggers its actions. An action that asks for the
 * password runs a modal dialog before trigger() returns, so senhas() and the scripted yes/no
 * answers must be queued first. f.boxes collects the message texts; tests clear it between steps
 * so that a later comparison sees only the new ones.
 */
#include "collection/ui/frm_carteira_cobranca.h"

#include "collection/carteira_cobranca.h"
#include "collection/cobranca_rotinas.h"
#include "collection/ui/frm_desblq_alt_cart_cobr.h"
#include "collection/ui/frm_texto_livre_boleto.h"
#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "framework/core/password_hash.h"
#include "framework/db/dataset_model.h"
#include "framework/db/transaction.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// User 7 ("certa") may insert, alter and delete in the register; bank 237 with portfolio 009
// (all save checks met) whose code a boleto parameter uses, and portfolio 033/101 unused.
struct Fixture : tarvo::collection::testing::JanelaCobrancaFixture {
    Fixture()
    {
        // Must come before the hashPassword() call below, so that the stored hash is made under
        // the minimum limits. The constructor runs once per test, so an expensive hash would be
        // paid for each time.
        setPasswordHashLimits(minimumPasswordHashLimits());
        // The name set here reappears in the messages: tests expect texts that begin with "ANA",
        // both from the help buttons and from the free-text dialog.
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Only the hash goes into the table. Tests type the plain "certa" to pass the unlock
        // dialog and "errada" to fail it.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, SENHA, NOME) VALUES"
                " (1, 7, ?, 'ANA')"_s,
                {hashPassword(u"certa"_s)});
        // This right covers the register itself. It isn't enough to alter or insert: the unlock
        // right is a separate row, added by direitoDesbloqueio().
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 1, 9, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME, BANCO_FIDC) VALUES"
                " (1, '237', 'BRADESCO', 'S'), (1, '033', 'SANTANDER', 'N')"_s);
        SemeiaTiposCobrancaRy(db, 1);
        seedDireitoDesbloqueioCarteira(db);
        // The two portfolios differ in print engine too: 'Ry' for 009 and 'ACBR' for 101. The
        // layout type test depends on 009 starting as 'Ry'. NOSSONUMERO and the directories are
        // left out, so they are still blank when a test edits a row.
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO)"
                " VALUES (1, '237', '009', 'BRADESCO FIDC', 'Ry'),"
                " (1, '033', '101', 'SANTANDER', 'ACBR')"_s);
        // This row is what makes 237/009 a portfolio in use, so deleting it or changing its bank
        // is refused. 033/101 has no such row and can be deleted.
        db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR)"
                " VALUES (1, 4, 1, 'DM', '237', '009')"_s);
        registerCarteiraCobrancaWindows();
    }

    // Kept out of the constructor so that tests can also run without the unlock right. The menu
    // key comes from direitoDesbloqueioCarteira() instead of being repeated here, so the grant
    // follows that routine if its key changes.
    void direitoDesbloqueio()
    {
        const app::MenuRoutine d = direitoDesbloqueioCarteira();
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, ?, ?, 'S', 'S', 'S')"_s,
                {d.system, d.menu, d.item});
    }

    // Builds the window by class name, as the application does, and hands ownership to the caller.
    // The class must already be registered, which the fixture's constructor does.
    std::unique_ptr<TfrmCarteiraCobranca> janela()
    {
        auto *w = qobject_cast<TfrmCarteiraCobranca *>(CriaFormPorNome(u"TfrmCarteiraCobranca"_s));
        EXPECT_NE(w, nullptr);
        // The unique_ptr returned below deletes the window. If closing deleted it as well, the
        // pointer would be freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Called directly because the window isn't shown here. The portfolio rows are loaded once
        // this returns, so tests can locate one at once.
        w->FormShow();
        return std::unique_ptr<TfrmCarteiraCobranca>(w);
    }

    // The next unlock dialog gets these passwords in turn, then Cancelar when `cancela`.
    void senhas(const QStringList &tentativas, bool cancela = false)
    {
        // A zero timer fires when an event loop next runs, which here is the dialog's own modal
        // loop. The call therefore has to precede the trigger() that opens the dialog. The
        // captures are copies because senhas() has returned by the time the lambda runs.
        QTimer::singleShot(0, [tentativas, cancela] {
            auto *d = qobject_cast<TfrmDesblqAltCartCobr *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            // All attempts go into the same dialog, which stays open after a refused one. An empty
            // string followed by "errada" gives "Informe a senha !" and then "Senha inválida !".
            for (const QString &s : tentativas) {
                d->edtSenha->setText(s);
                d->btnConfirmar->click();
            }
            // Needed when the last attempt is wrong: nothing else would close the dialog, and
            // trigger() would never return.
            if (cancela)
                d->btnCancelar->click();
        });
    }

    // Moves the dataset to the portfolio, because the actions work on the current record. The code
    // alone identifies a row here, as 009, 101 and the 102 that some tests add are all different.
    void seleciona(TfrmCarteiraCobranca &w, const QString &carteira)
    {
        ASSERT_TRUE(w.adodtsCarteira.Locate(u"COD_CAR"_s, carteira));
    }
};

TEST(FrmCarteiraCobranca, OpensByClassWithItsCaptionsAndFits)
{
    Fixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Carteira de Cobrança ::"_s);
    QStringList titulos;
    // tabText() returns the caption with its '&' shortcut marks, so the expected list pins the
    // shortcut letters as well as the words and the page order.
    for (int i = 0; i < w->pgcDetalhe->count(); ++i)
        titulos << w->pgcDetalhe->tabText(i);
    EXPECT_EQ(titulos, (QStringList{u"...&Dados Bancários..."_s, u"...&Layout do Boleto..."_s,
                                    u"...&Config.Adicionais..."_s, u"...Caixas e &Bancos..."_s,
                                    u"...Dire&tórios..."_s, u"FIDC"_s}));
    QStringList colunas;
    for (int c = 0; c < w->model()->columnCount(); ++c)
        colunas << w->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(colunas, (QStringList{u"Carteira"_s, u"Descrição"_s, u"Banco"_s, u"Agência"_s,
                                    u"Conta Corrente"_s, u"Tipo Data Pagto"_s}));
    EXPECT_EQ(w->adodtsCarteira.RecordCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCarteiraCobranca"_s);

    // Opened at its hint (as the window opener does on the MDI area), no page scrolls sideways.
    const QSize area = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    // The hint itself has to fit the width. Otherwise boundedTo() on the next line would quietly
    // narrow the window and the scroll checks would no longer describe its natural size.
    EXPECT_LE(w->sizeHint().width(), area.width());
    w->resize(w->sizeHint().boundedTo(area));
    w->show();
    // The detail pages are nested in this outer tab. It has to be current for the inner pages to
    // be shown and laid out.
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    for (int i = 0; i < w->pgcDetalhe->count(); ++i) {
        SCOPED_TRACE(w->pgcDetalhe->tabText(i).toStdString());
        w->pgcDetalhe->setCurrentIndex(i);
        // Lets the pending layout of the newly chosen page run. Before that, the scroll bar range
        // could still belong to an earlier size.
        QCoreApplication::processEvents();
        auto *rolagem = qobject_cast<QScrollArea *>(w->pgcDetalhe->widget(i));
        ASSERT_NE(rolagem, nullptr);
        // A maximum of 0 means the content is no wider than the viewport.
        EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0);
    }
    // The portfolio kind shows its meaning and stores its value.
    auto *tipo = w->findChild<QComboBox *>(u"cbbTIPO_CARTEIRA"_s);
    ASSERT_NE(tipo, nullptr);
    // findData() looks for the stored value and itemText() gives the words shown for it. A value
    // that is missing from the list yields index -1 and an empty text, so the comparison fails.
    EXPECT_EQ(tipo->itemText(tipo->findData(u"tctSimples"_s)), u"Sem Registro"_s);
    EXPECT_EQ(tipo->itemText(tipo->findData(u"tctRegistrada"_s)), u"Registrada"_s);
    auto *carac = w->findChild<QComboBox *>(u"cbbCARAC_TITULO"_s);
    ASSERT_NE(carac, nullptr);
    for (const auto &[valor, texto] :
         {std::pair{u"tcSimples"_s, u"Simples"_s}, {u"tcCaucionada"_s, u"Caucionada"_s},
          {u"tcVendor"_s, u"Vendor"_s}})
        EXPECT_EQ(carac->itemText(carac->findData(valor)), texto);
}

TEST(FrmCarteiraCobranca, NovoAfterTheUnlockShowsTheDefaults)
{
    Fixture f;
    f.direitoDesbloqueio();
    auto w = f.janela();
    f.senhas({u"certa"_s});
    w->actNovo->trigger();
    ASSERT_EQ(w->adodtsCarteira.State(), db::DatasetState::Insert);
    // The grant doesn't outlast the action it was given for. The last test in this file alters
    // after inserting and has to answer a second password dialog.
    EXPECT_FALSE(w->DesbloqueioConfirmado);
    const auto campo = [&w](const char *c) {
        return w->adodtsCarteira.FieldByName(QLatin1String(c)).Value();
    };
    EXPECT_EQ(campo("TIPO_IMPRESSAO").toString(), u"ACBR"_s);
    EXPECT_EQ(campo("LAYOUT_ARQ_REM").toString(), u"CNAB400"_s);
    EXPECT_EQ(campo("TIPODOCCOB").toString(), u"DM"_s);
    EXPECT_EQ(campo("EXTREMESSA").toString(), u".TXT"_s);
    EXPECT_EQ(campo("EXTREMESSAPOSCAP").toString(), u".OK"_s);
    EXPECT_EQ(campo("SEQ_REMESSA").toInt(), 1);
    EXPECT_EQ(campo("MARG_SUP_BOLETO").toInt(), 5);
    EXPECT_EQ(campo("NOVO_MODELO_CAP").toString(), u"S"_s);
    // isHidden() tells whether the box itself was hidden. isVisible() would be false for every
    // control here, since the window is never shown.
    EXPECT_TRUE(w->chkNovoModeloCap->isHidden());
    EXPECT_EQ(w->grdDadosAdicionais->rowCount(), 0);
    // The radio button follows the TIPO_IMPRESSAO default of "ACBR" checked above.
    EXPECT_TRUE(w->findChild<QRadioButton *>(u"rdbModeloACBR"_s)->isChecked());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(FrmCarteiraCobranca, UnlockRefusals)
{
    Fixture f;
    auto w = f.janela();
    // Without the unlock right no password is asked.
    w->actAlterar->trigger();
    // Nothing is queued with senhas() at this point, and the single text in the list shows that
    // the refusal came without any password message.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Impossível prosseguir com a alteração !"_s});
    w->actNovo->trigger();
    EXPECT_EQ(f.boxes.last().text, u"Impossível prosseguir com a inserção !"_s);
    EXPECT_EQ(w->adodtsCarteira.State(), db::DatasetState::Browse);

    // Granted while the window is already open, and the next trigger does ask for the password.
    // The right is thus read when the action runs, not when the window opens.
    f.direitoDesbloqueio();
    f.boxes.clear();
    f.senhas({QString(), u"errada"_s}, true);
    w->actAlterar->trigger();
    // The blank password and the wrong one each give a message inside the dialog. After Cancelar
    // the window adds its own refusal, so the order of the three texts matters.
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Informe a senha !"_s, u"Senha inválida !"_s,
                                            u"Impossível prosseguir com a alteração !"_s}));
    EXPECT_EQ(w->adodtsCarteira.State(), db::DatasetState::Browse);
}

TEST(FrmCarteiraCobranca, APortfolioABoletoParameterUsesIsNotDeleted)
{
    Fixture f;
    f.direitoDesbloqueio();
    auto w = f.janela();
    f.seleciona(*w, u"009"_s);
    // The link to the boleto parameter is checked before the password. No answer is queued here,
    // and the refusal is the only message.
    w->actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Existe um parâmetro de boleto vinculado à essa"
                                           " carteira de cobrança! Exclusão não permitida!"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB"_s).toInt(), 2);

    // An unused one asks the password, then the confirmation, and leaves an audit record.
    f.boxes.clear();
    f.seleciona(*w, u"101"_s);
    f.senhas({u"certa"_s});
    // Both answers are queued before the trigger, because the password dialog and the confirmation
    // both run inside that one call.
    f.boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB"_s).toInt(), 1);
    EXPECT_EQ(w->statusText(), u"Excluido"_s);
}

TEST(FrmCarteiraCobranca, SavingANewPortfolioStoresItsEntriesUnderItsKey)
{
    Fixture f;
    f.direitoDesbloqueio();
    auto w = f.janela();
    f.senhas({u"certa"_s});
    w->actNovo->trigger();
    ASSERT_EQ(w->adodtsCarteira.State(), db::DatasetState::Insert);
    // Values are written straight to the dataset fields, without the edit controls. Together with
    // the insert defaults they satisfy the save checks for 033/102, so blanking one of them may
    // stop the save.
    for (const auto &[c, v] :
         QList<std::pair<const char *, QVariant>>{{"COD_BAN", u"033"_s},
                                                  {"COD_CAR", u"102"_s},
                                                  {"DESCRICAO", u"SANTANDER 2"_s},
                                                  {"CARTEIRA", u"101"_s},
                                                  {"NOSSONUMERO", 1},
                                                  {"DIRREMESSA", u"/rem"_s},
                                                  {"DIRRETORNO", u"/ret"_s},
                                                  {"DIRARQLOGOTIPO", u"/logo"_s},
                                                  {"DIR_IMPRESSAO_ACBR", u"/modelo"_s}})
        w->adodtsCarteira.FieldByName(QLatin1String(c)).SetValue(v);
    // Called by hand once the bank is set, and it leaves a non-zero COD_TIPO_COBRANCA in the
    // record being inserted. The other test that creates a portfolio does the same before saving.
    w->CarregaTiposCobranca();
    EXPECT_NE(w->adodtsCarteira.FieldByName(u"COD_TIPO_COBRANCA"_s).AsInteger(), 0);
    // A new portfolio starts with an empty grid, so the added row is row 0. The entry is typed
    // before the portfolio itself is stored, and must still end up under the key 1/033/102.
    w->btnAdicionarClick();
    w->grdDadosAdicionais->item(0, 0)->setText(u"RetiraAcentosArqRemessa"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(EntradasCarteira(f.db, {1, u"033"_s, u"102"_s}),
              QStringList{u"RetiraAcentosArqRemessa"_s});
    // SEQ_REMESSA isn't among the fields set above, so the stored 1 is the default given on
    // insertion.
    EXPECT_EQ(f.db.scalar(u"SELECT SEQ_REMESSA FROM CB_CARCOB WHERE COD_CAR = '102'"_s).toInt(), 1);
}

TEST(FrmCarteiraCobranca, ABankChangeABoletoParameterBlocksIsRefusedWithTwoMessages)
{
    Fixture f;
    f.direitoDesbloqueio();
    auto w = f.janela();
    f.seleciona(*w, u"009"_s);
    f.senhas({u"certa"_s});
    w->actAlterar->trigger();
    ASSERT_EQ(w->adodtsCarteira.State(), db::DatasetState::Edit);
    // The bank is part of the key that the boleto parameter refers to. Changing 237 to 033 would
    // leave that parameter pointing at a portfolio that no longer exists.
    w->adodtsCarteira.FieldByName(u"COD_BAN"_s).SetValue(u"033"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Existe um parâmetro de boleto vinculado à essa carteira de cobrança!"
                           " Alteração não permitida!"_s,
                           u"Existe um parâmetro de boleto vinculado à essa carteira! Alteração"
                           " não permitida!"_s}));
    // A refused save keeps the edit open, so the user can correct the bank without unlocking
    // again. The stored row still has bank 237, as the next check shows.
    EXPECT_EQ(w->adodtsCarteira.State(), db::DatasetState::Edit);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_BAN = '237'"_s).toInt(), 1);

    // Back on its bank, the save goes on to the other checks: the first blank one is focused
    // and marked.
    f.boxes.clear();
    w->adodtsCarteira.FieldByName(u"COD_BAN"_s).SetValue(u"237"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // isVisibleTo() asks whether the label would appear if the window were shown, which suits a
    // window that is never shown here.
    EXPECT_TRUE(w->lblCamposObrigatorios->isVisibleTo(w.get()));
    // The seeded row has no NOSSONUMERO, so this is the field that gets marked. The tooltip
    // carries the mark, and no message box appears.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtNOSSONUMERO"_s)->toolTip(),
              u"Campo obrigatório ou inconsistente"_s);
}

TEST(FrmCarteiraCobranca, CancelarAfterAddingEntriesStoresNone)
{
    Fixture f;
    f.direitoDesbloqueio();
    auto w = f.janela();
    f.seleciona(*w, u"101"_s);
    f.senhas({u"certa"_s});
    w->actAlterar->trigger();
    w->btnAdicionarClick();
    w->grdDadosAdicionais->item(0, 0)->setText(u"Sofisa"_s);
    // Confirms that the entry had reached the grid. Without this, the empty table after cancelling
    // would prove nothing.
    EXPECT_EQ(w->entradas(), QStringList{u"Sofisa"_s});
    w->actCancelar->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_CONFIG_ADIC"_s).toInt(), 0);
    EXPECT_EQ(w->adodtsCarteira.State(), db::DatasetState::Browse);
}

TEST(FrmCarteiraCobranca, TheLayoutTypesOfferFundTypesOnlyToTheOwnEngineOfAFundBank)
{
    Fixture f;
    auto w = f.janela();
    const auto tipos = [&w] {
        QStringList out;
        // Starts at 1 to leave the list's first item out of the comparison. If nothing else is
        // offered, the result is an empty list.
        for (int i = 1; i < w->cbbTipoCobranca->count(); ++i)
            out << w->cbbTipoCobranca->itemText(i);
        return out;
    };
    f.seleciona(*w, u"009"_s);
    w->AbreConfigAdicionais();
    EXPECT_EQ(tipos(), QStringList{u"cobFidcBradesco"_s});
    // Bank 237 still has BANCO_FIDC = 'S' and only the print engine changes, so the loss of
    // cobFidcBradesco comes from the engine. The update bypasses the window's dataset, which is
    // why the rows are searched again and 009 is located again before the page is reopened.
    f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'ACBR' WHERE COD_CAR = '009'"_s);
    w->PesquisaCarteiras(true);
    f.seleciona(*w, u"009"_s);
    w->AbreConfigAdicionais();
    EXPECT_EQ(tipos(), QStringList());
}

TEST(FrmCarteiraCobranca, EditControlsFollowTheirRules)
{
    Fixture f;
    f.direitoDesbloqueio();
    f.db.exec(u"INSERT INTO CR_PARAMETROS (HAB_AGRUPAMENTO_BOL_ROMCARGA) VALUES ('S')"_s);
    auto w = f.janela();
    // escolhePasta() returns a reference to a chooser shared by all instances of the window. The
    // original is kept and put back below, because the replacement refers to the local list and
    // must not outlive this test.
    auto escolhe = TfrmCarteiraCobranca::escolhePasta();
    // The scripted folder choices, taken in order: an empty string stands for a dialog left
    // without a choice, and the second has blanks around it to show that they are trimmed.
    QStringList pastas{QString(), u" /srv/remessa "_s};
    TfrmCarteiraCobranca::escolhePasta() = [&pastas](QWidget *) { return pastas.takeFirst(); };
    auto *botao = w->findChild<QPushButton *>(u"btnPastaDIRREMESSA"_s);
    ASSERT_NE(botao, nullptr);
    botao->click(); // browsing: no dialog
    // Both choices are still queued, so the chooser wasn't called while the dataset was browsing.
    EXPECT_EQ(pastas.size(), 2);

    f.seleciona(*w, u"101"_s);
    f.senhas({u"certa"_s});
    w->actAlterar->trigger();
    ASSERT_EQ(w->adodtsCarteira.State(), db::DatasetState::Edit);
    botao->click(); // nothing chosen: the field stays
    EXPECT_TRUE(w->adodtsCarteira.FieldByName(u"DIRREMESSA"_s).IsNull());
    botao->click();
    // The second choice " /srv/remessa " is stored without its outer blanks.
    EXPECT_EQ(w->adodtsCarteira.FieldByName(u"DIRREMESSA"_s).AsString(), u"/srv/remessa"_s);
    TfrmCarteiraCobranca::escolhePasta() = escolhe;

    // With boleto grouping on delivery loads the title number cannot stay "Sim".
    w->adodtsCarteira.FieldByName(u"NOVO_MODELO_CAP"_s).SetValue(u"S"_s);
    auto *numero = w->findChild<QCheckBox *>(u"chkNUM_TIT_BOLETO"_s);
    ASSERT_NE(numero, nullptr);
    // The click tries to tick the box. The rule writes "N" back to the field, unticks the box and
    // explains why in a message.
    numero->click();
    EXPECT_EQ(w->adodtsCarteira.FieldByName(u"NUM_TIT_BOLETO"_s).AsString(), u"N"_s);
    EXPECT_FALSE(numero->isChecked());
    ASSERT_FALSE(f.boxes.empty());
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"ATENÇÃO! Não é possível"_s));

    f.boxes.clear();
    auto *cnpj = w->findChild<QLineEdit *>(u"edtCNPJ_FIDC"_s);
    ASSERT_NE(cnpj, nullptr);
    // Fourteen digits, so the length is right, but the check digits should end in 81 rather than
    // 82. setText() doesn't emit editingFinished, hence the explicit signal that starts the check.
    cnpj->setText(u"11222333000182"_s);
    Q_EMIT cnpj->editingFinished();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"CNPJ inválido"_s});

    // Only digits are typed; a valid one is shown masked but stored as its 14 digits, and is
    // unmasked again on entering the field. Others stay as typed.
    const struct {
        QString digitado;
        QString mostrado;
        QString gravado;
        QStringList mensagens;
    } casos[] = {
        {u"11.222a333/0001-81"_s, u"11.222.333/0001-81"_s, u"11222333000181"_s, {}},
        {u"1122233300018"_s,
         u"1122233300018"_s,
         u"1122233300018"_s,
         {u"CNPJ fora de um tamanho válido!"_s}},
        {u"112223330001811"_s, u"11.222.333/0001-81"_s, u"11222333000181"_s, {}},
    };
    // The first case loses its letter and punctuation and keeps 11222333000181. The second has 13
    // digits, so it gets the length message but is still stored unmasked. The third has 15, and
    // the last one isn't accepted, which leaves the same valid number as the first.
    for (const auto &c : casos) {
        f.boxes.clear();
        cnpj->clear();
        for (const QChar ch : c.digitado) {
            // The characters go in as key events because setText() would bypass the filtering of
            // typed input. The text carried by the event matters here, so one unknown key code
            // does for all of them.
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(cnpj, &tecla);
        }
        Q_EMIT cnpj->editingFinished();
        EXPECT_EQ(cnpj->text(), c.mostrado) << c.digitado.toStdString();
        EXPECT_EQ(w->adodtsCarteira.FieldByName(u"CNPJ_FIDC"_s).AsString(), c.gravado);
        EXPECT_EQ(f.boxes.texts(), c.mensagens);
        // Sent directly, since a window that isn't shown gets no real focus. The field must then
        // show what is stored: 11.222.333/0001-81 turns back into 11222333000181.
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(cnpj, &entra);
        EXPECT_EQ(cnpj->text(), c.gravado);
    }
}

TEST(FrmCarteiraCobranca, HelpButtonsShowTheirTextsAndTheEntryCatalogueToggles)
{
    Fixture f;
    auto w = f.janela();
    struct Caso {
        QString botao;
        // Only the beginning of each help text is compared, so the rest can change without
        // touching this test.
        QString inicio;
    };
    const QList<Caso> casos{
        {u"btnAjudaTipoCarteira"_s, u"Utilização Santander: Define forma de cadastramento"_s},
        {u"btnAjudaNovoModeloCaptura"_s, u"ANA ATENÇÃO! PARÂMETRO NÃO DEVE SER ALTERADO"_s},
        {u"btnAjudaInstrucoesCaixa"_s, u"Informações para o campo Instruções do Caixa\r"
                                       "Qualquer Banco - Emissão do Boleto\r                 "
                                       "Permite inibir"_s},
    };
    for (const Caso &c : casos) {
        // Emptied for each button, so that the count of 1 below belongs to this click alone.
        f.boxes.clear();
        auto *b = w->findChild<QPushButton *>(c.botao);
        ASSERT_NE(b, nullptr) << c.botao.toStdString();
        b->click();
        ASSERT_EQ(f.boxes.count(), 1);
        EXPECT_TRUE(f.boxes.last().text.startsWith(c.inicio)) << f.boxes.last().text.toStdString();
    }
    // The window has to be shown and this page current, because isVisible() is true only when all
    // parents are visible too.
    w->show();
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    w->pgcDetalhe->setCurrentIndex(2);
    EXPECT_EQ(w->btnAjudaDadoConfig->x(), 475);
    w->btnAjudaDadoConfig->click();
    EXPECT_TRUE(w->grdAjudaDadoConfig->isVisible());
    EXPECT_EQ(w->grdAjudaDadoConfig->rowCount(), 48);
    EXPECT_EQ(w->grdAjudaDadoConfig->columnCount(), 8);
    EXPECT_EQ(w->grdAjudaDadoConfig->geometry(), QRect(8, 10, 590, 345));
    // The open catalogue starts at x 8 and is 590 wide, so it ends at 598. The button moves from
    // 475 to 600 to stay clear of it, and goes back when the catalogue closes.
    EXPECT_EQ(w->btnAjudaDadoConfig->x(), 600);
    w->btnAjudaDadoConfig->click();
    EXPECT_FALSE(w->grdAjudaDadoConfig->isVisible());
    EXPECT_EQ(w->btnAjudaDadoConfig->x(), 475);
}

// Adds a dataset holding portfolio 033/101, already in edit state, for the dialog to write into.
// The base part is built first, so the tables are seeded before the query opens.
struct TextoLivreFixture : Fixture {
    db::Dataset carteira{db};
    TextoLivreFixture()
    {
        carteira.setSql(u"SELECT * FROM CB_CARCOB WHERE COD_EMP = 1 AND COD_CAR = '101'"_s);
        carteira.Open();
        // The dialog assigns TEXTO_LIVRE_SQL on the current record, and a dataset accepts that
        // only in edit or insert state.
        carteira.Edit();
    }
};

TEST(FrmTextoLivreBoleto, ChecksThenKeepsAnInvalidTextOnlyWhenTheUserInsists)
{
    TextoLivreFixture f;
    TfrmTextoLivreBoleto w(f.carteira);
    EXPECT_EQ(w.windowTitle(), u":: Insira uma instrução SQL para destaque no boleto ::"_s);
    EXPECT_TRUE(w.memValidacao->toPlainText().startsWith(u"SELECT \nFROM CR_TITULO TIT"_s));
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmTextoLivreBoleto"_s);

    // Has every filter of the valid text used further down and differs only in its "*", so the
    // refusal can be traced to that.
    const QString estrela = u"SELECT * FROM CR_TITULO TIT WHERE TIT.COD_EMP = :pCOD_EMP AND"
                            " TIT.COD_DIV = :pCOD_DIV AND TIT.TITULO = :pTITULO AND TIT.SERIE ="
                            " :pSERIE AND TIT.TIPO = :pTIPO"_s;
    w.memValidacao->setPlainText(estrela);
    w.btnValidar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Instrução contém comandos inválidos"_s});

    // No keeps the window open and the stored text as it was.
    f.boxes.clear();
    f.boxes.answerNo();
    // done() is called directly because the dialog was never run with exec(). It repeats the check
    // and, for an invalid text, asks before anything is stored.
    w.done(QDialog::Accepted);
    EXPECT_TRUE(f.carteira.FieldByName(u"TEXTO_LIVRE_SQL"_s).IsNull());
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"ANA, ATENÇÃO!\n\nInstrução contém"_s));
    EXPECT_TRUE(f.boxes.last().text.endsWith(u"Deseja continuar mesmo assim?"_s));

    f.boxes.answerYes();
    w.done(QDialog::Accepted);
    EXPECT_EQ(f.carteira.FieldByName(u"TEXTO_LIVRE_SQL"_s).AsString(), estrela);

    // A valid text is stored without a question.
    f.boxes.clear();
    // The text contains a single "*", so only the column list changes and the filters stay the
    // same.
    const QString valida = QString(estrela).replace(u"*"_s, u"TIT.OBS"_s);
    w.memValidacao->setPlainText(valida);
    w.btnValidar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Instrução válida! "_s});
    w.done(QDialog::Accepted);
    EXPECT_EQ(f.carteira.FieldByName(u"TEXTO_LIVRE_SQL"_s).AsString(), valida);
}

TEST(FrmTextoLivreBoleto, PesquisaBaseAsksBeforeReplacing)
{
    TextoLivreFixture f;
    TfrmTextoLivreBoleto w(f.carteira);
    // A short text unlike the standard one, so that keeping it and replacing it give clearly
    // different results.
    w.memValidacao->setPlainText(u"X"_s);
    f.boxes.answerNo();
    w.btnPesquisaBase->click();
    EXPECT_EQ(w.memValidacao->toPlainText(), u"X"_s);
    EXPECT_EQ(f.boxes.last().text, u"ANA a instrução SQL informada será substituída pela"
                                   " instrução padrão, tem certeza?"_s);
    f.boxes.answerYes();
    w.btnPesquisaBase->click();
    EXPECT_EQ(w.memValidacao->toPlainText(), TextoLivrePadrao());
}

// A caller that hands the text over (the wizard) never writes into the register's portfolio,
// even while the register has it active.
TEST(FrmTextoLivreBoleto, AHandedOverTextLeavesTheActivePortfolioAlone)
{
    TextoLivreFixture f;
    // A window built by class name can't receive a dataset as an argument, so it takes the active
    // portfolio from this static setting. It is set only around the creation and reset at once, so
    // no later window picks up this test's dataset.
    TfrmTextoLivreBoleto::defineCarteiraAtiva(&f.carteira);
    std::unique_ptr<QWidget> janela(CriaFormPorNome(u"TfrmTextoLivreBoleto"_s));
    TfrmTextoLivreBoleto::defineCarteiraAtiva(nullptr);
    auto *w = qobject_cast<TfrmTextoLivreBoleto *>(janela.get());
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);

    const struct {
        QString entregue;
        QString aberto;
    } casos[] = {{QString(), TextoLivrePadrao()}, {u"  "_s, TextoLivrePadrao()}, {u"X"_s, u"X"_s}};
    // A null or blank text opens as the standard instruction, while "X" is kept as given. Reading
    // the property back gives the text now in the editor, not the one handed over.
    for (const auto &c : casos) {
        w->setProperty("textoLivreSql", c.entregue);
        EXPECT_EQ(w->memValidacao->toPlainText(), c.aberto);
        EXPECT_EQ(w->property("textoLivreSql").toString(), c.aberto);
    }
    const QString valida = u"SELECT TIT.TITULO FROM CR_TITULO TIT WHERE TIT.COD_EMP = :pCOD_EMP"
                           " AND TIT.COD_DIV = :pCOD_DIV AND TIT.TITULO = :pTITULO AND TIT.SERIE ="
                           " :pSERIE AND TIT.TIPO = :pTIPO"_s;
    w->memValidacao->setPlainText(valida);
    w->done(QDialog::Accepted);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(w->property("textoLivreSql").toString(), valida);
    // The portfolio was active and in edit state when the window was created, so a write would
    // have been possible. The field staying null shows that the accepted text went only to the
    // property.
    EXPECT_TRUE(f.carteira.FieldByName(u"TEXTO_LIVRE_SQL"_s).IsNull());
}

TEST(FrmDesblqAltCartCobr, EscapeLeavesTheGrantAsTheCallerSetIt)
{
    Fixture f;
    f.direitoDesbloqueio();
    TfrmDesblqAltCartCobr d(f.db);
    tarvo::testing::expectFitsClerkScreens(&d, u"TfrmDesblqAltCartCobr"_s);
    // Plays a caller that had already given the grant. Rejecting the dialog must not withdraw it,
    // whereas the wrong password below does, and also empties the password field.
    d.DesbloqueioConfirmado = true;
    d.reject();
    EXPECT_TRUE(d.DesbloqueioConfirmado);
    d.edtSenha->setText(u"errada"_s);
    d.btnConfirmarClick();
    EXPECT_FALSE(d.DesbloqueioConfirmado);
    EXPECT_TRUE(d.edtSenha->text().isEmpty());
    d.edtSenha->setText(u"certa"_s);
    d.btnConfirmarClick();
    EXPECT_TRUE(d.DesbloqueioConfirmado);
}

} // namespace

// Boletos issued elsewhere while the portfolio is being altered keep their nosso números.
TEST(FrmCarteiraCobranca, AlteringAPortfolioKeepsTheNossoNumerosIssuedMeanwhile)
{
    Fixture f;
    f.direitoDesbloqueio();
    auto w = f.janela();
    f.senhas({u"certa"_s});
    w->actNovo->trigger();
    for (const auto &[c, v] :
         QList<std::pair<const char *, QVariant>>{{"COD_BAN", u"033"_s},
                                                  {"COD_CAR", u"102"_s},
                                                  {"DESCRICAO", u"SANTANDER 2"_s},
                                                  {"CARTEIRA", u"101"_s},
                                                  {"NOSSONUMERO", 1000},
                                                  {"DIRREMESSA", u"/rem"_s},
                                                  {"DIRRETORNO", u"/ret"_s},
                                                  {"DIRARQLOGOTIPO", u"/logo"_s},
                                                  {"DIR_IMPRESSAO_ACBR", u"/modelo"_s}})
        w->adodtsCarteira.FieldByName(QLatin1String(c)).SetValue(v);
    w->CarregaTiposCobranca();
    w->actSalvar->trigger();
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();

    // Altering works on the current record, so the new portfolio is located before unlocking
    // again.
    f.seleciona(*w, u"102"_s);
    f.senhas({u"certa"_s});
    w->actAlterar->trigger();
    ASSERT_EQ(w->adodtsCarteira.State(), db::DatasetState::Edit);
    // Three numbers are taken after the edit has loaded its copy, each in a committed transaction
    // of its own, which moves the stored counter from 1000 to 1003.
    for (int i = 0; i < 3; ++i) {
        db::Transaction tx(f.db);
        AlocaNossoNumero(f.db, 1, u"033"_s, u"102"_s);
        tx.commit();
    }
    w->adodtsCarteira.FieldByName(u"DESCRICAO"_s).SetValue(u"SANTANDER NOVA"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    QSqlQuery q = f.db.exec(u"SELECT NOSSONUMERO, DESCRICAO FROM CB_CARCOB WHERE COD_CAR = '102'"_s);
    ASSERT_TRUE(q.next());
    // Writing back the 1000 loaded when the edit began would hand the same three numbers out
    // again. Only the changed description may reach the row.
    EXPECT_EQ(q.value(0).toInt(), 1003);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"SANTANDER NOVA"_s);
}
