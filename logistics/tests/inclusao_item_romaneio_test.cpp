#include "logistics/inclusao_item_romaneio.h"

#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

ItemRecRomaneio item(int codPed, const QString &tipoDocto, const QString &serie,
                     const QString &obs = QString())
{
    ItemRecRomaneio i;
    i.romId = 9;
    i.codEmp = 1;
    i.codFil = 1;
    i.codPed = codPed;
    i.tipo = u"0"_s;
    i.tipoDocto = tipoDocto;
    i.serie = serie;
    i.obs = obs;
    return i;
}

class InclusaoItemRomaneioTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
};

TEST_F(InclusaoItemRomaneioTest, SameDocumentRefusedTheSecondTimeAndAcceptedWithAnotherSeries)
{
    EXPECT_EQ(IncluiItemRomaneio(db, item(120, u"NF"_s, u"1"_s, u"  "_s)).seq, 1);
    EXPECT_EQ(IncluiItemRomaneio(db, item(120, u"NF"_s, u"1"_s)).seq, std::nullopt);
    // A load names its documents by number, type and series: another branch is the same one.
    ItemRecRomaneio outraFilial = item(120, u"NF"_s, u"1"_s);
    outraFilial.codFil = 12;
    EXPECT_EQ(IncluiItemRomaneio(db, outraFilial).seq, std::nullopt);
    EXPECT_EQ(IncluiItemRomaneio(db, item(120, u"NF"_s, u"2"_s, u"PORTARIA"_s)).seq, 2);
    EXPECT_EQ(IncluiItemRomaneio(db, item(120, u"PD"_s, u"1"_s)).seq, 3);
    // Another load starts its own sequence.
    ItemRecRomaneio outraCarga = item(121, u"NF"_s, u"1"_s);
    outraCarga.romId = 10;
    EXPECT_EQ(IncluiItemRomaneio(db, outraCarga).seq, 1);

    QSqlQuery q = db.exec(u"SELECT SERIE, TIPO_DOCTO, SEQ, OBS, COD_FIL, TIPO FROM"
                          " LG_ROMANEIO_ITENS WHERE ROMID = 9 ORDER BY SEQ"_s);
    QStringList linhas;
    while (q.next())
        linhas << u"%1 %2 %3 [%4] %5 %6"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                              q.value(2).toString(),
                                              q.value(3).isNull() ? u"null"_s
                                                                  : q.value(3).toString(),
                                              q.value(4).toString(), q.value(5).toString());
    EXPECT_EQ(linhas, QStringList({u"1 NF 1 [null] 1 0"_s, u"2 NF 2 [PORTARIA] 1 0"_s,
                                   u"1 PD 3 [null] 1 0"_s}));
}

TEST(ConfereItemRomaneio, BlankFieldsAreRefusedForEveryType)
{
    struct Caso {
        const char *tipo, *numero, *serie, *mensagem;
    };
    const Caso casos[] = {
        {"", "12", "1", "Informe o Tipo do Documento"},
        {"PD", " ", "0", "Informe o número do Pedido"},
        {"NF", "", "1", "Informe o número da Nota Fiscal"},
        {"BO", "", "0", "Informe o número do Documento"},
        {"CH", "", "0", "Informe o número do Documento"},
        {"NF", "12", " ", "Informe a Série"},
        {"BO", "12", "0", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ConfereItemRomaneio(QString::fromUtf8(c.tipo), QString::fromUtf8(c.numero),
                                      QString::fromUtf8(c.serie)),
                  QString::fromUtf8(c.mensagem))
            << c.tipo << "/" << c.numero << "/" << c.serie;
}

TEST_F(InclusaoItemRomaneioTest, TwoWorkstationsAddingToOneLoadGetDistinctSequences)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the load lock is PostgreSQL's";
    constexpr int porConexao = 25;
    QList<int> seqs[2];
    tarvo::testing::onTwoWorkstations(t, u"romaneio"_s, [&](int w, db::Database &conn) {
        for (int n = 0; n < porConexao; ++n) {
            const auto seq =
                IncluiItemRomaneio(conn, item(1000 * (w + 1) + n, u"NF"_s, u"1"_s)).seq;
            ASSERT_TRUE(seq.has_value());
            seqs[w] << *seq;
        }
    });
    const QList<int> todas = seqs[0] + seqs[1];
    EXPECT_EQ(QSet<int>(todas.begin(), todas.end()).size(), 2 * porConexao);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT SEQ) FROM LG_ROMANEIO_ITENS"_s).toInt(),
              2 * porConexao);
    EXPECT_EQ(db.scalar(u"SELECT MAX(SEQ) FROM LG_ROMANEIO_ITENS"_s).toInt(), 2 * porConexao);
}

// Invoice 120 and order 50 of branch 1 are on load 9, in progress; load 10 is being composed.
TEST_F(InclusaoItemRomaneioTest, AnInvoiceOrOrderIsOnOneOpenLoadAtATime)
{
    db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 9, '1'), (1, 10, '0')"_s);
    ASSERT_EQ(IncluiItemRomaneio(db, item(120, u"NF"_s, u"1"_s)).seq, 1);
    ASSERT_EQ(IncluiItemRomaneio(db, item(50, u"PD"_s, u"0"_s)).seq, 2);
    ASSERT_EQ(IncluiItemRomaneio(db, item(60, u"CH"_s, u"0"_s)).seq, 3);
    const auto naCarga10 = [](ItemRecRomaneio i) {
        i.romId = 10;
        return i;
    };
    struct Caso {
        ItemRecRomaneio item;
        std::optional<int> seq;
        const char *recusa;
    };
    ItemRecRomaneio outraFilial = item(120, u"NF"_s, u"1"_s);
    outraFilial.romId = 11;
    outraFilial.codFil = 2;
    const Caso casos[] = {
        {naCarga10(item(120, u"NF"_s, u"1"_s)), std::nullopt,
         "A Nota Fiscal 120 série 1 já está no romaneio 9, ainda em aberto. Retire-a daquele"
         " romaneio antes de incluí-la neste."},
        {naCarga10(item(50, u"PD"_s, u"0"_s)), std::nullopt,
         "O Pedido 50 já está no romaneio 9, ainda em aberto. Retire-o daquele romaneio antes de"
         " incluí-lo neste."},
        // Another series, another branch's invoice of the same number: other documents.
        {naCarga10(item(120, u"NF"_s, u"2"_s)), 1, ""},
        {outraFilial, 1, ""},
        // A title is collected, not delivered: the rule is the invoices' and orders'.
        {naCarga10(item(60, u"CH"_s, u"0"_s)), 2, ""},
    };
    for (const Caso &c : casos) {
        const InclusaoItemRomaneio r = IncluiItemRomaneio(db, c.item);
        EXPECT_EQ(r.seq, c.seq) << c.item.tipoDocto.toStdString() << c.item.codPed;
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(r.outroRomaneio, r.recusa.isEmpty() ? 0 : 9);
    }
    // Once load 9 is received, its invoice may go out again on another load.
    db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '2' WHERE ROMID = 9"_s);
    EXPECT_EQ(IncluiItemRomaneio(db, naCarga10(item(120, u"NF"_s, u"1"_s))).seq, 3);
    db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '3' WHERE ROMID = 9"_s);
    EXPECT_EQ(IncluiItemRomaneio(db, naCarga10(item(50, u"PD"_s, u"0"_s))).seq, 4);
}

// A load takes documents until it is settled: on the road, received, not once settled.
TEST_F(InclusaoItemRomaneioTest, ASettledLoadTakesNoMoreDocuments)
{
    const struct {
        const char *situacao;
        std::optional<int> seq;
        const char *recusa;
    } casos[] = {
        {"1", 1, ""},
        {"2", 1, ""},
        {"3", std::nullopt, "Romaneio baixado pelo processo automático"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.situacao);
        db.exec(u"DELETE FROM LG_ROMANEIO_ITENS"_s);
        db.exec(u"DELETE FROM LG_ROMANEIO"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 9, ?)"_s,
                {QString::fromLatin1(c.situacao)});
        const InclusaoItemRomaneio r = IncluiItemRomaneio(db, item(120, u"NF"_s, u"1"_s));
        EXPECT_EQ(r.seq, c.seq);
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS"_s).toInt(), c.seq ? 1 : 0);
    }
}

TEST_F(InclusaoItemRomaneioTest, TwoDesksAddingTheSameInvoiceToTwoLoadsPutItOnOne)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the document lock is PostgreSQL's";
    constexpr int notas = 20;
    // Half the invoices are in NF_LANC (their row is the lock), half were typed by hand.
    for (int n = 0; n < notas; n += 2)
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) VALUES (1, 1, ?, ?, '1')"_s,
                {7000 + n, 500 + n});
    QList<QString> recusas[2];
    tarvo::testing::onTwoWorkstations(t, u"romaneio"_s, [&](int w, db::Database &conn) {
        for (int n = 0; n < notas; ++n) {
            ItemRecRomaneio i = item(500 + n, u"NF"_s, u"1"_s);
            i.romId = 20 + w;
            const InclusaoItemRomaneio r = IncluiItemRomaneio(conn, i);
            ASSERT_NE(r.seq.has_value(), !r.recusa.isEmpty());
            if (!r.seq)
                recusas[w] << r.recusa;
        }
    });
    EXPECT_EQ(recusas[0].size() + recusas[1].size(), notas);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS"_s).toInt(), notas);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT COD_PED) FROM LG_ROMANEIO_ITENS"_s).toInt(),
              notas);
}

// Customer 7 of CAMPINAS on itinerary 3; order 50, title 60 and invoice 70 of branch 1, series
// "0", "0" and "1".
TEST(ConsultaDocumentoRecRomaneio, EachTypeIsLookedUpByNumberBranchAndSeries)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 5, 'CAMPINAS', 'SP')"_s);
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'ROTA NORTE')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, BAIRRO, CIDADE,"
            " ITNCOD) VALUES (1, 7, 'MERCADO BOM LTDA', 'BOM', 'CENTRO', 5, 3)"_s);
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE) VALUES"
            " (1, 50, 1, 7, '0')"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
            " (1, 1, 60, 'CH', '0', 7)"_s);
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
            " (1, 1, 900, 70, '1', 7)"_s);
    struct Caso {
        const char *tipo;
        int numero, filial;
        const char *serie, *esperado;
    } casos[] = {
        {"PD", 50, 1, "0", "BOM/CENTRO/CAMPINAS/ROTA NORTE"},
        {"PD", 50, 2, "0", "Número do pedido não cadastrado"},
        {"CH", 60, 1, "0", "BOM/CENTRO/CAMPINAS/ROTA NORTE"},
        {"CH", 60, 1, "1", "Número do pedido não cadastrado"},
        {"NF", 70, 1, "1", "BOM/CENTRO/CAMPINAS/ROTA NORTE"},
        {"NF", 71, 1, "1", "Nota Fiscal não cadastrada"},
        {"BO", 50, 1, "0", ""},
    };
    for (const Caso &c : casos) {
        const DocumentoRecRomaneio d = ConsultaDocumentoRecRomaneio(
            db, 1, QString::fromUtf8(c.tipo), c.numero, c.filial, QString::fromUtf8(c.serie));
        const QString visto = d.encontrado ? QStringList{d.nomeFantasia, d.bairro, d.cidade,
                                                         d.itinerario}.join(u'/')
                                           : d.mensagem;
        EXPECT_EQ(visto, QString::fromUtf8(c.esperado)) << c.tipo << " " << c.numero;
    }
}

} // namespace
