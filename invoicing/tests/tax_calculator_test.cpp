#include "invoicing/tax_calculator.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/memoria_calculo.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The product-side tables the computation reads (their areas own them in the program).
const QString productTables = uR"(
CREATE TABLE CE_PRODUTOS (
  COD_EMP INTEGER NOT NULL, COD_PROD INTEGER NOT NULL, DESCRICAO VARCHAR(100),
  VR_VENDA NUMERIC(15,4), PRIMARY KEY (COD_EMP, COD_PROD));
CREATE TABLE CE_FISCAL (
  COD_EMP INTEGER NOT NULL, COD_FISCAL INTEGER NOT NULL, TRIB_ICMS VARCHAR(5),
  PRIMARY KEY (COD_EMP, COD_FISCAL));
CREATE TABLE CE_PRODUTOS_TRIB (
  COD_EMP INTEGER NOT NULL, COD_PROD INTEGER NOT NULL, CFOP CHAR(5) NOT NULL,
  UF CHAR(2) NOT NULL, ALIQ_ICMS NUMERIC(9,2) DEFAULT 0 NOT NULL, RED_BC_ICMS NUMERIC(9,2),
  COD_FISCAL INTEGER, ST_PERC_MVA NUMERIC(9,2), ST_ALIQ_ICMS_INTERNA NUMERIC(9,2),
  CARGA_MEDIA_ST NUMERIC(9,2), ST_RED_BC_ICMS_INTERNA NUMERIC(9,2), ALIQ_PIS NUMERIC(9,2),
  ALIQ_COFINS NUMERIC(9,2), ALIQ_IPI NUMERIC(9,2), FATOR_QTD_TRIB NUMERIC(15,3),
  VLR_PAUTA_IPI NUMERIC(15,4), PERC_FCP NUMERIC(9,4), VLR_PAUTA_ICMS_INTERNA NUMERIC(15,4),
  VLR_PAUTA_ICMS_ST NUMERIC(15,4), PRIMARY KEY (COD_EMP, COD_PROD, CFOP, UF));
CREATE TABLE VD_LISTAPRECO (
  COD_EMP INTEGER NOT NULL, COD_LSTPRC VARCHAR(10) NOT NULL, DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_EMP, COD_LSTPRC));
)"_s;

struct Saida {
    double bcSt = 0, vrSubst = 0, vrTotal = 0, bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0;
    double bcIpi = 0, vrIpi = 0, vrFcpSt = 0, aliqIcms = 0, aliqSt = 0, aliqIpi = 0, aliqPis = 0,
           aliqCofins = 0, aliqFcp = 0;
};

bool calcula(db::Database &db, Saida &o, double t, double qtd, double venda, int branch = 1,
             int product = 10, int treatment = 1)
{
    return invoicing::CalculaSTCalculadoraImp(
        db, 1, branch, product, treatment, 1, 0, u" 5102 "_s, u"SP"_s, t, qtd, o.bcSt, o.vrSubst,
        o.vrTotal, o.bcIcms, o.vrIcms, o.vrPis, o.vrCofins, o.bcIpi, o.vrIpi, o.vrFcpSt, o.aliqIcms,
        o.aliqSt, o.aliqIpi, o.aliqPis, o.aliqCofins, o.aliqFcp, venda);
}

void insertRow(db::Database &db, const QString &table, const QVariantMap &row)
{
    QStringList marks;
    for (qsizetype i = 0; i < row.size(); ++i)
        marks << u"?"_s;
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, row.keys().join(u", "_s),
                                                     marks.join(u", "_s)),
            row.values());
}

QVariantMap merged(QVariantMap base, const QVariantMap &over)
{
    for (auto it = over.begin(); it != over.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

struct Caso {
    const char *nome;
    QVariantMap linha;      // over the fiscal line's defaults
    QVariantMap tratamento; // over the treatment's defaults
    QString cst = u"00"_s;
    QString microEmp = u"N"_s;
    QString redIcmsSt = u"N"_s;
    QString foraEstado = u"N"_s;
    double incentivo = -1; // PERC_INCENT_BC_ICMS of an active row; < 0: none
    double t = 100, qtd = 1, venda = 100;
    // Expected: ICMS base, ICMS, ST base, ST, IPI base, IPI, FCP-ST, PIS, COFINS, total.
    double bcIcms, vrIcms, bcSt, vrSubst, bcIpi, vrIpi, vrFcpSt, vrPis, vrCofins, total;
    const char *ufFilial = "SP"; // the branch's state; the sale goes to SP
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

// One database for the whole table of cases (creating one costs more than the cases); each
// case empties the tables it fills before filling them.
class TaxCalculatorCases : public ::testing::TestWithParam<Caso> {
protected:
    static void SetUpTestSuite()
    {
        database_ = new TestDatabase{{app::registerAppSchema, invoicing::registerInvoicingSchema},
                                     productTables};
    }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    db::Database &db()
    {
        for (const char *table :
             {"CE_PRODUTOS", "CE_FISCAL", "CE_PRODUTOS_TRIB", "NF_TRAT_FISC", "TCFO", "NF_CFG_P",
              "NF_PARAMETROS", "NF_INCENTIVO_FISCAL_PROD", "TDIVISAO"})
            database_->db().exec(u"DELETE FROM "_s + QLatin1String(table));
        return database_->db();
    }
    static TestDatabase *database_;
};

TestDatabase *TaxCalculatorCases::database_ = nullptr;

const QVariantMap comSt{
    {u"ALIQ_ICMS"_s, 12}, {u"ST_ALIQ_ICMS_INTERNA"_s, 18}, {u"ST_PERC_MVA"_s, 40}};

TEST_P(TaxCalculatorCases, WorksOutTheTaxesOfOneSale)
{
    const Caso &c = GetParam();
    db::Database &db = this->db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_VENDA)"
            " VALUES (1, 10, 'ARROZ 5KG', 15)"_s);
    insertRow(db, u"CE_FISCAL"_s,
              {{u"COD_EMP"_s, 1}, {u"COD_FISCAL"_s, 7}, {u"TRIB_ICMS"_s, c.cst}});
    insertRow(db, u"CE_PRODUTOS_TRIB"_s,
              merged({{u"COD_EMP"_s, 1},
                      {u"COD_PROD"_s, 10},
                      {u"CFOP"_s, u"5102"_s},
                      {u"UF"_s, u"SP"_s},
                      {u"COD_FISCAL"_s, 7},
                      {u"ALIQ_ICMS"_s, 18},
                      {u"ALIQ_PIS"_s, 1.65},
                      {u"ALIQ_COFINS"_s, 7.6}},
                     c.linha));
    insertRow(db, u"NF_TRAT_FISC"_s,
              merged({{u"COD_EMP"_s, 1},
                      {u"COD_TRAT_FISC"_s, 1},
                      {u"COD_FISCAL"_s, u"5102"_s},
                      {u"DESCRICAO"_s, u"VENDA"_s},
                      {u"ATIVO"_s, u"S"_s},
                      {u"OCULTA_ICMS"_s, u"N"_s},
                      {u"TRIB_IPI"_s, u"N"_s},
                      {u"ST_RED_BCICMS"_s, u"N"_s},
                      {u"INCENTIVO_FISCAL"_s, u"S"_s}},
                     c.tratamento));
    insertRow(db, u"TCFO"_s,
              {{u"COD_EMP"_s, 1},
               {u"COD_CFO"_s, 1},
               {u"COD_FISCAL"_s, u"5102"_s},
               {u"FORA_ESTADO"_s, c.foraEstado}});
    insertRow(db, u"NF_CFG_P"_s,
              {{u"COD_EMP"_s, 1}, {u"COD_DIV"_s, 1}, {u"MICRO_EMP"_s, c.microEmp}});
    insertRow(db, u"TDIVISAO"_s,
              {{u"COD_EMP"_s, 1}, {u"COD_DIV"_s, 1}, {u"UF"_s, QLatin1String(c.ufFilial)}});
    insertRow(db, u"NF_PARAMETROS"_s, {{u"COD_EMP"_s, 1}, {u"RED_ICMS_ST"_s, c.redIcmsSt}});
    if (c.incentivo >= 0) {
        insertRow(db, u"NF_INCENTIVO_FISCAL_PROD"_s,
                  {{u"COD_EMP"_s, 1},
                   {u"COD_DIV"_s, 1},
                   {u"COD_PROD"_s, 10},
                   {u"COD_TRAT_FISC"_s, 1},
                   {u"ATIVO"_s, u"S"_s},
                   {u"PERC_INCENT_BC_ICMS"_s, c.incentivo}});
        // A row tied to a law never counts.
        insertRow(db, u"NF_INCENTIVO_FISCAL_PROD"_s,
                  {{u"COD_EMP"_s, 1},
                   {u"COD_DIV"_s, 2},
                   {u"COD_PROD"_s, 10},
                   {u"COD_TRAT_FISC"_s, 1},
                   {u"ATIVO"_s, u"S"_s},
                   {u"COD_LEI"_s, 3},
                   {u"PERC_INCENT_BC_ICMS"_s, 50}});
    }

    ScriptedMessages boxes;
    Saida o;
    ASSERT_TRUE(calcula(db, o, c.t, c.qtd, c.venda));
    EXPECT_TRUE(boxes.empty());
    EXPECT_DOUBLE_EQ(o.bcIcms, c.bcIcms);
    EXPECT_DOUBLE_EQ(o.vrIcms, c.vrIcms);
    EXPECT_DOUBLE_EQ(o.bcSt, c.bcSt);
    EXPECT_DOUBLE_EQ(o.vrSubst, c.vrSubst);
    EXPECT_DOUBLE_EQ(o.bcIpi, c.bcIpi);
    EXPECT_DOUBLE_EQ(o.vrIpi, c.vrIpi);
    EXPECT_DOUBLE_EQ(o.vrFcpSt, c.vrFcpSt);
    EXPECT_DOUBLE_EQ(o.vrPis, c.vrPis);
    EXPECT_DOUBLE_EQ(o.vrCofins, c.vrCofins);
    EXPECT_NEAR(o.vrTotal, c.total, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Casos, TaxCalculatorCases, ::testing::Values(
    Caso{"IcmsProprio", {}, {}, u"00"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100,
         100, 18, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"TratamentoInativo", {}, {{u"ATIVO"_s, u"N"_s}}, u"00"_s, u"N"_s, u"N"_s, u"N"_s, -1,
         100, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100},
    Caso{"ReducaoDaBase", {{u"RED_BC_ICMS"_s, 33.33}}, {}, u"00"_s, u"N"_s, u"N"_s, u"N"_s, -1,
         100, 1, 100, 66.67, 12, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    // The destination's line keeps its reduction when the branch is in another state, even
    // under a treatment without the out-of-state reduction flag.
    Caso{"ReducaoDaBaseForaDoEstado", {{u"RED_BC_ICMS"_s, 33.33}},
         {{u"RED_BAS_CALC_FE"_s, u"N"_s}}, u"00"_s, u"N"_s, u"N"_s, u"S"_s, -1, 100, 1, 100,
         66.67, 12, 0, 0, 0, 0, 0, 1.65, 7.6, 100, "RJ"},
    Caso{"IcmsOculto", {}, {{u"OCULTA_ICMS"_s, u"S"_s}}, u"00"_s, u"N"_s, u"N"_s, u"N"_s, -1,
         100, 1, 100, 0, 0, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"SimplesSemIcmsProprioStSemDeducao", comSt, {}, u"201"_s, u"S"_s, u"N"_s, u"N"_s, -1,
         100, 1, 100, 0, 0, 140, 25.2, 0, 0, 0, 1.65, 7.6, 125.2},
    Caso{"SimplesCst900TemIcmsProprio", {}, {}, u"900"_s, u"S"_s, u"N"_s, u"N"_s, -1,
         100, 1, 100, 100, 18, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"StPorMva", comSt, {}, u"10"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100,
         100, 12, 140, 13.2, 0, 0, 0, 1.65, 7.6, 113.2},
    Caso{"CstSemStIgnoraAliquotaSt", comSt, {}, u"60"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100,
         100, 12, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"IpiPorAliquotaEntraNaBaseSt", merged(comSt, {{u"ALIQ_IPI"_s, 10}}),
         {{u"TRIB_IPI"_s, u"S"_s}}, u"10"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100,
         100, 12, 154, 15.72, 100, 10, 0, 1.65, 7.6, 125.72},
    Caso{"IpiPorPauta", {{u"ALIQ_ICMS"_s, 0}, {u"VLR_PAUTA_IPI"_s, 1.5}},
         {{u"TRIB_IPI"_s, u"S"_s}}, u"00"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 4, 100,
         0, 0, 0, 0, 0, 6, 0, 1.65, 7.6, 106},
    Caso{"IpiSemTributacaoNoTratamento", {{u"ALIQ_IPI"_s, 10}}, {}, u"00"_s, u"N"_s, u"N"_s,
         u"N"_s, -1, 100, 1, 100, 100, 18, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"CargaMediaVenceAsOutrasVariantes",
         merged(comSt, {{u"CARGA_MEDIA_ST"_s, 10}, {u"ST_RED_BC_ICMS_INTERNA"_s, 20}}),
         {{u"ST_RED_BCICMS"_s, u"S"_s}}, u"10"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100,
         100, 12, 122.22, 10, 0, 0, 0, 1.65, 7.6, 110},
    Caso{"StComReducaoInterna", merged(comSt, {{u"ST_RED_BC_ICMS_INTERNA"_s, 30}}),
         {{u"ST_RED_BCICMS"_s, u"S"_s}}, u"10"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100,
         100, 12, 98, 5.04, 0, 0, 0, 1.65, 7.6, 105.04},
    // The parameter reduces the ST base as the invoice does, and the own ICMS is deducted.
    Caso{"StReducaoParametroDeduzIcmsProprio", merged(comSt, {{u"RED_BC_ICMS"_s, 10}}),
         {{u"ST_RED_BCICMS"_s, u"S"_s}}, u"10"_s, u"N"_s, u"S"_s, u"N"_s, -1, 100, 1, 100,
         90, 10.8, 126, 11.88, 0, 0, 0, 1.65, 7.6, 111.88},
    Caso{"StReducaoSemParametro", merged(comSt, {{u"RED_BC_ICMS"_s, 10}}),
         {{u"ST_RED_BCICMS"_s, u"S"_s}}, u"10"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100,
         90, 10.8, 140, 14.4, 0, 0, 0, 1.65, 7.6, 114.4},
    Caso{"PautaIcmsAbaixoDaReferencia", {{u"VLR_PAUTA_ICMS_INTERNA"_s, 20}}, {}, u"00"_s, u"N"_s,
         u"N"_s, u"N"_s, -1, 100, 4, 100, 100, 18, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"PautaIcmsAplicada", {{u"VLR_PAUTA_ICMS_INTERNA"_s, 30}}, {}, u"00"_s, u"N"_s, u"N"_s,
         u"N"_s, -1, 100, 4, 100, 120, 21.6, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"PautaStNaoAcimaDaReferenciaUsaMva", merged(comSt, {{u"VLR_PAUTA_ICMS_ST"_s, 25}}), {},
         u"10"_s, u"N"_s, u"N"_s, u"N"_s, -1, 100, 4, 100, 100, 12, 140, 13.2, 0, 0, 0, 1.65,
         7.6, 113.2},
    Caso{"PautaStComFatorDeQuantidade",
         merged(comSt, {{u"VLR_PAUTA_ICMS_ST"_s, 60}, {u"FATOR_QTD_TRIB"_s, 0.5}}), {}, u"10"_s,
         u"N"_s, u"N"_s, u"N"_s, -1, 100, 4, 100, 100, 12, 120, 9.6, 0, 0, 0, 1.65, 7.6, 109.6},
    Caso{"FcpStMenosFcpProprioDentroDoEstado", merged(comSt, {{u"PERC_FCP"_s, 2}}),
         {{u"SUBTRAI_FCP_PROPRIO_FCP_ST"_s, u"S"_s}}, u"10"_s, u"N"_s, u"N"_s, u"N"_s, -1,
         100, 1, 100, 100, 12, 140, 13.2, 0, 0, 0.8, 1.65, 7.6, 114},
    Caso{"FcpStInterestadualNaoReduzido", merged(comSt, {{u"PERC_FCP"_s, 2}}),
         {{u"SUBTRAI_FCP_PROPRIO_FCP_ST"_s, u"S"_s}}, u"10"_s, u"N"_s, u"N"_s, u"S"_s, -1,
         100, 1, 100, 100, 12, 140, 13.2, 0, 0, 2.8, 1.65, 7.6, 116},
    Caso{"FcpStNuncaParaCstProprio", merged(comSt, {{u"PERC_FCP"_s, 2}}), {}, u"00"_s, u"N"_s,
         u"N"_s, u"N"_s, -1, 100, 1, 100, 100, 12, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"IncentivoDivideABase", {}, {}, u"00"_s, u"N"_s, u"N"_s, u"N"_s, 80, 100, 1, 100,
         125, 22.5, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"IncentivoRecusadoPeloTratamento", {}, {{u"INCENTIVO_FISCAL"_s, u"N"_s}}, u"00"_s,
         u"N"_s, u"N"_s, u"N"_s, 80, 100, 1, 100, 100, 18, 0, 0, 0, 0, 0, 1.65, 7.6, 100},
    Caso{"IcmsSaiDaBasePisCofins", {}, {{u"SUBTRAI_ICMS_BC_PIS_COFINS"_s, u"S"_s}}, u"00"_s,
         u"N"_s, u"N"_s, u"N"_s, -1, 100, 1, 100, 100, 18, 0, 0, 0, 0, 0, 1.35, 6.23, 100}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });
// clang-format on

class TaxCalculator : public ::testing::Test {
protected:
    TaxCalculator()
    {
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 3;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_VENDA)"
                  " VALUES (1, 10, 'ARROZ 5KG', 15), (1, 11, 'FEIJAO 1KG', 8)"_s);
        db().exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, TRIB_ICMS) VALUES (1, 7, '10')"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, COD_FISCAL,"
                  " ALIQ_ICMS, ST_ALIQ_ICMS_INTERNA, ST_PERC_MVA, ALIQ_PIS, ALIQ_COFINS)"
                  " VALUES (1, 10, '5102', 'SP', 7, 12, 18, 40, 1.65, 7.6)"_s);
        db().exec(
            u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
            " OCULTA_ICMS, ICMS_ST_VR_COMPRA) VALUES (1, 1, '5102', 'VENDA ST', 'S', 'N', 'S')"_s);
        db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, FORA_ESTADO)"
                  " VALUES (1, 1, '5102', 'VENDA DE MERCADORIA', 'N')"_s);
        db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO)"
                  " VALUES (1, 'L1', 'ATACADO')"_s);
    }
    ~TaxCalculator() override { db::TRyApplicationContext::SetUserData({}); }
    db::Database &db() { return t_.db(); }

    db::RowSet historico(const QVariant &product = QVariant(), int company = 1)
    {
        // A blank or null product is every product, as the window passes it.
        const std::optional<int> code = product.toString().trimmed().isEmpty()
                                            ? std::nullopt
                                            : std::optional<int>(product.toInt());
        return invoicing::SP_ERP_CONS_MEMORIA_CALCULO_IMPOSTOS(
            db(), company, code, QDate(2025, 3, 1), QDate(2025, 3, 31));
    }

    bool grava(int product, const Saida &o, double t, int company = 1)
    {
        return invoicing::InsereMemoriaCalculo(
            db(), company, product, 1, u"L1"_s, u"5102"_s, u"P"_s, 2, 10, 15, t, o.vrSubst,
            o.vrTotal, o.bcIcms, o.vrIcms, o.bcSt, o.bcIpi, o.vrIpi, o.vrCofins, o.vrPis, o.vrFcpSt,
            o.aliqIcms, o.aliqSt, o.aliqIpi, o.aliqPis, o.aliqCofins, o.aliqFcp);
    }

    TestDatabase t_{{app::registerAppSchema, invoicing::registerInvoicingSchema}, productTables};
};

// Purchase 10,00 and sale 15,00 at quantity 2 on a treatment working on the purchase value:
// ST is worked out on 20,00 and the sale taxes on 30,00; the calculation is kept whole.
TEST_F(TaxCalculator, KeepsTheCalculationWithItsInputsAndResults)
{
    ScriptedMessages boxes;
    Saida o;
    ASSERT_TRUE(calcula(db(), o, 20, 2, 30));
    EXPECT_DOUBLE_EQ(o.bcIcms, 30);
    EXPECT_DOUBLE_EQ(o.vrIcms, 3.6);
    EXPECT_DOUBLE_EQ(o.bcSt, 28);      // 20 × 1,40
    EXPECT_DOUBLE_EQ(o.vrSubst, 1.44); // 28 × 18 % − 3,60
    EXPECT_DOUBLE_EQ(o.vrPis, 0.5);    // 30 × 1,65 % = 0,495
    EXPECT_DOUBLE_EQ(o.vrCofins, 2.28);
    EXPECT_NEAR(o.vrTotal, 31.44, 1e-9);
    EXPECT_DOUBLE_EQ(o.aliqIcms, 12);
    EXPECT_DOUBLE_EQ(o.aliqSt, 18);
    EXPECT_DOUBLE_EQ(o.aliqPis, 1.65);

    db().setFixedClock(QDateTime(QDate(2025, 3, 10), QTime(14, 30, 5)));
    ASSERT_TRUE(grava(10, o, 20));
    EXPECT_TRUE(boxes.empty());

    const db::RowSet rows = historico(10);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 10);
    EXPECT_EQ(rows.value(0, u"DESC_PRODUTO"_s).toString(), u"ARROZ 5KG"_s);
    EXPECT_EQ(db::toDateTime(rows.value(0, u"DATA_HORA"_s)),
              QDateTime(QDate(2025, 3, 10), QTime(14, 30, 5)));
    EXPECT_EQ(rows.value(0, u"CFOP"_s).toString().trimmed(), u"5102"_s);
    EXPECT_EQ(rows.value(0, u"DESC_CFOP"_s).toString(), u"VENDA DE MERCADORIA"_s);
    EXPECT_EQ(rows.value(0, u"TRATAMENTO"_s).toString(), u"VENDA ST"_s);
    EXPECT_EQ(rows.value(0, u"COD_LSTPRC"_s).toString(), u"L1"_s);
    EXPECT_EQ(rows.value(0, u"DESC_LISTA"_s).toString(), u"ATACADO"_s);
    EXPECT_EQ(rows.value(0, u"UNIDADE"_s).toString(), u"P"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_COMPRA"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_VENDA"_s).toDouble(), 15);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_TOT_VENDA"_s).toDouble(), 20);
    EXPECT_DOUBLE_EQ(rows.value(0, u"BC_ST"_s).toDouble(), 28);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_SUBST"_s).toDouble(), 1.44);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_TOTAL"_s).toDouble(), 31.44);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ALIQ_PIS"_s).toDouble(), 1.65);
    EXPECT_EQ(rows.value(0, u"USUARIO"_s).toString(), u"MARIA"_s);
}

TEST_F(TaxCalculator, HistoryIsPerCompanyProductAndWholeDays)
{
    ScriptedMessages boxes;
    Saida o;
    const auto at = [&](int day, int hour) {
        db().setFixedClock(QDateTime(QDate(2025, 3, day), QTime(hour, 0)));
    };
    at(1, 0);
    ASSERT_TRUE(grava(10, o, 20));
    at(31, 23); // the last day counts to its end
    ASSERT_TRUE(grava(11, o, 20));
    db().setFixedClock(QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
    ASSERT_TRUE(grava(10, o, 20));
    at(15, 9);
    ASSERT_TRUE(grava(10, o, 20, 2)); // another company

    EXPECT_EQ(historico().size(), 2); // every product of the company in the period
    EXPECT_EQ(historico(u""_s).size(), 2);
    EXPECT_EQ(historico(11).size(), 1);
    EXPECT_EQ(historico(QVariant(), 2).size(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(DISTINCT SEQ) FROM NF_CALCULADORA_HIST"_s).toInt(), 4);
}

TEST_F(TaxCalculator, FailureShowsItsMessageAndLeavesTheResults)
{
    db().exec(u"DROP TABLE NF_CFG_P"_s);
    ScriptedMessages boxes;
    Saida o;
    o.vrIcms = 7; // the callers start them at zero; a failure writes none of them
    EXPECT_FALSE(calcula(db(), o, 20, 2, 30));
    EXPECT_DOUBLE_EQ(o.vrIcms, 7);
    EXPECT_DOUBLE_EQ(o.vrTotal, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"ERRO ao calcular os valores de ST! Function \"CalculaSTCalculadoraImp\".\r"
        "Código do produto: 10\rMsg.Original: "_s))
        << boxes.last().text.toStdString();
}

TEST_F(TaxCalculator, FailedHistoryInsertSaysSoAndStoresNothing)
{
    ScriptedMessages boxes;
    Saida o;
    EXPECT_FALSE(grava(10, o, 20, 0)); // no company
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(
        boxes.last().text.startsWith(u"Não foi possível incluir a memória de cálculo!\r"_s));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_CALCULADORA_HIST"_s).toInt(), 0);
}

// A CFOP, unit or price list longer than its column is refused naming it and nothing is kept;
// the trimmed codes that fit are kept whole.
TEST_F(TaxCalculator, HistoryRefusesACodeLongerThanItsColumn)
{
    struct Caso {
        QString cfop, unidade, lista, campo;
    };
    const QList<Caso> casos{
        {u"51020"_s, u"P"_s, u"L1"_s, {}},
        {u" 5102 "_s, u" P "_s, u"LISTA12345"_s, {}},
        {u"510200"_s, u"P"_s, u"L1"_s, u"O campo CFOP aceita até 5 caracteres (informados 6)."_s},
        {u"5102"_s, u"PC"_s, u"L1"_s, u"O campo Unidade aceita até 1 caractere (informados 2)."_s},
        {u"5102"_s, u"P"_s, u"LISTA123456"_s,
         u"O campo Lista de preço aceita até 10 caracteres (informados 11)."_s},
    };
    int gravadas = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cfop.toStdString() + " " + c.unidade.toStdString() + " " +
                     c.lista.toStdString());
        ScriptedMessages boxes;
        Saida o;
        const bool ok = invoicing::InsereMemoriaCalculo(
            db(), 1, 10, 1, c.lista, c.cfop, c.unidade, 2, 10, 15, 20, o.vrSubst, o.vrTotal,
            o.bcIcms, o.vrIcms, o.bcSt, o.bcIpi, o.vrIpi, o.vrCofins, o.vrPis, o.vrFcpSt,
            o.aliqIcms, o.aliqSt, o.aliqIpi, o.aliqPis, o.aliqCofins, o.aliqFcp);
        if (c.campo.isEmpty()) {
            EXPECT_TRUE(ok);
            ++gravadas;
            EXPECT_EQ(db().scalar(u"SELECT MAX(COD_LSTPRC) FROM NF_CALCULADORA_HIST"
                                  " WHERE SEQ = (SELECT MAX(SEQ) FROM NF_CALCULADORA_HIST)"_s)
                          .toString(),
                      c.lista.trimmed());
        } else {
            EXPECT_FALSE(ok);
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text,
                      u"Não foi possível incluir a memória de cálculo!\r"_s + c.campo);
        }
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_CALCULADORA_HIST"_s).toInt(), gravadas);
    }
}

TEST(CstComSubstituicao, TrimmedCodesOfTheList)
{
    EXPECT_TRUE(invoicing::CSTComSubstituicaoTributaria(u" 70 "_s));
    EXPECT_TRUE(invoicing::CSTComSubstituicaoTributaria(u"500"_s));
    EXPECT_FALSE(invoicing::CSTComSubstituicaoTributaria(u"010"_s));
    EXPECT_FALSE(invoicing::CSTComSubstituicaoTributaria(u"60"_s));
    EXPECT_FALSE(invoicing::CSTComSubstituicaoTributaria(QString()));
}

} // namespace
