#include "stock/sif_load_sheet.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Loads 9 (2 March, driver 1, an invoice and an order), 10 (3 March, driver 2) and 11
// (20 March, driver 1) of company 1, and a load 8 of company 2 (3 March: load numbers are
// unique over all companies).
struct Loads {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    commercial::registerCommercialSchema, invoicing::registerInvoicingSchema,
                    logistics::registerLogisticsSchema}};

    Loads()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 1, 'JOÃO'),"
                " (1, 2, 'PEDRO')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
                " (1, 1, 'BAÚ', 'ABC1D23'), (1, 2, 'TOCO', 'XYZ9K87')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 500, 'MERCADO GAMA LTDA', 'GAMA'), (1, 600, 'PADARIA DELTA ME', 'DELTA')"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
                " (1, 1, 1, 1001, '1', 500), (1, 1, 2, 1002, '1', 600),"
                " (1, 2, 1, 1001, '1', 600)"_s);
        load(1, 9, QDateTime(QDate(2026, 3, 2), QTime(7, 0)), 1, 1);
        load(1, 10, QDateTime(QDate(2026, 3, 3), QTime(23, 0)), 2, 2);
        load(1, 11, QDateTime(QDate(2026, 3, 20), QTime()), 1, 1);
        load(2, 8, QDateTime(QDate(2026, 3, 3), QTime()), 1, 1);
        document(1, 9, 1001, u"NF"_s, 1, 1);
        document(1, 9, 77, u"PD"_s, 1, 2);
        document(1, 10, 1002, u"NF"_s, 1, 1);
        document(1, 11, 1001, u"NF"_s, 2, 1);
        document(2, 8, 5, u"NF"_s, 1, 1);
    }

    void load(int company, int id, const QDateTime &date, int vehicle, int driver)
    {
        t.db().exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, COD_MOT)"
                    " VALUES (?, ?, ?, ?, ?)"_s,
                    {company, id, date, vehicle, driver});
    }
    void document(int company, int load, int number, const QString &kind, int branch, int seq)
    {
        t.db().exec(
            u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
            " COD_FIL, SEQ) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {company, load, number, kind, kind == u"NF"_s ? u"1"_s : QString(u""_s), branch, seq});
    }

    db::RowSet run(int kind, const QString &first, const QString &last, int loadFrom, int loadTo,
                   int driver = 0)
    {
        return stock::PRC_ERP_CONTROLE_SIF_ROMANEIO(t.db(), {.PCOD_EMP = 1,
                                                             .PDATA_INI = first,
                                                             .PDATA_FIM = last,
                                                             .PROM_INI = loadFrom,
                                                             .PROM_FIM = loadTo,
                                                             .PMOTORISTA = driver,
                                                             .PTIPO = kind});
    }
};

// "load/document" per row.
QStringList keys(const db::RowSet &rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.value(r, u"ROMID"_s).toString() + u'/' + rows.value(r, u"DOC"_s).toString();
    return out;
}

} // namespace

TEST(SifLoadSheet, ByPeriodListsTheLoadsOfTheWholeDaysWithTheirDocuments)
{
    Loads f;
    const db::RowSet rows = f.run(0, u"2026-03-01"_s, u"2026-03-03"_s, 0, 0);
    EXPECT_EQ(rows.columns,
              (QStringList{u"ROMID"_s, u"DOC"_s, u"TIPO_DOCTO"_s, u"COD_CLI"_s, u"RAZAO_SOCIAL"_s,
                           u"NOME_FANTASIA"_s, u"DATA"_s, u"COD_MOT"_s, u"NOME"_s, u"PLACA"_s}));
    EXPECT_EQ(keys(rows), (QStringList{u"9/1001"_s, u"9/77"_s, u"10/1002"_s}));
    EXPECT_EQ(rows.value(0, u"TIPO_DOCTO"_s).toString(), u"NF"_s);
    EXPECT_EQ(rows.value(0, u"COD_CLI"_s).toInt(), 500);
    EXPECT_EQ(rows.value(0, u"NOME_FANTASIA"_s).toString(), u"GAMA"_s);
    EXPECT_EQ(rows.value(0, u"NOME"_s).toString(), u"JOÃO"_s);
    EXPECT_EQ(rows.value(0, u"PLACA"_s).toString(), u"ABC1D23"_s);
    EXPECT_EQ(rows.value(0, u"DATA"_s).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(7, 0)));
    // An order carries no customer.
    EXPECT_TRUE(rows.value(1, u"COD_CLI"_s).isNull());
    EXPECT_EQ(rows.value(2, u"NOME_FANTASIA"_s).toString(), u"DELTA"_s);
    EXPECT_EQ(rows.value(2, u"PLACA"_s).toString(), u"XYZ9K87"_s);

    // Driver 1 only.
    EXPECT_EQ(keys(f.run(0, u"2026-03-01"_s, u"2026-03-31"_s, 0, 0, 1)),
              (QStringList{u"9/1001"_s, u"9/77"_s, u"11/1001"_s}));
}

TEST(SifLoadSheet, ByLoadNumbersTheDatesDoNotCount)
{
    Loads f;
    // The dates passed lie outside every load.
    EXPECT_EQ(keys(f.run(1, u"2020-01-01"_s, u"2020-01-01"_s, 9, 10)),
              (QStringList{u"9/1001"_s, u"9/77"_s, u"10/1002"_s}));
    const db::RowSet branch2 = f.run(1, u"2020-01-01"_s, u"2020-01-01"_s, 11, 11);
    // The invoice of load 11 is branch 2's number 1001.
    EXPECT_EQ(branch2.value(0, u"COD_CLI"_s).toInt(), 600);
    EXPECT_TRUE(f.run(1, u"2026-03-01"_s, u"2026-03-31"_s, 10, 9).isEmpty());
    try {
        f.run(2, u"2026-03-01"_s, u"2026-03-31"_s, 0, 0);
        ADD_FAILURE() << "a third kind of sheet passed";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Valor inválido em @PTIPO: \"2\"."_s);
    }
}

TEST(SifLoadSheet, EachLoadPrintsOnItsOwnPageWithTheBlankChecklist)
{
    Loads f;
    stock::SifLoadSheetLabels labels;
    labels.motorista = u"000-TODOS"_s;
    labels.porRomaneio = true;
    labels.romaneioIni = u"9"_s;
    labels.romaneioFim = u"10"_s;
    labels.emissao = QDateTime(QDate(2026, 4, 2), QTime(8, 15));
    const report::Document doc = stock::ImprimeControleSIFRomaneio(
        f.run(1, u"2026-03-01"_s, u"2026-03-01"_s, 9, 10), labels);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QString dump = report::dumpPages(doc);
    for (int page : {1, 2})
        for (const QString &text : {u"text Controle SIF - Romaneio"_s,
                                    u"text Romaneio :"_s,
                                    u"text 9 ao 10"_s,
                                    u"text 000-TODOS"_s,
                                    u"text Documento"_s,
                                    u"text Cliente"_s,
                                    u"text Inicio do Embarque:"_s,
                                    u"text Término do Embarque:"_s,
                                    u"text Avaliação do Transporte"_s,
                                    u"text Avaliação do Produto"_s,
                                    u"text Itens de Inspeção"_s,
                                    u"text NC"_s,
                                    u"text 1.1.Temperatura"_s,
                                    u"text 1.3.Sujidades"_s,
                                    u"text 2.2.Embalagem"_s,
                                    u"text 2.3.Validade"_s,
                                    u"text Fato"_s,
                                    u"text Causas"_s,
                                    u"text Ações Corretivas"_s,
                                    u"text Área de Distribuição"_s,
                                    u"text Municipal (  )"_s,
                                    u"text Interestadual (  )"_s,
                                    u"text Assinatura Responsável Recall"_s,
                                    u"text Assinatura Controle de Qualidade"_s})
            EXPECT_TRUE(
                dump.contains(QString::number(page) + u' ') &&
                dump.split(u'\n')
                        .filter(QRegularExpression(u"^"_s + QString::number(page) + u" .*"_s +
                                                   QRegularExpression::escape(text) + u"$"_s))
                        .size() >= 1)
                << page << " " << text.toStdString();
    for (const QString &text : {u"text 1001"_s, u"text 500-GAMA"_s, u"text 02/03/2026"_s,
                                u"text JOÃO"_s, u"text ABC1D23"_s, u"text 600-DELTA"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString();
    EXPECT_FALSE(dump.contains(u"Período :"_s));
}
