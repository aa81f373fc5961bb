#include "catalogue/fiscal_consistency.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/product_tax_validation.h"
#include "catalogue/tax_reference_tables.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/validators.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: CFOP 5102 (exit, in-state); fiscal text 1 with ICMS code "00"; NCM 22021000 in
// its tax table. Products (all valid unless a test spoils them):
//   1 summary model, active, class 1, sector 2;
//   2 detailed model with the line 5102/SP, active, class 2, sector 1;
//   3 summary model, inactive, class 1.
struct Fixture {
    // The areas whose tables the checks read, with their real schemas.
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    commercial::registerCommercialSchema, stock::registerStockSchema,
                    registerCatalogueSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        registerFiscalConsistencyRoutines();
        seedTabelasTributarias(db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, CRT) VALUES (1, 1, 1)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (VALIDA_CONTA_CONTABIL_PRODUTO) VALUES ('S')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, VALIDA_CONS_FISCAL) VALUES (1, 'S')"_s);
        db.exec(
            u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA) VALUES (1, 'SP', '1', '22021000', 0, '0')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, FORA_ESTADO) VALUES"
                " (1, 1, '5102', 'S', 'N')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL) VALUES"
                " (1, 1, '5102')"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS) VALUES"
                " (1, 1, 'TRIBUTADO INTEGRALMENTE', '00')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'MERCEARIA'), (1, 2, 'BEBIDAS')"_s);
        produto(1, u"0"_s, u"S"_s, 1, 2);
        produto(2, u"1"_s, u"S"_s, 2, 1);
        produto(3, u"0"_s, u"N"_s, 1, 1);
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                " RED_BC_ICMS, COD_FISCAL, MOD_BC_ICMS, MOD_BC_ICMS_ST, CST_PIS, ALIQ_PIS,"
                " CST_COFINS, ALIQ_COFINS, FATOR_QTD_TRIB, UNID_TRIB) VALUES"
                " (1, 2, '5102', 'SP', 18, 0, 1, '3', '4', '01', 1.65, '01', 7.6, 1, 'UN')"_s);
    }

    void produto(int code, const QString &modelo, const QString &situacao, int classe, int setor)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE,"
                " COD_SET, TIPO_INF_FISC, NBM, CEST, TIPO_ITEM, ICMS, BASEICMS, COD_FISCAL,"
                " ORIG_MERC, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI, PROCODBAR)"
                " VALUES (1, ?, ?, 'UN', ?, ?, ?, ?, '22021000', '0300100', '05', 18, 0, 1,"
                " '0', '01', 1.65, '01', 7.6, 'XX', NULL)"_s,
                {code, u"PRODUTO %1"_s.arg(code), situacao, classe, setor, modelo});
    }

    db::RowSet consistencia(const FiltroConsistencia &filtro)
    {
        return PRC_ERP_CONSISTENCIA_TRIB(db, parametrosConsistenciaTrib(filtro));
    }

    db::RowSet gtin(const FiltroConsistencia &filtro)
    {
        return PRC_ERP_VALIDA_GTIN(db, parametrosValidaGtin(filtro));
    }

    // The messages the product save shows for a product, read as the save reads it.
    QStringList mensagensDaGravacao(int code)
    {
        db::Dataset p(db);
        p.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = :P"_s);
        p.ParamByName(u"P"_s).SetValue(code);
        p.Open();
        db::Dataset l(db);
        l.setSql(u"SELECT * FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1 AND COD_PROD = :P"_s);
        l.ParamByName(u"P"_s).SetValue(code);
        l.Open();
        ProdutoFiscal produto = produtoFiscalDoRegistro(p);
        const QList<LinhaFiscal> linhas = linhasFiscaisDoDataset(l);
        tarvo::testing::ScriptedMessages boxes;
        if (ValidaCamposFiscaisProduto(produto, linhas))
            ValidaTributacaoProduto(db, 1, produto, linhas);
        return boxes.texts();
    }
};

FiltroConsistencia todas()
{
    FiltroConsistencia f;
    f.company = 1;
    return f;
}

QStringList coluna(const db::RowSet &rows, const QString &name)
{
    QStringList values;
    for (qsizetype i = 0; i < rows.size(); ++i)
        values << rows.value(i, name).toString();
    return values;
}

} // namespace

TEST(FiscalConsistencyParameters, TickedValidationsPassZeroAndTheOthersOne)
{
    struct Case {
        const char *name;
        bool icms, ipi, pisCofins, ncm, inventario;
        int pIcms, pIpi, pPisCofins, pNcm, pInventario;
    } cases[] = {
        {"all ticked", true, true, true, true, true, 0, 0, 0, 0, 0},
        {"only IPI", false, true, false, false, false, 1, 0, 1, 1, 1},
        {"only the others", false, false, false, true, true, 1, 1, 1, 0, 0},
        {"ICMS and PIS/COFINS", true, false, true, false, false, 0, 1, 0, 1, 1},
    };
    for (const Case &c : cases) {
        FiltroConsistencia f = todas();
        f.icms = c.icms;
        f.ipi = c.ipi;
        f.pisCofins = c.pisCofins;
        f.ncmIbptax = c.ncm;
        f.inventario = c.inventario;
        const PRC_ERP_CONSISTENCIA_TRIB_Args p = parametrosConsistenciaTrib(f);
        EXPECT_EQ(p.PICMS, c.pIcms) << c.name;
        EXPECT_EQ(p.PIPI, c.pIpi) << c.name;
        EXPECT_EQ(p.PPISCOFINS, c.pPisCofins) << c.name;
        EXPECT_EQ(p.PNCMIBPTAX, c.pNcm) << c.name;
        EXPECT_EQ(p.PINVENTARIO, c.pInventario) << c.name;
    }
}

TEST(FiscalConsistencyParameters, FiltersAndTheBarCodeRoutine)
{
    FiltroConsistencia f = todas();
    f.situacao = 2;
    f.classe = 7;
    f.ncm = u"  "_s;
    const PRC_ERP_CONSISTENCIA_TRIB_Args p = parametrosConsistenciaTrib(f);
    EXPECT_EQ(p.PCOD_EMP, 1);
    EXPECT_EQ(p.PSITUACAO, 2);
    EXPECT_EQ(p.PCLASSE, 7);
    EXPECT_TRUE(p.PNCM.isEmpty()); // a blank NCM filters nothing

    f.ncm = u" 22021000 "_s;
    const PRC_ERP_VALIDA_GTIN_Args g = parametrosValidaGtin(f);
    EXPECT_EQ(g.PNCM, u"22021000"_s);
    EXPECT_EQ(g.PCOD_DIV, 0);
}

TEST(FiscalConsistencyCaptions, TaxesAndOthers)
{
    struct Case {
        bool icms, pisCofins, ipi;
        QString text;
    } taxes[] = {
        {true, true, true, u"ICMS, PIS/COFINS e IPI"_s},
        {false, true, true, u"PIS/COFINS e IPI"_s},
        {true, true, false, u"ICMS e PIS/COFINS"_s},
        {true, false, true, u"ICMS e IPI"_s},
        {false, true, false, u"PIS/COFINS"_s},
        {false, false, true, u"IPI"_s},
        {true, false, false, u"ICMS"_s},
        {false, false, false, u"-"_s},
    };
    for (const Case &c : taxes)
        EXPECT_EQ(descricaoImpostos(c.icms, c.pisCofins, c.ipi), c.text);
    EXPECT_EQ(descricaoOutras(true, true), u"C.C. Inventário e NCM"_s);
    EXPECT_EQ(descricaoOutras(false, true), u"NCM"_s);
    EXPECT_EQ(descricaoOutras(true, false), u"C.C. Inventário"_s);
    EXPECT_EQ(descricaoOutras(false, false), u"-"_s);
}

TEST(FiscalConsistencyCaptions, ItemTypeTextOrTheBareCode)
{
    EXPECT_EQ(textoTipoItem(u"05"_s), u"05-Subproduto"_s);
    EXPECT_EQ(textoTipoItem(u"00"_s), u"00-Mercadoria para Revenda"_s);
    EXPECT_EQ(textoTipoItem(u"99"_s), u"99-Outras"_s);
    EXPECT_EQ(textoTipoItem(u"42"_s), u"42"_s); // unknown: bare, never the previous text
    EXPECT_EQ(textoTipoItem(QString()), QString());
}

TEST(PrcErpConsistenciaTrib, ValidProductsGiveNoRows)
{
    Fixture f;
    EXPECT_TRUE(f.mensagensDaGravacao(1).isEmpty());
    EXPECT_TRUE(f.mensagensDaGravacao(2).isEmpty());
    const db::RowSet rows = f.consistencia(todas());
    EXPECT_EQ(rows.columns, colunasConsistenciaTrib());
    EXPECT_TRUE(rows.isEmpty());
}

TEST(PrcErpConsistenciaTrib, AFailingLineShowsTheSavesMessageUnderItsTax)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS_TRIB SET ALIQ_PIS = NULL WHERE COD_PROD = 2"_s);
    const QString message = u"CFOP: 5102 UF: SP\rProduto com CST PIS mas sem alíquota PIS!"_s;
    ASSERT_EQ(f.mensagensDaGravacao(2), QStringList{message});

    const db::RowSet rows = f.consistencia(todas());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 2);
    EXPECT_EQ(rows.value(0, u"IMPOSTO"_s).toString(), u"PIS/COFINS"_s);
    EXPECT_EQ(rows.value(0, u"ORDEM"_s).toInt(), 3);
    EXPECT_EQ(rows.value(0, u"CRITICA_PIS_COFINS"_s).toString(), message);
    EXPECT_TRUE(rows.value(0, u"CRITICA_ICMS"_s).isNull());
    EXPECT_EQ(rows.value(0, u"TIPO"_s).toString(), u"Linha Fiscal"_s);
    EXPECT_EQ(rows.value(0, u"CFOP"_s).toString(), u"5102"_s);
    EXPECT_EQ(rows.value(0, u"UF"_s).toString(), u"SP"_s);
    EXPECT_EQ(rows.value(0, u"CST_PIS"_s).toString(), u"01"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ALIQ_COFINS"_s).toDouble(), 7.6);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ALIQ_ICMS"_s).toDouble(), 18.0);
    EXPECT_EQ(rows.value(0, u"COD_FISCAL"_s).toInt(), 1);
    EXPECT_EQ(rows.value(0, u"DESCRICAO_FIS"_s).toString(), u"TRIBUTADO INTEGRALMENTE"_s);
    EXPECT_EQ(rows.value(0, u"CST_ICMS"_s).toString(), u"00"_s);
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"PRODUTO 2"_s);
    EXPECT_EQ(rows.value(0, u"TIPO_ITEM"_s).toString(), u"05"_s);

    // Unticked, the group is not reported.
    FiltroConsistencia semPis = todas();
    semPis.pisCofins = false;
    EXPECT_TRUE(f.consistencia(semPis).isEmpty());
}

TEST(PrcErpConsistenciaTrib, ProductRatesAreDecimals)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET CST_IPI = 'ZZ', IPI = 2.5 WHERE COD_PROD = 1"_s);
    ASSERT_EQ(f.mensagensDaGravacao(1), QStringList{u"CST IPI inválida!"_s});
    const db::RowSet rows = f.consistencia(todas());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"IMPOSTO"_s).toString(), u"IPI"_s);
    EXPECT_EQ(rows.value(0, u"TIPO"_s).toString(), u"Produto"_s);
    EXPECT_EQ(rows.value(0, u"CRITICA_IPI"_s).toString(), u"CST IPI inválida!"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ALIQ_PIS"_s).toDouble(), 1.65);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ALIQ_IPI"_s).toDouble(), 2.5);
    EXPECT_EQ(rows.value(0, u"CST_IPI"_s).toString(), u"ZZ"_s);
    EXPECT_TRUE(rows.value(0, u"CFOP"_s).isNull());

    FiltroConsistencia semIpi = todas();
    semIpi.ipi = false;
    EXPECT_TRUE(f.consistencia(semIpi).isEmpty());
}

TEST(PrcErpConsistenciaTrib, AnUntickedNcmDoesNotHideTheOtherGroups)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET NBM = '11112222', CST_IPI = 'ZZ', IPI = 1"
              " WHERE COD_PROD = 1"_s);
    // The save stops at the NCM.
    EXPECT_EQ(f.mensagensDaGravacao(1), QStringList{u"NCM inválido!"_s});
    db::RowSet rows = f.consistencia(todas());
    EXPECT_EQ(coluna(rows, u"IMPOSTO"_s), QStringList{u"NCM"_s});
    EXPECT_EQ(rows.value(0, u"CRITICA_NCM"_s).toString(), u"NCM inválido!"_s);

    FiltroConsistencia semNcm = todas();
    semNcm.ncmIbptax = false;
    rows = f.consistencia(semNcm);
    EXPECT_EQ(coluna(rows, u"IMPOSTO"_s), QStringList{u"IPI"_s});
    EXPECT_EQ(rows.value(0, u"NBM"_s).toString(), u"11112222"_s); // the product's own value
}

TEST(PrcErpConsistenciaTrib, RequiredFieldsAndLinesOfSeveralProductsInOrder)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET ORIG_MERC = NULL WHERE COD_PROD = 1"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS_TRIB SET UF = 'XX' WHERE COD_PROD = 2"_s);
    const db::RowSet rows = f.consistencia(todas());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(coluna(rows, u"COD_PROD"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(rows.value(0, u"CRITICA_ICMS"_s).toString(),
              u"Origem da Mercadoria deve ser preenchida!"_s);
    EXPECT_EQ(rows.value(1, u"CRITICA_ICMS"_s).toString(), u"CFOP: 5102 UF: XX\rUF inválida!"_s);
    EXPECT_EQ(f.mensagensDaGravacao(2), QStringList{u"CFOP: 5102 UF: XX\rUF inválida!"_s});
}

TEST(PrcErpConsistenciaTrib, SituationClassAndNcmFilters)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET ORIG_MERC = NULL"_s); // every product fails
    f.db.exec(u"UPDATE CE_PRODUTOS SET NBM = '22030000' WHERE COD_PROD = 2"_s);
    f.db.exec(
        u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA) VALUES (1, 'SP', '1', '22030000', 0, '0')"_s);
    struct Case {
        int situacao, classe;
        QString ncm;
        QStringList products;
    } cases[] = {
        {0, 0, {}, {u"1"_s, u"2"_s}},         {1, 0, {}, {u"3"_s}},
        {2, 0, {}, {u"1"_s, u"2"_s, u"3"_s}}, {2, 1, {}, {u"1"_s, u"3"_s}},
        {2, 0, u"22030000"_s, {u"2"_s}},
    };
    for (const Case &c : cases) {
        FiltroConsistencia filtro = todas();
        filtro.situacao = c.situacao;
        filtro.classe = c.classe;
        filtro.ncm = c.ncm;
        EXPECT_EQ(coluna(f.consistencia(filtro), u"COD_PROD"_s), c.products)
            << c.situacao << " " << c.classe << " " << c.ncm.toStdString();
    }
}

TEST(PrcErpValidaGtin, ListsInvalidCodesBySectorAndProduct)
{
    Fixture f;
    const QString valid = u"789123456789"_s + DigitoGTIN(u"789123456789"_s);
    const QString wrongDigit =
        u"789123456789"_s + QString::number((DigitoGTIN(u"789123456789"_s).toInt() + 1) % 10);
    f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = ? WHERE COD_PROD = 1"_s, {wrongDigit});
    f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = ? WHERE COD_PROD = 2"_s, {valid});
    f.db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
              " VALUES (1, 2, '78912A', 1, 'UN'), (1, 2, '12345', 12, 'CX'),"
              " (1, 2, ?, 6, 'FD')"_s,
              {valid});

    const db::RowSet rows = f.gtin(todas());
    EXPECT_EQ(rows.columns, colunasValidaGtin());
    ASSERT_EQ(rows.size(), 3);
    // Sector 1 (product 2) before sector 2 (product 1).
    EXPECT_EQ(coluna(rows, u"COD_PROD"_s), (QStringList{u"2"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(coluna(rows, u"CODBARRAS"_s), (QStringList{u"12345"_s, u"78912A"_s, wrongDigit}));
    EXPECT_EQ(
        coluna(rows, u"CRITICA"_s),
        (QStringList{u"Código de barras com quantidade de dígitos inválida (8, 12, 13 ou 14)!"_s,
                     u"Código de barras com caracteres não numéricos!"_s,
                     u"Dígito verificador do código de barras inválido!"_s}));
    EXPECT_EQ(coluna(rows, u"OK"_s), (QStringList{u"N"_s, u"N"_s, u"N"_s}));
    EXPECT_EQ(rows.value(0, u"SETOR_ESTOQUE"_s).toString(), u"1"_s);
    EXPECT_EQ(rows.value(0, u"DESC_SETEST"_s).toString(), u"MERCEARIA"_s);
    EXPECT_EQ(rows.value(2, u"DESC_SETEST"_s).toString(), u"BEBIDAS"_s);

    FiltroConsistencia inativos = todas();
    inativos.situacao = 1;
    EXPECT_TRUE(f.gtin(inativos).isEmpty());
}

TEST(PrcErpConsistenciaTrib, InventoryAccountUnderItsOwnGroup)
{
    Fixture f;
    f.db.exec(u"UPDATE TDIVISAO SET CRT = 3"_s); // accounts required
    f.db.exec(u"UPDATE CE_PRODUTOS SET TIPO_ITEM = '00' WHERE COD_PROD = 1"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_CTCONT_INVENTARIO = '1.1.4' WHERE COD_PROD <> 1"_s);
    const QString message =
        u"É necessário informar conta contábil de inventário para o tipo do item informado!"_s;
    ASSERT_EQ(f.mensagensDaGravacao(1), QStringList{message});
    db::RowSet rows = f.consistencia(todas());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"IMPOSTO"_s).toString(), u"Inventário"_s);
    EXPECT_EQ(rows.value(0, u"ORDEM"_s).toInt(), 5);
    EXPECT_EQ(rows.value(0, u"CRITICA_INVENTARIO"_s).toString(), message);

    FiltroConsistencia semInventario = todas();
    semInventario.inventario = false;
    EXPECT_TRUE(f.consistencia(semInventario).isEmpty());
}
