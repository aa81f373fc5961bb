/*
 * Exercises the settlement window for payable titles and the dialogs around it: open titles by
 * creditor, cheque choice, cancellation reason, printed sheet and calls from a cash entry. Janela
 * supplies a database, a logged-in user and an unshown window; digita adds an instalment and paga
 * a payment line, as the clerk would. Tests then save and compare three things: the recorded
 * messages, the datasets in dm and the table rows. Several dialogs are replaced through hooks, so
 * nothing waits for input. A child's isVisible() is true only once the window itself has been
 * shown.
 */
#include "payables/ui/frm_baixa_titulo_pg.h"

#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/tests/baixa_fixture_pagar.h"
#include "payables/ui/baixa_ficha_liquidacao_cp.h"
#include "payables/ui/frm_baixa_mot_canc_cp.h"
#include "payables/ui/frm_baixa_titulo_aberto_fornecedor.h"
#include "treasury/livro_caixa.h"
#include "treasury/portador_caixa.h"
#include "treasury/ui/frm_cons_chq.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// The settlement window over the fixture's company, user 7 at the keyboard, holder 3 linked.
struct Janela : tarvo::payables::testing::BaixaPagarFixture {
    // The window is declared last and so destroyed first, while the module and database it refers
    // to still exist.
    tarvo::testing::ScriptedMessages caixas;
    Tdm_pagar dm{db};
    std::unique_ptr<TfrmBxTituloPg> w;

    Janela()
    {
        // The context is global to the process, so each fixture resets it and sets its own
        // connection, company and user before the window is built.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = kUser;
        u.name = u"Ana Souza"_s;
        u.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(u);
        // Without this link user 7 would not be a user of holder 3. It is inserted before the
        // window is created, so lists filled in the constructor can include it.
        db.exec(u"INSERT INTO CX_PORTADOR_USUARIO (COD_EMP, COD_FIL, COD_PORT, COD_USER) VALUES"
                " (1, 1, 3, 7)"_s);
        w = std::make_unique<TfrmBxTituloPg>(db, dm);
        // The unique_ptr deletes the window. A save called from a cash entry closes it, and with
        // delete on close it would be freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    void digita(int titulo, int parcela, bool despesa = false, const QString &tipo = u"NF"_s)
    {
        (despesa ? w->rbDespesa : w->rbFornecedor)->setChecked(true);
        // The radio is set before the number because the same number can belong to a supplier or
        // to an expense. Pressing the button either adds the instalment or, if it is already
        // settled, loads its batch.
        w->Etitulo->setText(QString::number(titulo));
        w->edtParcela->setText(QString::number(parcela));
        w->Etipo->setCurrentText(tipo);
        w->btnAdi_TituloClick();
    }

    void paga(const QString &valor, const QString &forma = u"DINHEIRO"_s)
    {
        // Amounts are typed with a decimal comma, and the payment date is the fixture's today.
        // Each call adds one line, so calling it twice pays in two forms.
        w->dblcboxFormaPagto->setCurrentText(forma);
        w->dbeValorRec->setText(valor);
        w->dbeDataPagto->setText(u"10/12/2026"_s);
        w->btnAdicionarClick();
    }

    // Types into the instalment grid the way its editor commits, by the column's title.
    QModelIndex celula(int linha, const QString &titulo) const
    {
        // Columns are found by title, so a test survives a change in their order. A wrong title
        // records a failure and returns an invalid index rather than reading another column.
        QAbstractItemModel *m = w->DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == titulo)
                return m->index(linha, c);
        ADD_FAILURE() << "no column " << titulo.toStdString();
        return {};
    }
    void digitaNaGrade(int linha, const QString &titulo, const QString &texto)
    {
        w->DBGrid1->model()->setData(celula(linha, titulo), texto);
        // Lets posted events run, so the grid is up to date before the caller reads it.
        QCoreApplication::processEvents();
    }
    QString naGrade(int linha, const QString &titulo) const
    {
        return celula(linha, titulo).data().toString();
    }
};

} // namespace

TEST(FrmBxTituloPg, PaysTwoInstalmentsInCashThroughTheHolder)
{
    Janela f;
    f.w->show();
    EXPECT_EQ(f.w->windowTitle(), u":: Baixa de Títulos CP ::"_s);
    // The instalments are worth 50,00 and 150,00. Paying 150,00 of the 200,00 leaves a discount of
    // 50,00, shared equally as 25,00 on each.
    f.digita(510, 1);
    f.digita(510, 2);
    f.paga(u"150,00"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.w->lblTotais->text(), u"Docto.: 200,00   Juros: 0,00   Desconto: 50,00   Pago:"
                                      " 150,00   Pagamentos: 150,00"_s);
    // Holder and account are selected by their stored data, not by their label, so the label's
    // format does not matter here.
    f.w->cbbPortador->setCurrentIndex(f.w->cbbPortador->findData(3));
    f.w->cbbConta->setCurrentIndex(f.w->cbbConta->findData(u"201"_s));
    f.w->edtHistorico->setText(u"PAGTO LIMPEZA AZUL"_s);
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmBxTituloPg"_s);
    f.w->btnSalvarClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 510 AND DESCONTOS = 25 AND DT_PAGTO IS NOT"
                                        " NULL"_s),
              2);
    // The cash book gets one movement for the amount paid, 150, not for the 200 of the documents.
    EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s, u"COD_PORT = 3 AND VR_MOVIM = 150"_s), 1);
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0);
    EXPECT_FALSE(f.w->btnSalvar->isEnabled());
}

TEST(FrmBxTituloPg, ASettledInstalmentShowsItsBatchAndIsReversedFromThere)
{
    Janela f;
    // First settles title 600 in full, so that typing it again below opens the saved batch instead
    // of starting a new one.
    f.digita(600, 1);
    f.paga(u"100,00"_s);
    f.w->btnSalvarClick();
    f.caixas.clear();
    f.digita(600, 1);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Título/Lote já baixado! ATENÇÃO, Certifique-se de"
                                            " que não irá estornar Título / Lote incorretamente!"_s});
    // Shown only now, because the visibility checks that follow need a visible window.
    f.w->show();
    EXPECT_TRUE(f.w->btnCancelarBaixa->isVisible());
    EXPECT_TRUE(f.w->btnImp->isVisible());
    EXPECT_FALSE(f.w->btnSalvar->isEnabled());
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 1);
    EXPECT_EQ(f.dm.cds_Exibir_Rec_Parc.RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmBxTituloPg-baixado"_s);
    // No to the question: nothing written, the window empty.
    f.caixas.answerNo();
    f.w->btnCancelarBaixaClick();
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0);
    // Answering "No" emptied the window, so the instalment is typed again before the reversal is
    // tried a second time.
    f.digita(600, 1);
    f.caixas.answerYes();
    // The hook takes the place of the justification window. Reversing deletes the payment row and
    // clears the instalment's payment date, so it is open again.
    f.w->perguntaJustificativa = [] { return u"PAGO AO FORNECEDOR ERRADO"_s; };
    f.w->btnCancelarBaixaClick();
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 600 AND DT_PAGTO IS NULL"_s), 1);
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0);
}

TEST(FrmBxTituloPg, WithoutTheReversalRightTheViewHasNoCancelButton)
{
    Janela f;
    f.digita(600, 1);
    f.paga(u"100,00"_s);
    f.w->btnSalvarClick();
    // The right is removed after the window was built and the batch saved, so it has to be looked
    // up when the settled batch is opened. The message then changes and the cancel button stays
    // hidden.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE ITEM = 12"_s);
    f.caixas.clear();
    f.w->show();
    f.digita(600, 1);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Título/Lote já baixado! Seu Usuário não possui"
                                            " permissão para realizar o estorno da baixa."_s});
    EXPECT_FALSE(f.w->btnCancelarBaixa->isVisible());
}

TEST(FrmBxTituloPg, ThePasswordPanelAsksForAHoldersPassword)
{
    Janela f;
    // The password is written in the form the treasury code stores, so the check made at saving
    // can match it.
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 3"_s,
              {treasury::SenhaPortadorParaGravar(u"1234"_s, QString())});
    f.w->show();
    f.digita(600, 1);
    f.paga(u"100,00"_s);
    f.w->cbbPortador->setCurrentIndex(f.w->cbbPortador->findData(3));
    f.w->cbbConta->setCurrentIndex(f.w->cbbConta->findData(u"201"_s));
    // The first save only opens the password panel and writes nothing. The second, with the
    // password typed, writes the batch and hides the panel.
    f.w->btnSalvarClick();
    EXPECT_TRUE(f.w->pnlSenha->isVisible());
    EXPECT_EQ(f.w->edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
    f.w->edtSenha->setText(u"1234"_s);
    f.w->btnSalvarClick();
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_FALSE(f.w->pnlSenha->isVisible());
}

TEST(FrmMotCancBxCP, RefusesJustificationsOutside15To80)
{
    tarvo::testing::ScriptedMessages caixas;
    struct Caso {
        int tamanho;
        bool aceita;
    };
    // The limits are inclusive, so the cases stand on both sides of each: 14 and 81 characters are
    // refused, 15 and 80 accepted.
    for (const Caso c : {Caso{14, false}, Caso{15, true}, Caso{80, true}, Caso{81, false}}) {
        TfrmMotCancBxCP d;
        EXPECT_EQ(d.windowTitle(), u"::Justificativa Cancelamento Baixa(CP)::"_s);
        // Builds a text of exactly the wanted length from one repeated letter.
        d.mmoJustificativa->setPlainText(QString(c.tamanho, u'J'));
        d.BitBtn2Click();
        // After a refusal the dialog returns no text and keeps its initial result, Rejected, so a
        // caller cannot pick up a bad justification.
        EXPECT_EQ(d.JustificativaCancBaixaCP().size(), c.aceita ? c.tamanho : 0) << c.tamanho;
        EXPECT_EQ(d.result(), c.aceita ? QDialog::Accepted : QDialog::Rejected);
    }
    // The recorder lives outside the loop and gathers all four cases. Two messages in this order
    // show that the accepted lengths gave none.
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s,
                           u"Justificativa da exclusão do título deve ter no máximo 80 caracteres!"_s}));
}

TEST(FrmBxTituloPg, TheSettledViewPrintsTheSettlementSheet)
{
    Janela f;
    f.digita(510, 1);
    f.digita(510, 2);
    // Documents of 200,00 against payments of 100,00 and 50,00 leave 25,00 of discount on each
    // instalment. The second, worth 150,00, is therefore paid with 125,00, and the sheet must show
    // all three amounts.
    f.paga(u"100,00"_s);
    f.paga(u"50,00"_s, u"CHEQUE"_s);
    f.w->btnSalvarClick();
    f.digita(510, 2);
    // The sheet of the focused row: the batch's second instalment.
    f.w->DBGrid1->setCurrentIndex(f.w->DBGrid1->model()->index(1, 0));
    QList<report::Document> mostrados;
    // The hook catches the document in place of the preview window. It refers to the local list,
    // so it is removed straight after the click.
    report::setPreviewHook(
        [&mostrados](const report::Document &d, const QString &) { mostrados << d; });
    f.w->btnImpClick();
    report::setPreviewHook({});
    ASSERT_EQ(mostrados.size(), 1);
    const report::Document &d = mostrados.first();
    ASSERT_EQ(d.pages.size(), 1u);
    const QString texto = report::dumpPages(d);
    for (const QString &esperado :
         {u"Ficha de Liquidação (Contas a Pagar)"_s, u"LIMPEZA AZUL"_s, u"510"_s, u"02/12/2026"_s,
          u"150,00"_s, u"125,00"_s, u"25,00"_s, u"Valor Total Doctos:"_s, u"Fornec."_s,
          u"Pagamentos"_s, u"DINHEIRO"_s, u"CHEQUE"_s, u"100,00"_s, u"50,00"_s,
          u"10/12/2026"_s}) {
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_TRUE(texto.contains(esperado));
    }
    // 840 by 1188 pixels is an A4 page of 210 by 297 mm at the scale of 4 passed to paintPage.
    QImage pagina(QSize(840, 1188), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    report::paintPage(p, d.pages.front(), 4.0);
    // The painter has to finish before the image is used elsewhere.
    p.end();
    tarvo::testing::salvaFoto(pagina, u"FichaLiquidacaoCP"_s);
}

TEST(FichaLiquidacaoCP, AnExpenseTitleNamesItsAccount)
{
    tarvo::payables::testing::BaixaPagarFixture f;
    // Works on the session directly, without a window: add the expense instalment, pay its 80,00
    // and save. The sheet is built afterwards because it describes a settlement already written.
    Tdm_pagar dm{f.db};
    SessaoBaixaPagar s{f.db, dm, f.usuario, f.kUser};
    f.adiciona(s, 700, u"DP"_s, {1}, u"D"_s);
    s.IncluiPagamento(f.pagamento(80));
    s.Grava();
    const QString texto = report::dumpPages(ImprimeFichaLiquidacaoCP(
        f.db, {1, 1, 700, u"DP"_s, 1, u"D"_s, 31}, u"DISTRIBUIDORA TESTE"_s,
        QDate(2026, 12, 10)));
    // An expense has no supplier to name, so the sheet is expected to show the expense account.
    EXPECT_TRUE(texto.contains(u"ENERGIA"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"80,00"_s));
}

TEST(FrmTituloAbertoFornecedor, PicksACreditorsOpenInstalmentsIntoTheSettlement)
{
    Janela f;
    // Paid instalments, settled titles and other companies' titles are never listed.
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = '2026-12-01' WHERE COD_TITULO = 500 AND"
              " PARCELA = 3"_s);
    f.db.exec(u"UPDATE CP_TITULOS SET SITUACAO = 'F' WHERE TITULO = 600"_s);
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG, SITUACAO)"
              " VALUES (2, 77, 900, 'NF', 'F', 'A')"_s);
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA) VALUES (2, 77, 900, 'NF', 1, 10)"_s);
    // The button's text follows the radios, and the supplier choice is restored before the dialog
    // is opened on the same session.
    EXPECT_EQ(f.w->btnTitAberto->text(), u"Abertos Fornecedor"_s);
    f.w->rbDespesa->setChecked(true);
    EXPECT_EQ(f.w->btnTitAberto->text(), u"Abertos Despesa"_s);
    f.w->rbFornecedor->setChecked(true);
    TfrmTituloAbertoFornecedor d(f.w->sessao(), false, f.w.get());
    // A search without a creditor is refused with a message instead of listing every creditor's
    // titles.
    d.btnProcuraClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Por favor, informe o fornecedor antes de procurar pelo título!"_s});
    // Stands in for the creditor search window and returns the fixture's supplier.
    d.pesquisaCredor = [] { return TfrmTituloAbertoFornecedor::Credor{77, u"LIMPEZA AZUL"_s}; };
    d.btnPesquisaClick();
    db::Dataset &l = f.dm.cdsTitAbeDesp;
    ASSERT_EQ(l.RecordCount(), 4); // by due date: 500/1, 510/1, 500/2, 510/2
    d.show();
    tarvo::testing::expectFitsClerkScreens(&d, u"TfrmTituloAbertoFornecedor"_s);
    // Rows count from 0 in due date order, so 1 and 2 are 510/1 and 500/2. Marking neighbours that
    // belong to different titles shows that the picks may cross titles.
    d.MarcaLinha(1, true);
    d.MarcaLinha(2, true);
    d.btnSomarClick();
    EXPECT_EQ(d.lblTotal->text(), u"Total: 150,00"_s); // 500/2 of 100.00 and 510/1 of 50.00
    // Adding passes the marked rows to the session shared with the settlement window, so its
    // totals grow by the same 150,00.
    d.btnAdicionarClick();
    EXPECT_TRUE(d.adicionou());
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(f.w->sessao().Totais().documentos, 150.0);
}

TEST(FrmTituloAbertoFornecedor, ClosingWithoutAddingDropsTheSettlementInProgress)
{
    Janela f;
    // One instalment is already in the session before the dialog opens.
    f.digita(600, 1);
    ASSERT_EQ(f.dm.cds_TabTemp.RecordCount(), 1);
    {
        TfrmTituloAbertoFornecedor d(f.w->sessao(), false, f.w.get());
        d.CarregaCredor(77, u"LIMPEZA AZUL"_s);
        // Rejecting the dialog does more than close it: the instalment typed beforehand leaves the
        // shared dataset too.
        d.reject();
    }
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0);
}

TEST(FrmBxTituloPg, ANumberHeldByTwoCreditorsIsChosenByTheClerk)
{
    Janela f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 78, 'OUTRO')"_s);
    // Gives a second supplier the same number, type and instalment as the fixture's title 600, but
    // for 55,00, so the amount tells which one was taken.
    f.titulo(78, 600, u"NF"_s, u"F"_s, {55});
    QList<int> credores;
    int resposta = -1;
    // The lambda reads resposta by reference, so the test changes the answer between calls. It
    // returns a position in the list: -1 takes none and 1 takes the second match, supplier 78.
    f.w->escolheParcela = [&](const QList<ParcelaLocalizadaCP> &achadas) {
        credores.clear();
        for (const ParcelaLocalizadaCP &p : achadas)
            credores << p.codForn;
        return resposta;
    };
    f.digita(600, 1);
    EXPECT_EQ(credores, (QList<int>{77, 78}));
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0); // closed without a choice
    resposta = 1;
    f.digita(600, 1);
    ASSERT_EQ(f.dm.cds_TabTemp.RecordCount(), 1);
    EXPECT_EQ(f.dm.cds_TabTemp.FieldByName(u"Cod_Forn"_s).AsInteger(), 78);
    EXPECT_DOUBLE_EQ(f.dm.cds_TabTemp.FieldByName(u"ValorDocto"_s).AsFloat(), 55.0);
}

// The cheque choice hands its cheques back as payment lines of the session, once each; the
// register opens by class, modal.
TEST(FrmBxTituloPg, TheChequeChoiceAddsLinesAndTheRegisterOpensByClass)
{
    Janela f;
    f.digita(600, 1);
    // The cheque payment form chosen in the window is the lines' form.
    QComboBox *formas = f.w->dblcboxFormaPagto;
    // Finds the payment form through the code stored first in its item data, so the test does not
    // depend on its description.
    for (int i = 0; i < formas->count(); ++i)
        if (formas->itemData(i).toList().value(0).toInt() == 2)
            formas->setCurrentIndex(i);
    // Runs in place of the modal cheque window: search, select the first row and choose it twice.
    // The second choice must be refused with a message, leaving a single line.
    f.w->mostraEscolhaCheques = [](treasury::TfrmConsChq &d) {
        d.btnPesqClick();
        d.dbgCons->setCurrentCell(0, 0);
        d.dbgConsDblClick();
        d.dbgConsDblClick();
    };
    f.w->btnConsChqClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Cheque já incluso na forma de pagamento"_s});
    ASSERT_EQ(f.dm.cds_Exibir_Rec_Parc.RecordCount(), 1);
    f.dm.cds_Exibir_Rec_Parc.First();
    EXPECT_EQ(f.dm.cds_Exibir_Rec_Parc.FieldByName(u"Cheque_Id"_s).AsInteger(), 8);
    // Registers a plain widget under the class name the button asks for, so the opening can be
    // checked without the real cheque register.
    registerFormClass(u"TfrmTs_Manutencao_Cheque"_s, [] {
        auto *w = new QWidget;
        w->setObjectName(u"TfrmTs_Manutencao_Cheque"_s);
        return w;
    });
    f.w->show();
    f.w->btnCadChqClick();
    QWidget *aberta = f.w->findChild<QWidget *>(u"TfrmTs_Manutencao_Cheque"_s);
    ASSERT_NE(aberta, nullptr);
    EXPECT_TRUE(aberta->isModal());
    // The registry outlives the test. ACmc7LineTakesTheRegisteredChequeOrOffersItsWindows expects
    // this class to be unavailable, so the entry has to be removed.
    forgetFormClasses();
}

TEST(FrmBxTituloPg, AFormWithAPreferredHolderOffersOnlyIt)
{
    Janela f;
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES (1, 1, 4,"
              " 'BANCO')"_s);
    f.db.exec(u"INSERT INTO CX_PORTADOR_USUARIO (COD_EMP, COD_FIL, COD_PORT, COD_USER) VALUES"
              " (1, 1, 4, 7)"_s);
    f.db.exec(u"UPDATE PV_FPG SET COD_PORT_PREF = 4 WHERE COD_FPG = 2"_s);
    // A second window is built because f.w was created before holder 4 and the preference were
    // written.
    TfrmBxTituloPg w(f.db, f.dm);
    const auto itens = [&w] {
        QStringList out;
        for (int i = 0; i < w.cbbPortador->count(); ++i)
            out << w.cbbPortador->itemText(i);
        return out;
    };
    // BANCO comes before CAIXA although its code is higher, so the order is not by code. The empty
    // first entry means no holder chosen.
    EXPECT_EQ(itens(), (QStringList{QString(), u"004-BANCO"_s, u"003-CAIXA"_s}));
    w.dblcboxFormaPagto->setCurrentText(u"CHEQUE"_s);
    EXPECT_EQ(itens(), (QStringList{QString(), u"004-BANCO"_s}));
    // Going back to a form without a preferred holder must restore the full list, so the filter
    // cannot simply remove entries for good.
    w.dblcboxFormaPagto->setCurrentText(u"DINHEIRO"_s);
    EXPECT_EQ(itens(), (QStringList{QString(), u"004-BANCO"_s, u"003-CAIXA"_s}));
}

TEST(FrmBxTituloPg, APartialSettlementTypedInTheGridLeavesItsRemainderInstalment)
{
    Janela f;
    f.digita(600, 1);
    // Title 600 is worth 100,00. Paying 60,00 first treats the missing 40,00 as a discount, until
    // the settlement type says otherwise.
    f.paga(u"60,00"_s);
    EXPECT_EQ(f.naGrade(0, u"Desconto"_s), u"40,00"_s);
    // "Tipo Liq." through its pick list: no discount, the remainder and the instalment's due date.
    f.w->show();
    // Goes through the cell's real editor, so the pick list and its delegate are tested too. The
    // view is shown first, and the editor is then found by its object name.
    const QModelIndex tipo = f.celula(0, u"Tipo Liq."_s);
    f.w->DBGrid1->setCurrentIndex(tipo);
    f.w->DBGrid1->edit(tipo);
    auto *lista = f.w->DBGrid1->findChild<QComboBox *>(u"cbbTipoLiq"_s);
    ASSERT_NE(lista, nullptr);
    lista->setCurrentText(u"LIQ.PAR-"_s);
    // Commits the editor's value directly through the delegate, without needing a focus change or
    // a key press.
    f.w->DBGrid1->itemDelegateForColumn(tipo.column())
        ->setModelData(lista, f.w->DBGrid1->model(), tipo);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.naGrade(0, u"Tipo Liq."_s), u"LIQ.PAR-"_s);
    // The 40,00 moves from discount to balance and the amount paid stays 60,00. The balance's due
    // date starts as that of the instalment.
    EXPECT_EQ(f.naGrade(0, u"Desconto"_s), u"0,00"_s);
    EXPECT_EQ(f.naGrade(0, u"Vlr. Saldo"_s), u"40,00"_s);
    EXPECT_EQ(f.naGrade(0, u"Valor Pago"_s), u"60,00"_s);
    EXPECT_EQ(f.naGrade(0, u"Vecto. Saldo"_s), u"01/12/2026"_s);
    // The proposed due date can be typed over, and the new instalment takes the typed one.
    f.digitaNaGrade(0, u"Vecto. Saldo"_s, u"15/01/2027"_s);
    EXPECT_EQ(f.naGrade(0, u"Vecto. Saldo"_s), u"15/01/2027"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    f.w->btnSalvarClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 600 AND PARCELA = 1 AND VR_PAGO = 60 AND"
                                        " VR_SALDO = 40 AND TIPOLIQ = 'LIQ.PAR-'"_s),
              1);
    // Title 600 had one instalment, so the remainder becomes number 2: 40,00, unpaid, due on the
    // date typed in the grid.
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 600 AND PARCELA = 2 AND VR_PARCELA = 40"
                                        " AND DT_PAGTO IS NULL"_s),
              1);
    EXPECT_EQ(f.valor(u"SELECT DT_VENCTO FROM CP_PARCELAS WHERE COD_TITULO = 600 AND"
                      " PARCELA = 2"_s)
                  .toDate(),
              QDate(2027, 1, 15));
}

TEST(FrmBxTituloPg, TheGridTakesOnlyItsTypedColumnsAndRefusesBadText)
{
    Janela f;
    f.w->show();
    f.digita(600, 1);
    f.paga(u"100,00"_s);
    struct Caso {
        const char *coluna, *texto, *mensagem, *pago;
    };
    // The cases build on one another, so their order matters. 100,00 plus 2,50 of interest gives
    // 102,50, and less 5,00 of discount gives 97,50. The last three must leave that amount alone:
    // text that is no number, a column that takes no typing, and a day that does not exist.
    for (const Caso &c : {Caso{"Juros", "2,50", "", "102,50"},
                          Caso{"Desconto", "5", "", "97,50"},
                          Caso{"Juros", "abc", "Valor inválido", "97,50"},
                          Caso{"Valor Docto.", "1,00", "", "97,50"},
                          Caso{"Vecto. Saldo", "31/02/2027", "Data inválida", "97,50"}}) {
        f.caixas.clear();
        // fromUtf8 is needed because the titles and messages are plain char literals, some of them
        // with accented letters.
        f.digitaNaGrade(0, QString::fromUtf8(c.coluna), QString::fromUtf8(c.texto));
        // With no message the joined text is empty, so an empty mensagem states that the grid
        // stayed silent.
        EXPECT_EQ(f.caixas.texts().join(u" | "_s), QString::fromUtf8(c.mensagem)) << c.coluna;
        EXPECT_EQ(f.naGrade(0, u"Valor Pago"_s), QString::fromUtf8(c.pago)) << c.coluna;
    }
    EXPECT_EQ(f.naGrade(0, u"Valor Docto."_s), u"100,00"_s);
    // The paid total now differs from the payment line: the save refuses it.
    f.w->btnSalvarClick();
    // The instalment would be paid with 97,50 while the payment line says 100,00. The two have to
    // agree before anything is written.
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
    // A settled view takes nothing.
    f.w->btnCancelarClick();
    f.digita(600, 1);
    f.paga(u"100,00"_s);
    f.w->btnSalvarClick();
    f.caixas.clear();
    f.digita(600, 1);
    ASSERT_TRUE(f.w->sessao().exibindoBaixa());
    // Both guards are tested: the cell is not offered for editing, and writing to the model
    // directly changes nothing either.
    EXPECT_FALSE(f.celula(0, u"Juros"_s).flags() & Qt::ItemIsEditable);
    f.digitaNaGrade(0, u"Juros"_s, u"9,00"_s);
    EXPECT_EQ(f.naGrade(0, u"Juros"_s), u"0,00"_s);
}

TEST(FrmBxTituloPg, HelpOpensFromItsButtonAndF1)
{
    Janela f;
    QStringList chaves;
    // Replaces the modal help window, which would block the test, and records the key it was
    // opened with. The button and F1 must ask for the same topic.
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &a) { chaves << a.helpKey(); });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(f.w.get(), &f1);
    f.w->btnAjuda->click();
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(chaves, (QStringList{u"TfrmBxTituloPg"_s, u"TfrmBxTituloPg"_s}));
}

TEST(FrmBxTituloPg, ACmc7LineTakesTheRegisteredChequeOrOffersItsWindows)
{
    const QString linha = u"<23712345<0180000005>700000000011:"_s;
    Janela f;
    f.db.exec(u"UPDATE TS_CHEQUE SET CMC7 = ?, DATA_PAGTO = ? WHERE CHEQUE_ID = 8"_s,
              {linha, QDateTime(QDate(2026, 12, 20), QTime())});
    // Two more cheques give the lookup something to refuse: status '1' is answered as already
    // used, status '2' as returned.
    f.db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, VALOR_CHEQ, CMC7) VALUES"
              " (9, 1, '1', 50, '<23712345<0180000005>700000000099:'), (10, 1, '2', 50,"
              " '<23712345<0180000005>700000000088:')"_s);
    f.digita(600, 1);
    f.w->dblcboxFormaPagto->setCurrentText(u"DINHEIRO"_s);
    // The line can be read only while the payment form is a cheque, so the field is disabled for
    // cash.
    EXPECT_FALSE(f.w->dbeCmc7->isEnabled());
    f.w->dblcboxFormaPagto->setCurrentText(u"CHEQUE"_s);
    ASSERT_TRUE(f.w->dbeCmc7->isEnabled());
    struct Caso {
        const char *cmc7, *mensagem;
    };
    // The first two lines are malformed and each gets its own message about the format. The last
    // two are well formed and refused because of the registered cheque's status. None may leave a
    // cheque id behind.
    for (const Caso &c : {Caso{"<2371234", "CMC7 inconsistente !"},
                          Caso{"<23712345<01800A0005>700000000011:", "Segundo bloco do CMC7"
                                                                     " inconsistente !"},
                          Caso{"<23712345<0180000005>700000000099:", "Cheque já utilizado"},
                          Caso{"<23712345<0180000005>700000000088:", "Cheque devolvido"}}) {
        f.caixas.clear();
        f.w->dbeCmc7->setText(QString::fromUtf8(c.cmc7));
        f.w->dbeCmc7Exit();
        EXPECT_EQ(f.caixas.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.cmc7;
        EXPECT_TRUE(f.w->edtCheque->text().isEmpty()) << c.cmc7;
    }
    // Not registered: No opens the cheque register (not there yet here).
    f.caixas.clear();
    // The answer is queued before leaving the field, which is what raises the question. The second
    // recorded text comes from trying to open a register that no one has registered here.
    f.caixas.answerNo();
    f.w->dbeCmc7->setText(u"<23712345<0180000005>700000000077:"_s);
    f.w->dbeCmc7Exit();
    EXPECT_EQ(f.caixas.texts().value(1), u"Rotina ainda não disponível"_s);
    EXPECT_TRUE(f.w->edtCheque->text().isEmpty());
    // Registered and free: its id, value and date, and the line goes with the payment.
    f.caixas.clear();
    // The amount of 300,00 and the date are taken from the registered cheque, so the clerk types
    // neither before adding the line.
    f.w->dbeCmc7->setText(linha);
    f.w->dbeCmc7Exit();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.w->edtCheque->text(), u"8"_s);
    EXPECT_EQ(f.w->dbeValorRec->text(), u"300,00"_s);
    EXPECT_EQ(f.w->dbeDataPagto->text(), u"20/12/2026"_s);
    f.w->btnAdicionarClick();
    EXPECT_EQ(f.dm.cds_Exibir_Rec_Parc.FieldByName(u"CMC7"_s).AsString(), linha);
    EXPECT_EQ(f.dm.cds_Exibir_Rec_Parc.FieldByName(u"Cheque_Id"_s).AsInteger(), 8);
}

// Opened from a cash entry to look: the entry's batch with its holder and account, nothing to
// do but read; no reversal offered, not even with the right, and no message.
TEST(FrmBxTituloPg, ACashEntryShowsItsBatchReadOnly)
{
    Janela f;
    f.digita(600, 1);
    f.paga(u"100,00"_s);
    f.w->cbbPortador->setCurrentIndex(f.w->cbbPortador->findData(3));
    f.w->cbbConta->setCurrentIndex(f.w->cbbConta->findData(u"201"_s));
    f.w->btnSalvarClick();
    // The save wrote the only cash movement in this database, so no filter is needed to find its
    // batch.
    const int lote = f.valor(u"SELECT LOTE_INTEGRACAO FROM CX_MOVIMENTO"_s).toInt();
    ASSERT_GT(lote, 0);
    f.caixas.clear();
    TfrmBxTituloPg consulta(f.db, f.dm);
    // This window lives on the stack, so closing it must not try to delete it.
    consulta.setAttribute(Qt::WA_DeleteOnClose, false);
    consulta.AtendeLancamentoCaixa({.modo = ChamadaCaixaPagar::Modo::Consulta,
                                    .loteIntegracao = lote});
    consulta.show();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Both windows share f.dm, so these counts show the batch the second window loaded.
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 1);
    EXPECT_EQ(f.dm.cds_Exibir_Rec_Parc.RecordCount(), 1);
    EXPECT_EQ(consulta.cbbPortador->currentData().toInt(), 3);
    EXPECT_EQ(consulta.cbbConta->currentData().toString(), u"201"_s);
    // Visible and enabled are checked separately: the cancel button is hidden, while the print
    // button is shown but disabled. Of the buttons checked here, only closing stays available.
    EXPECT_FALSE(consulta.btnCancelarBaixa->isVisible());
    EXPECT_TRUE(consulta.btnImp->isVisible());
    EXPECT_TRUE(consulta.btnFechar->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{
             consulta.btnImp, consulta.btnSalvar, consulta.btnCancelar, consulta.btnAdi_Titulo,
             consulta.btnAdicionar, consulta.btnExcluir, consulta.btnExcluirTitulo,
             consulta.btnTitAberto, consulta.Etitulo, consulta.rbFornecedor})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(consulta.gradeEditavel());
    tarvo::testing::expectFitsClerkScreens(&consulta, u"TfrmBxTituloPg-consulta"_s);
}

// Settling from a cash entry: for an existing entry (mode "2") the batch is linked to it and no
// movement is written; for a new one the window writes its own on the one holder and account
// offered; an entry not on file writes nothing. A save closes the window.
TEST(FrmBxTituloPg, ACashEntrySettlesAnInstalmentWithItsOwnOrANewMovement)
{
    const struct {
        ChamadaCaixaPagar::Modo modo;
        int seq;
        bool gravada;
        int movimentos; // CX_MOVIMENTO rows afterwards
        QString mensagem;
    } casos[] = {
        {ChamadaCaixaPagar::Modo::LancamentoExistente, 950, true, 1,
         u"Titulo baixado com sucesso"_s},
        {ChamadaCaixaPagar::Modo::NovoLancamento, 0, true, 2, u"Titulo baixado com sucesso"_s},
        {ChamadaCaixaPagar::Modo::LancamentoExistente, 999, false, 1,
         u"Lançamento 999 do Caixa e Bancos não encontrado."_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.seq);
        // Each case gets its own database and window, so the movement counts start from the same
        // point.
        Janela f;
        // Movement 950 exists in all three cases. Linking to it keeps the count at 1, a new
        // movement makes it 2, and the unknown 999 leaves it at 1.
        f.db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                  " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO) VALUES (950, 1, 1, 3, '201', ?,"
                  " 100, 'D', 'N', 'PAGTO AVULSO')"_s,
                  {QDate(2026, 12, 10).startOfDay()});
        f.w->show();
        const ResultadoCaixaPagar r =
            f.w->AtendeLancamentoCaixa({.modo = c.modo,
                                        .titulo = 600,
                                        .tipo = u"NF"_s,
                                        .valorPago = 100,
                                        .codFpg = 1,
                                        .dtPagto = QDate(2026, 12, 10),
                                        .portador = 3,
                                        .conta = u"201"_s,
                                        .historico = u"PAGTO LIMPEZA"_s,
                                        .SeqLanctoBaixa = c.seq});
        EXPECT_EQ(r.gravada, c.gravada);
        EXPECT_EQ(f.caixas.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s), c.movimentos);
        // A successful save closes the window; after a failure it stays open with the instalment
        // still unpaid.
        EXPECT_EQ(f.w->isVisible(), !c.gravada);
        if (!c.gravada) {
            EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
            EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 600 AND DT_PAGTO IS NULL"_s), 1);
            continue;
        }
        // For a new movement the number is not known beforehand, so it is read as the one row
        // other than 950.
        const int seq = c.seq ? c.seq
                              : f.valor(u"SELECT SEQ FROM CX_MOVIMENTO WHERE SEQ <> 950"_s).toInt();
        EXPECT_EQ(r.baixa.seqMovimento, seq);
        EXPECT_TRUE(r.baixa.codBaixa.startsWith(u"BXI"_s));
        // The payment row must point back to the movement, by its number and by the batch code
        // returned to the caller.
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM CP_RECEBIMENTO_PAGTO WHERE INT_CX = 'S' AND"
                          " SEQ_LANCTO_CXABCO = ? AND COD_BAIXA = ?"_s,
                          {seq, r.baixa.codBaixa})
                      .toInt(),
                  1);
        EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 600 AND DT_PAGTO IS NOT NULL"_s), 1);
    }
}

// A new movement on a holder with a password: the window stays with only the password to give,
// nothing written; Enter with the password saves and closes it.
TEST(FrmBxTituloPg, ACashEntryOnAHolderWithAPasswordWaitsForIt)
{
    Janela f;
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 3"_s,
              {treasury::SenhaPortadorParaGravar(u"1234"_s, QString())});
    f.w->show();
    const ResultadoCaixaPagar r = f.w->AtendeLancamentoCaixa(
        {.modo = ChamadaCaixaPagar::Modo::NovoLancamento,
         .titulo = 600,
         .tipo = u"NF"_s,
         .valorPago = 100,
         .codFpg = 1,
         .dtPagto = QDate(2026, 12, 10),
         .portador = 3,
         .conta = u"201"_s,
         .historico = u"PAGTO LIMPEZA"_s});
    // Not saved and waiting for a password are reported separately, so the caller can tell this
    // state from a failure.
    EXPECT_FALSE(r.gravada);
    EXPECT_TRUE(r.pedeSenha);
    EXPECT_TRUE(f.w->pnlSenha->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{f.w->btnSalvar, f.w->btnCancelar,
                                                        f.w->btnFechar})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
    f.w->edtSenha->setText(u"1234"_s);
    // Emits the signal that Enter would cause, without depending on keyboard focus. The same save
    // then goes through, writes the movement and closes the window.
    Q_EMIT f.w->edtSenha->returnPressed();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s, u"COD_PORT = 3 AND VR_MOVIM = 100"_s), 1);
    EXPECT_FALSE(f.w->isVisible());
}
