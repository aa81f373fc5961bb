/*
 * Drives the automatic adjustments window against a fixture database with scripted message boxes.
 * Each test builds a JanelaAjustes, fills the window's fields, runs its action directly and then
 * compares the messages shown and the invoice's NFE_SITUACAO in the database. The last test looks
 * at the window's buttons and shortcuts instead.
 */
#include "nfe/ui/frm_ajustes_automaticos_nfe.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The window over a database with one invoice, number 77, in situation 6. Members are destroyed in
// reverse order, so the window goes before the database it works on, and the database before its
// folder.
struct JanelaAjustes {
    QTemporaryDir pasta;
    nfe::testing::NfeFiscalFixture f{pasta.path()};
    nfe::testing::UsuarioLogado usuario{f.db()};
    ScriptedMessages caixas;
    int codLanc = 0;
    std::unique_ptr<TfrmAjustesAutomaticosNFe> form;

    JanelaAjustes()
    {
        f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                    " USO_ERP, PRODUTO) VALUES ('Nota Fiscal', 2, 8, 'Ajustes', 'S', 'S', 1)"_s);
        // The user gets only the change right on this menu item; including and deleting stay at
        // 'N'.
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 8, 'N', 'S', 'N')"_s);
        // A branch of company 2, there to show that the window's list leaves it out.
        f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, CNPJ)"
                    " VALUES (2, 5, 'De Outra Empresa', 'SP', '99999999000191')"_s);
        nfe::testing::FixtureInvoice inv;
        inv.nf = 77;
        inv.items = {nfe::testing::FixtureItem{}};
        codLanc = f.addInvoice(inv);
        // Starts at '6' so that a change to '0' can be seen.
        f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '6', NFE_STATUS = '3' WHERE COD_LANC = ?"_s,
                    {codLanc});
        // Built last, when the rights, branches and invoice are already in the database.
        form = std::make_unique<TfrmAjustesAutomaticosNFe>(f.db());
        form->show();
    }
    // Read from the database each time, so it shows what was stored, not what the window holds.
    QString situacao()
    {
        return f.db()
            .scalar(u"SELECT NFE_SITUACAO FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc})
            .toString()
            .trimmed();
    }
};

} // namespace

TEST(TfrmAjustesAutomaticosNFe, ListsTheCompanysBranchesAndHandsTheInvoiceBackOnYes)
{
    JanelaAjustes j;
    EXPECT_EQ(j.form->windowTitle(), u":: Ajustes Automáticos NFe ::"_s);
    // A third entry here would mean that branch 5 of company 2 got into the list.
    ASSERT_EQ(j.form->dblckFilial->count(), 2); // the blank choice and branch 1
    EXPECT_TRUE(j.form->dblckFilial->itemText(1).startsWith(u"001-"_s));
    tarvo::testing::expectFitsClerkScreens(j.form.get(), u"frm_ajustes_automaticos_nfe"_s);

    j.form->dblckFilial->setCurrentIndex(1);
    // The blanks around the number are deliberate: the question must show "NF 77" and the invoice
    // must still be found.
    j.form->edtNF->setText(u" 77 "_s);
    j.form->edtSerie->setText(u"1"_s);
    // Answering No must leave the situation at 6.
    j.caixas.answerNo();
    j.form->actAjustarExecute();
    EXPECT_EQ(j.situacao(), u"6"_s);
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Deseja realmente disponibilizar a NF 77 para geração/registro no SEFAZ?"_s});
    // The earlier question is cleared so that the count below covers the second run only.
    j.caixas.clear();
    j.caixas.answerYes();
    j.form->actAjustarExecute();
    EXPECT_EQ(j.situacao(), u"0"_s);
    EXPECT_EQ(j.caixas.count(), 1);
}

TEST(TfrmAjustesAutomaticosNFe, EachCheckRefusesWithItsMessage)
{
    // Each run stops at the first input that is missing, and one more is filled in before the
    // next. Series 9 completes the inputs but matches no invoice, which gives the fourth message.
    JanelaAjustes j;
    j.form->actAjustarExecute();
    j.form->dblckFilial->setCurrentIndex(1);
    j.form->actAjustarExecute();
    j.form->edtNF->setText(u"77"_s);
    j.form->actAjustarExecute();
    j.form->edtSerie->setText(u"9"_s);
    j.form->actAjustarExecute();
    EXPECT_EQ(j.caixas.texts(), (QStringList{u"Selecione a filial desejada."_s,
                                             u"Digite o número da nota fiscal desejada."_s,
                                             u"Digite a série da nota fiscal desejada."_s,
                                             u"Não foi possível encontrar a NF desejada."_s}));
    // None of the four refusals may have touched the invoice.
    EXPECT_EQ(j.situacao(), u"6"_s);
}

// "Fechar" shows once, on the template's bottom bar, and its Ctrl+F is no one else's; it closes
// the window. "Ajustar" keeps its own button.
TEST(TfrmAjustesAutomaticosNFe, CloseShowsOnceAndItsShortcutIsItsOwn)
{
    JanelaAjustes j;
    for (const QString &texto : {u"Fechar"_s, u"Ajustar"_s}) {
        int vistos = 0;
        // The ampersand marking the mnemonic is removed before comparing; hidden buttons with the
        // same text do not count.
        for (QAbstractButton *b : j.form->findChildren<QAbstractButton *>())
            vistos += b->isVisible() && b->text().remove(u'&') == texto ? 1 : 0;
        EXPECT_EQ(vistos, 1) << texto.toStdString();
    }
    const QKeySequence ctrlF(Qt::CTRL | Qt::Key_F);
    // Buttons and actions are counted together, hidden ones too, since two owners of one key
    // sequence make it ambiguous in Qt and neither is triggered normally.
    int donos = 0;
    for (QAbstractButton *b : j.form->findChildren<QAbstractButton *>())
        donos += b->shortcut() == ctrlF ? 1 : 0;
    for (QAction *a : j.form->findChildren<QAction *>())
        donos += a->shortcut() == ctrlF ? 1 : 0;
    EXPECT_EQ(donos, 1);
    // The fixture's unique_ptr owns the window, so closing must not delete it as well; it is also
    // read again after the close.
    j.form->setAttribute(Qt::WA_DeleteOnClose, false);
    j.form->actFechar->trigger();
    EXPECT_FALSE(j.form->isVisible());
}
