// Goods for loading: the batch's products summed per product and sector (company, situation
// and sector conditions bound) and the five text listings, screen and printer, against their
// files from one batch.

#include "logistics/regras/mercadorias_carregamento.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Batch 5 of company 1 (itinerary NORTE, vehicle CARGO 816): order 50 finalised (customer 7),
// order 51 open (customer 8, with a cancelled item), order 52 cancelled. Products 102 and 201
// in sector 1 "SECOS", 101 in sector 2 "FRIOS". An order of company 2 names batch 5 too.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 1, 'CARGO 816')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO)"
                " VALUES (1, 5, 3, 1, '1')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, PE_UNID,"
                " PE_QTD, FATORUN, FATOR, COD_AUX, FAT_OBRGMULTUNDSAUX, PESO_BRUTO, PESO_LIQ)"
                " VALUES"
                " (1, 101, 'ARROZ TIPO 1 5KG', 'UN', 2, 'FD', 6, 'PC', 2, 'AUX101', 'N', 5.2, 5),"
                " (1, 102, 'FEIJAO CARIOCA 1KG', 'UN', 1, NULL, NULL, NULL, NULL, NULL, 'N', 1.1,"
                " 1),"
                " (1, 201, 'QUEIJO MUSSARELA FATIADO PECA GRANDE DE LEITE INTEGRAL',"
                " 'KG', 1, 'CX', 20, NULL, NULL, 'QJ-201', 'S', 1.05, 1),"
                " (2, 101, 'OUTRA EMPRESA', 'UN', 1, NULL, NULL, NULL, NULL, NULL, 'N', 1, 1)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 7, 'BOM', 'MERCADO BOM LTDA'), (1, 8, 'SAO JOAO', 'EMPORIO SAO JOAO'),"
                " (2, 9, 'ALHEIO', 'ALHEIO SA')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE) VALUES"
                " (1, 50, 7, 'F', 5), (1, 51, 8, 'A', 5), (1, 52, 7, 'C', 5), (1, 53, 8, 'F', 6),"
                " (2, 60, 9, 'F', 5)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO) VALUES"
                " (1, 50, 1, '101', 15, 'N'), (1, 50, 2, '102', 3, NULL),"
                " (1, 50, 3, '201', 40, 'N'), (1, 51, 1, '101', 2, 'N'),"
                " (1, 51, 2, '201', 12, 'N'), (1, 51, 3, '102', 100, 'S'),"
                " (1, 52, 1, '101', 1000, 'N'), (1, 53, 1, '101', 500, 'N'),"
                " (2, 60, 1, '101', 700, 'N')"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD,"
                " PESO_CX) VALUES (1, 50, 1, 1, 101, 7.5), (1, 50, 1, 2, 101, 8.25)"_s);
    }

    db::RowSet consulta(int ordenacao = 1, const QString &setores = u"0"_s,
                        const QString &situacao = u"T"_s)
    {
        FiltroMercCarreg f;
        f.lote = 5;
        f.setores = setores;
        f.ordenacao = ordenacao;
        f.pedAberto = situacao;
        return ConsultaMercadoriasCarregamento(db, 1, f);
    }

    static OpcoesMercCarreg opcoes(TipoMercCarreg tipo, bool porSetor, bool codAux)
    {
        OpcoesMercCarreg o;
        o.tipo = tipo;
        o.lote = 5;
        o.itinerario = u"NORTE"_s;
        o.veiculo = u"CARGO 816"_s;
        o.ordemSetor = porSetor;
        o.codAux = codAux;
        o.volumes = tipo == TipoMercCarreg::SinteticoIII;
        o.situacao = u"T"_s;
        o.situacaoTexto = u"0-Todos"_s;
        o.impNovoReport = u"N"_s;
        o.emissao = QDate(2026, 3, 4);
        return o;
    }

    QByteArray tela(const OpcoesMercCarreg &o)
    {
        return BytesTelaMercadoriasCarregamento(TextoTelaMercadoriasCarregamento(
            db, 1, consulta(o.ordemSetor ? 2 : 1, u"0"_s, o.situacao), o));
    }

    QByteArray impressora(const OpcoesMercCarreg &o)
    {
        return ImpressoraMercadoriasCarregamento(db, 1, consulta(o.ordemSetor ? 2 : 1), o).bytes();
    }
};

QStringList codigos(const db::RowSet &rows)
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, u"COD_PROD"_s).toString();
    return out;
}

TEST(MercadoriasCarregamento, SumsTheLiveItemsOfTheCompanysBatchIntoPacksBoxesAndRest)
{
    Fixture f;
    const db::RowSet r = f.consulta();
    ASSERT_EQ(codigos(r), (QStringList{u"101"_s, u"102"_s, u"201"_s}));
    // 17 units of 101: two packs of 6, two boxes of 2 in the 5 left, one unit.
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD"_s).toDouble(), 17);
    EXPECT_DOUBLE_EQ(r.value(0, u"PE"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(r.value(0, u"RESTO_FATOR"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(r.value(0, u"RESTO_QTD"_s).toDouble(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO_TOTAL"_s).toDouble(), 88.4);
    EXPECT_EQ(r.value(0, u"SETOR_ESTOQUE"_s).toString(), u"FRIOS"_s);
    EXPECT_EQ(r.value(0, u"ITNDES"_s).toString(), u"NORTE"_s);
    EXPECT_EQ(r.value(0, u"PEDIDOS"_s).toString(), u"50, 51"_s);
    // The cancelled item of 51 is left out; a product with no pack gives no pack.
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(r.value(1, u"PE"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(r.value(2, u"RESTO_QTD"_s).toDouble(), 12);
    // Only the finalised order.
    EXPECT_DOUBLE_EQ(f.consulta(1, u"0"_s, u"F"_s).value(0, u"QTD"_s).toDouble(), 15);
}

TEST(MercadoriasCarregamento, TheSectorListIsReadAsCodesAndBound)
{
    Fixture f;
    const struct {
        QString setores;
        QStringList produtos;
    } casos[] = {
        {u"0"_s, {u"101"_s, u"102"_s, u"201"_s}},
        {u"2"_s, {u"101"_s}},
        {u"1, 2"_s, {u"101"_s, u"102"_s, u"201"_s}},
        // "Seleciona Item" with none ticked.
        {QString(), {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(codigos(f.consulta(1, c.setores)), c.produtos) << c.setores.toStdString();
    for (const QString &ruim : {u"1) OR (1=1"_s, u"1; DELETE FROM CE_PRODUTOS"_s, u"A"_s}) {
        SCOPED_TRACE(ruim.toStdString());
        EXPECT_THROW(f.consulta(1, ruim), Error);
    }
}

TEST(MercadoriasCarregamento, OrderingBySectorGroupsTheRows)
{
    Fixture f;
    const QStringList porSetor{u"102"_s, u"201"_s, u"101"_s};
    EXPECT_EQ(codigos(f.consulta(2)), porSetor);
}

TEST(MercadoriasCarregamento, EveryFormMatchesItsFileOnScreenAndPrinter)
{
    Fixture f;
    using T = TipoMercCarreg;
    const struct {
        T tipo;
        bool porSetor;
        bool codAux;
        const char *nome;
    } casos[] = {
        {T::Sintetico, true, false, "sintetico"},
        {T::Analitico, true, false, "analitico"},
        {T::SinteticoIII, false, false, "sintetico3_nao"},
        {T::SinteticoIII, true, true, "sintetico3_sim"},
        {T::SinteticoIV, true, false, "sintetico4"},
        {T::SinteticoV, true, true, "sintetico5"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const OpcoesMercCarreg o = Fixture::opcoes(c.tipo, c.porSetor, c.codAux);
        const QString base = TARVO_TEST_DATA "/merc_carreg_"_L1 + QLatin1String(c.nome);
        tarvo::testing::expectBytesMatchGolden(f.tela(o), base + u"_tela.txt"_s);
        tarvo::testing::expectBytesMatchGolden(f.impressora(o), base + u".prn"_s);
    }
}

TEST(MercadoriasCarregamento, SectorNamesAndBlocksOnScreenFollowTheForm)
{
    Fixture f;
    using T = TipoMercCarreg;
    // Sintético IV never names a sector on screen, even ordered by sector.
    const QByteArray iv = f.tela(Fixture::opcoes(T::SinteticoIV, true, false));
    EXPECT_FALSE(iv.contains("SECOS"));
    EXPECT_FALSE(iv.contains("FRIOS"));
    EXPECT_FALSE(iv.contains("TOTAL DE REGISTROS"));
    // The screen totals per sector only when ordered by sector; the printer always.
    EXPECT_FALSE(f.tela(Fixture::opcoes(T::Analitico, false, false)).contains("TOTAL DE REG"));
    EXPECT_EQ(f.tela(Fixture::opcoes(T::Analitico, true, false)).count("TOTAL DE REGISTROS"), 2);
    EXPECT_EQ(f.impressora(Fixture::opcoes(T::Analitico, false, false)).count("TOTAL DE REGISTROS"),
              2);
}

TEST(MercadoriasCarregamento, CellsAreCutToTheirWidthAsThePrintoutAlwaysDid)
{
    Fixture f;
    // Twelve units left over of 201 keep the first five characters of "12,000".
    const QStringList linhas = TextoTelaMercadoriasCarregamento(
        f.db, 1, f.consulta(), Fixture::opcoes(TipoMercCarreg::SinteticoIII, false, false));
    const QString queijo = linhas.filter(u"QUEIJO"_s).value(0);
    EXPECT_TRUE(queijo.endsWith(u"    12,00 KG"_s)) << queijo.toStdString();
    // IMP_NOVO_REPORT neither "S" nor "N": codes and descriptions only.
    OpcoesMercCarreg o = Fixture::opcoes(TipoMercCarreg::Sintetico, false, false);
    o.impNovoReport = QString();
    const QString arroz =
        TextoTelaMercadoriasCarregamento(f.db, 1, f.consulta(), o).filter(u"ARROZ"_s).value(0);
    EXPECT_EQ(arroz, u"101     ARROZ TIPO 1 5KG                                 "_s);
    // A Sintético after Sintético V keeps "Sim": the 35-character description.
    o.impNovoReport = u"N"_s;
    o.codAux = true;
    const QString queijo35 =
        TextoTelaMercadoriasCarregamento(f.db, 1, f.consulta(), o).filter(u"QUEIJO"_s).value(0);
    EXPECT_TRUE(queijo35.startsWith(u"201     QUEIJO MUSSARELA FATIADO PECA GRAND KG"_s))
        << queijo35.toStdString();
}

TEST(MercadoriasCarregamento, SinteticoPutsAFormFeedBeforeTheRowThatPassesSixty)
{
    Fixture f;
    for (int p = 0; p < 60; ++p) {
        db::Database &db = f.db;
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET)"
                " VALUES (1, ?, ?, 'UN', 1)"_s,
                {1000 + p, u"ITEM %1"_s.arg(1000 + p)});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                " (1, 50, ?, ?, 1)"_s,
                {10 + p, QString::number(1000 + p)});
    }
    const QStringList linhas = TextoTelaMercadoriasCarregamento(
        f.db, 1, f.consulta(), Fixture::opcoes(TipoMercCarreg::Sintetico, false, false));
    const QStringList feeds = linhas.filter(QString(QChar(12)));
    // The counter starts at 7: the 54th of the 63 product rows opens the second page.
    ASSERT_EQ(feeds.size(), 1);
    EXPECT_TRUE(feeds[0].startsWith(QChar(12) + u"1051    ITEM 1051"_s)) << feeds[0].toStdString();
}

} // namespace
