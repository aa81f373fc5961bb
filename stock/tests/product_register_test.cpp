/*
 * Exercises the product register: required-field checks, composed descriptions, code numbering,
 * saving and deleting. The validation cases need no database: they start from one valid record,
 * alter it and compare the first failure with the expected message, page and field. The save tests
 * seed rows, hand a GravacaoProduto to GravarProduto and read the tables back with plain SQL, so
 * they judge what was stored as well as what was returned. Each Fixture has its own database, so
 * the expected codes and row counts depend on nothing but the test's own seeds. The last tests
 * save a record loaded before stock movements, first in sequence and then from two workstations.
 */
#include "stock/product_register.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>

#include <functional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    // The pricing schema is registered beside the stock one because the tests seed VD_LISTAPRECO
    // and read the VD_LISTAPRECO_ITEM rows that a save adds.
    TestDatabase t{{app::registerAppSchema, registerStockSchema, pricing::registerPricingSchema}};
    db::Database &db() { return t.db(); }
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        // A COUNT(*) query yields one row with one value, so the scalar is the whole answer.
        return db().scalar(sql, params).toLongLong();
    }
};

// A record that passes every required-field check.
QVariantMap produtoValido()
{
    // Both pairs, FATOR with FATORUN and PE_QTD with PE_UNID, are complete, and TIPO_INF_FISC "0"
    // asks for no fiscal rows. COD_SET is left out on purpose: the sector cases add it. COMISSAO
    // is 0.0 and still passes, so that check is about a missing value, unlike LUCRO, where zero
    // fails.
    return QVariantMap{
        {u"COD_EMP"_s, 1},        {u"GRUPO"_s, 1},           {u"MARCA"_s, 1},
        {u"UNID"_s, u"UN"_s},     {u"CLASSE"_s, 1},          {u"PESO_LIQ"_s, 1.5},
        {u"PESO_BRUTO"_s, 1.6},   {u"VR_COMPRA"_s, 10.0},    {u"LUCRO"_s, 20.0},
        {u"VR_VENDA"_s, 12.0},    {u"COMISSAO"_s, 0.0},      {u"ICMS"_s, 18.0},
        {u"ORIG_MERC"_s, u"0"_s}, {u"SITTRIBUT"_s, u"00"_s}, {u"TIPO_INF_FISC"_s, u"0"_s},
        {u"FATOR"_s, 6.0},        {u"FATORUN"_s, u"CX"_s},   {u"PE_QTD"_s, 10.0},
        {u"PE_UNID"_s, u"CX"_s}};
}

// One row of the validation table: change spoils a valid record, and the other members say what
// the first failure must be. When message is nullptr the test returns early, so page and field are
// not compared and stay "".
struct ValidationCase {
    const char *name;
    std::function<void(DadosValidacao &)> change;
    const char *message; // nullptr: passes
    const char *page;
    const char *field;
};

// Makes a column null without removing its key, as a null database field would look. This differs
// from storing 0.0: a null ICMS is refused, while an ICMS of 0.0 passes.
void sem(DadosValidacao &d, const char *column)
{
    // insert replaces the value already held under the key, so the valid value from produtoValido
    // is gone afterwards.
    d.produto.insert(QString::fromLatin1(column), QVariant());
}

// A case normally spoils one thing, so that no earlier check can answer in place of the one meant.
// A new required field needs a value in produtoValido too, or the passing cases begin to fail.
const ValidationCase kValidationCases[] = {
    {"AllFilled", [](DadosValidacao &) {}, nullptr, "", ""},
    {"NoGroup", [](DadosValidacao &d) { sem(d, "GRUPO"); }, "Mercadoria deve ser selecionada !",
     "Dados Cadastrais", "GRUPO"},
    {"NoBrand", [](DadosValidacao &d) { sem(d, "MARCA"); }, "Marca deve ser selecionada !",
     "Dados Cadastrais", "MARCA"},
    {"BlankUnit", [](DadosValidacao &d) { d.produto[u"UNID"_s] = u"  "_s; },
     "Unidade de Venda deve ser selecionada !", "Dados Cadastrais", "UNID"},
    {"NoClass", [](DadosValidacao &d) { sem(d, "CLASSE"); }, "Classe deve ser selecionada !",
     "Dados Cadastrais", "CLASSE"},
    {"SectorRequired", [](DadosValidacao &d) { d.setorObrigatorio = true; },
     "Informe o Setor Estoque", "Dados Cadastrais", "COD_SET"},
    {"SectorRequiredAndGiven",
     [](DadosValidacao &d) {
         // The flag alone gives the failure of the case above; with COD_SET filled the same record
         // passes, so the flag makes the sector required and does not forbid it.
         d.setorObrigatorio = true;
         d.produto[u"COD_SET"_s] = 3;
     },
     nullptr, "", ""},
    {"ZeroNetWeight", [](DadosValidacao &d) { d.produto[u"PESO_LIQ"_s] = 0.0; },
     "Peso Líquido deve ser preenchido !", "Dados Cadastrais", "PESO_LIQ"},
    {"NoGrossWeight", [](DadosValidacao &d) { sem(d, "PESO_BRUTO"); },
     "Peso Bruto deve ser preenchido !", "Dados Cadastrais", "PESO_BRUTO"},
    {"ZeroPurchase", [](DadosValidacao &d) { d.produto[u"VR_COMPRA"_s] = 0.0; },
     "Valor Compra deve ser preenchido !", "Comercial", "VR_COMPRA"},
    {"ZeroMargin", [](DadosValidacao &d) { d.produto[u"LUCRO"_s] = 0.0; },
     "% Lucratividade deve ser preenchido !", "Comercial", "LUCRO"},
    {"NoSale", [](DadosValidacao &d) { sem(d, "VR_VENDA"); },
     "Valor de Venda deve ser preenchido !", "Comercial", "VR_VENDA"},
    {"NoCommission", [](DadosValidacao &d) { sem(d, "COMISSAO"); },
     "% Comissão deve ser preenchido !", "Comercial", "COMISSAO"},
    {"NoIcms", [](DadosValidacao &d) { sem(d, "ICMS"); }, "% ICMS deve ser preenchido !", "Fiscal",
     "ICMS"},
    {"ZeroIcmsPasses", [](DadosValidacao &d) { d.produto[u"ICMS"_s] = 0.0; }, nullptr, "", ""},
    {"BlankOrigin", [](DadosValidacao &d) { d.produto[u"ORIG_MERC"_s] = u" "_s; },
     "Origem da Mercadoria deve ser preenchido", "Fiscal", "ORIG_MERC"},
    {"NoSituation", [](DadosValidacao &d) { sem(d, "SITTRIBUT"); },
     "Tributação do ICMS deve ser preenchido", "Fiscal", "SITTRIBUT"},
    {"DetailedWithEmptyGrid", [](DadosValidacao &d) { d.produto[u"TIPO_INF_FISC"_s] = u"1"_s; },
     "O tipo de informação fiscal é detalhado.\nE obrigatório informar os dados na grade para "
     "configurar os dados fiscais do produto",
     "Fiscal", ""},
    {"DetailedWithTypedRowWithoutRate",
     [](DadosValidacao &d) {
         // Type "1" means detailed fiscal data, which needs at least one row. A row still being
         // typed can count as that row, but here its ALIQ_ICMS is 0, so it does not, and the
         // message is the one for an empty grid.
         d.produto[u"TIPO_INF_FISC"_s] = u"1"_s;
         d.linhaFiscalEmEdicao = {{u"UF"_s, u"SP"_s}, {u"CFOP"_s, u"5102"_s}, {u"ALIQ_ICMS"_s, 0}};
     },
     "O tipo de informação fiscal é detalhado.\nE obrigatório informar os dados na grade para "
     "configurar os dados fiscais do produto",
     "Fiscal", ""},
    {"DetailedWithTypedRow",
     [](DadosValidacao &d) {
         d.produto[u"TIPO_INF_FISC"_s] = u"1"_s;
         // The same typed row with a rate of 18 is enough, although linhasFiscaisGravadas has not
         // been raised.
         d.linhaFiscalEmEdicao = {{u"UF"_s, u"SP"_s}, {u"CFOP"_s, u"5102"_s}, {u"ALIQ_ICMS"_s, 18}};
     },
     nullptr, "", ""},
    {"DetailedWithSavedRow",
     [](DadosValidacao &d) {
         d.produto[u"TIPO_INF_FISC"_s] = u"1"_s;
         // One saved row satisfies the check with no row being typed.
         d.linhasFiscaisGravadas = 1;
     },
     nullptr, "", ""},
    {"FactorWithoutUnit",
     [](DadosValidacao &d) {
         // Field and displayed text are emptied together. Clearing just one would test something
         // else, as UnitInComboWithoutFactor does by leaving the text in place.
         sem(d, "FATORUN");
         d.textoUnidFator.clear();
     },
     "Unidade do fator de conversão deve ser preenchida!", "Dados Cadastrais", "FATORUN"},
    {"ZeroFactorShownAsZeroWithoutUnit",
     [](DadosValidacao &d) {
         // A factor of zero does not lift the need for a unit while the edit still shows "0";
         // compare ZeroFactorWithBlankEditExempts, where the edit is blank.
         d.produto[u"FATOR"_s] = 0.0;
         d.textoFator = u"0"_s;
         sem(d, "FATORUN");
         d.textoUnidFator.clear();
     },
     "Unidade do fator de conversão deve ser preenchida!", "Dados Cadastrais", "FATORUN"},
    {"NullFactorDoesNotExempt",
     [](DadosValidacao &d) {
         // Null is not treated as zero here: the edit is blank as in the exempt case below, yet
         // the unit is still demanded because the field holds no value at all.
         sem(d, "FATOR");
         d.textoFator.clear();
         sem(d, "FATORUN");
         d.textoUnidFator.clear();
     },
     "Unidade do fator de conversão deve ser preenchida!", "Dados Cadastrais", "FATORUN"},
    {"ZeroFactorWithBlankEditExempts",
     [](DadosValidacao &d) {
         // The exemption needs both halves: the field must be 0.0 and the edit must be blank. Then
         // the missing unit is accepted.
         d.produto[u"FATOR"_s] = 0.0;
         d.textoFator.clear();
         sem(d, "FATORUN");
         d.textoUnidFator.clear();
     },
     nullptr, "", ""},
    {"UnitInComboWithoutFactor",
     [](DadosValidacao &d) {
         // Only the field loses its unit; textoUnidFator still holds the one taken from the
         // record. The check therefore sees a unit and complains about the quantity, with FATOR as
         // the field to go to.
         sem(d, "FATORUN");
         d.produto[u"FATOR"_s] = 0.0;
         d.textoFator = u"0"_s;
     },
     "Quantidade do fator de conversão deve ser preenchida!", "Dados Cadastrais", "FATOR"},
    {"PackingUnitWithoutQuantity",
     [](DadosValidacao &d) {
         // The unit is still there, so the failure names the quantity, PE_QTD.
         sem(d, "PE_QTD");
         d.textoPeQtd.clear();
     },
     "Quantidade do padrão de encaixotamento deve ser preenchida ou ser maior que zero!",
     "Comercial", "PE_QTD"},
    {"NeitherPackingUnitNorQuantity",
     [](DadosValidacao &d) {
         // With both missing, the unit is reported before the quantity. Swapping the two checks
         // would change the message and the field given here.
         sem(d, "PE_QTD");
         d.textoPeQtd.clear();
         sem(d, "PE_UNID");
         d.textoPeUnid.clear();
     },
     "Unidade do padrão de encaixotamento deve ser preenchida!", "Comercial", "PE_UNID"},
    {"PackingUnitInFieldButNotInCombo", [](DadosValidacao &d) { d.textoPeUnid.clear(); },
     "Unidade do padrão de encaixotamento deve ser preenchida!", "Comercial", "PE_UNID"},
    {"ZeroPackingWithBlankEditExempts",
     [](DadosValidacao &d) {
         // Same exemption as for the factor: 0.0 in the field together with a blank edit means no
         // packing standard, so no unit is asked for.
         d.produto[u"PE_QTD"_s] = 0.0;
         d.textoPeQtd.clear();
         sem(d, "PE_UNID");
         d.textoPeUnid.clear();
     },
     nullptr, "", ""},
};

// Carries no state of its own; it gives the table's rows a suite name and makes each row a
// separate test.
class ProductRegisterValidation : public ::testing::TestWithParam<ValidationCase> {};

} // namespace

TEST_P(ProductRegisterValidation, FirstFailingCheckGivesItsMessagePageAndField)
{
    const ValidationCase &c = GetParam();
    // The displayed texts are filled from the record as well, so they agree with the fields until
    // the case's change separates them. That is why the change has to run after this call.
    DadosValidacao d = dadosValidacaoDoRegistro(produtoValido(), false);
    c.change(d);
    const auto failure = ValidarCamposObrigatorios(d);
    if (!c.message) {
        // The streamed part is evaluated only when the expectation fails, that is, when failure
        // holds a value, so the dereference is valid.
        EXPECT_FALSE(failure.has_value()) << failure->mensagem.toStdString();
        return;
    }
    // ASSERT rather than EXPECT: the lines below dereference failure and must not run when it is
    // empty.
    ASSERT_TRUE(failure.has_value());
    // Messages and pages contain accents and are read as UTF-8; column names are plain ASCII, for
    // which Latin-1 is enough.
    EXPECT_EQ(failure->mensagem, QString::fromUtf8(c.message));
    EXPECT_EQ(failure->pagina, QString::fromUtf8(c.page));
    EXPECT_EQ(failure->campo, QString::fromLatin1(c.field));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductRegisterValidation, ::testing::ValuesIn(kValidationCases),
                         [](const auto &info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. The index in front keeps them unique even if two cases
                             // share a name, as in 0_AllFilled.
                             return std::to_string(info.index) + "_" + info.param.name;
                         });

TEST(ProductRegister, ComposedDescriptionIsCutOrPaddedTo37ThenTheBrand)
{
    // Long texts: their first 37 characters, then the brand's first 15 at once.
    const QString longo = ComporDescricao(u" ACHOCOLATADO EM PO "_s, u"LATA REFORCADA"_s,
                                          u"CAIXA COM 24 UNIDADES"_s, u"NESTLE BRASIL LTDA"_s);
    // The trimmed parts joined by blanks take 18 + 1 + 14 + 1 = 34 characters, which leaves room
    // for "CAI" of the packaging. The brand follows with no blank between.
    EXPECT_EQ(longo, u"ACHOCOLATADO EM PO LATA REFORCADA CAI"_s + u"NESTLE BRASIL L"_s);
    // Short texts: blanks up to 37.
    const QString curto = ComporDescricao(u"ARROZ"_s, u"TIPO 1"_s, u"5KG"_s, u"TIO JOAO"_s);
    // "ARROZ TIPO 1 5KG" has 16 characters, so 21 blanks bring it to 37 and the brand starts in
    // the same column as in a long description.
    EXPECT_EQ(curto, u"ARROZ TIPO 1 5KG"_s + QString(21, u' ') + u"TIO JOAO"_s);
    EXPECT_EQ(curto.size(), 37 + 8);
    // No type: group and packaging joined by one blank.
    EXPECT_EQ(ComporDescricao(u"FEIJAO "_s, u"  "_s, u"1KG"_s, u""_s),
              u"FEIJAO 1KG"_s + QString(27, u' '));
}

TEST(ProductRegister, GeneratedCodesStartAtOneAndFollowTheHighestOfAnyCompany)
{
    Fixture f;
    {
        // No commit follows, so leaving the block rolls back whatever taking the code has written.
        db::Transaction tx(f.db());
        EXPECT_EQ(ProximoCodigoProduto(f.db()), 1);
    } // rolled back: the code is given back
    // Even codes go to company 1 and odd ones to company 2. The rows are inserted directly,
    // without asking for codes, so the next code has to be worked out from the products present.
    for (int code = 1; code <= 40; ++code)
        f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD) VALUES (?, ?)"_s,
                    {code % 2 == 0 ? 1 : 2, code});
    db::Transaction tx(f.db());
    EXPECT_EQ(ProximoCodigoProduto(f.db()), 41);
    // No product 41 was inserted between the two calls, so the highest product alone would give 41
    // again. The first call must leave a trace that the second one sees.
    EXPECT_EQ(ProximoCodigoProduto(f.db()), 42);  // a second workstation never gets 41 again
    EXPECT_TRUE(ExisteCodigoProduto(f.db(), 39)); // company 2's code counts too
    // Code 41 was handed out but no product carries it: this function looks at products, not at
    // codes taken.
    EXPECT_FALSE(ExisteCodigoProduto(f.db(), 41));
}

namespace {

void seedPriceLists(db::Database &db)
{
    // Each list covers one branch. A takes new products with 10% added, 5% maximum discount and 3%
    // commission; B takes them with no adjustment and a NULL discount; C does not take them; the
    // last belongs to company 2. A save for company 1 should therefore add two items.
    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, HAB_INC_AUTPROD, PERCREAJUSTEPADRAO,"
            " PERCDESCONTOMAXIMO, PERCCOMISSAO) VALUES (1, 'A', 'S', 10, 5, 3),"
            " (1, 'B', 'S', 0, NULL, 0), (1, 'C', 'N', 10, 5, 3), (2, 'A', 'S', 10, 5, 3)"_s);
    // Purchase values are to be kept with 2 decimals, and 'N' leaves typed codes off, so the code
    // is generated.
    db.exec(u"INSERT INTO CE_PARAMETRO (QTD_CASAS_DECIM_CUST_REPOS, HAB_DIG_COD_PROD)"
            " VALUES (2, 'N')"_s);
}

GravacaoProduto novoProduto()
{
    // Several values are chosen to be altered by the save: 10.4567 has too many decimals,
    // DT_CADASTRO carries a time, and DT_DESATIVACAO is filled although INC_ICM says 'S', active.
    // No bar code is given.
    GravacaoProduto g;
    g.novo = true;
    g.produto = produtoValido();
    g.produto.insert(u"DESCRICAO"_s, u"ARROZ"_s);
    g.produto.insert(u"VR_VENDA"_s, 20.0);
    g.produto.insert(u"VR_COMPRA"_s, 10.4567);
    g.produto.insert(u"INC_ICM"_s, u"S"_s);
    g.produto.insert(u"OBS"_s, u"safra nova"_s);
    g.produto.insert(u"DT_CADASTRO"_s, QDateTime(QDate(2026, 3, 4), QTime(15, 30)));
    g.produto.insert(u"DT_DESATIVACAO"_s, QDate(1899, 12, 30));
    // The rows differ in CFOP and UF, which together must be unique within a product. The first
    // has no IVA_ST, so rows need not all carry the same columns.
    g.linhasFiscais = {
        {{u"CFOP"_s, u"5102"_s}, {u"UF"_s, u"SP"_s}, {u"ALIQ_ICMS"_s, 18.0}},
        {{u"CFOP"_s, u"6102"_s}, {u"UF"_s, u"RJ"_s}, {u"ALIQ_ICMS"_s, 12.0}, {u"IVA_ST"_s, 35.5}},
    };
    return g;
}

} // namespace

TEST(ProductRegister, NewProductIsWrittenWithItsPriceListItemsAndFiscalRows)
{
    Fixture f;
    seedPriceLists(f.db());
    const ParametrosCadastroProduto p = lerParametrosCadastroProduto(f.db());
    const ResultadoGravacao r = GravarProduto(f.db(), p, novoProduto());
    // Stops here when nothing was saved, since the checks below would then fail one by one without
    // saying why.
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(r.codigo, 1);

    QSqlQuery prod = f.db().exec(
        u"SELECT CODBARRAS, PROCODBAR, VR_COMPRA, DT_CADASTRO, DT_DESATIVACAO, DESCRICAO"
        " FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s);
    ASSERT_TRUE(prod.next());
    // The record gave neither bar code, so both columns take the product code as text.
    EXPECT_EQ(prod.value(0).toString(), u"1"_s);
    EXPECT_EQ(prod.value(1).toString(), u"1"_s);
    // 10.4567 is rounded to 10.46, in line with the 2 decimals seeded in CE_PARAMETRO.
    EXPECT_DOUBLE_EQ(prod.value(2).toDouble(), 10.46);
    // The time is dropped: 15:30 on 4 March is stored as midnight of the same day.
    EXPECT_EQ(db::toDateTime(prod.value(3)), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_TRUE(prod.value(4).isNull()); // an active product has no deactivation date
    EXPECT_EQ(prod.value(5).toString(), u"ARROZ"_s);

    QSqlQuery item = f.db().exec(
        u"SELECT VR_VENDA, VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO, OBS, DESTAQUE, DESCONTO_MAXIMO,"
        " PER_COMISSAO, VLR_MIN FROM VD_LISTAPRECO_ITEM"
        " WHERE COD_EMP = 1 AND COD_LSTPRC = 'A' AND COD_PROD = 1"_s);
    ASSERT_TRUE(item.next());
    // The list price is the product's sale price plus the list's 10%: 20.00 × 1.10 = 22.00. The
    // next two columns hold the sale price before the adjustment, not the purchase value 10.46,
    // and the list's percentage, not the product's LUCRO of 20.
    EXPECT_DOUBLE_EQ(item.value(0).toDouble(), 22.00);
    EXPECT_DOUBLE_EQ(item.value(1).toDouble(), 20.00);
    EXPECT_DOUBLE_EQ(item.value(2).toDouble(), 10.0);
    EXPECT_EQ(item.value(3).toString(), u"S"_s);
    EXPECT_EQ(item.value(4).toString(), u"safra nova"_s);
    EXPECT_EQ(item.value(5).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(item.value(6).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(item.value(7).toDouble(), 3.0);
    // The minimum comes from the adjusted price, not from the product's own: 22.00 × (100 − 5) /
    // 100 = 20.90.
    EXPECT_DOUBLE_EQ(item.value(8).toDouble(), 20.90);
    // A list without a maximum discount: minimum 0; lists that do not take new products and
    // other companies' lists get nothing.
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT VLR_MIN FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'B'"_s)
                         .toDouble(),
                     0.0);
    // One item each for A and B of company 1; a third row would mean that C or company 2 had been
    // served.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM"_s), 2);

    QSqlQuery trib = f.db().exec(u"SELECT CFOP, UF, ALIQ_ICMS, IVA_ST FROM CE_PRODUTOS_TRIB"
                                 " WHERE COD_EMP = 1 AND COD_PROD = 1 ORDER BY CFOP"_s);
    // The rows are read in CFOP order, so 5102 for SP comes first and 6102 for RJ second, whatever
    // the order of insertion.
    ASSERT_TRUE(trib.next());
    EXPECT_EQ(trib.value(0).toString().trimmed(), u"5102"_s);
    EXPECT_DOUBLE_EQ(trib.value(2).toDouble(), 18.0);
    ASSERT_TRUE(trib.next());
    EXPECT_EQ(trib.value(1).toString(), u"RJ"_s);
    EXPECT_DOUBLE_EQ(trib.value(3).toDouble(), 35.5);
    EXPECT_FALSE(trib.next());
}

// The list's minimum keeps the half-away cent of V × (100 − D) / 100 when the kept share falls
// on half a cent: 100 − 98.76 in doubles is 1.2399999999999949, and V − V × D / 100 gave 66.49
// for 5362.50 keeping 1.24 % (66.495). Ordinary discounts are as they were.
TEST(ProductRegister, AListMinimumOnHalfACentRoundsAwayFromZero)
{
    struct Caso {
        double venda, desconto, minimo;
    };
    // The second to fourth cases also end on half a cent: 2073.50 × 3% = 62.205, 775.00 × 6.54% =
    // 50.685 and 5362.50 × 95% = 5094.375, each expected one cent up. The last, 20.00 × 95%, is
    // exact and guards against rounding up too eagerly.
    for (const Caso &c : {Caso{5362.50, 98.76, 66.50}, Caso{2073.50, 97.00, 62.21},
                          Caso{775.00, 93.46, 50.69}, Caso{5362.50, 5, 5094.38},
                          Caso{20.00, 5, 19.00}}) {
        SCOPED_TRACE(c.venda);
        // A new database for each case lets every pass insert list A and the parameter row again
        // without meeting those of the pass before.
        Fixture f;
        // The adjustment is 0, so the list price equals the product's sale price and the minimum
        // depends on the discount alone.
        f.db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, HAB_INC_AUTPROD,"
                    " PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO, PERCCOMISSAO)"
                    " VALUES (1, 'A', 'S', 0, ?, 0)"_s,
                    {c.desconto});
        f.db().exec(u"INSERT INTO CE_PARAMETRO (QTD_CASAS_DECIM_CUST_REPOS, HAB_DIG_COD_PROD)"
                    " VALUES (2, 'N')"_s);
        GravacaoProduto g = novoProduto();
        g.produto.insert(u"VR_VENDA"_s, c.venda);
        const ResultadoGravacao r =
            GravarProduto(f.db(), lerParametrosCadastroProduto(f.db()), g);
        ASSERT_TRUE(r.gravado);
        QSqlQuery item = f.db().exec(u"SELECT VR_VENDA, VLR_MIN FROM VD_LISTAPRECO_ITEM"
                                     " WHERE COD_EMP = 1 AND COD_LSTPRC = 'A' AND COD_PROD = ?"_s,
                                     {r.codigo});
        ASSERT_TRUE(item.next());
        EXPECT_DOUBLE_EQ(item.value(0).toDouble(), c.venda);
        EXPECT_DOUBLE_EQ(item.value(1).toDouble(), c.minimo);
    }
}

TEST(ProductRegister, InactiveProductKeepsTheDeactivationDateAndItsListItemsAreInactive)
{
    Fixture f;
    seedPriceLists(f.db());
    GravacaoProduto g = novoProduto();
    // INC_ICM 'N' marks the product as inactive. That is what lets the date on the next line
    // survive; with 'S' it would be stored as NULL.
    g.produto[u"INC_ICM"_s] = u"N"_s;
    g.produto[u"DT_DESATIVACAO"_s] = QDate(2026, 5, 1);
    const ResultadoGravacao r = GravarProduto(f.db(), lerParametrosCadastroProduto(f.db()), g);
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(db::toDate(f.db().scalar(u"SELECT DT_DESATIVACAO FROM CE_PRODUTOS"_s)),
              QDate(2026, 5, 1));
    // Both lists that take new products still receive their item, but marked inactive.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE ATIVO = 'N'"_s), 2);
}

TEST(ProductRegister, TypedCodesMustBeNumbers)
{
    Fixture f;
    ParametrosCadastroProduto p;
    // With typed codes on, the code comes from codigoDigitado instead of the generator.
    p.digitaCodigo = true;
    GravacaoProduto g = novoProduto();
    g.codigoDigitado = u"12A"_s;
    ResultadoGravacao r = GravarProduto(f.db(), p, g);
    // A bad code is reported through the result, with message and field, and not by an exception.
    // Nothing has been written at that point.
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(r.mensagem, u"Código do produto deve ser numérico !"_s);
    EXPECT_EQ(r.campo, u"COD_PROD"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s), 0);

    // Blanks around the number are accepted: " 77 " gives 77.
    g.codigoDigitado = u" 77 "_s;
    r = GravarProduto(f.db(), p, g);
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(r.codigo, 77);
    EXPECT_TRUE(ExisteCodigoProduto(f.db(), 77));
}

TEST(ProductRegister, AFailingStepLeavesNoProductNoListItemAndGivesTheCodeBack)
{
    Fixture f;
    seedPriceLists(f.db());
    GravacaoProduto g = novoProduto();
    g.linhasFiscais.append(g.linhasFiscais.first()); // same CFOP and UF twice
    // The repeated fiscal row makes the database refuse the save. The error reaches the caller,
    // and the product and its list items must go with it, since all of them belong to one
    // transaction.
    EXPECT_THROW(GravarProduto(f.db(), lerParametrosCadastroProduto(f.db()), g), db::DbError);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s), 0);

    const ResultadoGravacao r =
        GravarProduto(f.db(), lerParametrosCadastroProduto(f.db()), novoProduto());
    // Code 1 again: the failed save took it, and the rollback returned it, so the failure leaves
    // no gap in the numbering.
    EXPECT_EQ(r.codigo, 1);
}

namespace {

// Product 42 of company 1 heads a tree; 43 does not.
void seedExisting(db::Database &db)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA, VR_VENDA, LUCRO,"
            " OBS, PROCODBAR) VALUES (1, 42, 'CESTA', 10, 15, 50, 'velha', '789'),"
            " (1, 43, 'SAL', 2, 3, 50, 'velha', '790')"_s);
    // What makes 42 a head is standing in COD_PROD here; 43 appears just as a component, which
    // does not protect its prices.
    db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE, QTD_COMPONENTE)"
            " VALUES (1, 42, 43, 2)"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
            " VALUES (1, 42, '5102', 'SP', 18)"_s);
}

GravacaoProduto alteracao(int code, double compra)
{
    // novo is not set, and the save changes the existing row. valoresCarregados repeats the values
    // in seedExisting, so the save can tell which prices were changed since loading. Keep the two
    // in step, or an untouched price will look edited.
    GravacaoProduto g;
    g.produto = {{u"COD_EMP"_s, 1},        {u"COD_PROD"_s, code},   {u"DESCRICAO"_s, u"NOVA"_s},
                 {u"VR_COMPRA"_s, compra}, {u"VR_VENDA"_s, 15.0},   {u"LUCRO"_s, 50.0},
                 {u"OBS"_s, u"  "_s},      {u"PROCODBAR"_s, u""_s}, {u"SETOR_ABREV"_s, u"X"_s}};
    g.valoresCarregados = {{u"VR_COMPRA"_s, code == 42 ? 10.0 : 2.0},
                           {u"VR_VENDA"_s, code == 42 ? 15.0 : 3.0},
                           {u"LUCRO"_s, 50.0}};
    return g;
}

} // namespace

TEST(ProductRegister, ATreeHeadKeepsItsPricesAndSavesTheOtherChanges)
{
    Fixture f;
    seedExisting(f.db());
    // The purchase value goes from the loaded 10 to 11. That change is discarded and flagged,
    // while the description and the other fields are still saved.
    const ResultadoGravacao r =
        GravarProduto(f.db(), ParametrosCadastroProduto{}, alteracao(42, 11.0));
    ASSERT_TRUE(r.gravado);
    EXPECT_TRUE(r.arvorePreservada);
    EXPECT_EQ(avisoArvoreProdutos(),
              u"Atenção: O produto não irá sofrer alterações nos campos: Vr.Compra, Vr. Venda, "
              "Lucro, pois este produto é uma árvore de produtos!"_s);
    QSqlQuery q = f.db().exec(u"SELECT VR_COMPRA, DESCRICAO, OBS, PROCODBAR FROM CE_PRODUTOS"
                              " WHERE COD_EMP = 1 AND COD_PROD = 42"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 10.0);
    EXPECT_EQ(q.value(1).toString(), u"NOVA"_s);
    EXPECT_TRUE(q.value(2).isNull());          // blank text is written as NULL
    EXPECT_EQ(q.value(3).toString(), u"42"_s); // an empty bar code takes the code
    // The fiscal rows are replaced by the ones given (none).
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s), 0);
    // Ends the open read before the next save writes through the same connection.
    q.finish();

    // Not a tree head: the new purchase value stays, no warning.
    const ResultadoGravacao other =
        GravarProduto(f.db(), ParametrosCadastroProduto{}, alteracao(43, 2.5));
    EXPECT_FALSE(other.arvorePreservada);
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 43"_s).toDouble(), 2.5);
}

TEST(ProductRegister, DeleteTakesTheDependentRowsAndRefusesProductsWithMovements)
{
    Fixture f;
    seedExisting(f.db());
    // Both products get the same dependent rows, so the test can show that 43 keeps its own when
    // 42 goes. Table names cannot be bound as parameters, hence the arg call.
    for (const char *table : {"CE_PRODUTOS_FILIAL", "CE_ESTOQUEFILIAL"})
        f.db().exec(
            u"INSERT INTO %1 (COD_EMP, COD_FIL, COD_PROD) VALUES (1, 1, 42), (1, 1, 43)"_s.arg(
                QString::fromLatin1(table)));
    f.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD) VALUES"
                " (1, 'A', 42), (1, 'A', 43), (2, 'A', 42)"_s);
    // A single stock movement is enough to make product 43 undeletable; 42 has none.
    f.db().exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL) VALUES (1, 43, 1, 1, ?, ?, 'E', 'N', 1, 1, 1)"_s,
                {QDate(2026, 1, 2), QDate(2026, 1, 2)});

    // The refusal comes back as text and leaves the product and its list item in place. An empty
    // string means the product was deleted.
    EXPECT_EQ(ExcluirProduto(f.db(), 1, 43), mensagemProdutoComMovimentacao());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_PROD = 43"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_PROD = 43"_s), 1);

    EXPECT_EQ(ExcluirProduto(f.db(), 1, 42), QString());
    for (const char *table : {"CE_PRODUTOS", "CE_PRODUTOS_TRIB", "CE_PRODUTOS_FILIAL",
                              "CE_ESTOQUEFILIAL", "VD_LISTAPRECO_ITEM"})
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = 1 AND COD_PROD = 42"_s.arg(
                      QString::fromLatin1(table))),
                  0)
            << table;
    // Another company's product of the same code is not touched.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 2"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 43"_s), 1);
}

namespace {

void entrada(db::Database &db, double quantidade)
{
    // A retry runs the whole lambda again with a new Transaction. The earlier attempt was never
    // committed and is rolled back, so the quantity is not counted twice. Transaction and commit
    // must therefore stay inside the lambda.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        MovimentaEstoque(db, 1, 1, 43, u"UN"_s, u"E"_s, quantidade, u"ENTRADA"_s, u"TESTE"_s,
                         u"2"_s);
        tx.commit();
    });
}

// Product 43 as the register loaded it, before any movement, with its description changed.
GravacaoProduto salDoCadastro()
{
    GravacaoProduto g = alteracao(43, 2.0);
    // These zeros are the stale part: they are what the screen read before the goods arrived. A
    // save that wrote them back would wipe out the movements.
    g.produto.insert(u"ESTOQUE"_s, 0.0);
    g.produto.insert(u"EST_FISCAL"_s, 0.0);
    return g;
}

} // namespace

// Goods received while the product is open: the save keeps the stock they brought.
TEST(ProductRegister, SavingAnOpenProductKeepsTheStockMovedMeanwhile)
{
    Fixture f;
    seedExisting(f.db());
    entrada(f.db(), 5);
    entrada(f.db(), 7);
    // The record still says 0 while the table holds 5 + 7 = 12. The save has to leave both stock
    // columns alone and yet store the new description.
    const ResultadoGravacao r = GravarProduto(f.db(), ParametrosCadastroProduto{}, salDoCadastro());
    ASSERT_TRUE(r.gravado);
    QSqlQuery q = f.db().exec(u"SELECT ESTOQUE, EST_FISCAL, DESCRICAO FROM CE_PRODUTOS"
                              " WHERE COD_EMP = 1 AND COD_PROD = 43"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.0);
    EXPECT_EQ(q.value(2).toString(), u"NOVA"_s);
    // The returned record shows the stored stock, so a caller that goes on with it no longer holds
    // the stale 0.
    EXPECT_DOUBLE_EQ(r.produto.value(u"ESTOQUE"_s).toDouble(), 12.0);
}

// Two workstations: one receiving goods, the other saving the product read before either began.
TEST(ProductRegister, TwoWorkstationsMovingStockAndSavingTheProductLoseNoMovement)
{
    Fixture f;
    seedExisting(f.db());
    // Both stations loop the same number of times, to give the movements and the saves many
    // chances to overlap.
    constexpr int kVezes = 15;
    tarvo::testing::onTwoWorkstations(f.t, u"estoque e cadastro"_s,
                                      [&](int estacao, db::Database &db) {
                                          for (int i = 0; i < kVezes; ++i) {
                                              // Station 0 receives one unit per pass; the other
                                              // saves a record whose stock is 0 each time. A save
                                              // that wrote that 0 would lose every unit received
                                              // before it.
                                              if (estacao == 0)
                                                  entrada(db, 1);
                                              else
                                                  GravarProduto(db, ParametrosCadastroProduto{},
                                                                salDoCadastro());
                                          }
                                      });
    // The stock column must equal the number of entries, 15 × 1, however the two stations
    // interleave.
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_PROD = 43"_s).toDouble(),
        kVezes);
    // The movement rows are summed too: a lost entry would show here, while a wrongly overwritten
    // stock would show just in the check above.
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT SUM(QTD_FISICO) FROM CE_MOVIMENTO_ESTOQUE"
                                 " WHERE COD_PROD = 43"_s)
                         .toDouble(),
                     kVezes);
}
