/*
 * Runs the pages of the portfolio homologation wizard one at a time against a test database, with
 * message boxes and modal windows scripted. Each page is laid in a host widget, entered with
 * entra, and then read through its public controls. The remittance and return pages depend on the
 * portfolio's engine: for ACBR and Ry the tests expect the collection centre as a modal window,
 * for COBREBEM the capture and remittance windows embedded in the page. The application context is
 * global, so the fixture sets connection, company and user before a page exists and removes the
 * connection at the end.
 */
#include "collection/ui/assistente_carteira_homologacao.h"

#include "collection/ui/cobrebem_windows.h"
#include "collection/ui/collection_windows.h"
#include "collection/ui/frm_cap_arq_remessa.h"
#include "collection/ui/frm_comp_cobranca.h"
#include "collection/ui/frm_grc_arq_remessa.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_designer.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "receivables/receivables_menu.h"
#include "collection/tests/emissao_fixture.h"
#include "receivables/ui/tests/janela_modal_teste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::controle;
using tarvo::receivables::testing::noModal;
using tarvo::testing::ScriptedMessages;

namespace {

// The issue list's company with user 7 (ANA) logged in, allowed the CobreBem road; wallet 17 of
// bank 001 "SIMPLES", remittance folder /rem, with condition 7 linked for test titles.
struct PaginasFixture : emissao_fixture::EmissaoFixture {
    // Tests compare the whole list of shown texts, so an extra, missing or reordered message box
    // fails as well as a wrong one.
    ScriptedMessages boxes;
    QWidget host; // the wizard's place: each page is laid in it

    PaginasFixture() : EmissaoFixture(false)
    {
        // The context keeps this connection for code that is not handed a database, so it has to
        // be set before the pages are built.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The temporary folder becomes the portfolio's boleto folder, and the boleto page is later
        // expected to offer it as its output directory.
        db.exec(u"UPDATE CB_CARCOB SET DESCRICAO = 'SIMPLES', DIRREMESSA = '/rem',"
                " BANCO_EMI_BOL = 'N', DIRARQBOLETOSHTML = ? WHERE COD_CAR = '17'"_s,
                {pasta.path()});
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, GERA_BOLETO, TIPO_VENCIMENTO)"
                " VALUES (1, 7, 'A VISTA 30', 'S', 0)"_s);
        db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR)"
                " VALUES (1, 7, 1, 'BT', '001', '17')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA) VALUES (1, 7, 'ANA', 'ANA', '127.0.0.1',"
                " 'ana@exemplo.com.br', '')"_s);
        // One right per window that the pages embed, with inclusion and alteration allowed, so
        // that their access checks let user 7 in.
        for (int item : {kItemComposicaoCarteira, kItemGeracaoRemessa, kItemCapturaLiquidacoes})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR) VALUES (1, 7, ?, ?, ?, 'S', 'S')"_s,
                    {SistemaContasReceber(), kMenuCobrancaEscritural, item});
        // the collection centre is opened by class name
        collection::registerCobreBemWindows();
        collection::registerCollectionWindows();
        // The layout belongs to the host from here on; pagina() relies on it, since host.layout()
        // would otherwise be null.
        new QVBoxLayout(&host);
        host.resize(1100, 640);
    }
    // The context must not go on pointing at a database that is destroyed with the base fixture
    // right after this.
    ~PaginasFixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    CarteiraTeste carteira() const { return {1, u"001"_s, u"17"_s}; }
    // The page is a child of the host and dies with it, so tests do not delete it unless they
    // build several. The host is shown because isVisible() on a child is false while its window is
    // hidden.
    template <class Pagina> Pagina *pagina()
    {
        auto *p = new Pagina(db, carteira(), &host);
        host.layout()->addWidget(p);
        host.show();
        return p;
    }
    // Takes effect when a page is next entered, so a test can switch the engine on a page that is
    // already open.
    void motor(const char *tipo)
    {
        db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = ? WHERE COD_CAR = '17'"_s,
                {QString::fromLatin1(tipo)});
    }
    // Stands for what the earlier wizard pages would pass on. The tests look for these values
    // again in the windows: the date as 29/12/26, the branch text in the combos and the file name
    // with ".pdf" added.
    DadosHomologacao dados() const
    {
        DadosHomologacao d;
        d.textoFilial = u"001-DISTRIBUIDORA SUL LTDA"_s;
        d.dataTeste = QDate(2026, 12, 29);
        d.nomeBanco = u"BANCO DO BRASIL"_s;
        d.pastaBoletos = pasta.path();
        d.nomeArquivoBoletos = u"Boletos_101_102_103"_s;
        return d;
    }
};

// Looks the tab up by object name instead of position, so it still answers when tabs are hidden or
// reordered.
bool abaVisivel(QWidget *centro, const char *aba)
{
    auto *abas = controle<QTabWidget>(centro, "pgcPrincipal");
    return abas->isTabVisible(abas->indexOf(controle(centro, aba)));
}

} // namespace

// Follows a clerk who gets things wrong first: an unknown customer, boletos of zero value, and an
// attempt to go on without boletos. Each refusal gives one message, and the three are compared in
// that order at the end.
TEST(PaginaBoletosHomologacao, EntersWithTheWalletsFolderAndRefusesZeroValues)
{
    PaginasFixture f;
    auto *p = f.pagina<PaginaBoletosHomologacao>();
    p->entra();
    EXPECT_EQ(p->cbbFilial->currentText(), u"001-DISTRIBUIDORA SUL LTDA"_s);
    EXPECT_EQ(p->cbbCondPagto->count(), 1);
    EXPECT_EQ(p->cbbCondPagto->currentText(), u"A VISTA 30"_s);
    EXPECT_EQ(p->edtDiretorio->text(), f.pasta.path());
    EXPECT_TRUE(p->btnGerarBoletos->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&f.host, u"PaginaBoletosHomologacao"_s);

    // Customer 99 does not exist, so the search must empty the code field; 10 is then found and
    // its name filled in.
    p->edtCodCli->setText(u"99"_s);
    p->btnPesqCli->click();
    EXPECT_TRUE(p->edtCodCli->text().isEmpty());
    p->edtCodCli->setText(u"10"_s);
    p->btnPesqCli->click();
    EXPECT_EQ(p->edtNomeCli->text(), u"BOM PRECO"_s);
    // A quantity of 3 adds three rows for the same customer, each starting at 0,00.
    p->edtQuantidade->setText(u"3"_s);
    p->btnAdicionar->click();
    ASSERT_EQ(p->grdBoletos->rowCount(), 3);
    EXPECT_EQ(p->grdBoletos->item(0, 6)->text(), u"0,00"_s);
    EXPECT_EQ(p->grdBoletos->horizontalHeaderItem(7)->text(), u"Boleto"_s);
    p->btnGerarBoletos->click();
    // Asking whether the page may be left is not silent: with titles lacking boletos it shows the
    // third message.
    EXPECT_FALSE(p->podeAvancar());
    EXPECT_EQ(
        f.boxes.texts(),
        (QStringList{u"Cliente não encontrado!"_s, u"Valor do boleto deve ser maior que zero!"_s,
                     u"Há títulos sem boletos! Verifique antes de prosseguir!"_s}));
    // the value typed in the grid reaches the row
    p->grdBoletos->item(1, 6)->setText(u"12,50"_s);
    // Grid row 1 is also index 1 of the page's own lines, and the comma text "12,50" must arrive
    // there as 12.5.
    EXPECT_DOUBLE_EQ(p->boletos().Linhas()[1].VALOR, 12.5);
    // The refused generation must have left no boleto title behind in the database.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CR_TITULO WHERE TIPO = 'BT'"_s).toInt(), 0);
}

// With ACBR the page opens the centre by itself on entering, prepared for this portfolio, with the
// return and audit tabs hidden. Once the centre is closed the page reports completion without
// another click.
TEST(PaginaRemessaHomologacao, ACBrOpensTheCentreOnItsRemittanceTabAndGoesOnWhenClosed)
{
    PaginasFixture f;
    // The folder is tried with and without its final slash; both must give "/rem/REMESSA.TXT",
    // with a single separator.
    for (const char *pasta : {"/rem", "/rem/"}) {
        SCOPED_TRACE(pasta);
        f.motor("ACBR");
        f.db.exec(u"UPDATE CB_CARCOB SET DIRREMESSA = ? WHERE COD_CAR = '17'"_s,
                  {QString::fromLatin1(pasta)});
        auto *p = f.pagina<PaginaRemessaHomologacao>();
        QSignalSpy concluida(p, &PaginaJanelasHomologacao::concluida);
        QString arquivo, banco, carteira;
        // The starting values are the opposite of what is expected, so the checks below fail if
        // the handler never runs.
        bool retornoVisivel = true, auditoriaVisivel = true, interna = false;
        int aba = -1;
        // The handler must be in place before entra, which opens the centre modally. What is
        // needed later is copied out, because the centre is gone by the time the outer checks run.
        noModal([&](QWidget *modal) {
            QWidget *c = modal;
            // A failed ASSERT here leaves the lambda and not the test, and the untouched starting
            // values then make the outer checks fail too.
            ASSERT_NE(controle<QTabWidget>(c, "pgcPrincipal"), nullptr);
            aba = controle<QTabWidget>(c, "pgcPrincipal")->currentIndex();
            retornoVisivel = abaVisivel(c, "tbsRetorno");
            auditoriaVisivel = abaVisivel(c, "tbsAuditoria");
            arquivo = controle<QLineEdit>(c, "edtPathArqInt")->text();
            banco = controle<QComboBox>(c, "cbbBanco")->currentText();
            carteira = controle<QComboBox>(c, "cbbCarCob")->currentText();
            interna = controle<QCheckBox>(c, "chbBoletoEmitido")->isChecked();
            // Both ends of the period are the test date, which limits the centre to the titles
            // issued on that day.
            EXPECT_EQ(controle<QDateEdit>(c, "wwdbdtDataIni")->date(), QDate(2026, 12, 29));
            EXPECT_EQ(controle<QDateEdit>(c, "wwdbdtDataFim")->date(), QDate(2026, 12, 29));
            tarvo::testing::expectFitsClerkScreens(c, u"TfrmGerCobEscr"_s);
        });
        p->entra(f.dados());
        EXPECT_EQ(aba, 0);
        EXPECT_FALSE(retornoVisivel);
        EXPECT_FALSE(auditoriaVisivel);
        EXPECT_EQ(arquivo, u"/rem/REMESSA.TXT"_s);
        EXPECT_EQ(banco, u"001-BANCO DO BRASIL"_s);
        EXPECT_EQ(carteira, u"17-SIMPLES"_s);
        EXPECT_TRUE(interna);
        EXPECT_EQ(concluida.count(), 1);
        // The centre is a separate window and must not be counted among the embedded ones.
        EXPECT_TRUE(p->janelas().isEmpty());
        tarvo::testing::expectFitsClerkScreens(&f.host, u"PaginaRemessaHomologacao"_s);
        // Removed before the next pass, otherwise the host would hold two pages and the layout
        // check would measure both.
        delete p;
    }
}

// With COBREBEM nothing modal opens: the remittance and composition windows sit inside the page,
// already filled with the portfolio's bank, branch and wallet. Their own close buttons are hidden,
// as the wizard does the navigation.
TEST(PaginaRemessaHomologacao, CobreBemEmbedsRemittanceAndCompositionWithAReadOnlyBank)
{
    PaginasFixture f;
    collection::registerCobreBemWindows();
    collection::registerCollectionWindows();
    f.motor("COBREBEM");
    auto *p = f.pagina<PaginaRemessaHomologacao>();
    QSignalSpy concluida(p, &PaginaJanelasHomologacao::concluida);
    p->entra(f.dados());
    const QList<QWidget *> janelas = p->janelas();
    ASSERT_EQ(janelas.size(), 2);
    // The order of the list counts: remittance first, composition second. The casts give null for
    // another class, which the asserts catch before the pointers are used.
    auto *remessa = qobject_cast<collection::TfrmGrcArqRemessa *>(janelas[0]);
    auto *composicao = qobject_cast<collection::TfrmCompCobranca *>(janelas[1]);
    ASSERT_NE(remessa, nullptr);
    ASSERT_NE(composicao, nullptr);
    EXPECT_TRUE(p->isAncestorOf(remessa));
    EXPECT_TRUE(p->isAncestorOf(composicao));
    EXPECT_TRUE(remessa->isVisible());
    EXPECT_EQ(remessa->edtBanco->text(), u"001"_s);
    EXPECT_TRUE(remessa->edtBanco->isReadOnly());
    // A single entry means the user cannot move to another branch; the portfolio list is held to
    // one entry in the same way.
    EXPECT_EQ(remessa->cbbFilial->count(), 1);
    EXPECT_EQ(remessa->cbbFilial->currentText(), u"001-DISTRIBUIDORA SUL LTDA"_s);
    EXPECT_EQ(remessa->cbbCarCob->count(), 1);
    EXPECT_EQ(remessa->cbbCarCob->currentText(), u"17-SIMPLES"_s);
    EXPECT_FALSE(remessa->btnFechar->isVisible());
    EXPECT_FALSE(remessa->stbGrcArqRemessa->isVisible());
    EXPECT_EQ(composicao->edtCmpBanco->text(), u"001"_s);
    // This window takes the date as masked text with a two-digit year, unlike the date editors of
    // the centre.
    EXPECT_EQ(composicao->mskCmpDatIni->text(), u"29/12/26"_s);
    EXPECT_TRUE(composicao->chbBoletoEmitido->isChecked());
    EXPECT_EQ(composicao->edtEnvBanco->text(), u"001"_s);
    EXPECT_EQ(composicao->cbbEnvCarteira->currentText(), u"17-SIMPLES"_s);
    EXPECT_FALSE(composicao->btnFechar->isVisible());
    // The page cannot tell by itself when work in embedded windows is finished, so entering must
    // not report completion.
    EXPECT_EQ(concluida.count(), 0);
    tarvo::testing::expectFitsClerkScreens(&f.host, u"PaginaRemessaHomologacao"_s);
    // entering again replaces the windows
    p->entra(f.dados());
    EXPECT_EQ(p->janelas().size(), 2);
    // The search goes through the whole widget tree, so it also finds a window that was dropped
    // from the list but left in the page.
    EXPECT_EQ(p->findChildren<collection::TfrmGrcArqRemessa *>().size(), 1);
}

// One page is entered twice with different engines. Ry gives the modal centre on its return tab
// with the remittance tab hidden; COBREBEM gives the embedded capture window, which shows that the
// engine is read on entering and not when the page is built.
TEST(PaginaRetornoHomologacao, TheReturnOpensOnTheCentresReturnTabOrEmbedsTheCapture)
{
    PaginasFixture f;
    collection::registerCobreBemWindows();
    collection::registerCollectionWindows();
    f.motor("Ry");
    auto *p = f.pagina<PaginaRetornoHomologacao>();
    QSignalSpy concluida(p, &PaginaJanelasHomologacao::concluida);
    int aba = -1;
    bool remessaVisivel = true;
    QString carteira;
    noModal([&](QWidget *modal) {
        ASSERT_NE(controle<QTabWidget>(modal, "pgcPrincipal"), nullptr);
        aba = controle<QTabWidget>(modal, "pgcPrincipal")->currentIndex();
        remessaVisivel = abaVisivel(modal, "tbsRemessa");
        carteira = controle<QComboBox>(modal, "cbbCarCobRet")->currentText();
    });
    p->entra(f.dados());
    // Tab 1 is the return tab, and hiding the remittance tab before it does not change that index.
    EXPECT_EQ(aba, 1);
    EXPECT_FALSE(remessaVisivel);
    EXPECT_EQ(carteira, u"17-SIMPLES"_s);
    // Counted before the engine changes, so the one completion belongs to the closed centre.
    EXPECT_EQ(concluida.count(), 1);

    f.motor("COBREBEM");
    p->entra(f.dados());
    ASSERT_EQ(p->janelas().size(), 1);
    auto *captura = qobject_cast<collection::TfrmCapArqRemessa *>(p->janelas().first());
    ASSERT_NE(captura, nullptr);
    EXPECT_EQ(captura->edtBanCob->text(), u"001"_s);
    EXPECT_TRUE(captura->edtBanCob->isReadOnly());
    EXPECT_EQ(captura->cbbCarCob->currentText(), u"17-SIMPLES"_s);
    EXPECT_FALSE(captura->btnFechar->isVisible());
    tarvo::testing::expectFitsClerkScreens(&f.host, u"PaginaRetornoHomologacao"_s);
}

// Entering must propose a complete message with both attachments ticked, leaving the recipient for
// the user to type. Sending is then refused because of the user's own mail settings, with one
// message.
TEST(PaginaEmailHomologacao, EntersWithTheHomologationTextsAndNeedsTheUsersMailSettings)
{
    PaginasFixture f;
    f.motor("Ry");
    auto *p = f.pagina<PaginaEmailHomologacao>();
    p->entra(f.dados());
    // The sender is the branch's name without its "001-" prefix.
    EXPECT_EQ(p->edtDe->text(), u"DISTRIBUIDORA SUL LTDA"_s);
    EXPECT_TRUE(p->edtPara->text().isEmpty());
    EXPECT_EQ(p->edtAssunto->text(), u"Homologação de Carteira de Cobrança"_s);
    EXPECT_TRUE(p->mmoMensagem->toPlainText().startsWith(u"Prezado(s),\n\nSegue em anexo"_s));
    EXPECT_TRUE(p->chbEnviaBoletos->isChecked());
    EXPECT_TRUE(p->chbEnviaRemessa->isChecked());
    // The path is put together from the folder and file name handed over by the boleto page plus
    // the extension; the file itself need not exist at this point.
    EXPECT_EQ(p->edtArqBoleto->text(), f.pasta.filePath(u"Boletos_101_102_103.pdf"_s));
    EXPECT_EQ(p->edtArqRemessa->text(), u"/rem/REMESSA.TXT"_s);
    tarvo::testing::expectFitsClerkScreens(&f.host, u"PaginaEmailHomologacao"_s);
    // the user's mail password is empty
    p->edtPara->setText(u"homologacao@banco.com.br"_s);
    p->btnEnviarEmail->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informações de e-mail incompletas no cadastro do"
                                           " usuário, verifique!"_s});
    // a preview on page 10 leaves only the folder for the user to pick the file
    DadosHomologacao d = f.dados();
    d.preview = true;
    // Entering again recalculates the attachment fields, so a path proposed earlier does not
    // remain.
    p->entra(d);
    EXPECT_EQ(p->edtArqBoleto->text(), f.pasta.path());
}

// The full run with the Ry engine: template, numbering, bank layout and payment condition are
// prepared in the database, three boletos are generated, and the PDF must exist under the name
// passed on to the next pages.
TEST(PaginaBoletosHomologacao, AnOwnEngineRunWritesThePdfNamedAfterItsBoletos)
{
    PaginasFixture f;
    // the program's own boleto template as the wallet's (the wallet keeps the older extension)
    const QString modelo = f.pasta.filePath(u"boleto.fr3"_s);
    // QFile::copy does not overwrite, so a file already at that path would make the copy fail.
    QFile::remove(modelo);
    ASSERT_TRUE(QFile::copy(u":/modelos/boleto_padrao.json"_s, modelo));
    // The number 101 set here reappears in the result: three boletos take 101, 102 and 103, and
    // the file is called Boletos_101_102_103.
    f.db.exec(u"UPDATE CB_CARCOB SET NOSSONUMERO = 101, DIR_IMPRESSAO_ACBR = ?, CARTEIRA = '101',"
              " COD_TIPO_COBRANCA = 1, AGENCIA = '0001', CONTACORRENTE = '1234567',"
              " DIGITO_CONTA = '8', COD_CEDENTE = '1234567', MODALIDADE = '101'"
              " WHERE COD_CAR = '17'"_s,
              {modelo});
    // printed by the engine's Santander layout
    f.db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
              " DIG_BANCO) VALUES (1, 1, '001', 'RycobSantander', 7)"_s);
    // The condition gets one instalment with an interval of 30, so each added line stands for a
    // single title.
    f.db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
              " (1, 7, 1, 30)"_s);
    auto *p = f.pagina<PaginaBoletosHomologacao>();
    p->entra();
    p->edtCodCli->setText(u"10"_s);
    p->btnPesqCli->click();
    p->edtQuantidade->setText(u"3"_s);
    p->btnAdicionar->click();
    // The rows receive 20,00, 21,00 and 22,00; a value above zero is needed, as a zero stops the
    // generation.
    for (int i = 0; i < 3; ++i)
        p->grdBoletos->item(i, 6)->setText(QString::number(20 + i) + u",00"_s);
    // Both spies are attached before the click, since the signals are emitted while it runs.
    QSignalSpy gerados(p, &PaginaBoletosHomologacao::boletosGerados);
    QSignalSpy status(p, &PaginaBoletosHomologacao::mensagemStatus);
    p->btnGerarBoletos->click();
    // Two status messages are expected: the wait text at the start and an empty one that clears it
    // at the end.
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status.first().first().toString(),
              u"Por favor, aguarde enquanto geramos seus boletos..."_s);
    EXPECT_TRUE(status.last().first().toString().isEmpty());
    // The button must be usable again after the run.
    EXPECT_TRUE(p->btnGerarBoletos->isEnabled());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Boleto(s) gerado(s) com sucesso no diretório informado!"_s});
    EXPECT_EQ(gerados.count(), 1);
    EXPECT_TRUE(QFile::exists(f.pasta.filePath(u"Boletos_101_102_103.pdf"_s)));
    EXPECT_TRUE(p->podeAvancar());
    // The name without extension is what the page hands on; the mail page adds ".pdf" to it.
    EXPECT_EQ(p->dados().nomeArquivoBoletos, u"Boletos_101_102_103"_s);
}

// Ticking either digit option for this bank must end with the box unticked again. The list of
// messages is compared in full, so unticking by code must not bring up a further message.
TEST(PaginaBoletosHomologacao, ARefusedDigitOptionIsClearedWithTheAdvisory)
{
    PaginasFixture f;
    auto *p = f.pagina<PaginaBoletosHomologacao>();
    p->entra();
    p->chbDigitoCampoLivre->setChecked(true);
    EXPECT_FALSE(p->chbDigitoCampoLivre->isChecked());
    p->chbDigitoGeral->setChecked(true);
    EXPECT_FALSE(p->chbDigitoGeral->isChecked());
    // The text keeps its lone carriage return, because the comparison is literal.
    const QString aviso = u"Existem bancos para os quais esta funcionalidade não é suportada.\r"
                          "Exemplo para utilização: Caixa Econômica."_s;
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Função não suportada para este banco!"_s, aviso,
                                            u"Função não suportada para este banco!"_s}));
}

// The button must open the designer modally on the file named in the portfolio, with the template
// loaded and no message shown.
TEST(PaginaBoletosHomologacao, AdjustLayoutOpensTheDesignerOnTheWalletsTemplate)
{
    PaginasFixture f;
    const QString modelo = f.pasta.filePath(u"boleto.fr3"_s);
    QFile::remove(modelo);
    // A valid template has to stand at the path before the page is used, as the designer reads its
    // bands from there.
    ASSERT_TRUE(QFile::copy(u":/modelos/boleto_padrao.json"_s, modelo));
    auto *p = f.pagina<PaginaBoletosHomologacao>();
    p->entra();
    bool designer = false;
    // Registered before the click, which does not return until the designer is closed.
    noModal([&](QWidget *modal) {
        designer = qobject_cast<report::ReportDesigner *>(modal) != nullptr;
        // At least one band in the list shows that the template was read, not merely that an empty
        // designer came up.
        EXPECT_GT(qobject_cast<report::ReportDesigner *>(modal)->lstBandas->count(), 0);
    });
    p->btnAjustarLayout->click();
    EXPECT_TRUE(designer);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}
