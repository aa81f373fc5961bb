/*
 * Checks the unit labels (UF) that are saved into a storage unit (UA), from the save checks
 * through to finalising the unit. GravaEtiquetaUF writes the label, its link to the unit and any
 * scans together, and returns a refusal text or the new code. FinalizaUA closes or reopens the
 * unit, and AtualizaUAPelasUFs brings the totals of the printed labels back to it. The outcomes
 * depend on parameters by branch, product and sales, which each test switches in the shared
 * fixture before saving.
 */
#include "barcode/recebimento/etiquetas_ua.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

const QString kLote = u"140611001"_s;
const QString kUa = u"UA-1"_s;

// A lot of branch 1 with one weighed item and its storage unit of 100 units and 200 kg.
struct Fixture {
    // The queries reach into tables of several modules, so their schemas are registered together
    // with the label tables.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                             barcode::registerBarcodeSchema, stock::registerStockSchema,
                             catalogue::registerCatalogueSchema, production::registerProductionSchema,
                             logistics::registerLogisticsSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        // The refusal of a future fabrication date depends on today, so the clock is held at 11
        // June 2014.
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
        // Two branches receive the same parameters, so a test can change one and see that the
        // other is left alone.
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MODELO_ETIQUETA, GERA_UA) VALUES"
                " (1, 1, '01', 'S'), (1, 2, '01', 'S')"_s);
        // Three columns steer later tests: FAT_OBRGMULTUNDSAUX = 'S' makes the quantity limit
        // apply, FABRICANTE 7 leads to the manufacturer's label layouts, and TMP_VIDA gives 90
        // days of life.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FAT_OBRGMULTUNDSAUX,"
                " FABRICANTE, TMP_VIDA) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG', 'S', 7, 90)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO)"
                " VALUES (1, 1, ?, '2014-06-11', 1, 'A')"_s,
                {kLote});
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID,"
                " QTD_ACUM, PESO_ACUM, SITUACAO, CANCELADO) VALUES (1, 1, ?, 1, 1306, 'KG', 100, 200, 'F', 'N')"_s,
                {kLote});
        // PE_QTD = 10 is the packing quantity that caps the number of labels when the sales
        // parameter asks for it.
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM_PESO (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, PE_QTD, QTD,"
                " PESO) VALUES (1, 1, ?, 1, 1, 10, 100, 200)"_s,
                {kLote});
        // The unit is itself a row in the label table, of type 'UA' and number 1. Labels saved
        // into it therefore start at 2, and counts of saved labels must filter on 'UF' or go
        // through the link table.
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID,"
                " COD_ETIQUETA, QTD, PESO, TIPO_ETIQUETA, SITUACAO, IMPRESSA, FINALIZA_UA, DT_FABRIC,"
                " DT_VALIDADE) VALUES (1, 1, ?, 1, 1, 1306, 'KG', ?, 100, 200, 'UA', 'A', 'N', 'N',"
                " '2014-06-11 00:00:00', '2014-06-11 00:00:00')"_s,
                {kLote, kUa});
    }

    int conta(const QString &sql, const QVariantList &v = {}) { return db.scalar(sql, v).toInt(); }

    // The default validity lies 90 days after the default fabrication, matching the product's
    // shelf life. The weight is zero so that the weight limit stays out of the way unless a test
    // sets it.
    static EtiquetaDigitada dados(double qtd, QDate fabricacao = QDate(2014, 6, 10),
                                  QDate validade = QDate(2014, 9, 8))
    {
        EtiquetaDigitada e;
        e.qtd = qtd;
        e.peso = 0;
        e.fabricacao = fabricacao;
        e.validade = validade;
        e.loteForn = u"  LF-9 "_s;
        return e;
    }
    // An empty code saves a new label; a given code edits that label.
    ResultadoEtiqueta grava(const EtiquetaDigitada &e, const QString &etiqueta = {})
    {
        return GravaEtiquetaUF(db, {.empresa = 1, .unidade = kUa, .etiqueta = etiqueta, .dados = e,
                                    .apelido = u"ANA"_s});
    }
};

} // namespace

TEST(EtiquetasUA, TheSaveChecksInOrder)
{
    Fixture f;
    struct Caso {
        EtiquetaDigitada e;
        const char *recusa;
    };
    // The first four texts are those of the ordinary receiving label. The last case is stricter
    // here: equal dates, which pass there, are refused with a text of their own.
    const Caso casos[] = {
        {Fixture::dados(0), "Informe a quantidade!"},
        {Fixture::dados(1, QDate(2014, 6, 10), QDate()), "Informe a data de validade!"},
        {Fixture::dados(1, QDate(2014, 6, 10), QDate(2014, 6, 9)), "Data de Validade inferior a de fabricação!"},
        {Fixture::dados(1, QDate(2014, 6, 12), QDate(2014, 9, 1)), "Data de fabricação com data maior que a atual!"},
        {Fixture::dados(1, QDate(2014, 6, 10), QDate(2014, 6, 10)),
         "Data de validade menor ou igual a data de fabricação."},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(f.grava(c.e).recusa, QString::fromUtf8(c.recusa));
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET OBG_LOTE_FORN_ETIQ = 'S' WHERE COD_DIV = 1"_s);
    EtiquetaDigitada branco = Fixture::dados(1);
    // A supplier lot made of blanks only counts as missing.
    branco.loteForn = u"   "_s;
    EXPECT_EQ(f.grava(branco).recusa, u"Informe o lote do fornecedor!"_s);
    // None of the refused saves left a label behind.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF'"_s), 0);

    const ResultadoEtiqueta r = f.grava(Fixture::dados(1));
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    // The save trims the two sides of the typed lot, and does so while the lot is still
    // compulsory.
    EXPECT_EQ(f.db.scalar(u"SELECT LOTE_FORN FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s, {r.codigo})
                  .toString(),
              u"LF-9"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA WHERE COD_ETIQUETA_UA = ? AND COD_ETIQUETA_UF = ?"_s,
                      {kUa, r.codigo}),
              1);
    EXPECT_EQ(r.seq, 2); // the unit label holds 1
}

// The parameter is switched on for branch 2 while the lot belongs to branch 1. An empty supplier
// lot must still pass, which fails if the parameters are read by company alone.
TEST(EtiquetasUA, TheBranchOfTheLotGovernsNotAnother)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET OBG_LOTE_FORN_ETIQ = 'S' WHERE COD_DIV = 2"_s);
    EtiquetaDigitada branco = Fixture::dados(1);
    branco.loteForn.clear();
    EXPECT_TRUE(f.grava(branco).recusa.isEmpty());
}

// The unit holds 100, so 60 + 40 fills it exactly and a further 0.001 is refused.
TEST(EtiquetasUA, AStandardWeightUnitTakesUpToItsQuantity)
{
    Fixture f;
    const ResultadoEtiqueta sessenta = f.grava(Fixture::dados(60));
    ASSERT_TRUE(sessenta.recusa.isEmpty()) << sessenta.recusa.toStdString();
    EXPECT_TRUE(f.grava(Fixture::dados(40)).recusa.isEmpty());
    EXPECT_EQ(f.grava(Fixture::dados(0.001)).recusa,
              u"Quantidade acumulada do item no recebimento menor que a informação das etiquetas!"_s);
    // An edited label is not counted against itself.
    const ResultadoEtiqueta editada = f.grava(Fixture::dados(59), sessenta.codigo);
    ASSERT_TRUE(editada.recusa.isEmpty()) << editada.recusa.toStdString();
    EXPECT_EQ(editada.seq, sessenta.seq);
    EXPECT_NE(editada.codigo, sessenta.codigo);
    // The new quantity changes the code, so the link must move to the new code and leave nothing
    // under the old one.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA WHERE COD_ETIQUETA_UF = ?"_s, {editada.codigo}), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA WHERE COD_ETIQUETA_UF = ?"_s, {sessenta.codigo}), 0);
    EtiquetaDigitada pesado = Fixture::dados(1);
    // The quantity still fits at 99 + 1 = 100 and the earlier labels weigh nothing, so 200.001
    // against the unit's 200 isolates the weight check.
    pesado.peso = 200.001;
    EXPECT_EQ(f.grava(pesado).recusa,
              u"Peso acumulado do item no recebimento menor que a informação das etiquetas!"_s);
}

// With this sales parameter the limit is a number of labels and not a sum: ten labels of 20 make
// 200, twice the unit's quantity, and are accepted. The eleventh passes PE_QTD = 10 and is
// refused.
TEST(EtiquetasUA, ThePackingQuantityLimitsTheLabelsWhenTheSalesParameterSaysSo)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_PARAMETRO (PROD_PARA_CONF) VALUES (4)"_s);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(f.grava(Fixture::dados(20)).recusa.isEmpty()) << i; // quantities not summed here
    EXPECT_EQ(f.grava(Fixture::dados(1)).recusa,
              u"Quantidade de Etiquetas não pode ser maior que o Padrão Encaixotamento informado no Item"_s);
}

// Under the link rule a unit goes through fixed steps: it needs at least one label, then each of
// its labels printed, and only then can it be finalised. After that it takes no more labels, and
// once its own label is printed it cannot be reopened.
TEST(EtiquetasUA, AFinalisedUnitTakesNoLabelsAndNeedsItsLabelsPrinted)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET OBG_VINC_IMP_UA_UF = 'S'"_s);
    EXPECT_EQ(FinalizaUA(f.db, 1, kUa, true), u"É necessário gerar as etiquetas UF antes de finalizar a etiqueta UA!"_s);
    const ResultadoEtiqueta r = f.grava(Fixture::dados(10));
    ASSERT_TRUE(r.recusa.isEmpty());
    EXPECT_EQ(FinalizaUA(f.db, 1, kUa, true),
              u"É necessário que todas as etiquetas UFs tenham sido impressas para finalizar a etiqueta UA!"_s);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S' WHERE COD_ETIQUETA = ?"_s, {r.codigo});
    EXPECT_TRUE(FinalizaUA(f.db, 1, kUa, true).isEmpty());
    EXPECT_EQ(f.grava(Fixture::dados(10)).recusa, kMsgUaFinalizada);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S' WHERE COD_ETIQUETA = ?"_s, {kUa});
    EXPECT_EQ(FinalizaUA(f.db, 1, kUa, false), u"Etiqueta UA já impressa! Não é possível ser reaberta!"_s);
    // The refused reopening must leave the finalised mark as it was.
    EXPECT_EQ(f.db.scalar(u"SELECT FINALIZA_UA FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s, {kUa}).toString(),
              u"S"_s);
}

// The link parameter is not set here, so an empty unit can be finalised, and being finalised does
// not stop a later label either.
TEST(EtiquetasUA, WithoutTheLinkRuleTheUnitIsFreelyFinalised)
{
    Fixture f;
    EXPECT_TRUE(FinalizaUA(f.db, 1, kUa, true).isEmpty());
    EXPECT_TRUE(f.grava(Fixture::dados(10)).recusa.isEmpty());
}

TEST(EtiquetasUA, TheScansAreWrittenWithTheLabelOrNotAtAll)
{
    Fixture f;
    GravacaoEtiquetaUF g{.empresa = 1, .unidade = kUa, .dados = Fixture::dados(10), .apelido = u"ANA"_s};
    // The scans are kept one by one in their order; the second is the one read back below as
    // GS1_BATIDA_2.
    g.gs1 = LeituraGs1UF{u"7891234567895"_s, {u"0107891234567895"_s, u"11240315"_s, u"15240915"_s}};
    {
        // The failure is set on the scans table, so it strikes a save whose label and link belong
        // to the same operation; both must be gone afterwards. The inner block ends the simulated
        // failure before the save is tried again.
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_RECEB_GS1_128"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaEtiquetaUF(f.db, g));
    }
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF'"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA"_s), 0);

    const ResultadoEtiqueta r = GravaEtiquetaUF(f.db, g);
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT GS1_BATIDA_2 FROM LG_CODEBAR_RECEB_GS1_128 WHERE COD_ETIQUETA = ?"_s, {r.codigo})
                  .toString(),
              u"11240315"_s);
    EXPECT_TRUE(LeituraGs1Registrada(f.db, 1, g.gs1->batidas));
    // A scan counts as registered only within its company, so company 2 may still use it.
    EXPECT_FALSE(LeituraGs1Registrada(f.db, 2, g.gs1->batidas));
    EXPECT_EQ(GravaEtiquetaUF(f.db, g).recusa, u"Etiqueta já existe neste recebimento. Leitura cancelada."_s);
    // Repeated scans are refused by default; the flag lets the same reading through as a second
    // label.
    g.gs1->aceitaRepetida = true;
    const ResultadoEtiqueta segunda = GravaEtiquetaUF(f.db, g);
    EXPECT_TRUE(segunda.recusa.isEmpty());

    // An edit carries the scans to the new code; removing takes them away.
    const ResultadoEtiqueta editada = f.grava(Fixture::dados(11), r.codigo);
    ASSERT_TRUE(editada.recusa.isEmpty());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_GS1_128 WHERE COD_ETIQUETA = ?"_s, {editada.codigo}), 1);
    EXPECT_TRUE(ExcluiEtiquetaUF(f.db, 1, editada.codigo).isEmpty());
    // The remaining scan and link belong to the second label; the removal touched only the label
    // it was given.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_GS1_128"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA"_s), 1);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S' WHERE COD_ETIQUETA = ?"_s, {segunda.codigo});
    // A printed label cannot be removed, and its link to the unit must survive the refusal.
    EXPECT_FALSE(ExcluiEtiquetaUF(f.db, 1, segunda.codigo).isEmpty());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA"_s), 1);
}

TEST(EtiquetasUA, AManufacturersLabelIsUsedOnceInTheCompany)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_FABRICANTE_ETIQ_PERSONALIZADA (COD_EMP, COD_FABRIC, ATIVO, TAM_ETIQ,"
              " DT_FABRIC_FORMATO, DT_FABRIC_INI, DT_FABRIC_FIM) VALUES (1, 7, 'S', 12, 'DDMMAAAA', 1, 8),"
              " (1, 7, 'S', 6, 'AAMMDD', 1, 6), (1, 7, 'N', 0, 'DDMMAA', 1, 6)"_s);
    // The product leads to manufacturer 7, and the layout is then chosen by the length of the
    // scan: 12 characters select the one with TAM_ETIQ = 12.
    const std::optional<LayoutEtiquetaCustom> l = PRC_ERP_LGCODEBAR_LEITURA_ETIQ_CUSTOM(f.db, 1, 1306, u"150320240001"_s);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->dtFabricFormato, u"DDMMAAAA"_s);
    EXPECT_EQ(PRC_ERP_LGCODEBAR_LEITURA_ETIQ_CUSTOM(f.db, 1, 1306, u"240315"_s)->dtFabricFormato, u"AAMMDD"_s);
    // Four characters match neither active layout, so nothing is returned. The inactive layout of
    // length 0 is not used as a substitute.
    EXPECT_FALSE(PRC_ERP_LGCODEBAR_LEITURA_ETIQ_CUSTOM(f.db, 1, 1306, u"2403"_s).has_value());
    EXPECT_FALSE(PRC_ERP_LGCODEBAR_LEITURA_ETIQ_CUSTOM(f.db, 2, 1306, u"240315"_s).has_value());

    GravacaoEtiquetaUF g{.empresa = 1, .unidade = kUa, .dados = Fixture::dados(10), .apelido = u"ANA"_s};
    // The blanks around the scan show that it is trimmed before it is stored. The second save
    // below sends the same blanks and is still recognised as a repeat.
    g.custom = LeituraCustomUF{7, u" 150320240001 "_s};
    const ResultadoEtiqueta r = GravaEtiquetaUF(f.db, g);
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT ETIQ_CUSTOM FROM LG_CODEBAR_RECEB_CUSTOM WHERE COD_ETIQUETA = ?"_s, {r.codigo})
                  .toString(),
              u"150320240001"_s);
    EXPECT_EQ(GravaEtiquetaUF(f.db, g).recusa, u"Etiqueta Customizada/Caixa ID já utilizada!\rProduto: QUEIJO MUSSARELA\r"
                                               "Lote: 140611001\rEtiqueta: "_s + r.codigo);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF'"_s), 1);
    // An empty answer means not used yet: the same scan is free in another company.
    EXPECT_TRUE(PRC_ERP_LGCODEBAR_CONS_EXIST_ETIQ_CUSTOM(f.db, 2, 1306, 7, u"150320240001"_s).isEmpty());
}

// The unit's totals start at zero and are rebuilt from the printed labels alone.
TEST(EtiquetasUA, AfterThePrintTheUnitTakesItsPrintedLabels)
{
    Fixture f;
    // The labels saved below add up to 10 + 12 + 99 = 121, and the unit is set to zero. With 'S'
    // here the quantity limit would refuse them.
    f.db.exec(u"UPDATE CE_PRODUTOS SET FAT_OBRGMULTUNDSAUX = 'N'"_s);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = 0, PESO = 0 WHERE COD_ETIQUETA = ?"_s, {kUa});
    EtiquetaDigitada a = Fixture::dados(10, QDate(2014, 6, 1), QDate(2014, 8, 1));
    a.peso = 10.5;
    EtiquetaDigitada b = Fixture::dados(12, QDate(2014, 6, 5), QDate(2014, 7, 20));
    b.peso = 12.25;
    const ResultadoEtiqueta ra = f.grava(a);
    const ResultadoEtiqueta rb = f.grava(b);
    const ResultadoEtiqueta rc = f.grava(Fixture::dados(99)); // not printed: not summed
    ASSERT_TRUE(ra.recusa.isEmpty() && rb.recusa.isEmpty() && rc.recusa.isEmpty());
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S' WHERE COD_ETIQUETA IN (?, ?)"_s, {ra.codigo, rb.codigo});
    AtualizaUAPelasUFs(f.db, 1, kUa);
    QSqlQuery q = f.db.exec(u"SELECT QTD, PESO, DT_FABRIC, DT_VALIDADE FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s,
                            {kUa});
    ASSERT_TRUE(q.next());
    // 10 + 12 = 22 and 10.5 + 12.25 = 22.75; the unprinted 99 is left out.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 22);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 22.75);
    // Label b holds both the later fabrication and the earlier validity of the two printed labels.
    // The unprinted label was made on 10 June, so a date taken from it would be noticed here.
    EXPECT_EQ(q.value(2).toDateTime().date(), QDate(2014, 6, 5));
    EXPECT_EQ(q.value(3).toDateTime().date(), QDate(2014, 7, 20));
}

// Each desk adds 60 to a unit of 100. Were both to read the sum before either had written, both
// would pass and the unit would hold 120.
TEST(EtiquetasUA, TwoDesksAddingSixtyEachToAUnitOfAHundredTakeOne)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    ResultadoEtiqueta r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"etiquetas ua"_s, [&](int estacao, db::Database &db) {
        r[estacao] = GravaEtiquetaUF(db, {.empresa = 1, .unidade = kUa, .dados = Fixture::dados(60),
                                          .apelido = u"ANA"_s});
    });
    EXPECT_NE(r[0].recusa.isEmpty(), r[1].recusa.isEmpty());
    // One of the two texts is empty, so joining them gives the refusal without knowing which desk
    // lost.
    EXPECT_EQ(r[0].recusa + r[1].recusa,
              u"Quantidade acumulada do item no recebimento menor que a informação das etiquetas!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA"_s), 1);
}
