/*
 * Checks the rules that an incoming movement applies before it is saved: which partner and CFOP
 * fit, what company and branch data is visible, when an alteration is refused, and how the tax
 * fields of an item are filled. MovimentoFixture gives each database test its own schema and seeds
 * two companies with overlapping codes, so that a query without its company filter returns a wrong
 * row. ItemFixture builds on it with an item in insert state and a product dataset, which
 * PreencheFiscalItem reads and fills. The expected amounts are worked out by hand from small round
 * inputs.
 */
#include "receipt/entrada/movimento_entrada.h"
#include "receipt/entrada/movimento_fiscal_item.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 (branch 1 in SP, branch 2 in MG) and company 2 with the same codes; user 7 sees
// only branch 2 when his visibility is on. Supplier 5 and customer 8 exist in both companies
// under other names.
struct MovimentoFixture {
    // Must stay declared before db, which is a reference into it; members are initialised in the
    // order of their declaration.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema}};
    db::Database &db = t.db();

    MovimentoFixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 2, 'FILIAL MG', 'MG'), (2, 1, 'OUTRA', 'RJ')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 7, 'ANA', 'ANA', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 2)"_s);
        // CFOP 5152 exists in both companies with different counterparts, 1152 and 1999, and 1202
        // in company 2 alone. Reading across companies would therefore give a visible wrong
        // answer.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " TRANSFERENCIA, COD_FISCAL_CP_TRANSF, MOV_ESTOQUE) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'N', NULL, 'S'),"
                " (1, 2, '5152', 'TRANSFERENCIA', 'S', 'N', 'S', '1152', 'S'),"
                " (2, 1, '1202', 'DEVOLUCAO OUTRA', 'E', 'S', 'N', NULL, 'S'),"
                " (2, 2, '5152', 'TRANSF OUTRA', 'S', 'N', 'S', '1999', 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ, UF, CPG) VALUES"
                " (1, 5, 'CEREAIS', '11111111000111', 'MG', 3), (2, 5, 'ALHEIO', '2', 'RJ', 4)"_s);
        // Customer 8 is stored for company 1, so looking the code up for company 2 must find
        // nothing.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CNPJ, UF, CPG) VALUES"
                " (1, 8, 'MERCADO', '33333333000133', 'SP', 2)"_s);
    }
};

// One combination of the CFOP's direction (E entry, S exit) and reversal mark, with the partner
// flag expected: F for a supplier, C for a customer.
struct CasoParceiro {
    const char *caso;
    const char *est, *estorno;
    char flag;
};

// fora is the CFOP's out-of-state mark, followed by the states of the partner and of the branch.
struct CasoUF {
    const char *fora, *parceiro, *filial;
    bool valido;
};

} // namespace

// A reversal swaps the partner: an entry normally comes from a supplier and an exit goes to a
// customer, and with the reversal mark it is the other way round.
TEST(MovimentoEntrada, TheCFOPDecidesWhetherThePartnerIsASupplierOrACustomer)
{
    const CasoParceiro casos[] = {
        {"entry, no reversal: a purchase", "E", "N", 'F'},
        {"entry with reversal: a sales return", "E", "S", 'C'},
        {"exit, no reversal: a sale", "S", "N", 'C'},
        {"exit with reversal: a return to the supplier", "S", "S", 'F'},
    };
    for (const CasoParceiro &c : casos)
        EXPECT_EQ(TipoParceiroCFOP(QString::fromLatin1(c.est), QString::fromLatin1(c.estorno)),
                  QLatin1Char(c.flag))
            << c.caso;
}

TEST(MovimentoEntrada, CFOPAndStateRule)
{
    // N asks for equal states and S for different ones. An empty mark or an empty partner state
    // leaves nothing to compare, so the CFOP is accepted.
    const CasoUF casos[] = {
        {"N", "SP", "SP", true},  {"N", "MG", "SP", false}, {"S", "MG", "SP", true},
        {"S", "SP", "SP", false}, {"N", "", "SP", true},    {"", "MG", "SP", true},
    };
    for (const CasoUF &c : casos)
        EXPECT_EQ(CFOPValidoParaUF(QString::fromLatin1(c.fora), QString::fromLatin1(c.parceiro),
                                   QString::fromLatin1(c.filial)),
                  c.valido)
            << c.fora << " " << c.parceiro;
}

TEST(MovimentoEntrada, ListsHoldOnlyTheCurrentCompanysRows)
{
    MovimentoFixture f;
    const QList<CFOPEntrada> cfops = ListaCFOPEntrada(f.db, 1);
    ASSERT_EQ(cfops.size(), 2);
    EXPECT_EQ(cfops[0].COD_FISCAL, u"1102"_s);
    EXPECT_EQ(cfops[0].MOV_ESTOQUE, u"S"_s);
    EXPECT_EQ(cfops[1].DESCRICAO, u"TRANSFERENCIA"_s);

    // Without visibility every branch of the company; with it only the user's.
    QList<FilialEntrada> filiais = ListaFiliaisMovimento(f.db, {1, 7, u"N"_s, {}});
    ASSERT_EQ(filiais.size(), 2);
    // The label is the branch code padded to three digits, a hyphen and the company name.
    EXPECT_EQ(filiais[0].Filial, u"001-MATRIZ"_s);
    EXPECT_EQ(filiais[1].UF, u"MG"_s);
    filiais = ListaFiliaisMovimento(f.db, {1, 7, u"S"_s, {}});
    ASSERT_EQ(filiais.size(), 1);
    EXPECT_EQ(filiais[0].COD_DIV, 2);

    // The transfer counterpart and the partner of company 1, never company 2's.
    EXPECT_EQ(CFOPContrapartidaTransferencia(f.db, 1, u"5152"_s), u"1152"_s);
    // 1102 exists but is no transfer, and 1202 belongs to company 2; both give a null string, so a
    // caller cannot tell the two situations apart.
    EXPECT_EQ(CFOPContrapartidaTransferencia(f.db, 1, u"1102"_s), QString());
    EXPECT_EQ(CFOPContrapartidaTransferencia(f.db, 1, u"1202"_s), QString());
    const std::optional<FornCliXML> fornecedor = LeParceiroMovimento(f.db, 1, u'F', 5);
    ASSERT_TRUE(fornecedor);
    EXPECT_EQ(fornecedor->NOME_FANTASIA, u"CEREAIS"_s);
    EXPECT_EQ(fornecedor->UF, u"MG"_s);
    // CPG is inserted as the number 3 and comes back as text.
    EXPECT_EQ(fornecedor->CPG, u"3"_s);
    EXPECT_FALSE(LeParceiroMovimento(f.db, 2, u'C', 8));
    EXPECT_EQ(LeParceiroMovimento(f.db, 1, u'C', 8)->FLAG, u"C"_s);
}

TEST(MovimentoEntrada, ACFOPWithoutFiscalTreatmentTakesTheDefaults)
{
    MovimentoFixture f;
    // Each value is the opposite of the default asserted at the end of the test, so a read that
    // fell back to the defaults would not pass for company 1's row.
    f.db.exec(
        u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESC_BASE_ICMS_ST,"
        " N_TRIB_OUTRAS_BCICMS, DESC_BASE_IPI, FRETE_BASE_IPI, IPI_BC_PISCOFINS) VALUES"
        " (1, 1, '1102', 'N', 'S', 'N', 'S', 'S'), (2, 1, '5152', 'N', 'S', 'N', 'S', 'S')"_s);
    const TratamentoFiscalEntrada com = LeTratamentoFiscalEntrada(f.db, 1, u"1102"_s);
    EXPECT_EQ(QStringList({com.DESC_BASE_ICMS_ST, com.N_TRIB_OUTRAS_BCICMS, com.DESC_BASE_IPI,
                           com.FRETE_BASE_IPI, com.IPI_BC_PISCOFINS}),
              QStringList({u"N"_s, u"S"_s, u"N"_s, u"S"_s, u"S"_s}));
    // Company 2's row of the same CFOP does not count for company 1.
    const TratamentoFiscalEntrada sem = LeTratamentoFiscalEntrada(f.db, 1, u"5152"_s);
    EXPECT_EQ(QStringList({sem.DESC_BASE_ICMS_ST, sem.N_TRIB_OUTRAS_BCICMS, sem.DESC_BASE_IPI,
                           sem.FRETE_BASE_IPI, sem.IPI_BC_PISCOFINS}),
              QStringList({u"S"_s, u"N"_s, u"S"_s, u"N"_s, u"N"_s}));
}

namespace {

// The alteration of supplier movement 301 of branch 1, dated 15/03/2026, by user 7 who holds
// the right to alter the stock movement routine.
MovimentoAlteracao alteracao301()
{
    MovimentoAlteracao m;
    m.empresa = 1;
    m.usuario = 7;
    m.apelido = u"ANA"_s;
    m.lanc = 301;
    m.filial = 1;
    m.data = QDate(2026, 3, 15);
    m.modelo = u"55"_s;
    m.flag = u"F"_s;
    m.parceiro = 5;
    // Type 1 makes the check look for a payable title of type NF, and type 2 for one of type PD.
    m.tipo = u"1"_s;
    return m;
}

// The alter right is the one that varies; the rights to insert and delete stay at S, so a refusal
// can come from ALTERAR alone.
void concedeAlteracao(db::Database &db, const char *alterar)
{
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 2, 1, 'S', ?, 'S')"_s,
            {QString::fromLatin1(alterar)});
}

} // namespace

TEST(MovimentoEntrada, AlterationChecksComeInTheirOrder)
{
    MovimentoFixture f;
    concedeAlteracao(f.db, "S");
    // A closed month, a van movement and a paid instalment all at once: the closed month first.
    f.db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
              " VALUES (1, 1, 3, 2026, 'Fechado')"_s);
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, DT_PAGTO)"
              " VALUES (1, 5, 301, 'NF', 1, ?)"_s,
              {QDate(2026, 4, 1)});
    MovimentoAlteracao m = alteracao301();
    // The movement now meets all three refusals: its date falls in the closed March 2026, its
    // model is PE and its title 301 has a paid instalment. The message shows which check runs
    // first.
    m.modelo = u"PE"_s;
    std::optional<RecusaAlteracao> r = VerificaAlteracaoMovimento(f.db, m);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem,
              u"ANA, período do lançamento com status FECHADO!\rAlteração não permitida."_s);
    EXPECT_EQ(r->tipo, u"E"_s);

    // An open month: "PE" before the paid instalment.
    m.data = QDate(2026, 4, 2);
    r = VerificaAlteracaoMovimento(f.db, m);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem,
              u"Lançamento foi gerado pela rotina de Pronta Entrega, impossível alterar!"_s);

    // Then the paid payable instalment of the movement's NF title.
    m.modelo = u"55"_s;
    r = VerificaAlteracaoMovimento(f.db, m);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Existem parcela(s) paga(s) para o título do contas a pagar vinculado"
                           " a este lançamento \r Alteração cancelada !"_s);

    // An internal movement's title is "PD": none paid, so it may go on; a customer's too.
    m.tipo = u"2"_s;
    // The paid instalment is stored as NF, so a search for a PD title does not find it.
    EXPECT_FALSE(VerificaAlteracaoMovimento(f.db, m));
    m = alteracao301();
    m.data = QDate(2026, 4, 2);
    // Number 301 and partner code 5 still match the paid instalment, but that belongs to a
    // supplier's title and must not block a customer's movement.
    m.flag = u"C"_s;
    m.obs = u"GERADO ESTORNO DE VENDA N.º 12"_s;
    EXPECT_FALSE(VerificaAlteracaoMovimento(f.db, m));
}

TEST(MovimentoEntrada, AlterationNeedsTheRightToAlter)
{
    MovimentoFixture f;
    concedeAlteracao(f.db, "N");
    // A missing right is thrown as an Error and not returned as a RecusaAlteracao, so a caller has
    // to deal with both ways of being refused.
    EXPECT_THROW(VerificaAlteracaoMovimento(f.db, alteracao301()), Error);
}

namespace {

// An item being inserted over the real CE_MOVIM_ITEM columns, and its product.
struct ItemFixture : MovimentoFixture {
    db::Dataset item{&db, db::Dataset::Kind::Client};
    db::Dataset produto{&db, db::Dataset::Kind::Client};

    ItemFixture()
    {
        // The condition is never true, so the dataset opens with the table's columns and no rows.
        // Append then puts it into the insert state that PreencheFiscalItem needs before it writes
        // anything.
        item.setSql(u"SELECT * FROM CE_MOVIM_ITEM WHERE 1 = 0"_s);
        item.Open();
        item.Append();
    }
    // Stores product 10 of company 1 with the given columns and opens it. One placeholder is added
    // for each value, so two columns give VALUES (1, 10, ?, ?); colunas and valores must have the
    // same length and order.
    void abreProduto(const QString &colunas, const QVariantList &valores)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, "_s + colunas + u") VALUES (1, 10"_s +
                    QString(u", ?"_s).repeated(int(valores.size())) + u")"_s,
                valores);
        produto.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
        produto.Open();
    }
    void valores(double qtd, double total)
    {
        item.FieldByName(u"QTD"_s).SetValue(qtd);
        item.FieldByName(u"VR_TOTAL"_s).SetValue(total);
    }
    double valor(const char *campo)
    {
        return item.FieldByName(QString::fromLatin1(campo)).AsFloat();
    }
    QString texto(const char *campo)
    {
        // Trimmed so that blanks padding a stored value do not affect the comparison.
        return item.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
    }
};

} // namespace

TEST(PreencheFiscalItem, AProductIpiRateWithoutTaxLine)
{
    ItemFixture f;
    f.abreProduto(u"IPI"_s, {10.0});
    f.valores(2, 100);
    f.item.FieldByName(u"VR_SEGURO"_s).SetValue(5.0);
    f.item.FieldByName(u"VR_DESPACESS"_s).SetValue(3.0);
    f.item.FieldByName(u"VR_DESCONTO"_s).SetValue(2.0);
    f.item.FieldByName(u"VR_FRETE"_s).SetValue(7.0);
    PreencheFiscalItem(f.db, 1, f.item, f.produto, TratamentoFiscalEntrada(), u"MG"_s, u"1102"_s);
    EXPECT_EQ(f.texto("COD_ENQUAD_IPI"), u"999"_s);
    EXPECT_EQ(f.valor("PERC_IPI"), 10.0);
    // The defaults: the discount in the base, the freight out of it.
    EXPECT_DOUBLE_EQ(f.valor("BC_IPI"), 110.0);
    EXPECT_DOUBLE_EQ(f.valor("VLR_IPI"), 11.0);
    // Neither the product nor a tax line gives a CST here, so both fields take the placeholder XX.
    EXPECT_EQ(f.texto("CST_IPI"), u"XX"_s);
    EXPECT_EQ(f.texto("CST_IPI_ENFDECLARANTE"), u"XX"_s);
}

TEST(PreencheFiscalItem, AFixedIpiPerTaxableUnitFromTheTaxLine)
{
    ItemFixture f;
    f.abreProduto(u"TIPO_INF_FISC, CST_IPI"_s, {u"1"_s, u"50"_s});
    // The line matches on product, CFOP 1102 and state MG, the same values passed to the call. Its
    // CST 49 wins over the 50 of the product.
    f.db.exec(
        u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, CST_IPI, ALIQ_IPI,"
        " VLR_PAUTA_IPI, UNID_TRIB, FATOR_QTD_TRIB) VALUES"
        " (1, 10, '1102', 'MG', 12, '49', 0, 0.5, 'LT', 12)"_s);
    f.valores(2, 30);
    PreencheFiscalItem(f.db, 1, f.item, f.produto, TratamentoFiscalEntrada(), u"MG"_s, u"1102"_s);
    EXPECT_EQ(f.texto("CST_IPI"), u"49"_s);
    // A fixed amount per unit replaces the percentage, so base and rate are zero although there is
    // IPI to pay.
    EXPECT_EQ(f.valor("BC_IPI"), 0.0);
    EXPECT_EQ(f.valor("PERC_IPI"), 0.0);
    // 2 units times the factor 12 make 24 taxable units; 24 x 0.5 = 12 of IPI, and 30 / 24 = 1.25
    // for each unit.
    EXPECT_DOUBLE_EQ(f.valor("QTD_TRIB"), 24.0);
    EXPECT_DOUBLE_EQ(f.valor("VLR_IPI"), 12.0);
    EXPECT_DOUBLE_EQ(f.valor("VLR_UNIT_TRIB"), 1.25);
    EXPECT_EQ(f.texto("UNID_TRIB"), u"LT"_s);
}

TEST(PreencheFiscalItem, AFactorOfZeroLeavesNoUnitValueToDivideBy)
{
    ItemFixture f;
    f.abreProduto(u"TIPO_INF_FISC"_s, {u"1"_s});
    f.db.exec(
        u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, CST_IPI, ALIQ_IPI,"
        " VLR_PAUTA_IPI, FATOR_QTD_TRIB) VALUES (1, 10, '1102', 'MG', 12, '49', 0, 0.5, 0)"_s);
    f.valores(2, 30);
    PreencheFiscalItem(f.db, 1, f.item, f.produto, TratamentoFiscalEntrada(), u"MG"_s, u"1102"_s);
    // 2 x 0 gives no taxable units. The unit value would be 30 / 0, so it is set to 0 instead, and
    // the IPI of 0 x 0.5 is 0 too.
    EXPECT_EQ(f.valor("QTD_TRIB"), 0.0);
    EXPECT_EQ(f.valor("VLR_UNIT_TRIB"), 0.0);
    EXPECT_EQ(f.valor("VLR_IPI"), 0.0);
}

TEST(PreencheFiscalItem, PisAndCofinsFromTheProductAndTheTreatment)
{
    ItemFixture f;
    f.abreProduto(u"IPI, ALIQ_PIS, CST_PIS, ALIQ_COFINS, CST_COFINS, ORIG_MERC"_s,
                  {10.0, 1.65, u"50"_s, 7.6, u"50"_s, u"0"_s});
    f.valores(1, 100);
    f.item.FieldByName(u"VR_FRETE"_s).SetValue(10.0);
    TratamentoFiscalEntrada t;
    // Puts the IPI into the PIS and COFINS base. The other marks keep their defaults, so the
    // freight stays out of the IPI's own base and the IPI is 10, not 11.
    t.IPI_BC_PISCOFINS = u"S"_s;
    PreencheFiscalItem(f.db, 1, f.item, f.produto, t, u"MG"_s, u"1102"_s);
    // The IPI (10 % of 100) joins the base of 100 + 10 of freight.
    EXPECT_DOUBLE_EQ(f.valor("BC_PIS"), 120.0);
    // 1.65 % of 120 is 1.98, and 7.6 % of the same base is 9.12 for COFINS.
    EXPECT_DOUBLE_EQ(f.valor("VR_PIS"), 1.98);
    EXPECT_DOUBLE_EQ(f.valor("BC_COFINS"), 120.0);
    EXPECT_DOUBLE_EQ(f.valor("VR_COFINS"), 9.12);
    EXPECT_EQ(f.texto("CST_PIS"), u"50"_s);
    EXPECT_EQ(f.texto("ORIG_MERC"), u"0"_s);
}

TEST(PreencheFiscalItem, APisRateOfZeroKeepsTheBaseAndClearsTheValue)
{
    ItemFixture f;
    f.abreProduto(u"ALIQ_PIS"_s, {1.65});
    f.valores(1, 100);
    // A zero already on the item counts as a rate and is not replaced by the product's 1.65. The
    // base of 80 stays, while the old value of 1.32 (1.65 % of 80) must go to 0.
    f.item.FieldByName(u"ALIQ_PIS"_s).SetValue(0.0);
    f.item.FieldByName(u"BC_PIS"_s).SetValue(80.0);
    f.item.FieldByName(u"VR_PIS"_s).SetValue(1.32);
    PreencheFiscalItem(f.db, 1, f.item, f.produto, TratamentoFiscalEntrada(), u"MG"_s, u"1102"_s);
    EXPECT_EQ(f.valor("BC_PIS"), 80.0);
    EXPECT_EQ(f.valor("VR_PIS"), 0.0);
    // The product has no COFINS rate and the item had none either, so the field is left NULL and
    // not set to zero.
    EXPECT_TRUE(f.item.FieldByName(u"VR_COFINS"_s).IsNull());
}

TEST(PreencheFiscalItem, ARecordNotBeingEditedIsLeftAsItIs)
{
    ItemFixture f;
    f.abreProduto(u"IPI"_s, {10.0});
    // Ends the insert, which leaves the dataset with no record. The call must then return without
    // writing a field or starting a new row.
    f.item.Cancel();
    PreencheFiscalItem(f.db, 1, f.item, f.produto, TratamentoFiscalEntrada(), u"MG"_s, u"1102"_s);
    EXPECT_TRUE(f.item.IsEmpty());
}
