/*
 * Checks how GravaTransferencia stores a transfer as header, items and documents, and which
 * transfers TransferenciasPendentes lists. The number is given at the first record and written
 * back into the object passed in, which later records then use to update the same transfer. A
 * failed record must leave no rows and no number behind. On PostgreSQL two connections also
 * compete for a number.
 */
#include "sales/transferencia_filial_registros.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Works on the record functions directly, without running any order, invoice or entry step, so the
// document numbers used here are plain values with no rows behind them.
class RegistroTransferenciaTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, stock::registerStockSchema,
                    sales::registerSalesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    // The products that the two items of novo() refer to.
    RegistroTransferenciaTest()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 10, 'ARROZ', 'UN'), (1, 11, 'FEIJAO', 'KG')"_s);
    }

    // A transfer without a number (0), with two items and only its order among the documents. The
    // second item has null weights, to check that they are stored as NULL and not as zero.
    static RegistroTransferencia novo()
    {
        RegistroTransferencia r;
        r.cabecalho = {1, 0, 1, 2, QString(), u"ANA"_s,
                       QDateTime(QDate(2026, 12, 18), QTime(10, 30))};
        r.itens = {{10, 3, 12.5, 3.3, 3}, {11, 2.5, 4, QVariant(), QVariant()}};
        DocumentosTransferencia d;
        d.codDivPed = 1;
        d.codPed = 50;
        r.documentos = d;
        return r;
    }

    // Turns each row into one text with its fields joined by spaces, such as "7 1 2 - ANA". NULL
    // becomes "-", which keeps it apart from an empty text; the column count comes from the query
    // itself.
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.value(i).isNull() ? u"-"_s : q.value(i).toString().trimmed());
            out << campos.join(u' ');
        }
        return out;
    }
};

TEST_F(RegistroTransferenciaTest, ANewTransferIsNumberedAtItsFirstRecordAndItsItemsWrittenOnce)
{
    // With number 6 taken in company 1, the next transfer must get 7.
    db.exec(u"INSERT INTO CE_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS) VALUES (1, 6)"_s);
    RegistroTransferencia r = novo();
    // The last argument is 0 for the first record of a transfer and 1 for the later one further
    // down. The items are expected to be written with the first.
    ASSERT_TRUE(GravaTransferencia(db, r, 0)) << caixas.texts().join(u'|').toStdString();
    // Above the numbers already in use.
    EXPECT_EQ(r.cabecalho.codTrans, 7);
    EXPECT_TRUE(TransferenciaExiste(db, 1, 7));
    EXPECT_EQ(linhas(u"SELECT COD_TRANS, COD_DIV_ORG, COD_DIV_DEST, STATUS, USUARIO_CAD FROM"
                     " CE_TRANSFERENCIA_FILIAL WHERE COD_TRANS = 7"_s),
              QStringList{u"7 1 2 - ANA"_s});
    EXPECT_EQ(linhas(u"SELECT ITEM, COD_PROD, UNID, QTD, VR_UNIT, PESO_BRUTO, PESO_LIQUIDO FROM"
                     " CE_COMPO_TRANSFERENCIA_FILIAL WHERE COD_TRANS = 7 ORDER BY ITEM"_s)
                  .size(),
              2);
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_UNIT FROM CE_COMPO_TRANSFERENCIA_FILIAL WHERE"
                               " COD_TRANS = 7 AND COD_PROD = 10"_s)
                         .toDouble(),
                     12.5);
    EXPECT_TRUE(db.scalar(u"SELECT PESO_BRUTO FROM CE_COMPO_TRANSFERENCIA_FILIAL WHERE"
                          " COD_TRANS = 7 AND COD_PROD = 11"_s)
                    .isNull());

    // Later records update header and documents; the items stay as they were.
    r.cabecalho.status = u"F"_s;
    // The same object is recorded again, now with the invoice and the entry added to the order it
    // already had.
    r.documentos->codDivNF = 1;
    r.documentos->codLancNF = 900;
    r.documentos->nf = 101;
    r.documentos->codDivMovim = 2;
    r.documentos->codLancMovim = 5;
    ASSERT_TRUE(GravaTransferencia(db, r, 1));
    EXPECT_EQ(r.cabecalho.codTrans, 7);
    EXPECT_EQ(linhas(u"SELECT STATUS FROM CE_TRANSFERENCIA_FILIAL WHERE COD_TRANS = 7"_s),
              QStringList{u"F"_s});
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_COMPO_TRANSFERENCIA_FILIAL WHERE"
                        " COD_TRANS = 7"_s)
                  .toInt(),
              2);
    // Reads in pairs: order 50 of branch 1, entry 5 of branch 2, then invoice 900 of branch 1 with
    // NF 101.
    EXPECT_EQ(linhas(u"SELECT COD_DIV_PED, COD_PED, COD_DIV_MOVIM, COD_LANC_MOVIM, COD_DIV_NF,"
                     " COD_LANC_NF, NF FROM CE_DOCTOS_TRANSFERENCIA_FILIAL WHERE COD_TRANS = 7"_s),
              QStringList{u"1 50 2 5 1 900 101"_s});
    EXPECT_TRUE(caixas.empty());
}

TEST_F(RegistroTransferenciaTest, AFailedRecordLeavesNothingAndGivesTheNumberBack)
{
    RegistroTransferencia r = novo();
    r.documentos->codPed = QVariant(); // the documents row needs its order
    EXPECT_FALSE(GravaTransferencia(db, r, 0));
    EXPECT_EQ(r.cabecalho.codTrans, 0);
    ASSERT_EQ(caixas.count(), 1);
    // Only the beginning is compared, because the rest is the database's own message and depends
    // on the driver.
    EXPECT_TRUE(caixas.texts().constFirst().startsWith(
        u"Erro ao inserir documentos da Transferência! Msg Orig.: "_s))
        << caixas.texts().constFirst().toStdString();
    // Header, items and documents stand or fall together, so a failure in the documents must leave
    // all three tables empty.
    for (const char *tabela : {"CE_TRANSFERENCIA_FILIAL", "CE_COMPO_TRANSFERENCIA_FILIAL",
                               "CE_DOCTOS_TRANSFERENCIA_FILIAL"})
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela)).toInt(), 0)
            << tabela;

    // The number is not lost with the failure.
    caixas.clear();
    // With nothing left in the table, the next transfer gets 1 and no gap appears.
    RegistroTransferencia outro = novo();
    ASSERT_TRUE(GravaTransferencia(db, outro, 0));
    EXPECT_EQ(outro.cabecalho.codTrans, 1);
}

TEST_F(RegistroTransferenciaTest, TwoWorkstationsStartingTransfersAtOnceGetDistinctNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race on PostgreSQL";
    // The callback runs on both workstations at once, so the shared list needs a lock.
    std::mutex guarda;
    QList<int> numeros;
    tarvo::testing::onTwoWorkstations(t, u"transferencia"_s, [&](int, db::Database &conexao) {
        RegistroTransferencia r = novo();
        // This outer transaction stays open across the pause below. The second workstation
        // therefore asks for its number while the first one's rows are not yet committed, which is
        // when a duplicate could arise.
        db::Transaction tx(conexao);
        ASSERT_TRUE(GravaTransferencia(conexao, r, 0));
        // Hold the transaction a moment, so that the other workstation runs meanwhile.
        QThread::msleep(150);
        tx.commit();
        std::lock_guard<std::mutex> l(guarda);
        numeros << r.cabecalho.codTrans;
    });
    // A failed ASSERT inside the callback leaves just the callback, so this size check is what
    // stops the test if a workstation gave no number.
    ASSERT_EQ(numeros.size(), 2);
    EXPECT_NE(numeros[0], numeros[1]);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_TRANSFERENCIA_FILIAL"_s).toInt(), 2);
    // Two transfers with the two items of novo() each.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_COMPO_TRANSFERENCIA_FILIAL"_s).toInt(), 4);
}

} // namespace

// Only the current company's transfers still to finish are offered to be continued.
TEST_F(RegistroTransferenciaTest, PendingTransfersAreTheCompanysUnfinishedOnes)
{
    // The rows are inserted out of order, and each date matches its number: transfer 3 on the 3rd,
    // 1 on the 1st. Transfer 2 is finished and 4 belongs to company 2, so neither may be listed.
    db.exec(u"INSERT INTO CE_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS, COD_DIV_ORG, COD_DIV_DEST,"
            " STATUS, USUARIO_CAD, DT_HR_CAD) VALUES (1, 3, 1, 2, 'A', 'ANA', ?),"
            " (1, 1, 1, 2, NULL, 'ANA', ?), (1, 2, 1, 3, 'F', 'ANA', ?), (2, 4, 1, 2, 'A', 'RUI', ?),"
            " (1, 5, 2, 1, '', 'RUI', ?)"_s,
            {QDateTime(QDate(2026, 12, 3), QTime(9, 0)), QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
             QDateTime(QDate(2026, 12, 2), QTime(8, 0)), QDateTime(QDate(2026, 12, 4), QTime(8, 0)),
             QDateTime(QDate(2026, 12, 5), QTime(8, 0))});
    const QList<CabecalhoTransferencia> pendentes = TransferenciasPendentes(db, 1);
    QStringList vistos;
    for (const CabecalhoTransferencia &c : pendentes)
        vistos << u"%1:%2>%3:%4:%5:%6"_s.arg(c.codTrans)
                      .arg(c.filialOrigem)
                      .arg(c.filialDestino)
                      .arg(c.status, c.usuarioCad, c.dtHrCad.toString(u"dd/MM/yyyy HH:mm"_s));
    // Expected in ascending order, which here is the same by number and by date. The NULL status
    // of 1 and the empty one of 5 both count as pending and read as empty between the colons.
    EXPECT_EQ(vistos, (QStringList{u"1:1>2::ANA:01/12/2026 08:00"_s,
                                   u"3:1>2:A:ANA:03/12/2026 09:00"_s,
                                   u"5:2>1::RUI:05/12/2026 08:00"_s}));
}
