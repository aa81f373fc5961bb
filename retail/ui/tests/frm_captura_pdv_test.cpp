/*
 * Drives the windows that capture a register's sales file and cancel such a capture, against a
 * test database and with scripted answers to their message boxes. Each test builds a new fixture,
 * writes a fixed-width file with one sale into a temporary folder and clicks the buttons as a
 * clerk would. It then compares the message texts and the rows left in the database. The
 * cancellation test runs a capture first, because it needs a stored sale to undo. The application
 * context is static state, so the fixture resets it both before and after a test.
 */
#include "retail/ui/frm_cancel_ecf.h"
#include "retail/ui/frm_cap_mov_pdv.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// Company 1: branches 1 "LOJA CENTRO" and 2 "LOJA BAIRRO", payment forms 1 to 6, register 5
// "CAIXA 05" of branch 1 (physical stock) with its active movement type 5, product 10 with 50
// in stock; user ANA.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    pricing::registerPricingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema,
                                    invoicing::registerInvoicingSchema, registerRetailSchema}};
    // Refers into t, so t has to stay declared above it: members are initialised in declaration
    // order.
    db::Database &db = t.db();
    // Records the text of the boxes a window shows and gives the answers queued beforehand, so a
    // test queues its answers before the click that asks.
    tarvo::testing::ScriptedMessages boxes;
    // The folder and the files in it are removed when the fixture is destroyed.
    QTemporaryDir pasta;

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA SOUZA"_s;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // The clock stands on the day after the sale in the file, so the results don't depend on
        // the day the tests run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(9, 15)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'LOJA CENTRO', 'SP'), (1, 2, 'LOJA BAIRRO', 'SP')"_s);
        // The codes run from 1 without a gap, so the form at combo position n has code n + 1. The
        // first test counts on this: positions 1, 3, 0, 2 and 5 give codes 2, 4, 1, 3 and 6.
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO'),"
                " (1, 2, 'CHEQUE'), (1, 3, 'BOLETO'), (1, 4, 'CARTAO'), (1, 5, 'TICKET'),"
                " (1, 6, 'CONVENIO')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES "
                "(1, 5, 'VENDA LOJA', 'S', 'S')"_s);
        // TIPO_MOVTO 5 is the movement type inserted just above, and COD_DIV 1 places the register
        // in LOJA CENTRO.
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, MODIMPECF, "
                "FORMA_DE_CALCULO, TIPO_MOVTO, COD_DIV, CFOP) VALUES "
                "(1, 5, 'CAIXA 05', '0', 2, 5, 1, '5102')"_s);
        // The capture window offers this customer by default, and the sale in the file names the
        // same code.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CPG, CLIGERCR, CLIGERVDA) "
                "VALUES (1, 999999, 'CONSUMIDOR', 0, 'N', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, "
                "EST_FISCAL) VALUES (1, 10, 'ARROZ', 'UN', 50, 50)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, "
                "QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0)"_s);
    }
    // The context was given a pointer to db. This body runs before the members are destroyed, so
    // the pointer is dropped while the database still exists.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    // One consumer sale of two units of product 10 on register 5, 17/12/2026.
    QString arquivoDoDia()
    {
        // Fields sit at fixed offsets in a line of spaces. Each replace puts in exactly as many
        // bytes as it takes out, as "10,00" does for the 5 bytes from 17, so the later offsets
        // don't move. A value of another length needs its count changed too.
        QByteArray vda(300, ' ');
        vda.replace(0, 3, "VDA");
        vda.replace(4, 10, "0000000081");
        vda.replace(15, 1, "1");
        vda.replace(17, 5, "10,00");
        vda.replace(102, 19, "17/12/2026 15:42:10");
        vda.replace(124, 6, "999999");
        vda.replace(236, 5, "MARIA");
        vda.replace(277, 1, "5");
        // The item carries the sale number as 81, without the zeros of the first line. Two units
        // at 5,00 make that line's 10,00.
        QByteArray mov(170, ' ');
        mov.replace(0, 3, "MOV");
        mov.replace(4, 2, "81");
        mov.replace(15, 1, "1");
        mov.replace(37, 2, "10");
        mov.replace(48, 5, "2,000");
        mov.replace(65, 4, "5,00");
        mov.replace(98, 1, "1");
        mov.replace(151, 2, "UN");
        const QString caminho = pasta.filePath(u"caixa05.txt"_s);
        QFile f(caminho);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Trimming cuts only the padding on the right, since both lines start with a letter, so
        // the offsets hold. The file is flushed and closed when f goes out of scope, before the
        // caller uses the path.
        f.write(vda.trimmed() + "\r\n" + mov.trimmed() + "\r\n");
        return caminho;
    }
};

// Clicks Capturar four times: with a path that doesn't exist, answered No, answered Yes, and
// answered Yes again on the same file. The last run also ends with the success message; that the
// sale was a duplicate is told only in the log.
TEST(TfrmCapMovPDV, CapturesTheChosenFileIntoTheChosenBranch)
{
    Fixture f;
    TfrmCapMovPDV w(f.db, nullptr);
    EXPECT_EQ(w.windowTitle(), u":: Captura Movimento PDV ::"_s);
    EXPECT_EQ(w.cbFilial->currentText(), u"001-LOJA CENTRO"_s);
    EXPECT_EQ(w.edtVendedor->text(), u"99"_s);
    EXPECT_EQ(w.edtCliente->text(), u"999999"_s);
    // Positions 1, 3, 0, 2 and 5 of the back office's forms.
    const ParametrosCaptura inicial = w.Parametros();
    EXPECT_EQ(QList<int>({inicial.formaDinheiro, inicial.formaCartao, inicial.formaCheque,
                          inicial.formaTicket, inicial.formaConvenio}),
              QList<int>({2, 4, 1, 3, 6}));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cap_mov_pdv"_s);

    // Nothing creates this name in the temporary folder, so the path is well formed but leads to
    // no file.
    w.edtArquivo->setText(f.pasta.filePath(u"nao_existe.txt"_s));
    f.boxes.answerYes();
    w.btnCapturar->click();
    EXPECT_EQ(f.boxes.texts().last(), u"Arquivo para captura não encontrado"_s);

    // From here the file exists, so it is the No alone that keeps PV_PEDIDO empty.
    w.edtArquivo->setText(f.arquivoDoDia());
    f.boxes.answerNo();
    w.btnCapturar->click();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0) << "No asks nothing";

    // Drops the earlier texts, so that the exact list below covers just the two accepted runs.
    f.boxes.clear();
    f.boxes.answerYes().answerYes();
    w.btnCapturar->click();
    w.btnCapturar->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList({u"Confirma a captura do arquivo selecionado ?"_s,
                           u"Captura efetuada com sucesso !"_s,
                           u"Confirma a captura do arquivo selecionado ?"_s,
                           u"Captura efetuada com sucesso !"_s}));
    // The stored number is the sale number without its leading zeros, a dash and the register:
    // 0000000081 on register 5 gives 81-5. The filter on COD_DIV shows that the sale went to the
    // branch picked in the combo.
    EXPECT_EQ(f.db.scalar(u"SELECT NUMVENPDV FROM PV_PEDIDO WHERE COD_DIV = 1"_s).toString(),
              u"81-5"_s);
    EXPECT_EQ(w.memLog->toPlainText(), u"81-5: Existe na data venda com o mesmo num.controle. "
                                       "Captura desta venda cancelada"_s);
}

// Clicks Cancelar three times with one more field filled in each time, so each missing field is
// seen to stop the run with its own message, the date before the register.
TEST(TfrmCancelECF, RefusesAnEmptyDateThenCancelsTheChosenRegistersDay)
{
    Fixture f;
    TfrmCapMovPDV captura(f.db, nullptr);
    captura.edtArquivo->setText(f.arquivoDoDia());
    f.boxes.answerYes();
    captura.btnCapturar->click();
    // Has to stop here on failure: with no sale stored, the count of 0 at the end would hold
    // without any cancellation.
    ASSERT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    f.boxes.clear();

    TfrmCancelECF w(f.db, nullptr);
    EXPECT_EQ(w.windowTitle(), u":: Cancelamento Captura ECF ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cancel_ecf"_s);
    // No answer is queued for this click or the next, since both refusals come before the
    // confirmation is asked.
    w.btnCancelar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Favor preencher a Data do Movimento"_s});

    f.boxes.clear();
    // This is the day of the sale in the file, not the clock's 18/12/2026.
    w.mskData->setText(u"17/12/2026"_s);
    w.btnCancelar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o caixa"_s});

    f.boxes.clear();
    // findText gives -1 for a name that isn't listed, which would leave no register chosen and
    // bring back the refusal above.
    w.cbCaixa->setCurrentIndex(w.cbCaixa->findText(u"CAIXA 05"_s));
    f.boxes.answerYes();
    w.btnCancelar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList({u"Deseja cancelar a captura do arquivo selecionado"_s,
                                            u"Captura cancelada"_s}));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 0);
    // The branch is back at the fixture's 50, so the two units sold don't stay deducted after the
    // cancellation.
    EXPECT_EQ(f.db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 10"_s).toDouble(),
              50);
}

} // namespace
