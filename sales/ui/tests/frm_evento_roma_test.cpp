/*
 * Drives the load event window TfrmEventoRoma: confirming a document, receiving money on its
 * instalment, saving, and opening the windows that hang off it for cheques, boletos and
 * occurrences. Fixture provides load 9 with one open order and one already invoiced, under a fixed
 * clock. Most tests confirm a document through digita, move to the receipt page and call the
 * form's handlers directly, then check widgets, scripted messages and the LG_RECEBIMENTO tables.
 * Windows that would belong to other modules are replaced by small fakes in the form registry,
 * which a scope guard empties again.
 */
#include "sales/ui/frm_evento_roma.h"
#include "treasury/ui/frm_ts_dig_chq.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "sales/ui/tests/sessao_teste.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Load 9 of company 1 carries order 50 (branch 1, 'PD' instalment 1 of 300,00 due 05/01/2027)
// and order 60, which went out as invoice 500 of branch 1.
struct Fixture {
    // Initialised before db, which is a reference into it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    Fixture()
    {
        sales::testing::entraComo(db, 1, 7, u"ANA SOUZA"_s, u"ANA"_s);
        // Today is pinned to 18/12/2026, between the issue on 10/12/2026 and the due date of
        // 05/01/2027. Tests that expect a date reset to today depend on this value.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        // Inserted in alphabetical order with 'PD' last, which makes it the fifth entry that the
        // first test expects to find selected.
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP) VALUES (1, 'BL'), (1, 'CH'),"
                " (1, 'DP'), (1, 'NF'), (1, 'PD')"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 8, 'MERCADO BOM LTDA', 'BOM PRECO')"_s);
        // NF 0 marks order 50 as not invoiced. Order 60 carries NF 500, and that number is what
        // its refusal message quotes.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, NF, SERIE, COD_FIL_NF) VALUES"
                " (1, 50, 1, 0, NULL, NULL), (1, 60, 1, 500, '1', 1)"_s);
        // The load lists order 60 under its invoice, 500 of type 'NF', and not under its own
        // number.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO) VALUES (1, 9, 50, 'PD', '0', 1, '2'), (1, 9, 500, 'NF', '1', 1,"
                " '2')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR) VALUES (1, 1, 50, 'PD', '0', 8, ?, 300), (1, 1, 500, 'NF', '1', 8, ?,"
                " 80)"_s,
                {QDateTime(QDate(2026, 12, 10), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (1, 1, 50, 'PD', '0', 1, ?, 300),"
                " (1, 1, 500, 'NF', '1', 1, ?, 80)"_s,
                {QDateTime(QDate(2027, 1, 5), QTime(0, 0)),
                 QDateTime(QDate(2027, 1, 5), QTime(0, 0))});
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    // A table name cannot be bound as a query parameter, so it is concatenated. Callers pass
    // literals only.
    int count(const QString &table) { return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }
};

// Fills the header and confirms it, without simulating keys. Since setText() also works on a
// disabled box, it can be called again after a confirmed document has locked the number.
void digita(TfrmEventoRoma &w, const QString &numero, const QString &parcela = u"1"_s)
{
    w.cbbTipo->setCurrentText(u"PD"_s);
    w.edtNumPed->setText(numero);
    w.edtPar->setText(parcela);
    w.ConfirmaDocumento();
}

TEST(TfrmEventoRoma, TheDocumentIsConfirmedOrRefused)
{
    struct Case {
        QString numero;
        QString parcela;
        QStringList messages;
        QString tipo;
    };
    // An instalment of 0 is treated like an empty one. For order 60 the message comes with a
    // change of type: the combo moves from PD to NF.
    const QList<Case> cases{
        {u"50"_s, u"0"_s, {u"Informe a Parcela"_s}, u"PD"_s},
        {u"50"_s, QString(), {u"Informe a Parcela"_s}, u"PD"_s},
        {u"50"_s, u"1"_s, {}, u"PD"_s},
        {u"60"_s, u"1"_s, {u"Pedido vinculado à Nf: 500"_s}, u"NF"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.numero + u"/"_s + c.parcela).toStdString());
        Fixture f;
        // The form asks this function for the load number, so each test places it on load 9
        // without a list window behind it.
        TfrmEventoRoma w(f.db, [] { return 9; });
        EXPECT_EQ(w.cbbTipo->currentText(), u"PD"_s); // the fifth type
        digita(w, c.numero, c.parcela);
        EXPECT_EQ(f.boxes.texts(), c.messages);
        EXPECT_EQ(w.cbbTipo->currentText(), c.tipo);
        // Once confirmed, the customer appears by trade name, the amount in Brazilian format, and
        // the number box is locked.
        if (c.messages.isEmpty()) {
            EXPECT_EQ(w.edtCli->text(), u"BOM PRECO"_s);
            EXPECT_EQ(w.edtVlrTot->text(), u"300,00"_s);
            EXPECT_FALSE(w.edtNumPed->isEnabled());
        }
    }
}

TEST(TfrmEventoRoma, APartialReceiptSavedTwiceLeavesOneSetOfRows)
{
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    digita(w, u"50"_s);
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.dbeVlrRec->setText(u"120,00"_s);
    // Index 1 is DINHEIRO, the one payment form in the fixture; index 0 is not a payment form.
    w.dblcboxFormaPagto->setCurrentIndex(1);
    w.actAdicionarExecute();
    // Receiving 120,00 of 300,00 leaves 180,00, which this choice transfers to a further
    // instalment with the original due date. The save records the balance and the new instalment's
    // number, 2, because the received one is 1.
    w.EscolheTipoLiquidacao(u"LIQ.PAR+"_s);
    EXPECT_EQ(w.dbeVlrTrans->text(), u"180,00"_s);
    EXPECT_EQ(w.dbeDtVectoTrans->date(), QDate(2027, 1, 5));
    w.actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"LG_RECEBIMENTO_PARCELAS"_s), 1);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_SALDO FROM LG_RECEBIMENTO_PARCELAS"_s).toDouble(),
                     180);
    EXPECT_EQ(f.db.scalar(u"SELECT PARC_TRANSP FROM LG_RECEBIMENTO_PARCELAS"_s).toInt(), 2);

    // The same instalment again: its saved payment comes back and the save replaces the rows.
    digita(w, u"50"_s);
    EXPECT_EQ(w.grdPagamentos->rowCount(), 1);
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.actSalvarExecute();
    // One row in each table after two saves shows that the second save replaced the first.
    // Appending would have given two.
    EXPECT_EQ(f.count(u"LG_RECEBIMENTO_PARCELAS"_s), 1);
    EXPECT_EQ(f.count(u"LG_RECEBIMENTO_PAGTO"_s), 1);
}

TEST(TfrmEventoRoma, AHandTypedChequeKeyIsKeptWholeAndAnEarlyPaymentDateIsReset)
{
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    digita(w, u"50"_s);
    w.dbeDatPagto->setDate(QDate(2026, 12, 1)); // before the issue on 10/12
    // Setting the date moves no focus, so the exit handler is called by hand. It refuses 01/12 and
    // puts back the clock's date, 18/12.
    w.dbeDatPagtoExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data de pagamento não pode ser inferior a data de"
                                           " emissão do documento"_s});
    EXPECT_EQ(w.dbeDatPagto->date(), QDate(2026, 12, 18));
    w.dbeCmc7->setEnabled(true);
    w.dbeCmc7->setText(u"237.1234.56789.000123"_s);
    w.dbeCmc7Exit();
    // The full 300 is received, so nothing is left to transfer and no settlement choice is made
    // before saving.
    w.dbeVlrRec->setText(u"300"_s);
    w.dblcboxFormaPagto->setCurrentIndex(1);
    w.actAdicionarExecute();
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.actSalvarExecute();
    EXPECT_EQ(f.db.scalar(u"SELECT CMC7 FROM LG_RECEBIMENTO_PAGTO"_s).toString(),
              u"237.1234.56789.000123"_s);
    // The typed key is stored as text and is not split up: the bank column stays null although the
    // key begins with 237.
    EXPECT_TRUE(f.db.scalar(u"SELECT COD_BAN FROM LG_RECEBIMENTO_PAGTO"_s).isNull());
}

TEST(TfrmEventoRoma, Picture)
{
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    w.resize(1280, 720);
    w.show();
    digita(w, u"50"_s);
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.dbeVlrRec->setText(u"120,00"_s);
    w.dblcboxFormaPagto->setCurrentIndex(1);
    w.actAdicionarExecute();
    // A partial settlement is chosen so that the picture also shows the transfer boxes filled in.
    w.EscolheTipoLiquidacao(u"LIQ.PAR+"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_evento_roma"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_evento_roma"_s);
    // Both pages are checked and photographed, as each has its own layout.
    w.pgcEvetoRoma->setCurrentIndex(0);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_evento_roma_ocorrencia"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_evento_roma_ocorrencia"_s);
}

// Each header box takes only its keys: the number digits (P and N switch the type), the
// instalment digits, the series nothing unless the document is an invoice, the type N and P.
TEST(TfrmEventoRoma, TheHeaderBoxesTakeOnlyTheirKeys)
{
    struct Case {
        const char *box;
        const char *tipo;
        char key;
        // Not compared for cbbTipo, which is no line edit; those rows leave it empty.
        const char *texto; // the box's text after the key
        const char *tipoDepois;
    };
    // The instalment box starts at 1, so the digit 2 makes 12 and a letter leaves 1. The key n
    // typed in the number box enters no text but turns PD into NF.
    const Case cases[] = {
        {"edtNumPed", "PD", '5', "5", "PD"},  {"edtNumPed", "PD", 'n', "", "NF"},
        {"edtNumPed", "NF", 'P', "", "PD"},   {"edtNumPed", "PD", 'x', "", "PD"},
        {"edtPar", "PD", '2', "12", "PD"},    {"edtPar", "PD", 'a', "1", "PD"},
        {"edtSerie", "PD", '7', "", "PD"},    {"edtSerie", "NF", '7', "7", "NF"},
        {"cbbTipo", "PD", 'x', "", "PD"},     {"cbbTipo", "PD", 'n', "", "NF"},
    };
    // One database serves all the cases because none of them saves; the window is new each time,
    // so no text or type carries over.
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.tipo + " " + c.key);
        TfrmEventoRoma w(f.db, [] { return 9; });
        w.show();
        w.cbbTipo->setCurrentText(QString::fromLatin1(c.tipo));
        QWidget *box = w.findChild<QWidget *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        // Emptied so that the text compared afterwards is only what the key produced.
        if (box == w.edtSerie)
            w.edtSerie->clear();
        box->setFocus();
        // The cursor goes to the end after the box takes focus, which also drops any selection.
        // Otherwise the key could replace the existing text instead of following it.
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->setCursorPosition(edit->text().size());
        QTest::keyClick(box, c.key);
        if (auto *edit = qobject_cast<QLineEdit *>(box)) {
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.texto));
        }
        EXPECT_EQ(w.cbbTipo->currentText(), QString::fromLatin1(c.tipoDepois));
    }
}

// With a number typed, Enter moves on as Tab does and Esc closes; the receipt page needs the
// document on the load, whatever its series.
TEST(TfrmEventoRoma, TheWindowsKeysAndThePageCheck)
{
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    w.show();
    w.edtNumPed->setText(u"77"_s);
    // Changing the page is enough to run the check, without ConfirmaDocumento. Order 77 is not on
    // load 9, so the window returns to the first page.
    w.pgcEvetoRoma->setCurrentIndex(1);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Este Pedido não está relacionado com este Romaneio,\rparcela "
                          "informada não existe ou Pedido gerou N.F."_s});
    EXPECT_EQ(w.pgcEvetoRoma->currentIndex(), 0);
    f.boxes.clear();
    w.edtNumPed->setText(u"50"_s);
    // The load holds order 50 with series '0', yet 9 is accepted here.
    w.edtSerie->setText(u"9"_s);
    w.pgcEvetoRoma->setCurrentIndex(1);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w.pgcEvetoRoma->currentIndex(), 1);

    w.pgcEvetoRoma->setCurrentIndex(0);
    QApplication::setActiveWindow(&w);
    // Without an active window focusWidget() would be null, and the comparison after Enter would
    // pass without proving anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.edtPar->setFocus();
    QTest::keyClick(w.edtPar, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), w.edtPar);
    // Enter in a dialog can press a default button, so the window is also checked to be still
    // open.
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.edtPar, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// "Nova FPG" keeps a typed payment, checked as "Adicionar" checks it, and starts a new one;
// without a value it only starts a new one.
TEST(TfrmEventoRoma, NovaFpgKeepsTheTypedPayment)
{
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    digita(w, u"50"_s);
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.dbeVlrRec->setText(u"100,00"_s);
    // A value without a payment form is refused and adds no row.
    w.btnNovaFpg->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Forma de Pagamento"_s});
    EXPECT_EQ(w.grdPagamentos->rowCount(), 0);
    f.boxes.clear();
    // The value is not typed again: the refusal left 100,00 in its box, and choosing a form is
    // enough for the next click to keep the payment.
    w.dblcboxFormaPagto->setCurrentIndex(1);
    w.btnNovaFpg->click();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w.grdPagamentos->rowCount(), 1);
    EXPECT_EQ(w.grdPagamentos->item(0, 0)->text(), u"DINHEIRO"_s);
    EXPECT_EQ(w.edtVlrTotRec->text(), u"100,00"_s);
    EXPECT_TRUE(w.dbeVlrRec->text().isEmpty());
    EXPECT_FALSE(w.btnCadChq->isEnabled());
    // The box is empty now, so this click adds no second row and raises no message.
    w.btnNovaFpg->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(w.grdPagamentos->rowCount(), 1);
}

// The cheque dialog refuses each missing part in order, the owner's name and document only
// together; a confirmed cheque fills the payment and an empty CMC7 takes its key.
TEST(TfrmEventoRoma, TheChequeDialogAndItsKey)
{
    struct Case {
        QStringList campos; // bank, agency, account, number, name, CPF/CNPJ
        QString mensagem;
    };
    // Each of the first four rows lacks one part, and the message names that part. Name and
    // document may both be empty, but one without the other is refused.
    const QList<Case> cases{
        {{u""_s, u"1234"_s, u"5678"_s, u"99"_s, u""_s, u""_s}, u"Informe o Banco"_s},
        {{u"237"_s, u""_s, u"5678"_s, u"99"_s, u""_s, u""_s}, u"Informe a Agência"_s},
        {{u"237"_s, u"1234"_s, u""_s, u"99"_s, u""_s, u""_s}, u"Informe a Conta Corrente"_s},
        {{u"237"_s, u"1234"_s, u"5678"_s, u""_s, u""_s, u""_s}, u"Informe o número do Cheque"_s},
        {{u"237"_s, u"1234"_s, u"5678"_s, u"99"_s, u"JOAO"_s, u""_s}, u"Informe o CPF/CNPJ"_s},
        {{u"237"_s, u"1234"_s, u"5678"_s, u"99"_s, u""_s, u"12345678909"_s},
         u"Informe o Nome do proprietário do cheque."_s},
        {{u"237"_s, u"1234"_s, u"5678"_s, u"99"_s, u""_s, u""_s}, QString()},
        {{u"237"_s, u"1234"_s, u"5678"_s, u"99"_s, u"JOAO"_s, u"12345678909"_s}, QString()},
    };
    ScriptedMessages boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.campos.join(u'/').toStdString());
        boxes.clear();
        // A new dialog for each case, so Cheque() starts without a bank and the 0 expected after a
        // refusal cannot come from an earlier case.
        treasury::TfrmTs_DigChq d;
        EXPECT_EQ(d.windowTitle(), u":: Digitação do Cheque ::"_s);
        // Same order as campos, since the loop pairs them by index.
        const QList<QLineEdit *> caixas{d.edtBanco, d.edtAgencia, d.edtConta,
                                        d.edtNumero, d.edtNome,   d.edtCpfCnpj};
        for (int i = 0; i < caixas.size(); ++i)
            caixas[i]->setText(c.campos[i]);
        // Taken for the fully filled cheque only, and before the confirmation, which closes the
        // dialog.
        if (c.campos[4] == u"JOAO"_s && c.mensagem.isEmpty()) {
            d.show();
            QCoreApplication::processEvents();
            tarvo::testing::expectFitsClerkScreens(&d, u"frm_ts_dig_chq"_s);
            tarvo::testing::salvaFoto(d.grab().toImage(), u"frm_ts_dig_chq"_s);
        }
        d.btnConfirmar->click();
        EXPECT_EQ(boxes.texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        EXPECT_EQ(d.result(), c.mensagem.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        // A refused confirmation leaves the cheque unset, even when 237 was typed in the bank box.
        EXPECT_EQ(d.Cheque().banco, c.mensagem.isEmpty() ? 237 : 0);
        if (c.mensagem.isEmpty()) {
            // The key joins bank, agency, account and number with dots; the owner's name and
            // document do not enter it.
            EXPECT_EQ(d.Cheque().chave(), u"237.1234.5678.99"_s);
        }
    }

    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    digita(w, u"50"_s);
    // Replaces the dialog with a ready cheque, so the click returns at once instead of waiting for
    // input.
    w.DigitaCheque = [] {
        treasury::ChequeDigitado c;
        c.banco = 237;
        c.agencia = u"1234"_s;
        c.conta = u"5678"_s;
        c.numero = u"99"_s;
        return c;
    };
    w.btnCadChqClick();
    EXPECT_EQ(w.dbeCmc7->text(), u"237.1234.5678.99"_s);
}

// A boleto on the instalment stops "Adicionar"; with the cancellation right and Yes, the
// cancellation window opens modally on the boleto as if its number had been typed.
TEST(TfrmEventoRoma, ABoletoOpensItsCancellationWindow)
{
    struct Recebido {
        QString numero;
        int saidas = 0;
        bool modal = false;
    };
    // Static because member functions of a local class cannot use the test's automatic variables.
    // It outlives the test, so it is reset before use.
    static Recebido recebido;
    recebido = {};
    // Stands in for the cancellation window and records what it is given. The modality is sampled
    // at the moment the number arrives, so the window must already be modal by then.
    class FakeCancBoleto : public QWidget {
    public:
        FakeCancBoleto()
        {
            setAttribute(Qt::WA_DeleteOnClose);
            auto *numero = new QLineEdit(this);
            numero->setObjectName(u"edtBolID"_s);
            connect(numero, &QLineEdit::textChanged, this, [this](const QString &t) {
                recebido.numero = t;
                recebido.modal = windowModality() == Qt::ApplicationModal;
            });
        }
    };
    registerFormClass(u"TfrmCancBoleto"_s, [] { return new FakeCancBoleto; });
    // Runs on any exit, a failed assertion included. Declared ahead of the fixture and the form,
    // it empties the registry only after both are gone.
    const auto esquece = qScopeGuard([] { forgetFormClasses(); });
    Fixture f;
    // BOLID matches the boleto's NOSSONUMERO, 4711, but the number expected in the window is its
    // SEUNUMERO, 000050-1.
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 4711 WHERE TITULO = 50"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
              " (1, 4711, '000050-1')"_s);
    // This menu entry is user 7's right to cancel, without which the Yes below would not be
    // enough.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
              " (1, 7, 'VENDAS', 6, 3)"_s);
    TfrmEventoRoma w(f.db, [] { return 9; });
    digita(w, u"50"_s);
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.dbeVlrRec->setText(u"300"_s);
    w.dblcboxFormaPagto->setCurrentIndex(1);
    f.boxes.answerYes();
    w.actAdicionarExecute();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.endsWith(u"Deseja cancelar o Boleto?"_s));
    EXPECT_EQ(recebido.numero, u"000050-1"_s);
    EXPECT_TRUE(recebido.modal);
    // The payment is not added even after Yes, since the boleto still stands on the instalment.
    EXPECT_EQ(w.grdPagamentos->rowCount(), 0);
    QWidget *janela = ui::windowOpener().instance(u"TfrmCancBoleto"_s);
    if (janela)
        janela->close();
}

// The label "Ocorrência" opens the register modally, closing one already open; what was
// registered there can be chosen once it closes.
TEST(TfrmEventoRoma, TheOccurrenceLabelOpensTheRegister)
{
    static int aberturas = 0;
    aberturas = 0;
    registerFormClass(u"Tfrm_OcoRomaneio"_s, []() -> QWidget * {
        ++aberturas;
        auto *w = new QWidget;
        w->setObjectName(u"Tfrm_OcoRomaneio"_s);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    const auto esquece = qScopeGuard([] { forgetFormClasses(); });
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    // With no occurrence registered, the list holds one entry, the blank one.
    ASSERT_EQ(w.dblcboxOcorr->count(), 1);
    Q_EMIT w.lblOcorrencia->linkActivated(u"#"_s);
    Q_EMIT w.lblOcorrencia->linkActivated(u"#"_s);
    // Two clicks create two windows: the second closes the first instead of bringing it to the
    // front.
    EXPECT_EQ(aberturas, 2);
    QWidget *registro = ui::windowOpener().instance(u"Tfrm_OcoRomaneio"_s);
    ASSERT_NE(registro, nullptr);
    EXPECT_TRUE(registro->isModal());
    // Inserted while the register is open, as a user would do there; the list is read again when
    // it closes.
    f.db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO, ATIVO) VALUES"
              " (1, 3, 'CLIENTE AUSENTE', 'S')"_s);
    registro->close();
    // Closing only schedules the deletion, and no event loop is running to carry it out, so it is
    // forced here before the instance is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::windowOpener().instance(u"Tfrm_OcoRomaneio"_s), nullptr);
    // findText() gives -1 when nothing matches and 0 is the blank entry, so a registered
    // occurrence is at 1 or later.
    EXPECT_GE(w.dblcboxOcorr->findText(u"CLIENTE AUSENTE"_s), 1);
}

} // namespace

TEST(TfrmEventoRoma, LeavingTheChequeButtonGoesToThePaymentDate)
{
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    digita(w, u"50"_s);
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    // A disabled button cannot take focus, and this one is enabled by hand because no cheque
    // payment has been chosen.
    w.btnCadChq->setEnabled(true);
    w.btnCadChq->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.btnCadChq);
    // Imitates Tab leaving the cheque button for the next control. The form is expected to send
    // the focus on to the payment date instead.
    w.btnAdicionar->setFocus(Qt::TabFocusReason);
    QWidget *foco = QApplication::focusWidget();
    // Focus may rest on the date box itself or on a widget inside it, and either counts.
    EXPECT_TRUE(foco == w.dbeDatPagto || w.dbeDatPagto->isAncestorOf(foco))
        << (foco ? foco->objectName().toStdString() : std::string("nenhum"));
}
