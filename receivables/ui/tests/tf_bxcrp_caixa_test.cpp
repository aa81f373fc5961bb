#include "receivables/ui/tf_bxcrp.h"

#include "framework/app/module_menu_table.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/ui/frm_titulo_aberto_cliente.h"
#include "receivables/ui/receivables_windows.h"
#include "receivables/ui/tests/bxcrp_window_fixture.h"
#include "sales/ui/frm_rec_roma_itens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::WindowFixture;

namespace {

// Runs `acao` on the customer's open-titles window once `gatilho` shows it modally; returns
// whether it showed.
bool noDialogo(const std::function<void()> &gatilho,
               const std::function<void(TfrmTitulo_Aberto_Cliente &)> &acao)
{
    bool visto = false;
    QTimer vigia;
    vigia.setInterval(1);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *d = qobject_cast<TfrmTitulo_Aberto_Cliente *>(QApplication::activeModalWidget());
        if (!d)
            return;
        vigia.stop();
        visto = true;
        acao(*d);
        if (d->isVisible())
            d->reject();
    });
    vigia.start();
    gatilho();
    // A window opened later (the menu's queued call) is waited for a little.
    for (int i = 0; i < 20 && !visto; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return visto;
}

// Looks customer 10 up and closes with "Fechar".
void escolheCliente10(TfrmTitulo_Aberto_Cliente &d)
{
    d.edtCodCli->setText(u"10"_s);
    d.edtCodCliExit();
}

// The simplified settlement is on and pays by form 1 (money); titles 10 and 11 are customer
// 10's, title 12 customer 12's.
struct SimplificadaFixture : WindowFixture {
    SimplificadaFixture()
    {
        db.exec(u"UPDATE CR_PARAMETROS SET COD_CLI_BXCR_OBRG = 'S', FPG_BX_SIMPLIFICADA = 1"_s);
        db.exec(u"UPDATE CR_TITULO SET COD_CLI = 10 WHERE TITULO = 11"_s);
    }
};

// From the menu the customer is chosen first; the dialog's total is every open instalment of
// the customer, and closing it keeps the customer for the settlement.
TEST(TF_bxcrpSimplificada, TheMenuRowAsksTheCustomerFirst)
{
    SimplificadaFixture f;
    registerReceivablesWindows();
    const auto *linha = app::LinhaPorCaption(TabelaMenuReceber(), u"Baixa - C.R"_s);
    ASSERT_NE(linha, nullptr);
    QString total;
    QWidget *aberta = nullptr;
    EXPECT_TRUE(
        noDialogo([&] { aberta = ui::windowOpener().open(linha->classe, ui::ModoAbertura()); },
                  [&](TfrmTitulo_Aberto_Cliente &d) {
                      escolheCliente10(d);
                      ASSERT_EQ(d.dbgTit_Abe_Cli->rowCount(), 2);
                      d.btnSomarClick();
                      total = d.lblVlr_Total->text();
                  }));
    auto *w = qobject_cast<TF_bxcrp *>(aberta);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(total, u"200,00"_s);
    EXPECT_EQ(w->DBEdit1->text(), u"10"_s);
    EXPECT_EQ(w->DBEdit2->text(), u"CLIENTE 10"_s);
    w->close();
}

// Each instalment added is paid by the parameter's form for the documents total, one line for
// all; a title of another customer or one not found is refused and the customer's titles are
// offered again; after the save they are offered again.
TEST(TF_bxcrpSimplificada, AddingPaysTheDocumentsTotalAndKeepsToTheCustomer)
{
    SimplificadaFixture f;
    auto w = f.janela();
    const struct {
        int titulo;
        QString mensagem;
        MessageIcon icone;
    } recusas[] = {{12, u"Codigo do cliente diferente do selecionado!"_s, MessageIcon::Error},
                   {99, u"Titulo não encontrado"_s, MessageIcon::Information}};
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.titulo);
        EXPECT_TRUE(noDialogo([&] { w->btnTit_Aberto_ClienteClick(); }, escolheCliente10));
        f.boxes.clear();
        WindowFixture::digita(*w, r.titulo);
        EXPECT_TRUE(noDialogo([&] { w->btnAdi_TituloClick(); }, escolheCliente10));
        ASSERT_EQ(f.boxes.count(), 1) << f.boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(f.boxes.last().text, r.mensagem);
        EXPECT_EQ(f.boxes.last().icon, r.icone);
        EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    }
    f.boxes.clear();
    const struct {
        int titulo;
        QString recebido;
    } passos[] = {{10, u"100,00"_s}, {11, u"200,00"_s}};
    for (const auto &p : passos) {
        SCOPED_TRACE(p.titulo);
        WindowFixture::digita(*w, p.titulo);
        w->btnAdi_TituloClick();
        ASSERT_EQ(w->dbgFormaPagto->rowCount(), 1);
        EXPECT_EQ(w->dbgFormaPagto->item(0, 0)->text(), u"DINHEIRO"_s);
        EXPECT_EQ(w->dbgFormaPagto->item(0, 1)->text(), p.recebido);
        EXPECT_EQ(w->dbgFormaPagto->item(0, 2)->text(), u"01/12/2026"_s);
        EXPECT_EQ(w->edtVlrTotRec->text(), p.recebido);
        EXPECT_TRUE(w->btnSalvar->isEnabled());
        EXPECT_EQ(w->focusWidget(), w->btnSalvar);
    }
    EXPECT_EQ(w->DBGrid1->item(1, 7)->text(), u"0,00"_s); // no interest from the lines
    WindowFixture::caixa(*w);
    EXPECT_TRUE(noDialogo([&] { w->btnSalvarClick(); }, [](TfrmTitulo_Aberto_Cliente &) {}));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO IN (10, 11) AND"
                      " VR_PAGO = 100 AND JUROS = 0 AND DT_PAGTO IS NOT NULL"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE COD_FPG = 1 AND"
                      " VALOR_PAGO = 200"_s),
              1);
}

// Settling by hand without the simplified settlement asks no customer.
TEST(TF_bxcrpSimplificada, OffTheWindowAddsAnyCustomerAndNoPaymentLine)
{
    WindowFixture f;
    auto w = f.janela();
    for (int titulo : {10, 12}) {
        WindowFixture::digita(*w, titulo);
        w->btnAdi_TituloClick();
    }
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->dbgFormaPagto->rowCount(), 0);
    EXPECT_EQ(w->DBEdit1->text(), u"12"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// A payment form's preferred holder opens the cash panel with that holder alone, even one the
// user's list does not hold; the entry's reset gives the user's holders back.
TEST(TF_bxcrp, ThePaymentFormsPreferredHolderIsOfferedAlone)
{
    WindowFixture f;
    f.db.exec(u"UPDATE PV_FPG SET COD_PORT_PREF = 6 WHERE COD_FPG = 2"_s);
    auto w = f.janela();
    const auto escolhe = [&](const QString &forma) {
        w->dblcboxFormaPagto->setCurrentIndex(w->dblcboxFormaPagto->findText(forma));
    };
    escolhe(u"DINHEIRO"_s);
    EXPECT_FALSE(w->pnlIntegracaoCB->isVisible());
    EXPECT_GE(w->cbbPortador->findData(5), 0);
    escolhe(u"CHEQUE"_s);
    EXPECT_TRUE(w->pnlIntegracaoCB->isVisible());
    EXPECT_EQ(w->btnIntegracaoCP->text(), u"-"_s);
    ASSERT_EQ(w->cbbPortador->count(), 2);
    EXPECT_TRUE(w->cbbPortador->itemText(0).isEmpty());
    EXPECT_EQ(w->cbbPortador->currentText(), u"006-BANCO"_s);
    EXPECT_EQ(w->cbbPortador->currentData().toInt(), 6);
    w->btnCancelarClick();
    EXPECT_GE(w->cbbPortador->findData(5), 0);
    EXPECT_EQ(w->cbbPortador->findData(6), -1);
    EXPECT_EQ(w->cbbPortador->currentIndex(), 0);
}

// The cash entries' door.
struct CaixaFixture : WindowFixture {
    CaixaFixture()
    {
        // An existing cash entry of holder 6 (bank 341): a settlement in mode "3" takes its bank.
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, HISTORICO) VALUES (900, 1, 2, 6, '101', '2026-12-01', 100,"
                " 'C', 'DEPOSITO CLIENTE 10')"_s);
    }
    static ChamadaCaixaBaixa chamada(ChamadaCaixaBaixa::Modo modo)
    {
        ChamadaCaixaBaixa c;
        c.modo = modo;
        c.codFil = 1;
        c.titulo = 10;
        c.tipo = u"NF"_s;
        c.serie = u"1"_s;
        c.valorPago = 100;
        c.codFpg = 1;
        c.dtPagto = QDate(2026, 12, 1);
        c.portador = 5;
        c.conta = u"101"_s;
        c.historico = u"RECEBIMENTO TITULO 10"_s;
        c.SeqLanctoBaixa = modo == ChamadaCaixaBaixa::Modo::LancamentoExistente ? 900 : 0;
        return c;
    }
};

// Driven without being shown: with a new cash entry the settlement writes its own movement;
// with the existing one (mode "3") it writes none and its payments take that holder's bank.
// Either way the window closes after the save.
TEST(TF_bxcrpCaixa, ADrivenSaveSettlesTheInstalmentAndCloses)
{
    const struct {
        ChamadaCaixaBaixa::Modo modo;
        int movimentos;
        int pagamentosDoBanco341;
    } casos[] = {{ChamadaCaixaBaixa::Modo::NovoLancamento, 2, 0},
                 {ChamadaCaixaBaixa::Modo::LancamentoExistente, 1, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.modo));
        CaixaFixture f;
        auto w = std::make_unique<TF_bxcrp>(f.db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        const ResultadoCaixaBaixa r = w->AtendeLancamentoCaixa(CaixaFixture::chamada(c.modo));
        EXPECT_TRUE(r.gravada);
        EXPECT_FALSE(r.pedeSenha);
        ASSERT_EQ(r.baixa.lotes.size(), 1);
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE LOTE = ? AND"
                          " VALOR_PAGO = 100 AND INT_CX = 'S' AND COD_BAIXA LIKE 'BXI%'"_s,
                          {r.baixa.lotes.first()}),
                  1);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), c.movimentos);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE COD_BAN = 341"_s),
                  c.pagamentosDoBanco341);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10 AND"
                          " DT_PAGTO IS NOT NULL"_s),
                  1);
        EXPECT_FALSE(w->isVisible());
    }
}

// A title that cannot be settled is refused as the window refuses it, and nothing is written:
// one not found, and one already settled (shown, never settled again).
TEST(TF_bxcrpCaixa, ADrivenSaveOfATitleThatCannotBeSettledWritesNothing)
{
    const struct {
        int titulo;
        QString mensagem;
    } casos[] = {{99, u"Titulo não encontrado"_s},
                 {10, u"Título/Lote já baixado! ATENÇÃO, Certifique-se de que não irá estornar"
                      " Título / Lote incorretamente!"_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        CaixaFixture f;
        f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = '2026-11-30', VR_PAGO = 100 WHERE"
                  " TITULO = 10"_s);
        auto w = std::make_unique<TF_bxcrp>(f.db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        ChamadaCaixaBaixa chamada = CaixaFixture::chamada(ChamadaCaixaBaixa::Modo::NovoLancamento);
        chamada.titulo = c.titulo;
        const ResultadoCaixaBaixa r = w->AtendeLancamentoCaixa(chamada);
        EXPECT_FALSE(r.gravada);
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 0);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
        // Nor from the window afterwards.
        w->btnSalvarClick();
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
    }
}

// A holder with a password: nothing is written, the window keeps only the password to give;
// the right password saves, closes the window and leaves the batch for the caller.
TEST(TF_bxcrpCaixa, AHolderPasswordIsAskedInTheWindow)
{
    CaixaFixture f;
    const PasswordHashLimits limites = passwordHashLimits();
    setPasswordHashLimits(minimumPasswordHashLimits());
    app::registerUsageLogRoutines();
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 5"_s,
              {hashPassword(u"caixa-5"_s)});
    auto w = std::make_unique<TF_bxcrp>(f.db);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const ResultadoCaixaBaixa r =
        w->AtendeLancamentoCaixa(CaixaFixture::chamada(ChamadaCaixaBaixa::Modo::NovoLancamento));
    EXPECT_FALSE(r.gravada);
    EXPECT_TRUE(r.pedeSenha);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
    for (QWidget *b : std::initializer_list<QWidget *>{w->btnSalvar, w->btnCancelar, w->btnFechar})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    w->show();
    EXPECT_TRUE(w->pnlSenha->isVisible());
    w->edtSenha->setText(u"caixa-5"_s);
    Q_EMIT w->edtSenha->returnPressed();
    EXPECT_TRUE(w->UltimoResultadoCaixa().gravada);
    ASSERT_EQ(w->UltimoResultadoCaixa().baixa.lotes.size(), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE LOTE = ?"_s,
                      {w->UltimoResultadoCaixa().baixa.lotes.first()}),
              1);
    EXPECT_FALSE(w->isVisible());
    setPasswordHashLimits(limites);
}

// The read-only display of a cash entry's settlement: its rows, payments and cash link, fixed.
TEST(TF_bxcrpCaixa, TheDisplayShowsTheSettlementFixed)
{
    WindowFixture f;
    {
        auto w = f.janela();
        f.liquidaDois(*w);
    }
    const int lote = f.scalar(u"SELECT LOTE_INTEGRACAO FROM CX_MOVIMENTO"_s).toInt();
    ASSERT_GT(lote, 0);
    f.boxes.clear();
    auto w = f.janela();
    ChamadaCaixaBaixa c;
    c.loteIntegracao = lote;
    const ResultadoCaixaBaixa r = w->AtendeLancamentoCaixa(c);
    EXPECT_FALSE(r.gravada);
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->dbgFormaPagto->rowCount(), 1);
    EXPECT_EQ(w->cbbPortador->currentData().toInt(), 5);
    EXPECT_EQ(w->cbbConta->currentData().toString(), u"101"_s);
    for (QWidget *x : std::initializer_list<QWidget *>{
             w->cbbPortador, w->cbbConta, w->edtHistorico, w->btnSalvar, w->btnCancelar,
             w->btnAdi_Titulo, w->btnAdicionar, w->btnExcluir, w->btnExcluirPagtoTit, w->btnImp,
             w->btnTit_Aberto_Cliente, w->Etipo, w->edtParcela})
        EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
    EXPECT_TRUE(w->Etitulo->isReadOnly());
    EXPECT_TRUE(w->btnImp->isVisible());
    EXPECT_FALSE(w->btnCancelarBaixa->isVisible());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// Opened by the load-receipt items with its tag 1, the window hands one title back: number,
// series, branch and type by the caller's own positions; two titles are refused.
TEST(TfrmTitulo_Aberto_Cliente, HandsOneTitleToTheLoadReceiptItems)
{
    WindowFixture f;
    f.db.exec(u"UPDATE CR_TITULO SET COD_CLI = 10 WHERE TITULO = 11"_s);
    int sequencia = 0;
    sales::TfrmRecRomaItens itens(f.db, 9, sequencia, [](const QString &) {});
    itens.cbbFilial->addItems({u"012 - SUL"_s, u"001 - MATRIZ"_s});
    itens.cbbTipo->addItems({u"PD"_s, u"NF"_s});
    TfrmTitulo_Aberto_Cliente d(&itens);
    d.setProperty("Tag", 1);
    d.show();
    EXPECT_TRUE(d.lblMsgRomaneio->isVisible());
    escolheCliente10(d);
    ASSERT_EQ(d.dbgTit_Abe_Cli->rowCount(), 2);
    for (int r : {0, 1})
        d.dbgTit_Abe_Cli->item(r, TfrmTitulo_Aberto_Cliente::ColBaixa)->setText(u"S"_s);
    d.btnAdicionarClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Selecione apenas um título para adicionar ao romaneio!"_s});
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Resultado().titulo);
    d.dbgTit_Abe_Cli->item(0, TfrmTitulo_Aberto_Cliente::ColBaixa)->setText(u"N"_s);
    d.btnAdicionarClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    itens.RecebeTituloAberto(d.property("Resultado").value<ResultadoTitulosAbertos>());
    EXPECT_EQ(itens.edtDocumento->text(), u"11"_s);
    EXPECT_EQ(itens.edtSerie->text(), u"1"_s);
    EXPECT_EQ(itens.cbbFilial->currentIndex(), 1);
    EXPECT_EQ(itens.cbbTipo->currentText(), u"NF"_s);
}

} // namespace
