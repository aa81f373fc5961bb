#include "nfe/ui/frm_transf_filiais.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/timed_step.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/support/nfe_envio_fixture.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/transferencia_filial_registros.h"
#include "stock/stock_schema.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// Branch 1 (the fixture's) sends product 10 (ARROZ, bought at 7.50) to branch 2 under CFOP
// 5152: the customer that stands for branch 2 at the origin, supplier 50 at the destination,
// movement type 9. User 7 may include in the stock menu's routine. The invoice step adds a
// fixture invoice the NF-e windows generate, send and query against the fake authority; the
// entry step writes entry 5 unless told to fail.
struct Transferencia {
    // The schemas are registered here because the constructor below inserts into their tables. The
    // status object and the login are built from e, so it has to stay the first member.
    EnvioNFe e{{app::registerAppSchema, commercial::registerCommercialSchema,
                invoicing::registerInvoicingSchema, registerNfeSchema, stock::registerStockSchema,
                sales::registerSalesSchema, catalogue::registerCatalogueSchema,
                integrations::registerIntegrationsSchema, receivables::registerReceivablesSchema,
                pricing::registerPricingSchema, payables::registerPayablesSchema,
                inventory::registerInventorySchema, receipt::registerReceiptSchema,
                purchasing::registerPurchasingSchema}};
    StatusSefaz status{e.g.dm, nullptr};
    UsuarioLogado ana{e.g.f.db()};
    // Keeps the returned setting for the destructor to put back, so the wizard's waits are
    // shortened just while this object lives.
    bool pausas = ui::ZeraPausasPassos(true);
    int cliente = 0;
    // While this is empty the entry step succeeds; any text makes it fail with that text as its
    // message.
    QString falhaEntrada;
    // Counts the calls of the invoice step, so a continued transfer can be shown to have made no
    // new invoice.
    int notas = 0;

    Transferencia()
    {
        exec("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'FILIAL DOIS')");
        // Product 10 has a conversion unit and a packaging unit, and product 11 has neither, so
        // the tests cover filled and null values.
        exec("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL,"
             " TIPO_INF_FISC, VR_COMPRA, VR_VENDA, FATORUN, FATOR, PE_UNID, PE_QTD) VALUES"
             " (1, 10, 'ARROZ', 'UN', 50, 50, '0', 7.5, 12, 'CX', 12, 'FD', 6),"
             " (1, 11, 'FEIJAO', 'KG', 50, 50, '0', 4.25, 8, NULL, NULL, NULL, NULL)");
        // The stock starts at the origin, 50 of each product, and branch 2 starts with none.
        exec("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
             " QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0), (1, 2, 10, 0, 0, 0),"
             " (1, 1, 11, 50, 50, 0), (1, 2, 11, 0, 0, 0)");
        exec("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO) VALUES"
             " (1, 28, '28 DIAS', 28)");
        exec("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
             " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 9, 'TRANSF', 'S', 'N', 'S', 'N')");
        exec("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')");
        cliente = e.g.f.addCustomer(u"FILIAL DOIS LTDA"_s);
        // The customer standing for branch 2 needs a seller and payment terms, here the rows
        // inserted just above, for the order made in its name.
        exec("UPDATE TCLIENTES SET VENDEDOR = 3, CPG = 28 WHERE COD_CLI = ?", {cliente});
        exec("INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL) VALUES"
             " (1, 4, 'RAPIDO SUL')");
        // Has to come after the customer is added, because the parameter row stores its code.
        parametro("N");
        exec("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
             " ('Estoques', 7, 1, 'Transferência entre Filiais'),"
             " ('Nota Fiscal', 1, 8, 'Transferência entre Filiais')");
        // Has to come after the TMENU rows, because the rights are copied from them.
        direito("S");
    }
    ~Transferencia() { ui::ZeraPausasPassos(pausas); }

    void exec(const char *sql, const QVariantList &params = {}) { e.g.exec(sql, params); }
    db::Database &db() { return e.g.f.db(); }
    tarvo::testing::ScriptedMessages &caixas() { return e.g.caixas; }
    // Joins the messages for the failure output, so a refused step shows in the log what the
    // wizard said.
    QString ditas() { return caixas().texts().join(u'|'); }

    void parametro(const char *habEdcVrUnit)
    {
        // The old row is removed first, so a test can call this again to switch the unit value
        // setting. The window must be created afterwards to pick it up.
        exec("DELETE FROM CE_PARAM_TRANSF_FILIAL");
        exec("INSERT INTO CE_PARAM_TRANSF_FILIAL (COD_EMP, COD_DIV, COD_DIV_DEST, COD_DIV_NFE,"
             " TIPO_MOVTO, COD_CLI, COD_FORN, CFOP, COD_TRAT_FISC, COD_TRANSP, TIPO_ESTQ,"
             " HAB_EDC_VR_UNIT) VALUES (1, 1, 2, 1, 9, ?, 50, '5152', 1, 4, 'N', ?)",
             {cliente, QString::fromLatin1(habEdcVrUnit)});
    }
    void direito(const char *incluir)
    {
        // The rights are selected from TMENU for 'Estoques' alone. The 'Nota Fiscal' routine of
        // the same name gets none, so the wizard has to check the stock one.
        exec("DELETE FROM TUSUARIOS_MENU");
        exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
             " ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, ?, 'N', 'N' FROM TMENU"
             " WHERE SISTEMA = 'Estoques'",
             {QString::fromLatin1(incluir)});
    }

    // The invoice and entry steps of the run.
    void passos(TfrmTransfFiliais &w)
    {
        // Replaces the invoice step with one that adds a fixture invoice for the customer it is
        // given. The results go back through the reference parameters. The function keeps a
        // pointer to this object, which therefore must outlive the window.
        w.passos.geraNFe = [this](db::Database &, int, int, int, int, int cli, int, int,
                                  const QString &, const QDateTime &, QString &, int &codLanc,
                                  int &numero) {
            ++notas;
            FixtureInvoice n = notaCom(1);
            n.codCli = cli;
            codLanc = e.g.f.addInvoice(n);
            // The number is read back from the stored invoice, so the wizard records the same one
            // that the NF-e windows will find.
            numero = db().scalar(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc})
                         .toInt();
            return true;
        };
        w.passos.geraEntrada = [this](db::Database &d, int, int destino, int fornecedor, int,
                                      int, const QString &, QString &mensagem, int &entrada) {
            // A failure returns before the insert, so no movement row is left behind.
            if (!falhaEntrada.isEmpty()) {
                mensagem = falhaEntrada;
                return false;
            }
            // The entry is written and reported under the fixed number 5, which the tests later
            // look for in COD_LANC_MOVIM.
            d.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC) VALUES"
                   " (1, 5, ?, ?, 101)"_s,
                   {destino, fornecedor});
            entrada = 5;
            return true;
        };
    }

    QString situacao()
    {
        // There is no filter by transfer, so this is meant for tests that have a single one in the
        // table.
        return db().scalar(u"SELECT STATUS FROM CE_TRANSFERENCIA_FILIAL"_s).toString().trimmed();
    }
    int conta(const char *sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
};

// Owns the wizard during a test. Some tests destroy the window themselves; the QPointer is then
// null and the destructor's delete does nothing.
struct Janela {
    QPointer<TfrmTransfFiliais> w;
    explicit Janela(Transferencia &t) : w(new TfrmTransfFiliais(t.e.g.dm, t.status))
    {
        t.passos(*w);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela() { delete w.data(); }
    TfrmTransfFiliais *operator->() const { return w.data(); }
};

// The destination the user picks (right after opening the list holds every visible branch).
void escolheDestino(TfrmTransfFiliais &w, int filial)
{
    const int i = w.cbbFilialDest->findData(filial);
    w.cbbFilialDest->setCurrentIndex(i);
    // setCurrentIndex does not emit activated(), which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    Q_EMIT w.cbbFilialDest->activated(i);
}

void adiciona(TfrmTransfFiliais &w, int produto, const QString &qtd)
{
    // The destination is picked just once: adding a second product must not repeat the choice, nor
    // whatever the wizard does in answer to it.
    if (w.cbbFilialDest->currentData().toInt() != 2)
        escolheDestino(w, 2);
    w.edtCodProd->setText(QString::number(produto));
    // The product is looked up before the quantity is typed, in the order a user would follow.
    w.PesquisaProduto();
    w.edtQtd->setText(qtd);
    w.btnAdicionar->click();
}

// A transfer of product 10 left open ('A'), so the start page offers it.
void pendente(Transferencia &t)
{
    sales::RegistroTransferencia r;
    r.cabecalho = {1, 0, 1, 2, QString(), u"ANA"_s, QDateTime(QDate(2026, 12, 18), QTime(9, 0))};
    r.itens = {{10, 4, 6.0, QVariant(), QVariant()}};
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(sales::GravaTransferencia(t.db(), r, 0));
    t.exec("UPDATE CE_TRANSFERENCIA_FILIAL SET STATUS = 'A'");
}

// Until the page is shown or nothing more happens.
void esperaPagina(TfrmTransfFiliais &w, int pagina)
{
    // The limit of 200 rounds keeps a stopped run from hanging the test. Reaching it is not
    // reported here, so the caller checks the current page afterwards.
    for (int i = 0; i < 200 && w.currentId() != pagina; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(TfrmTransfFiliais, OpensWithTheOriginsOfTheParametersAndTheGreeting)
{
    Transferencia t;
    Janela j(t);
    EXPECT_EQ(j->windowTitle(), u":: Assistente de Transferência entre Filiais ::"_s);
    EXPECT_EQ(TfrmTransfFiliais::Instancia(), j.w.data());
    EXPECT_TRUE(assistentesNFe().TransferenciaAberta());
    EXPECT_TRUE(t.caixas().empty()) << t.ditas().toStdString();
    // The parameters have branch 1 as their single origin, while the destination list offers both
    // branches until one is picked.
    EXPECT_EQ(j->cbbFilialOrg->count(), 1);
    EXPECT_EQ(j->cbbFilialOrg->currentText().left(4), u"001-"_s);
    EXPECT_EQ(j->cbbFilialDest->count(), 2);
    escolheDestino(*j.w, 2);
    EXPECT_EQ(j->cbbFilialDest->currentData().toInt(), 2);
    // The carrier comes from COD_TRANSP 4 of the parameter row for branches 1 and 2.
    EXPECT_EQ(j->dblkcbbDescTransp->currentText(), u"RAPIDO SUL"_s);
    // Just the ending is compared, so what comes before the comma is left open.
    EXPECT_TRUE(j->stepSubtitle(j->jvWizInicio)
                    .endsWith(u", seja bem vindo(a) ao Assistente de Transferência entre "
                              "Filiais!"_s));
    // No pending transfer: the question is hidden and "Próximo" goes to the composition.
    EXPECT_TRUE(j->grpPendentes->isHidden());
    QStringList titulos;
    for (int c = 0; c < j->grdItens->columnCount(); ++c)
        titulos << j->grdItens->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{u"Cód. Produto"_s, u"Descrição"_s, u"Quantidade"_s,
                                    u"Unid."_s, u"Vr. Unit."_s, u"Fator"_s, u"Fator Unid."_s,
                                    u"Pad. Enc."_s, u"PE Unid."_s, u"Peso Bruto"_s,
                                    u"Peso Líquido"_s}));
    tarvo::testing::expectFitsClerkScreens(j.w, u"transf_filiais_inicio"_s);
    ASSERT_TRUE(j->goNext());
    EXPECT_EQ(j->currentId(), j->jvWizComposicao);
    tarvo::testing::expectFitsClerkScreens(j.w, u"transf_filiais_composicao"_s);
    // Deleted in the middle of the test to see the open flag go down. The QPointer keeps Janela
    // from deleting the window a second time.
    delete j.w.data();
    EXPECT_FALSE(assistentesNFe().TransferenciaAberta());
}

TEST(TfrmTransfFiliais, ACompanyWithoutParametersGetsNoBranches)
{
    Transferencia t;
    // Removed before the window is created, because the warning is given while it opens.
    t.exec("DELETE FROM CE_PARAM_TRANSF_FILIAL");
    Janela j(t);
    EXPECT_EQ(t.caixas().texts(),
              QStringList{u"Não há parâmetros cadastrados para realizar a Transferência! Por "
                          "favor, realize o cadastro de parâmetros da Transferência e tente "
                          "novamente."_s});
    EXPECT_EQ(j->cbbFilialOrg->count(), 0);
}

// What "Adicionar" refuses, and the product it takes once.
TEST(TfrmTransfFiliais, AddingRefusesAMissingProductAQuantityNotAboveZeroAndARepeat)
{
    Transferencia t;
    Janela j(t);
    j->goNext();
    // The product fields belong to the composition page, so the test leaves the start page first.
    adiciona(*j.w, 10, u"3"_s);
    ASSERT_EQ(j->itens().size(), 1) << t.ditas().toStdString();
    EXPECT_EQ(j->grdItens->item(0, 1)->text(), u"ARROZ"_s);
    // In turn: no product, zero, a negative quantity, a product already in the list and a code
    // that does not exist. The messages are compared character by character, including the space
    // that ends the last one.
    const struct {
        const char *codigo;
        const char *qtd;
        const char *mensagem;
    } casos[] = {
        {"", "2", "Selecione um produto válido antes de adicioná-lo à Transferêcnia!"},
        {"11", "0", "Insira uma quantidade maior que 0 (zero) para o produto antes de "
                    "adicioná-lo à Transferêcnia!"},
        {"11", "-1", "Insira uma quantidade maior que 0 (zero) para o produto antes de "
                     "adicioná-lo à Transferêcnia!"},
        {"10", "2", "Produto já inserido!"},
        {"99", "2", "Produto não encontrado! "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        t.caixas().clear();
        j->LimpaCamposProduto();
        // The code is typed without calling PesquisaProduto, so finding the product, or failing
        // to, is part of what happens up to the click.
        j->edtCodProd->setText(QString::fromLatin1(c.codigo));
        j->edtQtd->setText(QString::fromLatin1(c.qtd));
        j->btnAdicionar->click();
        EXPECT_EQ(t.caixas().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // None of the refusals may change the list, which keeps the one product added before the
        // loop.
        EXPECT_EQ(j->itens().size(), 1);
    }
    // The repeat empties the entry fields.
    EXPECT_EQ(j->edtCodProd->text(), QString());
}

// The unit value is the purchase price; the grid lets it be changed only when the parameters
// say 'S'.
TEST(TfrmTransfFiliais, TheUnitValueStaysThePurchasePriceUnlessTheParametersAllowAChange)
{
    // With 'N' the value stays 7.5 after 9,90 is put in the cell; with 'S' it becomes 9.9.
    const struct {
        const char *hab;
        bool editavel;
        double vrUnit;
    } casos[] = {{"N", false, 7.5}, {"S", true, 9.9}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.hab);
        Transferencia t;
        // Set before the window is created, so the grid is built under the setting being tried.
        t.parametro(c.hab);
        Janela j(t);
        j->goNext();
        adiciona(*j.w, 10, u"3"_s);
        ASSERT_EQ(j->itens().size(), 1) << t.ditas().toStdString();
        EXPECT_DOUBLE_EQ(j->itens().at(0).vrUnit, 7.5);
        QTableWidgetItem *vr = j->grdItens->item(0, 4);
        EXPECT_EQ(bool(vr->flags() & Qt::ItemIsEditable), c.editavel);
        EXPECT_EQ(vr->text(), u"7,50"_s);
        // Setting the text from code works even on a cell that is not editable. The 'N' case
        // therefore shows that the stored item keeps its price, beyond the cell being locked to
        // the keyboard.
        vr->setText(u"9,90"_s);
        EXPECT_DOUBLE_EQ(j->itens().at(0).vrUnit, c.vrUnit);
        // A new quantity in the grid recomputes the packagings (12 ÷ 6) and the factor.
        j->grdItens->item(0, 2)->setText(u"12"_s);
        EXPECT_DOUBLE_EQ(j->itens().at(0).qtd, 12);
        EXPECT_DOUBLE_EQ(j->itens().at(0).peQtd, 2);
        // Product 10 was seeded with FATOR 12, so a quantity of 12 makes exactly one conversion
        // unit.
        EXPECT_DOUBLE_EQ(j->itens().at(0).fator, 1);
    }
}

TEST(TfrmTransfFiliais, TheCompositionChecksTheBranchesAndItemsThenShowsThePlanAndItsReport)
{
    Transferencia t;
    Janela j(t);
    j->goNext();
    t.caixas().clear();
    // No destination has been picked yet, so the branch check refuses first; the check for
    // products is reached once branch 2 is chosen.
    EXPECT_FALSE(j->goNext());
    EXPECT_EQ(t.caixas().texts(),
              QStringList{u"A Filial de Destino da Transferência deve ser diferente da Filial "
                          "de Origem! Por favor, tente novamente! "_s});
    escolheDestino(*j.w, 2);
    t.caixas().clear();
    EXPECT_FALSE(j->goNext());
    EXPECT_EQ(t.caixas().texts(),
              QStringList{u"Selecione ao menos um produto para a composição da Transferência! "_s});
    adiciona(*j.w, 10, u"3"_s);
    // The quantity is typed with a decimal comma and comes back as 2,500 in the report further
    // down.
    adiciona(*j.w, 11, u"2,5"_s);
    ASSERT_TRUE(j->goNext()) << t.ditas().toStdString();
    EXPECT_EQ(j->currentId(), j->jvWizResumo);
    EXPECT_TRUE(j->memoPlano->toPlainText().startsWith(
        u"Confira o que será feito nas próximas etapas:"_s));
    EXPECT_TRUE(j->memoPlano->toPlainText().contains(
        u"1º - Será criado um pedido de venda na filial Origem: "_s + j->cbbFilialOrg->currentText()));
    EXPECT_EQ(j->grdResumo->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(j.w, u"transf_filiais_resumo"_s);
    QString pagina;
    // The hook receives the report that would have gone to the preview, and its pages are kept as
    // text to be searched.
    report::setPreviewHook([&pagina](const report::Document &d, const QString &) {
        pagina = report::dumpPages(d);
    });
    j->btnResumoProdutos->click();
    // The hook is cleared at once because it refers to the local variable pagina.
    report::setPreviewHook({});
    for (const QString &texto : {u"TransferÊncia entre Filiais - Resumo"_s, u"ARROZ"_s,
                                 u"FEIJAO"_s, u"3,000"_s, u"2,500"_s})
        EXPECT_TRUE(pagina.contains(texto)) << texto.toStdString();
    // "Anterior" on the summary empties the items.
    ASSERT_TRUE(j->goBack());
    EXPECT_TRUE(j->itens().isEmpty());
}

// The transfer is dated by the server's clock, whatever zone the workstation runs in.
TEST(TfrmTransfFiliais, TheTransferIsDatedByTheServersClockWhateverTheMachinesZone)
{
    // The two times lie on either side of midnight. A shift of an hour or more in the wrong
    // direction would move the transfer to another day, so a mistaken zone shows in the date as
    // well.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 5), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 6), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        Transferencia t;
        // The clock is fixed before the window opens, so anything it reads from the server is
        // already the chosen time.
        t.db().setFixedClock(agora);
        Janela j(t);
        j->goNext();
        escolheDestino(*j.w, 2);
        adiciona(*j.w, 10, u"3"_s);
        ASSERT_TRUE(j->goNext()) << t.ditas().toStdString();
        // Both the recorded time and the run's date have to follow the server: 23:40 on the 5th
        // stays the 5th in whatever zone the test is running.
        EXPECT_EQ(j->execucao().registro.cabecalho.dtHrCad, agora);
        EXPECT_EQ(j->execucao().data, agora.date());
    });
}

TEST(TfrmTransfFiliais, WithoutTheIncludeRightTheRunIsRefusedAtDispatch)
{
    Transferencia t;
    t.direito("N");
    Janela j(t);
    j->goNext();
    adiciona(*j.w, 10, u"3"_s);
    // The missing right does not block the composition; it is checked when the run is asked for,
    // on leaving the summary.
    ASSERT_TRUE(j->goNext()) << t.ditas().toStdString();
    t.caixas().clear();
    EXPECT_FALSE(j->goNext());
    EXPECT_EQ(j->currentId(), j->jvWizResumo);
    EXPECT_EQ(t.caixas().texts(),
              QStringList{u"ATENÇÃO! Usuário sem permissão para incluir na rotina Transferência "
                          "entre Filiais."_s});
    // The refusal comes before anything is written: there is neither an order nor a transfer to
    // undo.
    EXPECT_EQ(t.conta("SELECT COUNT(*) FROM PV_PEDIDO"), 0);
    EXPECT_EQ(t.conta("SELECT COUNT(*) FROM CE_TRANSFERENCIA_FILIAL"), 0);
}

// From the composition through the order, the four NF-e windows docked in turn (generated,
// sent to and answered by the fake authority, DANFE) to the entry: the transfer ends 'F'.
TEST(TfrmTransfFiliais, ATransferRunsThroughTheDockedNFeStepsAndEndsFinished)
{
    Transferencia t;
    Janela j(t);
    j->goNext();
    adiciona(*j.w, 10, u"3"_s);
    ASSERT_TRUE(j->goNext()) << t.ditas().toStdString();
    t.caixas().clear();
    ASSERT_TRUE(j->goNext());
    // goNext starts the run, and the NF-e page is reached while events are processed.
    esperaPagina(*j.w, j->jvWizGerarNFe);
    ASSERT_EQ(j->currentId(), j->jvWizGerarNFe) << t.ditas().toStdString()
                                                << j->memoLog->toPlainText().toStdString();
    const QString log = j->execucao().log;
    // The date is left out of the comparison; the number is 1 because this is the first transfer
    // in a new database.
    EXPECT_TRUE(log.startsWith(u"Iniciando Transferência...\n\n   Transferência nº: 1, data: "_s))
        << log.toStdString();
    EXPECT_EQ(t.conta("SELECT COUNT(*) FROM PV_PEDIDO"), 1);
    EXPECT_EQ(t.notas, 1);
    EXPECT_EQ(j->stepSubtitle(j->jvWizGerarNFe), u"Gerando a Nota Fiscal..."_s);

    // The cast gives null if another step is docked, so the check also proves which window is in
    // place. The same test is made after each advance.
    auto *gerar = qobject_cast<TfrmGerarNFe *>(j->etapaAcoplada());
    ASSERT_NE(gerar, nullptr);
    EXPECT_EQ(gerar->parentWidget(), j->pnlNFe);
    tarvo::testing::expectFitsClerkScreens(j.w, u"transf_filiais_gerar_nfe"_s);
    gerar->btnGerar->click();
    ASSERT_FALSE(t.status.valores.EtapaNFe.isEmpty()) << t.ditas().toStdString();
    // The fake authority has to be installed before the sending window is used, or there would be
    // nothing prepared to answer it.
    t.e.instalaComponente();
    gerar->btnAvancar->click();
    // The next window is docked through the event loop, so etapaAcoplada() is read after the
    // events have run. From here on the test works with the new window and leaves gerar alone.
    QCoreApplication::processEvents();
    auto *enviar = qobject_cast<TfrmEnviarLote *>(j->etapaAcoplada());
    ASSERT_NE(enviar, nullptr) << t.ditas().toStdString();
    EXPECT_EQ(j->stepSubtitle(j->jvWizGerarNFe),
              u"Enviando lote de Notas Fiscais para o SEFAZ..."_s);
    enviar->btnEnviar->click();
    enviar->btnAvancar->click();
    QCoreApplication::processEvents();
    auto *retorno = qobject_cast<TfrmConsultarRetorno *>(j->etapaAcoplada());
    ASSERT_NE(retorno, nullptr) << t.ditas().toStdString();
    retorno->btnConsultar->click();
    retorno->btnAvancar->click();
    QCoreApplication::processEvents();
    auto *danfe = qobject_cast<TfrmImpressaoDANFE *>(j->etapaAcoplada());
    ASSERT_NE(danfe, nullptr) << t.ditas().toStdString();
    EXPECT_EQ(j->stepSubtitle(j->jvWizGerarNFe), u"Impressão do DANFE"_s);
    // The print window opens with the server's date as its first day, so the invoice just issued
    // falls within the period.
    EXPECT_EQ(danfe->mskDtInicial->text(),
              t.db().serverDateTime().date().toString(u"dd/MM/yy"_s));
    EXPECT_TRUE(j->nextButton()->isEnabled());

    // Leaving the NF-e page runs the entry step. When goNext returns the entry is linked to the
    // transfer and the status is already 'F'.
    ASSERT_TRUE(j->goNext());
    EXPECT_EQ(j->currentId(), j->JvWizardGeraLancEntrada);
    EXPECT_EQ(t.situacao(), u"F"_s) << t.ditas().toStdString();
    EXPECT_EQ(t.conta("SELECT COD_LANC_MOVIM FROM CE_DOCTOS_TRANSFERENCIA_FILIAL"), 5);
    EXPECT_TRUE(j->memoLogEntrada->toPlainText().contains(u"Transferência concluída com sucesso!"_s));
    // The pause after the entry would be two seconds; tests make it none.
    EXPECT_EQ(ui::UltimaPausaPedida(), 2000);
    ASSERT_TRUE(j->goNext());
    EXPECT_EQ(j->currentId(), j->jvWizFim);
}

// A transfer whose entry failed is offered on the start page; "Continuar" goes to the summary
// with the stored quantities and today's purchase price, and the run creates only the entry.
TEST(TfrmTransfFiliais, AStoppedTransferIsContinuedFromTheStartPage)
{
    Transferencia t;
    FixtureInvoice n = notaCom(1);
    n.codCli = t.cliente;
    const int lanc = t.e.g.f.addInvoice(n);
    // The invoice is put in an authorised state with a protocol, so the continued run finds the
    // NF-e part done and can go on to the entry.
    t.exec("UPDATE NF_LANC SET FLAG = 'I', NFE_STATUS = '0', NFE_SITUACAO = '7',"
           " NFE_PROTOCOLO_NFE = '135260000000001' WHERE COD_LANC = ?",
           {lanc});
    sales::RegistroTransferencia r;
    r.cabecalho = {1, 0, 1, 2, QString(), u"ANA"_s, QDateTime(QDate(2026, 12, 18), QTime(9, 0))};
    r.itens = {{10, 4, 6.0, QVariant(), QVariant()}};
    // The transfer already carries the invoice, with its COD_LANC and the number read from the
    // same row. This is what tells the run that it need not make another.
    r.documentos = sales::DocumentosTransferencia{1, 77, QVariant(), QVariant(), 1, lanc,
                                                  t.db().scalar(u"SELECT NF FROM NF_LANC WHERE"
                                                                " COD_LANC = ?"_s,
                                                                {lanc})};
    ASSERT_TRUE(sales::GravaTransferencia(t.db(), r, 0));
    t.exec("UPDATE CE_TRANSFERENCIA_FILIAL SET STATUS = 'A'");

    Janela j(t);
    ASSERT_FALSE(j->grpPendentes->isHidden());
    ASSERT_EQ(j->grdPendentes->rowCount(), 1);
    EXPECT_EQ(j->grdPendentes->item(0, 0)->text(), QString::number(r.cabecalho.codTrans));
    EXPECT_TRUE(j->rdbNovo->isChecked());
    EXPECT_FALSE(j->grdPendentes->isEnabled());
    // Uses click() and not setChecked, so that the handler enabling the pending list runs as it
    // does for a user.
    j->rdbContinuar->click();
    EXPECT_TRUE(j->grdPendentes->isEnabled());
    ASSERT_TRUE(j->goNext()) << t.ditas().toStdString();
    EXPECT_EQ(j->currentId(), j->jvWizResumo);
    // Going back is closed because the composition of a stored transfer is not to be changed.
    EXPECT_FALSE(j->backButton()->isEnabled());
    ASSERT_EQ(j->itens().size(), 1);
    // The 4 comes from the stored item and the 7.5 from the product's current VR_COMPRA; the
    // record itself has no unit value.
    EXPECT_DOUBLE_EQ(j->itens().at(0).qtd, 4);
    EXPECT_DOUBLE_EQ(j->itens().at(0).vrUnit, 7.5);

    t.caixas().clear();
    ASSERT_TRUE(j->goNext());
    esperaPagina(*j.w, j->JvWizardGeraLancEntrada);
    ASSERT_EQ(j->currentId(), j->JvWizardGeraLancEntrada) << t.ditas().toStdString();
    EXPECT_TRUE(j->execucao().log.startsWith(u"Continuando Transferência..."_s));
    EXPECT_EQ(t.situacao(), u"F"_s) << t.ditas().toStdString();
    // No call of the invoice step and no order row: the parts done before the stop are not
    // repeated.
    EXPECT_EQ(t.notas, 0);
    EXPECT_EQ(t.conta("SELECT COUNT(*) FROM PV_PEDIDO"), 0);
    EXPECT_EQ(t.conta("SELECT COD_LANC_MOVIM FROM CE_DOCTOS_TRANSFERENCIA_FILIAL"), 5);
}

TEST(TfrmTransfFiliais, TheMenuClassOpensTheWizard)
{
    Transferencia t;
    // The registered function refers to the local t, which stays alive until after the window is
    // created and deleted.
    registerNfeWindows([&t] { return AmbienteNFe{&t.e.g.dm, &t.status}; });
    QPointer<QWidget> w = CriaFormPorNome(u"TfrmTransfFiliais"_s);
    // The class name comes from the menu as text, so the cast confirms that it leads to the wizard
    // and not to another widget.
    ASSERT_NE(qobject_cast<TfrmTransfFiliais *>(w.data()), nullptr);
    delete w.data();
}

// A note that does not stand where the step expects stops the NF-e steps: the transfer is
// recorded 'A' (still pending), the window's "Avançar" is disabled and "Fechar" enabled.
TEST(TfrmTransfFiliais, ARejectedNoteStopsTheNFeStepsAndLeavesTheTransferOpen)
{
    Transferencia t;
    Janela j(t);
    j->goNext();
    adiciona(*j.w, 10, u"3"_s);
    ASSERT_TRUE(j->goNext()) << t.ditas().toStdString();
    ASSERT_TRUE(j->goNext());
    esperaPagina(*j.w, j->jvWizGerarNFe);
    auto *gerar = qobject_cast<TfrmGerarNFe *>(j->etapaAcoplada());
    ASSERT_NE(gerar, nullptr) << t.ditas().toStdString();
    gerar->btnGerar->click();
    // Read from the transfer's own documents, so the test alters the invoice that the wizard is
    // following.
    const int lanc = t.conta("SELECT COD_LANC_NF FROM CE_DOCTOS_TRANSFERENCIA_FILIAL");
    const int nf = t.conta("SELECT NF FROM CE_DOCTOS_TRANSFERENCIA_FILIAL");
    // Cancelled after the generation and before "Avançar", so the check made on advancing has to
    // read the invoice again from the database.
    t.exec("UPDATE NF_LANC SET FLAG = 'C' WHERE COD_LANC = ?", {lanc});
    // "Fechar" is disabled while the NF-e steps are in progress; the last check of the test sees
    // it released by the stop.
    EXPECT_FALSE(j->cancelButton()->isEnabled());
    t.caixas().clear();
    gerar->btnAvancar->click();
    EXPECT_EQ(t.caixas().texts(),
              QStringList{u"NFe rejeitada e/ou cancelada pelo processo de geração da Nota "
                          "Fiscal!\nPor favor, verifique o retorno da Nota nº"_s +
                          QString::number(nf) + u" (Lançamento nº "_s + QString::number(lanc) +
                          u") para mais informações."_s});
    EXPECT_EQ(t.situacao(), u"A"_s);
    // The same window stays docked: the wizard neither goes on to the sending nor removes the
    // step.
    EXPECT_EQ(j->etapaAcoplada(), gerar);
    EXPECT_FALSE(gerar->actAvancar->isEnabled());
    EXPECT_TRUE(j->cancelButton()->isEnabled());
}

// "Fechar" asks first, No as the default; the end page closes at once.
TEST(TfrmTransfFiliais, FecharAsksBeforeClosingTheWizard)
{
    Transferencia t;
    Janela j(t);
    t.caixas().answerNo();
    j->cancelButton()->click();
    EXPECT_EQ(t.caixas().texts(),
              QStringList{u", deseja encerrar o Assistente de Transferência entre Filiais?"_s});
    // The answer No leaves the window as it was, so the same button can be tried again with Yes.
    EXPECT_TRUE(j->isVisible());
    t.caixas().clear();
    t.caixas().answerYes();
    j->cancelButton()->click();
    // A window closed this way may be waiting for its deferred deletion, which processEvents does
    // not carry out by itself. Sending those events makes the QPointer null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.w.isNull());
    EXPECT_FALSE(assistentesNFe().TransferenciaAberta());
}

// With transfers pending, the first "Próximo" on "Novo" only confirms it (the composition
// appears in the route) and the second goes to the composition with empty lists.
TEST(TfrmTransfFiliais, NovoWithPendingTransfersIsConfirmedByASecondProximo)
{
    Transferencia t;
    // Recorded before the window is created, because the start page reads the pending transfers
    // while it opens.
    pendente(t);
    Janela j(t);
    ASSERT_FALSE(j->grpPendentes->isHidden());
    EXPECT_TRUE(j->rdbNovo->isChecked());
    // "Novo" is already checked on opening, but the composition stays out of the route until the
    // user confirms that choice.
    EXPECT_TRUE(j->isSkipped(j->jvWizComposicao));
    // The call returns false and stays on the page, yet it has an effect: the composition is no
    // longer skipped, and no message is shown.
    EXPECT_FALSE(j->goNext());
    EXPECT_EQ(j->currentId(), j->jvWizInicio);
    EXPECT_FALSE(j->isSkipped(j->jvWizComposicao));
    EXPECT_FALSE(j->grdPendentes->isEnabled());
    EXPECT_TRUE(t.caixas().empty()) << t.ditas().toStdString();
    ASSERT_TRUE(j->goNext());
    EXPECT_EQ(j->currentId(), j->jvWizComposicao);
    EXPECT_TRUE(j->itens().isEmpty());
    // Back on the start page the pending list is reloaded and "Novo" needs confirming again.
    ASSERT_TRUE(j->goBack());
    EXPECT_TRUE(j->isSkipped(j->jvWizComposicao));
    EXPECT_FALSE(j->goNext());
    EXPECT_EQ(j->currentId(), j->jvWizInicio);
}

// A refused "Próximo" on the composition shows the error indicator beside every visible
// required input; inputs that are not required or not shown get none, and a composition that
// passes clears them.
TEST(TfrmTransfFiliais, ARefusedCompositionMarksTheRequiredInputs)
{
    Transferencia t;
    Janela j(t);
    // Called on the start page, where the composition's inputs are not visible, so it has nothing
    // to mark.
    j->MarcaCamposObrigatorios();
    EXPECT_FALSE(j->CampoMarcado(j->cbbFilialOrg)) << "hidden on the start page";
    ASSERT_TRUE(j->goNext());
    // Destination 1 equals the origin and fails the branch check; destination 2 passes it and
    // fails for lack of products. The focus goes to the input that the failed check is about.
    const struct {
        int destino;
        const char *mensagem;
        const char *foco;
    } casos[] = {
        {1, "A Filial de Destino da Transferência deve ser diferente da Filial de Origem! Por "
            "favor, tente novamente! ",
         "cbbFilialOrg"},
        {2, "Selecione ao menos um produto para a composição da Transferência! ", "edtCodProd"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        escolheDestino(*j.w, c.destino);
        // Clears the marks of the previous round, so those found below come from this refusal.
        j->DesmarcaCamposObrigatorios();
        t.caixas().clear();
        EXPECT_FALSE(j->goNext());
        EXPECT_EQ(t.caixas().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // The four inputs are marked in both cases, whichever check failed, because the marks show
        // what is required and not what is wrong.
        for (QWidget *w : QList<QWidget *>{j->cbbFilialOrg, j->cbbFilialDest, j->edtCodProd,
                                           j->edtQtd})
            EXPECT_TRUE(j->CampoMarcado(w)) << w->objectName().toStdString();
        EXPECT_FALSE(j->CampoMarcado(j->edtDescricao));
        EXPECT_FALSE(j->CampoMarcado(j->dblkcbbDescTransp));
        // Checked with ASSERT because the next line uses the pointer.
        ASSERT_NE(j->focusWidget(), nullptr);
        EXPECT_EQ(j->focusWidget()->objectName(), QString::fromLatin1(c.foco));
    }
    // Once a product is in the list the composition passes, and the marks left by the last refusal
    // must be gone.
    adiciona(*j.w, 10, u"3"_s);
    ASSERT_TRUE(j->goNext()) << t.ditas().toStdString();
    EXPECT_FALSE(j->CampoMarcado(j->edtCodProd));
    EXPECT_FALSE(j->CampoMarcado(j->cbbFilialOrg));
}

// Typing in the quantity cell (or the unit value when the parameters allow it) turns "Editar"
// into "Salvar"; Enter, the arrows, Tab and a left click in the grid turn it back, and Enter
// stores the new quantity. Typing in a cell that cannot be changed starts nothing.
TEST(TfrmTransfFiliais, TypingInTheItemGridStartsEditingAndTheGridKeysEndIt)
{
    Transferencia t;
    Janela j(t);
    j->goNext();
    adiciona(*j.w, 10, u"3"_s);
    // A second row is needed for the down arrow and the click to have somewhere to go.
    adiciona(*j.w, 11, u"2"_s);
    ASSERT_EQ(j->itens().size(), 2) << t.ditas().toStdString();
    QTableWidget *g = j->grdItens;
    // The open cell editor (closed ones wait hidden for their deletion).
    const auto editor = [g]() -> QLineEdit * {
        for (QLineEdit *e : g->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };

    // Column 2 is the quantity, 1 the description and 4 the unit value. Only the first may start
    // an edit under this fixture's parameters.
    const struct {
        int coluna;
        bool salva;
    } celulas[] = {{2, true}, {1, false}, {4, false}}; // unit value: parameter 'N'
    for (const auto &c : celulas) {
        SCOPED_TRACE(c.coluna);
        g->setCurrentCell(0, c.coluna);
        // The key is sent to the grid and not to an editor, since typing is what has to open one.
        QTest::keyClick(g, Qt::Key_5);
        EXPECT_EQ(j->btnEditar->text(), c.salva ? u"Salvar"_s : u"Editar"_s);
        EXPECT_EQ(j->btnAdicionar->isEnabled(), !c.salva);
        // Escape drops the typed 5, and the cancel that follows brings the buttons back for the
        // next column.
        if (QLineEdit *e = editor())
            QTest::keyClick(e, Qt::Key_Escape);
        j->btnCancelarClick();
    }

    // The ways of leaving the cell are kept as functions, so editor() is looked up when one is
    // used and finds the editor open at that moment.
    const struct {
        const char *nome;
        std::function<void()> termina;
    } fins[] = {
        {"Enter", [&] { QTest::keyClick(editor(), Qt::Key_Return); }},
        {"Tab", [&] { QTest::keyClick(editor(), Qt::Key_Tab); }},
        {"seta para cima", [&] { QTest::keyClick(editor(), Qt::Key_Up); }},
        {"seta para baixo", [&] { QTest::keyClick(editor(), Qt::Key_Down); }},
        {"clique", [&] {
             // Mouse events of a table go to its viewport, and the target is a cell in the other
             // row, outside the open editor.
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                               g->visualItemRect(g->item(1, 1)).center());
         }},
    };
    for (const auto &f : fins) {
        SCOPED_TRACE(f.nome);
        // The previous round may have moved the focus or the current cell, so both are set again
        // before typing.
        g->setFocus();
        g->setCurrentCell(0, 2);
        QTest::keyClick(g, Qt::Key_5);
        ASSERT_EQ(j->btnEditar->text(), u"Salvar"_s);
        // Checked before the key is sent, because the functions above pass the editor on without
        // testing it for null.
        ASSERT_NE(editor(), nullptr);
        f.termina();
        QCoreApplication::processEvents();
        EXPECT_EQ(j->btnEditar->text(), u"Editar"_s);
        EXPECT_TRUE(j->btnAdicionar->isEnabled());
        // The whole edit state is over, not just the button's caption: adding is possible again
        // and there is nothing to cancel.
        EXPECT_FALSE(j->btnCancelar->isEnabled());
    }
    // Enter (and leaving the cell) stored the typed quantity.
    EXPECT_DOUBLE_EQ(j->itens().at(0).qtd, 5);
}

// The unit, conversion-unit and packaging-unit lookups list the company's units, read again
// for every product, and show the product's own (a unit missing from the register too).
TEST(TfrmTransfFiliais, TheUnitLookupsShowTheProductUnitsAndAreReadAgainPerProduct)
{
    Transferencia t;
    // Company 1 has three units and LT belongs to company 2, which is why the lookup counts 3. KG,
    // the unit of product 11, is left out on purpose for the check further down.
    t.exec("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'UN', 'UNIDADE'),"
           " (1, 'CX', 'CAIXA'), (1, 'FD', 'FARDO'), (2, 'LT', 'LITRO')");
    Janela j(t);
    ASSERT_TRUE(j->goNext());
    escolheDestino(*j.w, 2);
    EXPECT_EQ(j->wwdblckUnid->count(), 3);
    // No unit is selected until a product is looked up.
    EXPECT_EQ(j->wwdblckUnid->currentIndex(), -1);
    j->edtCodProd->setText(u"10"_s);
    j->PesquisaProduto();
    EXPECT_EQ(j->wwdblckUnid->currentText(), u"UN"_s);
    EXPECT_EQ(j->wwdblckFatorUnid->currentText(), u"CX"_s);
    EXPECT_EQ(j->wwdblckPEUnid->currentText(), u"FD"_s);

    // Added while the window is open: the lookup can offer PC only if it is read again for the
    // next product.
    t.exec("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'PC', 'PECA')");
    j->edtCodProd->setText(u"11"_s);
    j->PesquisaProduto();
    EXPECT_NE(j->wwdblckUnid->findData(u"PC"_s), -1);
    // KG is not in the register, yet it is shown because the product uses it.
    EXPECT_EQ(j->wwdblckUnid->currentText(), u"KG"_s);
    // Product 11 has null conversion and packaging units, so the values shown for product 10 must
    // not remain.
    EXPECT_EQ(j->wwdblckFatorUnid->currentIndex(), -1);
    EXPECT_EQ(j->wwdblckPEUnid->currentIndex(), -1);
    j->edtQtd->setText(u"2"_s);
    j->btnAdicionar->click();
    ASSERT_EQ(j->itens().size(), 1) << t.ditas().toStdString();
    // The unit outside the register is also carried into the grid, and no message is given about
    // it.
    EXPECT_EQ(j->grdItens->item(0, 3)->text(), u"KG"_s);
    EXPECT_TRUE(t.caixas().empty()) << t.ditas().toStdString();
    // Adding the product empties the lookups, ready for the next one.
    EXPECT_EQ(j->wwdblckUnid->currentIndex(), -1);
}
