/*
 * Runs the invoice entry window against a seeded FiscalDatabase and checks three things: what its
 * widgets show, what nota() holds and what the tables keep. SetUp stores invoice 4 of company 1
 * with its items, orders, stock and user rights. A test then adds its own rows, builds a window on
 * the stack and works its actions: load, edit, cancel, delete, search or link. Message boxes go to
 * ScriptedMessages, so their texts can be compared and a yes given in advance. Rows changed while
 * a window is open count once the invoice is loaded again, which is why several tests repeat
 * AbreLancamento or a search.
 */
#include "invoicing/ui/tf_digita_nf.h"

#include "framework/db/database.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

// The same code goes into the seeded rights and into the windows, so the rights row in SetUp
// applies to the user who works them.
constexpr int kUsuario = 3;

// Both members outlive the windows, which are locals of the test bodies, so the database handed to
// a window is still there when that window is destroyed.
struct DigitacaoJanela : ::testing::Test {
    FiscalDatabase f;
    ScriptedMessages caixas;

    void SetUp() override
    {
        // Deleting first leaves exactly one settings row for the branch. Its TOTAL_IT of 20 is the
        // base for the free lines checked below: 20 - 5 items = 15 for invoice 4, and 20 for a new
        // invoice.
        f.db().exec(u"DELETE FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        f.db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, TOTAL_IT) VALUES (1, 1, 20)"_s);
        f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                    " ('Nota Fiscal', 1, 2, 'Digitação de NF')"_s);
        // The key ('Nota Fiscal', 1, 2) has to equal that of the TMENU row above. All three rights
        // are "S", so a button found disabled in a test is not disabled for want of a right.
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, ?, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')"_s,
                    {kUsuario});
        f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, CPG, FLAG)"
                    " VALUES (1, 1, 4, 0, 1, 'A')"_s);
        // Items 1 to 4 are product 100 and item 5 is product 200. The two products differ in
        // stock, so moving the grid from the first row to the last has a visible effect.
        for (int i = 1; i <= 5; ++i)
            f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, QTD, VR_TOTAL,"
                        " PRODUTO) VALUES (1, 1, 4, ?, 2, 10.5, ?)"_s,
                        {i, i < 5 ? u"100"_s : u"200"_s});
        // With the company's stock cleared, product 100 has the single row inserted next and
        // product 200 has none, which the window must show as zero.
        f.db().exec(u"DELETE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"_s);
        f.db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, EST_FISCAL)"
                    " VALUES (1, 1, 100, 7)"_s);
        // Two orders on one invoice make two top-level entries in lborc.
        f.db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                    " (1, 1, 4, 800), (1, 1, 4, 801)"_s);
    }
};

// Goes through the window's states in order: nothing loaded, loaded, in edit, cancelled.
// Cancelling ends the edit but keeps the invoice loaded, so codLanc is still 4 at the end.
TEST_F(DigitacaoJanela, AlterarWithNothingLoadedSaysSoAndAnOpenedInvoiceGoesIntoEdit)
{
    invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
    // With this attribute on, Qt would delete the window when it closes, and w lives on the stack.
    // It has to be off before anything can close the window.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_TRUE(w.tbnovo->isVisible());
    w.tbaltera->trigger();
    EXPECT_EQ(caixas.texts(), (QStringList{u"Nenhuma nota foi selecionada para alteração!"_s}));
    EXPECT_FALSE(w.tbsalvar->isEnabled());

    // An ASSERT, because the lines below read tree items and grid rows that exist only after a
    // successful load.
    ASSERT_TRUE(w.AbreLancamento(1, 4));
    EXPECT_EQ(w.lborc->topLevelItemCount(), 2);
    EXPECT_EQ(w.lborc->topLevelItem(0)->text(0), u"800"_s);
    EXPECT_EQ(w.dbgItens->rowCount(), 5);
    EXPECT_EQ(w.dbeEstoq->text(), u"7,000"_s);
    // Row 4 is item 5, product 200. It has no stock row, so the field goes from 7,000 to 0,000
    // instead of keeping the previous product's figure.
    w.dbgItens->setCurrentCell(4, 0);
    EXPECT_EQ(w.dbeEstoq->text(), u"0,000"_s);
    w.tbaltera->trigger();
    EXPECT_TRUE(w.nota().EmAlteracao);
    EXPECT_EQ(w.nota().LinhasLivres, 15);
    EXPECT_TRUE(w.tbsalvar->isEnabled());
    EXPECT_FALSE(w.tbnovo->isEnabled());
    // Lets pending show and layout events run, so that the layout check measures settled sizes.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"tf_digita_nf"_s);

    w.tbcancelar->trigger();
    EXPECT_FALSE(w.nota().EmAlteracao);
    EXPECT_EQ(w.nota().codLanc, 4);
}

// The item discount is keyed only by a user whose HAB_DESCONTO_DIGITA_NF is "S" in this
// company; the same code's grant in another company does not count.
TEST_F(DigitacaoJanela, TheItemDiscountFollowsTheUsersPrivilege)
{
    // This grant belongs to company 2 and stays in place for all four cases, since the loop
    // deletes company 1's row alone. A lookup by user code without the company would enable the
    // discount in the first case.
    f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_DESCONTO_DIGITA_NF)"
                " VALUES (2, ?, 'ANA', 'S')"_s,
                {kUsuario});
    // The three refusals differ in the data: no row, a row with NULL and a row with "N". Only "S"
    // enables the field.
    const struct {
        const char *nome;
        QVariant privilegio; // invalid: no row in company 1
        bool habilitado;
    } casos[] = {
        {"no row here", QVariant(), false},
        {"never set", QVariant(QMetaType(QMetaType::QString)), false},
        {"refused", u"N"_s, false},
        {"granted", u"S"_s, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the row left by the previous case, so each round has one row in company 1 or
        // none.
        f.db().exec(u"DELETE FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND COD_USER = ?"_s,
                    {kUsuario});
        // QVariant() is invalid and skips the insert. The null QString variant is valid, so it
        // inserts a row whose privilege is NULL.
        if (c.privilegio.isValid())
            f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME,"
                        " HAB_DESCONTO_DIGITA_NF) VALUES (1, ?, 'ANA', ?)"_s,
                        {kUsuario, c.privilegio});
        // A new window for each case, built after the row is in place, so no case depends on a
        // privilege read in an earlier one.
        invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        ASSERT_TRUE(w.AbreLancamento(1, 4));
        w.tbaltera->trigger();
        ASSERT_TRUE(w.nota().EmAlteracao);
        EXPECT_EQ(w.DBEdit12->isEnabled(), c.habilitado);
        // DBEdit40 is enabled in all four cases. This shows that a disabled DBEdit12 comes from
        // the privilege and not from a form that never went into edit.
        EXPECT_TRUE(w.DBEdit40->isEnabled());
        w.tbcancelar->trigger();
        // Holds for the granted case too: the discount needs both the privilege and an invoice in
        // edit.
        EXPECT_FALSE(w.DBEdit12->isEnabled());
    }
}

TEST_F(DigitacaoJanela, NewThenDeleteOfAKeyedInvoice)
{
    invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    EXPECT_TRUE(w.nota().EmInclusao);
    EXPECT_EQ(w.edtSituacao->text(), u"DIGITADO"_s);
    // A new invoice has no items yet, so the whole TOTAL_IT of 20 is free.
    EXPECT_EQ(w.nota().LinhasLivres, 20);
    w.tbcancelar->trigger();
    EXPECT_FALSE(w.nota().EmInclusao);

    ASSERT_TRUE(w.AbreLancamento(1, 4));
    // The yes has to be given before trigger(), because the question is asked and answered while
    // that call runs.
    caixas.answerYes();
    w.tbexcluir->trigger();
    // Items and header are counted apart, so items left behind without their header would show up
    // here.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = 4"_s).toInt(), 0);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_LANC WHERE COD_LANC = 4"_s).toInt(), 0);
    // The window must also let go of the deleted invoice: its two orders leave the list.
    EXPECT_EQ(w.lborc->topLevelItemCount(), 0);
}

TEST_F(DigitacaoJanela, TheSearchesOpenWhatTheyFindAndIgnoreAnIncompleteAnswer)
{
    f.db().exec(u"UPDATE NF_LANC SET NF = 0, SERIE = '1', FLAG = 'A' WHERE COD_LANC = 4"_s);
    // Invoice 9 is the target of the search by number: 120, series 1. Its FLAG 'C' makes it read
    // CANCELADA, so the situation shown also proves that the window moved on from invoice 4.
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, CPG, FLAG)"
                " VALUES (1, 1, 9, 120, '1', 1, 'C')"_s);
    invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.abreDaLista(1, 4);
    EXPECT_EQ(w.nota().codLanc, 4);
    EXPECT_EQ(w.edtSituacao->text(), u"DIGITADO"_s);

    w.abrePesquisada({u"NF"_s, 1, u"0"_s, u"1"_s, {}});
    EXPECT_EQ(w.nota().codLanc, 4); // a number "0" does nothing
    // A key of one blank counts as no key: the loaded invoice stays and, as the next check shows,
    // no message appears.
    w.abrePesquisada({u"CA"_s, 1, {}, {}, u" "_s});
    EXPECT_EQ(w.nota().codLanc, 4);
    EXPECT_TRUE(caixas.empty());

    invoicing::Tdm_nf dm(f.db()); // registers the NF-e query
    // Written while the window is open on invoice 4. The key and protocol are expected on screen
    // once the search below loads invoice 9.
    f.db().exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = '3524', NFE_PROTOCOLO_NFE = '135'"
                " WHERE COD_LANC = 9"_s);
    w.abrePesquisada({u"NF"_s, 1, u"120"_s, u"1"_s, {}});
    EXPECT_EQ(w.nota().codLanc, 9);
    EXPECT_EQ(w.edtSituacao->text(), u"CANCELADA"_s);
    EXPECT_EQ(w.edtNFeChave->text(), u"3524"_s);
    EXPECT_EQ(w.edtNFeProtocolo->text(), u"135"_s);
    EXPECT_TRUE(w.btnConsultaNFe->isEnabled());

    // A complete answer that matches no invoice does give a message, unlike the incomplete ones
    // above.
    w.abrePesquisada({u"NF"_s, 1, u"121"_s, u"1"_s, {}});
    EXPECT_EQ(caixas.texts(), (QStringList{u"Lançamento não encontrado"_s}));
}

TEST_F(DigitacaoJanela, ViewModeShowsTheSituationAndAllowsNoEditing)
{
    f.db().exec(u"UPDATE NF_LANC SET NF = 120, FLAG = 'C' WHERE COD_LANC = 4"_s);
    invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // The mode is set before the window is shown, so it comes up with the invoice already in
    // place.
    w.modoVisualizacao(1, 4);
    w.show();
    EXPECT_EQ(w.edtSituacao->text(), u"CANCELADA"_s);
    // Both actions are off although the rights seeded in SetUp would allow them.
    EXPECT_FALSE(w.tbaltera->isEnabled());
    EXPECT_FALSE(w.tbexcluir->isEnabled());
    EXPECT_TRUE(caixas.empty());

    // The first window opened the invoice by its code. visualizaNota goes by number and series, so
    // the row now needs a series to match.
    f.db().exec(u"UPDATE NF_LANC SET SERIE = '1' WHERE COD_LANC = 4"_s);
    invoicing::TF_digita_nf porNumero(f.db(), 1, kUsuario);
    porNumero.setAttribute(Qt::WA_DeleteOnClose, false);
    // A number that is not found gives false and leaves the window usable: the next call on the
    // same object succeeds.
    EXPECT_FALSE(porNumero.visualizaNota(1, 121, u"1"_s));
    EXPECT_TRUE(porNumero.visualizaNota(1, 120, u"1"_s));
    EXPECT_EQ(porNumero.nota().codLanc, 4);
    EXPECT_EQ(porNumero.edtSituacao->text(), u"CANCELADA"_s);
}

} // namespace

// The referenced documents while keying: a typed key of 44 digits, an incoming movement once.
TEST_F(DigitacaoJanela, TheLinkedDocumentsTakeTypedKeysAndIncomingMovementsOnce)
{
    // Has exactly 44 digits. The test derives left(43), one digit short, and left(40) plus "9999",
    // a second key of full length that differs in its last four digits.
    const QString chave = u"35261211222333000181550010000001231000001234"_s;
    // Gives the user a name, because the refusal checked below starts with it.
    f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, ?, 'ANA')"_s,
                {kUsuario});
    invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_FALSE(w.cxConfChaveAcesso->isEnabled());
    w.tbnovo->trigger();
    ASSERT_TRUE(w.cxConfChaveAcesso->isEnabled());
    w.edtChaveAcesso->setText(chave.left(43));
    w.cxConfChaveAcesso->click();
    EXPECT_EQ(caixas.texts(),
              QStringList{u"ANA, a quantidade de caracteres é inválida para a Chave de Acesso! Por"
                          " favor, digite um valor válido."_s});
    // texts() accumulates, so it is cleared to let the next check see new messages only.
    caixas.clear();
    w.edtChaveAcesso->setText(chave);
    w.cxConfChaveAcesso->click();
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w.grdDevolucoes->rowCount(), 1);
    EXPECT_EQ(w.grdDevolucoes->item(0, 2)->text(), chave);

    invoicing::MovimentoEntrada compra;
    compra.lanc = 10;
    compra.codDiv = 1;
    compra.doc = u"4521"_s;
    compra.chave = chave.left(40) + u"9999"_s;
    // Takes the place of the search dialog: the button calls this function and links the movement
    // it returns.
    w.pesquisaMovimentoEntrada = [&compra] { return std::optional(compra); };
    // The first click links the movement and the second is refused as a duplicate. The grid ends
    // with two rows, the typed key and one movement.
    for (int vez = 0; vez < 2; ++vez)
        w.cxbtnAddNfDevol->click();
    EXPECT_EQ(caixas.texts(), QStringList{u"Documento já vinculado. Operação cancelada!"_s});
    ASSERT_EQ(w.grdDevolucoes->rowCount(), 2);
    EXPECT_EQ(w.grdDevolucoes->item(1, 1)->text(), u"4521"_s);
    w.pesquisaMovimentoEntrada = [] { return std::optional<invoicing::MovimentoEntrada>(); };
    w.cxbtnAddNfDevol->click(); // nothing chosen: nothing linked
    // Row 0 is the typed key, so removing it leaves the movement, recognised by its TIPO_REF "1".
    w.grdDevolucoes->setCurrentCell(0, 0);
    w.cxbtnDelNfDevol->click();
    ASSERT_EQ(w.nota().devolucoesRef.size(), 1u);
    EXPECT_EQ(w.nota().devolucoesRef.front().value(u"TIPO_REF"_s).toString(), u"1"_s);
    // A new coupon starts as model "2D" of today.
    EXPECT_EQ(w.cbbModeloCupom->currentData().toString(), u"2D"_s);
    EXPECT_EQ(w.dtDataCupom->date(), QDate::currentDate());
    w.edtCodEcf->setText(u"3"_s);
    w.edtNumCupom->setText(u"000123"_s);
    w.cxbtnAdicionar->click();
    ASSERT_EQ(w.nota().cuponsRef.size(), 1u);
    EXPECT_EQ(w.nota().cuponsRef.front().value(u"MODELO"_s).toString(), u"2D"_s);
    EXPECT_EQ(w.grdCupons->item(0, 1)->text(), u"000123"_s);
    // Adding a coupon empties its number, ready for the next one.
    EXPECT_TRUE(w.edtNumCupom->text().isEmpty());
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"tf_digita_nf"_s);
    w.grdCupons->setCurrentCell(0, 0);
    w.cxbtnRemover->click();
    EXPECT_TRUE(w.nota().cuponsRef.empty());
}

// The header's older single link to the returned invoice: shown instead of the list once the
// header has one; a movement without key is refused and clears it.
TEST_F(DigitacaoJanela, TheSingleReturnedInvoiceLinkShowsInPlaceOfTheList)
{
    const QString chave = u"35261211222333000181550010000001231000001234"_s;
    f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, ?, 'ANA')"_s,
                {kUsuario});
    invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    w.tbsMaisDadosShow();
    // isHidden() tells whether the group itself was hidden. isVisible() would also be false when
    // merely the page around it is not showing.
    EXPECT_TRUE(w.grpDevolSimples->isHidden());
    EXPECT_FALSE(w.grpDevolMult->isHidden());

    invoicing::MovimentoEntrada compra;
    compra.lanc = 10;
    compra.codDiv = 1;
    // The blanks around the number are deliberate: the field must show "4521".
    compra.doc = u" 4521 "_s;
    compra.chave = chave;
    w.pesquisaMovimentoEntrada = [&compra] { return std::optional(compra); };
    w.cxbtnVincNFDevolucaoClick();
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.edtNFDevolucao->text(), u"4521"_s);
    EXPECT_EQ(w.dbedtChaveAcessoDevol->text(), chave);
    EXPECT_EQ(w.nota().cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).toString(), chave);
    // This link is kept in the header, so the list of returned documents stays empty.
    EXPECT_TRUE(w.nota().devolucoesRef.empty());
    // The choice between the two groups is made in this call, so it is repeated now that the
    // header has a link.
    w.tbsMaisDadosShow();
    EXPECT_FALSE(w.grpDevolSimples->isHidden());
    EXPECT_TRUE(w.grpDevolMult->isHidden());
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"tf_digita_nf"_s);

    // The search function holds compra by reference, so the next click receives the movement
    // without its key.
    compra.chave.clear();
    w.cxbtnVincNFDevolucao->click();
    EXPECT_EQ(caixas.texts(),
              QStringList{u"ANA ATENÇÃO! NF selecionada não possui chave fiscal eletrônica, não é"
                          " possível realizar o vínculo com a NF de devolução!"_s});
    // The refusal also removes the link made earlier, both from the field and from the header.
    EXPECT_TRUE(w.edtNFDevolucao->text().isEmpty());
    EXPECT_TRUE(w.nota().cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).isNull());

    // An entry CFO links the company's invoice the invoice search finds; none found clears it.
    caixas.clear();
    // Puts the key back, because it was cleared in compra above and the link has to succeed again.
    w.pesquisaMovimentoEntrada = [&compra] {
        compra.chave = u"35261211222333000181550010000001231000001234"_s;
        return std::optional(compra);
    };
    w.cxbtnVincNFDevolucao->click();
    // Makes sure there is a link to lose. Without it the checks for a cleared link at the end
    // would pass by themselves.
    ASSERT_FALSE(w.nota().cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).isNull());
    invoicing::PesquisaNf pesquisa;
    pesquisa.tipo = u"CA"_s;
    // The last digit changes from 4 to 0. The key keeps its 44 digits, so it is a complete answer
    // that matches no invoice.
    pesquisa.chave = chave.left(43) + u"0"_s;
    w.vinculaDevolucaoPesquisada(pesquisa);
    EXPECT_EQ(caixas.texts(), QStringList{u"Lançamento não encontrado"_s});
    EXPECT_TRUE(w.dbedtChaveAcessoDevol->text().isEmpty());
    EXPECT_TRUE(w.nota().cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).isNull());
}

// Each group's button shows on the invoices that carry it.
TEST_F(DigitacaoJanela, ImportExportAndLotCfopsShowTheirGroupButtons)
{
    f.db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, HAB_IMPORTACAO)"
                " VALUES (1, 3102, '3102', 'IMPORTACAO', 'E', 'S')"_s);
    invoicing::TF_digita_nf w(f.db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(w.AbreLancamento(1, 4));
    EXPECT_FALSE(w.cxbtnDI->isVisible());
    // Changes the row under the open window; the second AbreLancamento brings the CFOP in and with
    // it the import button.
    f.db().exec(u"UPDATE NF_LANC SET CFOP = '3102' WHERE COD_LANC = 4"_s);
    ASSERT_TRUE(w.AbreLancamento(1, 4));
    EXPECT_TRUE(w.cxbtnDI->isVisible());
    EXPECT_FALSE(w.cxbtnExportacao->isVisible());
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"tf_digita_nf"_s);

    // An export CFOP shows both export buttons; a medicine distributor the lots' too.
    f.db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, HAB_EXPORTACAO)"
                " VALUES (1, 7101, '7101', 'EXPORTACAO', 'S', 'S')"_s);
    f.db().exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('8')"_s);
    f.db().exec(u"UPDATE NF_LANC SET CFOP = '7101' WHERE COD_LANC = 4"_s);
    ASSERT_TRUE(w.AbreLancamento(1, 4));
    // The same window showed this button a moment ago, so a load must hide the buttons of the
    // previous CFOP as well as show the new ones.
    EXPECT_FALSE(w.cxbtnDI->isVisible());
    EXPECT_TRUE(w.cxbtnExportacao->isVisible());
    EXPECT_TRUE(w.cxbtnGrupoExportacao->isVisible());
    EXPECT_TRUE(w.cxbtnLoteMed->isVisible());
    // Measured again because more group buttons are visible now than in the import case.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"tf_digita_nf"_s);
}
