/*
 * Drives the point-of-sale registers, file generators and follow-up report through their real
 * widgets, against a test database and with message boxes answered by a script. Each test builds
 * its own Fixture, opens a window on its connection, fills the fields and clicks, then compares
 * the messages, the stored rows and the files written. Functions the windows expose, such as
 * AbreLiberacao and MostraRelatorio, are replaced to catch what would open another window. Answers
 * to questions must be queued before the click that asks them.
 */
#include "retail/ui/frm_arquivos_pdv.h"
#include "retail/ui/frm_cadastros_pdv.h"
#include "retail/ui/rpt_acompanhamento_caixas_pdv.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_model.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with branches 1 and 3, user 7 ANA with every right on the sales menu's rows;
// register 5 of branch 1 writing layout "C" into a folder; product 1 in list "10".
struct Fixture {
    // Declared first because the reference below binds to its connection, and members are set up
    // in declaration order and destroyed in reverse.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    pricing::registerPricingSchema, stock::registerStockSchema,
                                    invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    registerRetailSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir pasta;

    Fixture()
    {
        // The lowest hashing cost keeps the tests that store and verify passwords quick.
        setPasswordHashLimits(minimumPasswordHashLimits());
        // The context is shared by the whole process, so whatever an earlier test left is dropped
        // before this database, company and user are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL) "
                "VALUES (1, 7, 'ANA', 'ANA', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'LOJA "
                "CENTRO'), (1, 3, 'LOJA BAIRRO')"_s);
        // One row per menu item. Item 7 of menu 6 is the key the acquirer window reports in the
        // first test.
        for (int item : {7, 8, 9})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                    "INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 6, ?, 'S', 'S', 'S')"_s,
                    {item});
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_LEI_TRANSP_ECF) VALUES ('N')"_s);
        // The register's path is the temporary folder, so generated files land there and vanish
        // with the fixture. Emission type 0 matters to the generator test, which later changes it
        // to 2.
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, TIPO_LAYOUT, "
                "NOME_ARQ_PRODUTOS, PATH_CAIXA, TIPO_EMISSAO, ATIVO) VALUES (1, 5, 'CAIXA 05', "
                "1, 'C', 'produtos', ?, 0, 'S')"_s,
                {pasta.path()});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ICMS, VR_VENDA, "
                "INC_ICM) VALUES (1, 1, 'ARROZ', 'UN', 18, 12.5, 'S')"_s);
        // The validity runs from 2000 to 2099, so the list is in force whatever day the tests run.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO, "
                "DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (1, '10', 'VAREJO', 'S', '2000-01-01', '2099-12-31')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) "
                "VALUES (1, '10', 1, 12.5, 'S')"_s);
    }
    // The context holds a pointer to this fixture's connection; it is reset here, before the
    // members and the database go.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
};

// Adding a branch that is already listed gives a message and leaves one entry; saving then writes
// a single branch row and shows the acquirer in the list.
TEST(JanelasCadastrosPdv, AcquirerBranchTwiceAndSaveFromTheWindow)
{
    Fixture f;
    TfrmCredenciadorasCartao w(f.db, nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Credenciadoras de Cartões ::"_s);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(w.ChaveDireitos(), (ui::ChaveMenu{u"Vendas"_s, 6, 7}));
    w.actNovo->trigger();
    w.edtDescricao->setText(u"REDE"_s);
    w.edtFilial->setValue(3);
    w.btnAdicionarFilial->click();
    // The second click repeats branch 3, which is what raises the duplicate message.
    w.btnAdicionarFilial->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Filial informada em duplicidade e será removida!"_s});
    EXPECT_EQ(w.lstFiliais->count(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_credenciadoras_cartao"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(w.grdLista->rowCount(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_CREDENCIADORAS_CARTAO_FILIAL WHERE COD_DIV = "
                          "3"_s)
                  .toInt(),
              1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_credenciadoras_cartao_lista"_s);
}

// The TEF codes come from their lists; a stored code is shown again, and the empty row stores
// none.
TEST(JanelasCadastrosPdv, AcquirerTefCodesArePickedFromTheirLists)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_ZPOSCS_CREDENCIADORAS (COD_ZPOSCS_CREDENC, DESCRICAO) VALUES "
              "('ST1', 'REDE STARIT'), ('ST2', 'CIELO STARIT')"_s);
    f.db.exec(u"INSERT INTO VD_ZPOSCS_FINALIZADORAS (COD_FINA, DESCRICAO) VALUES ('F9', "
              "'CARTAO')"_s);
    f.db.exec(u"INSERT INTO VD_PAYGO_CREDENCIADORAS (COD_PAYGO_CREDENC, DESCRICAO) VALUES "
              "('005', 'REDE PAYGO')"_s);
    f.db.exec(u"INSERT INTO VD_PAYGO_BANDEIRAS (CODIGO, DESCRICAO) VALUES (1, 'VISA'), (2, "
              "'MASTER')"_s);
    {
        // The inner block closes this window before the table is dropped, so the one opened
        // afterwards has to read its lists afresh.
        TfrmCredenciadorasCartao w(f.db, nullptr);
        w.show();
        // Two stored codes plus the empty row at position 0, which puts ST1 at position 1.
        ASSERT_EQ(w.cbbStarit->count(), 3);
        EXPECT_EQ(w.cbbStarit->itemText(1), u"ST1 - REDE STARIT"_s);
        w.actNovo->trigger();
        w.edtDescricao->setText(u"REDE"_s);
        w.edtFilial->setValue(1);
        w.btnAdicionarFilial->click();
        // Picked by the code kept as item data, not by the "code - description" text. The brand's
        // data is text too, hence "2" although its column is read as a number.
        w.cbbStarit->setCurrentIndex(w.cbbStarit->findData(u"ST2"_s));
        w.cbbFinalizadora->setCurrentIndex(1);
        w.cbbPaygo->setCurrentIndex(1);
        w.cbbBandeira->setCurrentIndex(w.cbbBandeira->findData(u"2"_s));
        w.actSalvar->trigger();
        // The column name is put into the statement because a name cannot be bound as a parameter.
        // No key is given: the test stores a single acquirer.
        const auto coluna = [&](const char *nome) {
            return f.db.scalar(u"SELECT %1 FROM PV_CREDENCIADORAS_CARTAO"_s.arg(
                                   QString::fromLatin1(nome)));
        };
        EXPECT_EQ(coluna("COD_INT_STARIT").toString(), u"ST2"_s);
        EXPECT_EQ(coluna("COD_FINALIZADORA_STARIT").toString(), u"F9"_s);
        EXPECT_EQ(coluna("COD_INT_PAYGO").toString(), u"005"_s);
        EXPECT_EQ(coluna("COD_BANDEIRA_PAYGO").toInt(), 2);
        // Reopening the record must find each stored code in its list again and show it with its
        // description.
        w.actAlterar->trigger();
        EXPECT_EQ(w.cbbStarit->currentText(), u"ST2 - CIELO STARIT"_s);
        EXPECT_EQ(w.cbbBandeira->currentText(), u"2 - MASTER"_s);
        tarvo::testing::expectFitsClerkScreens(&w, u"frm_credenciadoras_cartao_tef"_s);
        // Position 0 is the empty row; saving it must store NULL, not zero.
        w.cbbBandeira->setCurrentIndex(0);
        w.actSalvar->trigger();
        EXPECT_TRUE(coluna("COD_BANDEIRA_PAYGO").isNull());
        EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    }
    // A list that cannot be read is named, and the lists after it stay empty.
    f.db.exec(u"DROP TABLE VD_ZPOSCS_FINALIZADORAS"_s);
    TfrmCredenciadorasCartao w(f.db, nullptr);
    // The lists are read while the window is built, so the message is there without show().
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts()[0].startsWith(
        u"ERRO ao pesquisar Cadastro de Finalizadoras de Cartão!\nMsg.Original: "_s));
    // The Starit list was read before the failure and keeps its three rows. PayGo comes after it
    // and has just the empty row, although its table still holds one code.
    EXPECT_EQ(w.cbbStarit->count(), 3);
    EXPECT_EQ(w.cbbPaygo->count(), 1);
}

// A lock of 400 below a start of 500 is refused with a message. The same form is then corrected
// and saved, so the refusal must leave it open for editing.
TEST(JanelasCadastrosPdv, WithdrawalRuleRefusedThenSaved)
{
    Fixture f;
    TfrmPDVControleSangria w(f.db, nullptr);
    w.show();
    w.actNovo->trigger();
    w.edtFilial->setValue(1);
    w.edtValorInicio->setValue(500);
    w.edtValorBloqueio->setValue(400);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pdv_controle_sangria"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"O valor do bloqueio deve ser maior que o valor de início!"_s});
    // The limit is inclusive: 500 for both values is accepted.
    w.edtValorBloqueio->setValue(500);
    w.actSalvar->trigger();
    ASSERT_EQ(w.grdLista->rowCount(), 1);
    // The list shows the branch's name, looked up from its code, and the amount with a comma and
    // two decimals.
    EXPECT_EQ(w.grdLista->item(0, 1)->text(), u"LOJA CENTRO"_s);
    EXPECT_EQ(w.grdLista->item(0, 2)->text(), u"500,00"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pdv_controle_sangria_lista"_s);
}

// Follows one operator from entry to storage: a password of her own, a photo, then one password
// assigned through the panel. A second pass checks that cancelling the panel changes nothing.
TEST(JanelasCadastrosPdv, OperatorsWithAssignedPasswords)
{
    Fixture f;
    TfrmPDVUsuarios w(f.db, nullptr);
    w.show();
    w.actNovo->trigger();
    w.edtFilial->setValue(3);
    w.cxbtnAdicionar->click();
    w.edtNome->setText(u"MARIA"_s);
    w.edtSenha->setText(u"1234"_s);
    w.edtPercVrUnit->setValue(10);
    w.edtPercDesconto->setValue(5);
    w.cxbtnSalvar->click();
    // Takes the place of the file dialog while it is in scope; the path must be queued before the
    // photo button is clicked.
    ui::ScriptedFilePicker fotos;
    fotos.choose(u"/fotos/maria.png"_s);
    w.cxbtnFoto->click();
    EXPECT_EQ(w.edtFoto->text(), u"/fotos/maria.png"_s);

    // The panel shows what is being typed in it, and nothing else: no stored password.
    w.cxbtnAtribuirSenhas->click();
    ASSERT_TRUE(w.pnlAtribuirSenhas->isVisible());
    EXPECT_FALSE(w.grdUsuarios->isEnabled()) << "the rest waits while the panel is open";
    EXPECT_FALSE(w.actSalvar->isEnabled());
    EXPECT_TRUE(w.edtSenhaTodas->text().isEmpty());
    EXPECT_EQ(w.edtSenhaTodas->echoMode(), QLineEdit::Password);
    // Typed in lower case with a trailing space on purpose: the hash is later verified against
    // "GERAL", so the text is trimmed and put in upper case before hashing.
    w.edtSenhaTodas->setText(u"geral "_s);
    w.btnMostrarSenha->click();
    EXPECT_EQ(w.edtSenhaTodas->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(w.btnEsconderSenha->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pdv_usuarios"_s);
    w.btnEsconderSenha->click();
    EXPECT_EQ(w.edtSenhaTodas->echoMode(), QLineEdit::Password);
    w.btnSalvarSenhas->click();
    EXPECT_FALSE(w.pnlAtribuirSenhas->isVisible());
    EXPECT_TRUE(w.grdUsuarios->isEnabled());
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    // The column holds a hash, so it is checked with verifyPassword rather than by comparing text.
    EXPECT_TRUE(verifyPassword(
        f.db.scalar(u"SELECT SENHA_CANC_CUPOM_NFCE FROM PV_FILIAL_PDV_USUARIOS WHERE COD_DIV = 3"_s)
            .toString(),
        u"GERAL"_s));
    EXPECT_EQ(f.db.scalar(u"SELECT DIRETORIO_IMAGEM FROM PV_FILIAL_PDV_USUARIOS"_s).toString(),
              u"/fotos/maria.png"_s);
    EXPECT_EQ(w.grdLista->rowCount(), 1);

    // Opened again, a Cancel in the panel keeps the stored hashes.
    w.actAlterar->trigger();
    // The stored password is not shown again. Saving with the field blank must keep the old hash,
    // which the last check confirms.
    EXPECT_TRUE(w.edtSenha->text().isEmpty());
    w.cxbtnAtribuirSenhas->click();
    EXPECT_TRUE(w.edtSenhaTodas->text().isEmpty());
    w.edtSenhaTodas->setText(u"outra"_s);
    w.btnCancelarSenhas->click();
    w.actSalvar->trigger();
    // SENHA still matches "GERAL": neither the first "1234", replaced by the panel, nor the
    // cancelled "outra" is in force.
    EXPECT_TRUE(verifyPassword(
        f.db.scalar(u"SELECT SENHA FROM PV_FILIAL_PDV_USUARIOS WHERE COD_DIV = 3"_s).toString(),
        u"GERAL"_s));
}

// Covers the product file from generation to the printed log, then the release button, which needs
// a branch, and the fiscal button, which depends on the registers listed.
TEST(JanelasArquivosPdv, GeneratorWritesTheRegistersFileAndOpensTheReleaseForABranch)
{
    Fixture f;
    TfrmGerArqTxt w(f.db, nullptr);
    w.show();
    EXPECT_EQ(w.grdCaixas->rowCount(), 1);
    EXPECT_FALSE(w.btnImprimir->isEnabled()) << "nothing to print before a run";
    // Starts at -1, which is no branch code, so the final check can pass only if the function was
    // called with branch 1.
    int aberta = -1;
    w.AbreLiberacao = [&](int filial) { aberta = filial; };
    w.btnAPI->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Selecione a filial de exportação"_s});
    w.btnGer->click();
    // The register's file name "produtos" comes out in upper case with the extension added.
    EXPECT_TRUE(QFile::exists(f.pasta.filePath(u"PRODUTOS.TXT"_s)));
    EXPECT_TRUE(w.mmoLog->toPlainText().contains(u"Arquivo de produtos gerado no diretório: "_s));
    // The branch warning is message 0, so this is the second. value() yields an empty string when
    // there is none, and the check fails instead of reading past the end.
    EXPECT_EQ(f.boxes.texts().value(1), u"Arquivo gerado com sucesso !"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ger_arq_txt"_s);

    // "Imprimir": the run's log in a landscape page with its heading.
    ASSERT_TRUE(w.btnImprimir->isEnabled());
    // Fixed before printing, since the heading carries the time of issue and is compared to the
    // second.
    f.db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
    std::optional<report::Document> impresso;
    // The hook receives the document in place of the preview. It refers to local variables, so it
    // is removed right after the click.
    report::setPreviewHook([&](const report::Document &d, const QString &titulo) {
        EXPECT_EQ(titulo, u"Log de Geração do Arquivo de Produtos PDV"_s);
        impresso = d;
    });
    w.btnImprimir->click();
    report::setPreviewHook({});
    ASSERT_TRUE(impresso);
    EXPECT_GT(impresso->setup.widthMm, impresso->setup.heightMm) << "landscape";
    const QString paginas = report::dumpPages(*impresso);
    for (const QString &trecho :
         {u"Log de Geração do Arquivo de Produtos PDV"_s, u"Emissão : 01/12/2026 10:30:00"_s,
          u"Página : 1"_s, u"Iniciando processo de geração de arquivo de produtos do PDV."_s,
          u"Fim do processo de geração de arquivo de produtos do PDV."_s})
        EXPECT_TRUE(paginas.contains(trecho)) << trecho.toStdString();
    // Five pixels per millimetre, the same scale given to paintPage: a page of 297 by 210 mm
    // becomes 1485 by 1050 pixels.
    QImage imagem(QSize(qRound(impresso->setup.widthMm * 5), qRound(impresso->setup.heightMm * 5)),
                  QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        // The painter ends with this block, because an image should not be used elsewhere while a
        // painter is still active on it.
        QPainter pintor(&imagem);
        report::paintPage(pintor, impresso->pages[0], 5);
    }
    tarvo::testing::salvaFoto(imagem, u"log_ger_arq_txt"_s);
    // Position 1 is the first real branch; at the starting position the same button only asked for
    // one.
    w.cbbFilial->setCurrentIndex(1);
    w.btnAPI->click();
    EXPECT_EQ(aberta, 1);
    EXPECT_TRUE(w.btnConsistenciaFiscal->isHidden()) << "no NFC-e register listed";
    // The table changes behind the window's back and the combo does not move, so no signal would
    // fire; the handler is called directly to read the registers again.
    f.db.exec(u"UPDATE PV_CAIXAS SET TIPO_EMISSAO = 2"_s);
    w.cbbFilialChange();
    EXPECT_FALSE(w.btnConsistenciaFiscal->isHidden());

    TfrmLayOutGerArqTxt layout;
    layout.show();
    // Stops the test here if rows are missing, since the next line reads the twelfth one through a
    // pointer.
    ASSERT_EQ(layout.grdLayout->rowCount(), 12);
    EXPECT_EQ(layout.grdLayout->item(11, 2)->text(), u"APL_TXT_FIS_TODOS_CLI"_s);
    tarvo::testing::expectFitsClerkScreens(&layout, u"frm_layout_ger_arq_txt"_s);
}

// The first booking for a branch is stored without a question; the second asks before it replaces
// the first. The log window must then list the result and open on the same branch.
TEST(JanelasArquivosPdv, ReleaseWindowAsksBeforeReplacingAndTheLogListsIt)
{
    Fixture f;
    TfrmValidoAPartirDe w(f.db, nullptr);
    // Sets the branch before the window is shown; the label checked next depends on it.
    w.Prepara(1);
    w.show();
    EXPECT_EQ(w.lblFilial->text(), u"Filial: 1 - LOJA CENTRO"_s);
    EXPECT_EQ(w.dtpValido->time(), QTime(0, 0));
    w.btnGravar->click();
    // Queued only now, because the first click asks nothing and the answer belongs to the second.
    f.boxes.answerYes();
    w.btnGravar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Agendamento realizado com sucesso"_s,
                           u"Já existe um agendamento, deseja cancelar e fazer um novo?"_s,
                           u"Agendamento realizado com sucesso"_s}));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_valido_a_partir_de"_s);
    TfrmLogEnvio logs(f.db, 1, nullptr);
    logs.show();
    EXPECT_EQ(logs.grdLogs->rowCount(), 3);
    EXPECT_EQ(logs.cbFilial->currentText().section(u'-', 0, 0).toInt(), 1);
    tarvo::testing::expectFitsClerkScreens(&logs, u"frm_log_envio"_s);
}

// The price file takes its name from the typed text; the order export checks its interval before
// it asks for confirmation.
TEST(JanelasArquivosPdv, PriceCheckerAndAvanceWindows)
{
    Fixture f;
    TfrmGerArqPrecoPDV preco(f.db, nullptr);
    preco.show();
    ASSERT_EQ(preco.cbbLstPreco->count(), 1);
    preco.edtPathArq->setText(u"precos"_s);
    preco.edtDiretorio->setText(f.pasta.path());
    preco.brnExecutar->click();
    // "precos" is completed to "PRECOS.TXT", and the field shows the name really used for the
    // file.
    EXPECT_EQ(preco.edtPathArq->text(), u"PRECOS.TXT"_s);
    EXPECT_TRUE(QFile::exists(f.pasta.filePath(u"PRECOS.TXT"_s)));
    tarvo::testing::expectFitsClerkScreens(&preco, u"frm_ger_arq_preco_pdv"_s);

    // Forgets the price window's messages, so the exact comparison below sees only those of the
    // export.
    f.boxes.clear();
    TfrmExportaPRVAvance avance(f.db, nullptr);
    avance.show();
    avance.edtCodPedIni->setValue(10);
    avance.edtCodPedFim->setValue(5);
    avance.edtDirArq->setText(f.pasta.path());
    avance.btnGerar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Intervalo de pedidos inválido!"_s});
    // 10 to 20 is a valid interval, though no order is stored. The run must still reach its
    // closing log line.
    avance.edtCodPedFim->setValue(20);
    f.boxes.answerYes();
    avance.btnGerar->click();
    EXPECT_TRUE(avance.mmoLog->toPlainText().contains(
        u"Fim da criação do(s) arquivo(s) do(s) pedido(s)"_s));
    tarvo::testing::expectFitsClerkScreens(&avance, u"frm_exporta_prv_avance"_s);
}

// One captured sale of today, paid with 12.50, must reach the printout as a single page with the
// filters left as they open.
TEST(JanelasArquivosPdv, FollowUpReportRefusesAnInvertedPeriodAndPrintsTheCapturedSales)
{
    Fixture f;
    // Stored before the window is built, since the constructor fills the user list. Situation F
    // and a sale number put ANA in that list, and the server's date falls in the default period of
    // today.
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, NUMVENPDV, COD_CAIXA, "
              "USUARIO, DATA) VALUES (1, 1, 1, 'F', '10', 5, 'ANA', ?)"_s,
              {f.db.serverDateTime()});
    f.db.exec(u"INSERT INTO PV_PEDIDO_FORMA_PAGTO_PDV (COD_EMP, COD_PED, SEQ, COD_FORMA_PAGTO, "
              "VALOR) VALUES (1, 1, 1, 1, 12.5)"_s);
    TrptrelAcompanhamentoCaixasPDV w(f.db, nullptr);
    int paginas = 0;
    // Assigned after construction, because the constructor sets the preview there. The count stays
    // 0 if printing stops early.
    w.MostraRelatorio = [&](const report::Document &d) { paginas = int(d.pages.size()); };
    w.show();
    EXPECT_EQ(w.cbUsuario->count(), 2) << "TODOS and ANA";
    EXPECT_EQ(w.cbCaixa->itemText(1), u"005-CAIXA 05"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_acompanhamento_caixas_pdv"_s);
    w.actImprimir->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(paginas, 1);
}

} // namespace

// Each register's cell, its check box beside the name, is shown whole in the list, as the
// program's grids are fitted when the window is shown in the main window's area.
TEST(JanelasArquivosPdv, TheRegistersListShowsEachCellWhole)
{
    Fixture f;
    QMdiArea area;
    area.resize(1016, 660);
    area.show();
    // The area takes the window over and destroys it. The fixture is declared before the area, so
    // the connection outlives the window.
    auto *w = new TfrmGerArqTxt(f.db, nullptr);
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->show();
    // Lets the pending show and layout events run, so the columns have their fitted widths before
    // they are measured.
    QCoreApplication::processEvents();
    QTableWidget *g = w->grdCaixas;
    ASSERT_EQ(g->rowCount(), 1);
    ASSERT_EQ(g->item(0, 0)->text(), u"CAIXA 05"_s);
    ASSERT_TRUE(g->item(0, 0)->data(Qt::CheckStateRole).isValid());
    // Filled by hand with the grid's own font and metrics, so the delegate measures the cell as
    // the grid would draw it.
    QStyleOptionViewItem opcao;
    opcao.initFrom(g->viewport());
    opcao.font = g->font();
    opcao.fontMetrics = g->fontMetrics();
    opcao.widget = g;
    // Compares each column with the width its delegate asks for, check box included; the last
    // column is left out.
    for (int c = 0; c < g->columnCount() - 1; ++c) {
        const QModelIndex celula = g->model()->index(0, c);
        const int precisa = g->itemDelegateForIndex(celula)->sizeHint(opcao, celula).width();
        EXPECT_GE(g->columnWidth(c), precisa)
            << g->model()->headerData(c, Qt::Horizontal).toString().toStdString() << ": "
            << celula.data().toString().toStdString();
    }
}
