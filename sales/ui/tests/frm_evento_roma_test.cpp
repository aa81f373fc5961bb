#include "sales/ui/frm_evento_roma.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/ui/tests/sessao_teste.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Load 9 of company 1 carries order 50 (branch 1, 'PD' instalment 1 of 300,00 due 05/01/2027)
// and order 60, which went out as invoice 500 of branch 1.
struct Fixture {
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
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP) VALUES (1, 'BL'), (1, 'CH'),"
                " (1, 'DP'), (1, 'NF'), (1, 'PD')"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 8, 'MERCADO BOM LTDA', 'BOM PRECO')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, NF, SERIE, COD_FIL_NF) VALUES"
                " (1, 50, 1, 0, NULL, NULL), (1, 60, 1, 500, '1', 1)"_s);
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
    int count(const QString &table) { return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }
};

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
    const QList<Case> cases{
        {u"50"_s, u"0"_s, {u"Informe a Parcela"_s}, u"PD"_s},
        {u"50"_s, QString(), {u"Informe a Parcela"_s}, u"PD"_s},
        {u"50"_s, u"1"_s, {}, u"PD"_s},
        {u"60"_s, u"1"_s, {u"Pedido vinculado à Nf: 500"_s}, u"NF"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.numero + u"/"_s + c.parcela).toStdString());
        Fixture f;
        TfrmEventoRoma w(f.db, [] { return 9; });
        EXPECT_EQ(w.cbbTipo->currentText(), u"PD"_s); // the fifth type
        digita(w, c.numero, c.parcela);
        EXPECT_EQ(f.boxes.texts(), c.messages);
        EXPECT_EQ(w.cbbTipo->currentText(), c.tipo);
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
    w.dblcboxFormaPagto->setCurrentIndex(1);
    w.actAdicionarExecute();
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
    EXPECT_EQ(f.count(u"LG_RECEBIMENTO_PARCELAS"_s), 1);
    EXPECT_EQ(f.count(u"LG_RECEBIMENTO_PAGTO"_s), 1);
}

TEST(TfrmEventoRoma, AHandTypedChequeKeyIsKeptWholeAndAnEarlyPaymentDateIsReset)
{
    Fixture f;
    TfrmEventoRoma w(f.db, [] { return 9; });
    digita(w, u"50"_s);
    w.dbeDatPagto->setDate(QDate(2026, 12, 1)); // before the issue on 10/12
    w.dbeDatPagtoExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data de pagamento não pode ser inferior a data de"
                                           " emissão do documento"_s});
    EXPECT_EQ(w.dbeDatPagto->date(), QDate(2026, 12, 18));
    w.dbeCmc7->setEnabled(true);
    w.dbeCmc7->setText(u"237.1234.56789.000123"_s);
    w.dbeCmc7Exit();
    w.dbeVlrRec->setText(u"300"_s);
    w.dblcboxFormaPagto->setCurrentIndex(1);
    w.actAdicionarExecute();
    w.pgcEvetoRoma->setCurrentIndex(1);
    w.actSalvarExecute();
    EXPECT_EQ(f.db.scalar(u"SELECT CMC7 FROM LG_RECEBIMENTO_PAGTO"_s).toString(),
              u"237.1234.56789.000123"_s);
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
    w.EscolheTipoLiquidacao(u"LIQ.PAR+"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(u"frm_evento_roma.png"_s)));
}

} // namespace
