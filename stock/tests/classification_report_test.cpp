#include "stock/classification_report.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "stock/classification.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::dumpTexts;
using tarvo::testing::TestDatabase;

namespace {

// Control 7 of company 1, processed when it was created (never altered): two boxes out of
// branch 1, 18 units and half a cheese in. Control 8 is not processed; company 2 has a
// control 7 of its own.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    Fixture()
    {
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                  " (1, 10, 'LEITE CAIXA', 'CX'), (1, 11, 'LEITE UNIDADE', 'UN'),"
                  " (1, 12, 'QUEIJO', 'UN')"_s);
        db().exec(u"INSERT INTO CE_CONTROLE_CLASSIFICACAO (COD_EMP, COD_CONTROLE, COD_DIV,"
                  " STATUS_MOV, TIPO_MOV, BLOCO_K, USUARIO_CAD, DATA_CAD, DATA_PROCESSAMENTO,"
                  " USUARIO_PROCESSAMENTO) VALUES"
                  " (1, 7, 1, 'P', 0, 'N', 'MARIA', ?, ?, 'JOAO'),"
                  " (1, 8, 1, 'N', 0, 'N', 'MARIA', ?, NULL, NULL),"
                  " (2, 7, 1, 'N', 0, 'N', 'OUTRO', ?, NULL, NULL)"_s,
                  {QDateTime(QDate(2026, 3, 14), QTime(9, 15)), QDate(2026, 3, 15),
                   QDateTime(QDate(2026, 3, 14), QTime(9, 20)),
                   QDateTime(QDate(2026, 3, 14), QTime(9, 30))});
        db().exec(u"INSERT INTO CE_CONTROLE_CLASS_NEGATIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                  " COD_DIV, QTD, UNID, VR_UNIT) VALUES (1, 7, 1, 10, 1, 2, 'CX', 48),"
                  " (1, 8, 1, 10, 1, 1, 'CX', 48), (2, 7, 1, 10, 1, 99, 'CX', 1)"_s);
        db().exec(
            u"INSERT INTO CE_CONTROLE_CLASS_POSITIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
            " COD_DIV, QTD, UNID, VR_UNIT, FATOR) VALUES"
            " (1, 7, 2, 12, 1, 0.5, 'UN', 30, 1), (1, 7, 1, 11, 1, 18, 'UN', 4, 0.0833333333)"_s);
    }
    db::Database &db() { return t.db(); }
};

} // namespace

TEST(ClassificationReport, RoutineReturnsTheControlsItemsNegativeSideFirst)
{
    Fixture f;
    const db::RowSet rows = ConsultaImpressaoClassificacao(f.db(), 1, 7);
    for (const char *column :
         {"COD_CONTROLE", "STATUS_MOV", "DATA_CAD", "USUARIO_CAD", "DATA_ALT", "USUARIO_ALT",
          "COD_DIV", "COD_PROD", "DESCRICAO", "QTD", "UNID", "QTD_TOTAL", "MOVIMENTO"})
        EXPECT_GE(rows.columnIndex(QLatin1String(column)), 0) << column;
    ASSERT_EQ(rows.size(), 3);
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i)
        lines << u"%1 %2 %3 %4 %5"_s.arg(rows.value(i, u"MOVIMENTO"_s).toString(),
                                         rows.value(i, u"COD_PROD"_s).toString(),
                                         rows.value(i, u"DESCRICAO"_s).toString(),
                                         QString::number(rows.value(i, u"QTD"_s).toDouble()),
                                         QString::number(rows.value(i, u"QTD_TOTAL"_s).toDouble()));
    EXPECT_EQ(lines,
              QStringList({u"NEGATIVA 10 LEITE CAIXA 2 2"_s, u"POSITIVA 11 LEITE UNIDADE 18 18"_s,
                           u"POSITIVA 12 QUEIJO 0.5 0.5"_s}));
    EXPECT_EQ(rows.value(0, u"STATUS_MOV"_s).toString(), u"PROCESSADO"_s);
    // Never altered: its processing stands for the change.
    EXPECT_EQ(rows.value(0, u"USUARIO_ALT"_s).toString(), u"JOAO"_s);
    EXPECT_EQ(db::toDateTime(rows.value(0, u"DATA_ALT"_s)).date(), QDate(2026, 3, 15));

    const db::RowSet open = ConsultaImpressaoClassificacao(f.db(), 1, 8);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.value(0, u"STATUS_MOV"_s).toString(), u"NÃO PROCESSADO"_s);
    EXPECT_TRUE(open.value(0, u"USUARIO_ALT"_s).toString().isEmpty());
    EXPECT_EQ(ConsultaImpressaoClassificacao(f.db(), 2, 7).size(), 1);
    EXPECT_TRUE(ConsultaImpressaoClassificacao(f.db(), 1, 99).isEmpty());
}

TEST(ClassificationReport, ProcessedLineShowsOnlyForAProcessedControl)
{
    const QDateTime when(QDate(2026, 3, 15), QTime(10, 30));
    EXPECT_EQ(LinhaProcessamentoClassificacao(u"PROCESSADO"_s, u"JOAO "_s, when),
              u"POR JOAO EM 15/03/2026 10:30:00"_s);
    EXPECT_TRUE(LinhaProcessamentoClassificacao(u"NÃO PROCESSADO"_s, u"JOAO"_s, when).isEmpty());
}

TEST(ClassificationReport, PageHoldsTheHeaderOneGroupPerMovementAndTheTotal)
{
    Fixture f;
    const QDateTime issued(QDate(2026, 3, 20), QTime(14, 5, 9));
    const QString dump = report::dumpPages(
        ImprimeClassificacao(ConsultaImpressaoClassificacao(f.db(), 1, 7), issued));
    const QStringList t = dumpTexts(dump);
    for (const QString &expected :
         {u":: ERP - Tarvo ::"_s, u"Página      : 1"_s, u"Emissão     : 20/03/2026 14:05:09"_s,
          u"Classificação/Manipulação de Produtos"_s, u"Controle: 7"_s, u"Status  : PROCESSADO"_s,
          u"Data Cad.   : 14/03/2026 09:15:00"_s, u"Usuário Cad.: MARIA"_s,
          u"POR JOAO EM 15/03/2026 00:00:00"_s, u"NEGATIVA"_s, u"POSITIVA"_s, u"10-LEITE CAIXA"_s,
          u"11-LEITE UNIDADE"_s, u"12-QUEIJO"_s, u"2,000"_s, u"18,000"_s, u"0,500"_s,
          u"Quantidade Total Movimentada:"_s, u"20,500"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << dump.toStdString();
    // Two group headers with their column titles, negative first.
    EXPECT_EQ(t.count(u"Produto"_s), 2);
    EXPECT_LT(t.indexOf(u"NEGATIVA"_s), t.indexOf(u"POSITIVA"_s));
    EXPECT_LT(t.indexOf(u"10-LEITE CAIXA"_s), t.indexOf(u"POSITIVA"_s));

    // Not processed: no "POR … EM …" line.
    const QStringList open = dumpTexts(report::dumpPages(
        ImprimeClassificacao(ConsultaImpressaoClassificacao(f.db(), 1, 8), issued)));
    EXPECT_TRUE(open.contains(u"Status  : NÃO PROCESSADO"_s));
    for (const QString &line : open)
        EXPECT_FALSE(line.startsWith(u"POR "_s)) << line.toStdString();
}

TEST(ClassificationReport, PrintMatchesItsGoldenDump)
{
    Fixture f;
    const QString dump =
        report::dumpPages(ImprimeClassificacao(ConsultaImpressaoClassificacao(f.db(), 1, 7),
                                               QDateTime(QDate(2026, 3, 20), QTime(14, 5, 9))));
    QFile golden(QStringLiteral(TARVO_TEST_DATA "/controle_classificacao.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(dump, QString::fromUtf8(golden.readAll()));
}
