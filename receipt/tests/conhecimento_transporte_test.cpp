// The freight bill: its save checks, the apportionment of its freight over the goods entries it
// covers, its payable title, and its deletion.

#include "receipt/entrada/conhecimento_transporte.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <array>
#include <functional>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1 in SP; carrier 7 in SP, carrier 8 in MG. CFOP 1352 (inside the state,
// generates accounts), 2352 (outside), 5352 an outgoing one. Terms: 5 30 %/70 % at 30/60 days;
// 6 shares above 100 %.
// Goods entries: 100 (one item of 600.00), 101 (one of 400.00), 102 (three of 100.00), 103 (book
// value 0). Product 10 costs 6.60 per unit, product 11 4.00.
struct ConhecimentoFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                    inventory::registerInventorySchema, payables::registerPayablesSchema,
                    receivables::registerReceivablesSchema, stock::registerStockSchema,
                    commissions::registerCommissionsSchema, receipt::registerReceiptSchema}};
    // Refers into t, which is declared first and so is built before it.
    db::Database &db = t.db();

    ConhecimentoFixture()
    {
        // The fixed clock shows the same day as the bills made by conhecimento, so the results do
        // not depend on the day the tests run.
        db.setFixedClock(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CONTA_RESULTADO_RED)"
                " VALUES (1, 7, 'TRANSPORTES', 'SP', 0), (1, 8, 'MINEIRA', 'MG', 0)"_s);
        // EST tells incoming from outgoing operations and FORA_ESTADO inside from outside the
        // state. The check cases fail 5352 on the first and 1352 with the MG carrier on the
        // second.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, CONTAS,"
                " FORA_ESTADO) VALUES (1, 1, '1352', 'FRETE', 'E', 'S', 'N'),"
                " (1, 2, '2352', 'FRETE FORA', 'E', 'S', 'S'),"
                " (1, 3, '5352', 'FRETE SAIDA', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 5, '30 70'),"
                " (1, 6, 'DEMAIS')"_s);
        // Term 6 adds up to 160 %, which makes the title fail after the bill has been accepted;
        // FailingTitleLeavesNoFreightBill relies on it.
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 5, 1, 30, 30), (1, 5, 2, 70, 60), (1, 6, 1, 80, 30),"
                " (1, 6, 2, 80, 60)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 10, 'ARROZ', 'UN', 6.6), (1, 11, 'FEIJAO', 'UN', 4)"_s);
        // Tax lines with no accounting account of their own: the entries keep the supplier's.
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS) VALUES"
                " (1, 10, '1102', 'SP', 18), (1, 11, '1102', 'SP', 18)"_s);
        // These four entries are the rows that the tests count in CE_MOVIM: a failed save must
        // leave exactly 4.
        entrada(100, 1001, {600});
        entrada(101, 1002, {400});
        entrada(102, 1003, {100, 100, 100});
        entrada(103, 1004, {0});
    }

    // Inserts one goods entry with an item per value, numbered from 1. The values go to
    // VR_LV_CONTABIL, the weight by which freight is later shared out.
    void entrada(int lanc, int doc, const std::vector<double> &valores)
    {
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, DATA, MODELO)"
                " VALUES (1, ?, 1, 7, ?, ?, '55')"_s,
                {lanc, doc, QDate(2025, 1, 5)});
        int item = 0;
        for (double v : valores)
            db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD,"
                    " VR_LV_CONTABIL, COD_FIL_EST_FISICO) VALUES (1, ?, ?, '10', 100, ?, 1)"_s,
                    {lanc, ++item, v});
    }

    // A bill that passes every check as it stands, so a test changes just what it is about.
    // Freight type 0 with term 5 produces a payable; tests that want none set type 9.
    static ConhecimentoTransporte conhecimento(double valor, std::vector<int> entradas = {})
    {
        ConhecimentoTransporte c;
        c.empresa = 1;
        c.filial = 1;
        c.fornecedor = 7;
        c.data = c.emissao = c.saida = QDate(2025, 1, 10);
        c.doc = 555;
        // Holds 43 digits; the check digit appended next completes the 44 that the key check asks
        // for.
        c.chave = u"3525011234567800019557001000000123100000123"_s;
        c.chave += QString::number(nfe_digito(c.chave));
        c.cfop = u"1352"_s;
        c.cpg = 5;
        c.tipoFrete = u"0"_s;
        c.natFrete = u"2"_s;
        c.vrProdutos = valor;
        c.cst = u"00-Tributada integralmente"_s;
        c.cstPis = u"50"_s;
        for (int e : entradas)
            c.vinculos.push_back({1, e, e + 900});
        return c;
    }
    static int nfe_digito(const QString &d43);

    // A NULL comes back as 0 here, so tests that must tell "no freight" from "zero freight" call
    // scalar and isNull themselves.
    double valor(const QString &sql, const QVariantList &p = {})
    {
        return db.scalar(sql, p).toDouble();
    }
    // Counts the whole table, fixture rows included. The table name is joined into the SQL, since
    // a name cannot be bound as a parameter.
    int conta(const QString &tabela)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
};

// Worked on the digits 123: 3x2 + 2x3 + 1x4 = 16, remainder 5, digit 6. The weight returns to 2
// after 9, so the ninth digit from the right weighs the same as the first.
int ConhecimentoFixture::nfe_digito(const QString &d43)
{
    // Module 11, weights 2 to 9 from the right; remainders 0 and 1 give 0.
    int soma = 0, peso = 2;
    for (int i = d43.size() - 1; i >= 0; --i) {
        soma += d43.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

TEST(ConhecimentoChave, KeyOnlyCheckedOnTheElectronicModel)
{
    const QString d43 = u"3525011234567800019557001000000123100000123"_s;
    const QString valida = d43 + QString::number(ConhecimentoFixture::nfe_digito(d43));
    // One more than the right digit, modulo 10: it is sure to differ and remains a single digit,
    // so the length check passes and the digit check alone can refuse it.
    const QString errada =
        d43 + QString::number((ConhecimentoFixture::nfe_digito(d43) + 1) % 10);
    // An empty optional means the key is accepted. The same 43-digit key is refused for model 57
    // and accepted for 08, so the model decides whether the key is looked at.
    const struct {
        const char *modelo;
        QString chave;
        std::optional<QString> esperado;
    } casos[] = {
        {"57", d43, u"Chave fiscal eletrônica deve possuir 44 dígitos!"_s},
        {"08", d43, std::nullopt},
        {"57", valida, std::nullopt},
        {"57", QString(), u"Informe a chave fiscal eletrônica!"_s},
        {"57", errada,
         u"Chave fiscal eletrônica inválida! O dígito verificador da chave não confere!"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaChaveConhecimento(QString::fromLatin1(c.modelo), c.chave), c.esperado)
            << c.modelo << " " << c.chave.toStdString();
}

// The first two cases also take away the supplier, yet must report the CFOP: this fixes the order
// of the checks, since a bill with several faults shows one message.
TEST(ConhecimentoChecks, FirstFailingCheckInOrder)
{
    ConhecimentoFixture f;
    const struct {
        const char *nome;
        std::function<void(ConhecimentoTransporte &)> muda;
        QString mensagem;
    } casos[] = {
        {"sem CFOP", [](auto &c) { c.cfop.clear(); c.fornecedor = 0; }, u"Informe o CFOP!"_s},
        {"CFOP de saída", [](auto &c) { c.cfop = u"5352"_s; c.fornecedor = 0; },
         u"CFOP não é válido para esta operação! Escolha um CFOP de entrada!"_s},
        {"sem fornecedor", [](auto &c) { c.fornecedor = 0; }, u"Informe o fornecedor!"_s},
        {"UF", [](auto &c) { c.fornecedor = 8; },
         u"CFOP do lançamento não é válido para a UF do Fornecedor!"_s},
        {"complemento sem referência", [](auto &c) { c.tipoCte = u"1"_s; },
         u"Tipo de CTe utilizado necessita de um CTe de referência!"_s},
        {"emissão depois", [](auto &c) { c.emissao = c.data.addDays(1); },
         u"A data de aquisição/prestação do serviço não pode ser menor que a data da emissão do"
         " documento!"_s},
        {"valor zero", [](auto &c) { c.vrProdutos = 0; }, u"Informe o valor total do lançamento!"_s},
        {"CST 20 sem redução", [](auto &c) { c.cst = u"20-Com redução"_s; },
         u"Quando utilizada a CST 20 ou 70 é necessário informar redução da base de cálculo!"_s},
        {"linha do boleto curta",
         [](auto &c) {
             // Charging by slip has to be switched on for the line to matter; the line given has
             // 43 digits, one fewer than the one saved in the title test.
             c.cobranca = u"S"_s;
             c.codBarras = u"2379012345678901234567890123456789012345678"_s;
         },
         u", a quantidade de caracteres é inválida para a Linha Digitável do boleto!\n"
         "Por favor, digite um código válido."_s},
        {"CST 00 com redução", [](auto &c) { c.redBase = 10; },
         u"Não é permitido ter redução da base de cálculo quando utilizada uma CST diferente de"
         " 20 ou 70!"_s},
    };
    for (const auto &caso : casos) {
        // Each case starts from a new valid bill, so no change carries over into the next case.
        ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(100);
        caso.muda(c);
        const auto r = ValidaConhecimento(f.db, c);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(r.has_value()) << caso.nome;
        EXPECT_EQ(r->mensagem, caso.mensagem) << caso.nome;
    }
    // The unchanged bill passes, which proves that the refusals above come from the change made in
    // each case.
    EXPECT_FALSE(ValidaConhecimento(f.db, ConhecimentoFixture::conhecimento(100)).has_value());
}

TEST(ConhecimentoPisCofins, RateTimesValueToTheCent)
{
    // 1234.56 x 1.65 % = 20.37024, cut to 20.37. A zero COFINS rate gives a zero base as well, not
    // the value of the bill.
    const PisCofins a = CalculaPisCofins(1234.56, 1.65, 0);
    EXPECT_DOUBLE_EQ(a.vrPis, 20.37);
    EXPECT_DOUBLE_EQ(a.bcPis, 1234.56);
    EXPECT_DOUBLE_EQ(a.vrCofins, 0);
    EXPECT_DOUBLE_EQ(a.bcCofins, 0);
}

// Where the transport began and ended: the CT-e's own towns, else from the partner of the first
// entry the bill covers (the carrier's town when it covers none) to the branch, the other way
// round for a sale's freight. The save keeps them, and an upgrade fills a bill stored without.
TEST(ConhecimentoMunicipios, FromTheCteOrElseTheParties)
{
    ConhecimentoFixture f;
    // Partners point to these rows by COD_CID; the towns compared below are their IBGE codes.
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE) VALUES"
              " (1, 20, 'CAMPINAS', 'SP', 3509502), (1, 21, 'SANTOS', 'SP', 3548500),"
              " (1, 22, 'SOROCABA', 'SP', 3552205)"_s);
    f.db.exec(u"UPDATE TDIVISAO SET COD_CID_IBGE = 3550308 WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    f.db.exec(u"UPDATE TFORNECEDOR SET CIDADE = 20 WHERE COD_EMP = 1 AND COD_FORN = 7"_s);
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CIDADE) VALUES"
              " (1, 9, 'ATACADO', 'SP', 21)"_s);
    // Customer 9 shares its number with supplier 9 but lives in another town, so the result
    // reveals which register was read.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CIDADE) VALUES (1, 9, 22)"_s);
    f.db.exec(u"UPDATE CE_MOVIM SET COD_FORN = 9 WHERE COD_EMP = 1 AND LANC IN (101, 102)"_s);
    // Flag C marks the entry as a customer's return, so its partner code 9 must be looked up among
    // the customers.
    f.db.exec(u"UPDATE CE_MOVIM SET FLAG = 'C' WHERE COD_EMP = 1 AND LANC = 102"_s);
    const int campinas = 3509502, santos = 3548500, sorocaba = 3552205, filial = 3550308;
    // Entries 102 and 101 give the town of 101, so the first entry is the lowest number and not
    // the first in the list. Natures 0 and 1 run from the branch to the partner, 2 and 3 towards
    // the branch. A zero town means the CT-e gave none; each end is filled on its own, so a known
    // origin survives beside a missing destination.
    const struct {
        const char *nome;
        std::vector<int> entradas;
        const char *natureza;
        int origemCte, destinoCte;
        std::pair<int, int> esperado;
    } casos[] = {
        {"sem entradas: do transportador à filial", {}, "2", 0, 0, {campinas, filial}},
        {"do fornecedor da entrada", {101}, "2", 0, 0, {santos, filial}},
        {"da primeira entrada", {102, 101}, "3", 0, 0, {santos, filial}},
        {"devolução: do cliente", {102}, "2", 0, 0, {sorocaba, filial}},
        {"frete de venda: da filial", {}, "0", 0, 0, {filial, campinas}},
        {"frete de venda pelo adquirente", {101}, "1", 0, 0, {filial, santos}},
        {"os do CT-e", {101}, "2", 1100015, 1100023, {1100015, 1100023}},
        {"só a origem no CT-e", {}, "2", 1100015, 0, {1100015, filial}},
    };
    for (const auto &caso : casos) {
        ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(100, caso.entradas);
        c.natFrete = QString::fromLatin1(caso.natureza);
        c.munOrigem = caso.origemCte;
        c.munDestino = caso.destinoCte;
        EXPECT_EQ(MunicipiosConhecimento(f.db, c), caso.esperado) << caso.nome;
    }

    // The bill is saved without towns, so the values read back must have been worked out by the
    // save itself.
    const ResultadoConhecimento r =
        SalvaConhecimento(f.db, ConhecimentoFixture::conhecimento(100, {101}), u"ANA"_s);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_EQ(LeConhecimento(f.db, 1, r.lanc)->munOrigem, santos);
    EXPECT_EQ(LeConhecimento(f.db, 1, r.lanc)->munDestino, filial);
    // Puts the bill in the state of one stored without towns, which
    // CompletaMunicipiosConhecimentos then has to fill with the same values as the save.
    f.db.exec(u"UPDATE CE_MOVIM SET COD_MUN_ORIG = NULL, COD_MUN_DEST = NULL WHERE LANC = ?"_s,
              {r.lanc});
    CompletaMunicipiosConhecimentos(f.db);
    EXPECT_EQ(f.valor(u"SELECT COD_MUN_ORIG FROM CE_MOVIM WHERE LANC = ?"_s, {r.lanc}), santos);
    EXPECT_EQ(f.valor(u"SELECT COD_MUN_DEST FROM CE_MOVIM WHERE LANC = ?"_s, {r.lanc}), filial);
    // the goods entries are no freight bills: left as they are
    EXPECT_TRUE(f.db.scalar(u"SELECT COD_MUN_ORIG FROM CE_MOVIM WHERE LANC = 101"_s).isNull());
}

TEST(ConhecimentoRateio, SharesByBookValueAtFourDecimals)
{
    ConhecimentoFixture f;
    ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(100, {100, 101});
    // Type 9 leaves the payables out, so this test is about the shares alone.
    c.tipoFrete = u"9"_s;
    const ResultadoConhecimento r = SalvaConhecimento(f.db, c, u"ANA"_s);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    const QString item = u"SELECT VR_FRETE_CTE FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = ?"
                         " AND ITEM = ?"_s;
    const QString cab = u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"_s;
    // The weight is the book value over all linked entries: 100 x 600 / 1000 = 60 and 100 x 400 /
    // 1000 = 40.
    EXPECT_DOUBLE_EQ(f.valor(item, {100, 1}), 60.0);
    EXPECT_DOUBLE_EQ(f.valor(item, {101, 1}), 40.0);
    EXPECT_DOUBLE_EQ(f.valor(cab, {100}), 60.0);
    EXPECT_DOUBLE_EQ(f.valor(cab, {101}), 40.0);
    // The freight bill itself: one header and its freight line, no title for type 9.
    EXPECT_EQ(f.db.scalar(u"SELECT PRODUTO FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = ?"_s,
                          {r.lanc})
                  .toString()
                  .trimmed(),
              u"999999"_s);
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s), 0);

    ConhecimentoTransporte tres = ConhecimentoFixture::conhecimento(100, {102});
    // Gives the second bill a number of its own, as both are issued by the same carrier on the
    // same day.
    tres.doc = 556;
    tres.tipoFrete = u"9"_s;
    ASSERT_TRUE(SalvaConhecimento(f.db, tres, u"ANA"_s).gravado);
    for (int i = 1; i <= 3; ++i)
        EXPECT_DOUBLE_EQ(f.valor(item, {102, i}), 33.3333) << i;
    // The header is the sum of its rounded items, 3 x 33.3333. The missing 0.0001 is not pushed
    // onto any item, so header and items agree with each other rather than with the bill's 100.
    EXPECT_DOUBLE_EQ(f.valor(cab, {102}), 99.9999);
}

TEST(ConhecimentoRateio, EntriesWorthNothingAreRefusedAndNothingStays)
{
    ConhecimentoFixture f;
    // Entry 103 has a total book value of 0, so there is no proportion by which to share the
    // freight.
    ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(100, {103});
    c.tipoFrete = u"9"_s;
    const ResultadoConhecimento r = SalvaConhecimento(f.db, c, u"ANA"_s);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro ao ratear valor do Conhecimento de Transporte"_s))
        << r.mensagem.toStdString();
    EXPECT_EQ(f.conta(u"CE_MOVIM_VINC_CTE"_s), 0);
    // Only the fixture's four entries remain: the header and links of the refused bill must not
    // survive the error.
    EXPECT_EQ(f.conta(u"CE_MOVIM"_s), 4);
}

TEST(ConhecimentoTitulo, IssuersFreightBecomesTheCarriersPayable)
{
    ConhecimentoFixture f;
    ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(200);
    c.cobranca = u"S"_s;
    // The blanks at both ends are there to be removed: the title must hold the 44 digits alone.
    c.codBarras = u" 23790123456789012345678901234567890123456789 "_s;
    const ResultadoConhecimento r = SalvaConhecimento(f.db, c, u"ANA"_s);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    QSqlQuery t = f.db.exec(u"SELECT TITULO, TIPO_TITULO, VR_TOTAL, COD_BARRAS FROM CP_TITULOS"
                            " WHERE COD_EMP = 1 AND COD_FORN = 7"_s);
    ASSERT_TRUE(t.next());
    // Title and instalments carry the bill's own entry number, the thread by which a deletion or
    // alteration can find them again.
    EXPECT_EQ(t.value(0).toInt(), r.lanc);
    EXPECT_EQ(t.value(1).toString().trimmed(), u"NF"_s);
    EXPECT_DOUBLE_EQ(t.value(2).toDouble(), 200.0);
    EXPECT_EQ(t.value(3).toString(), u"23790123456789012345678901234567890123456789"_s);
    QSqlQuery p = f.db.exec(u"SELECT PARCELA, VR_PARCELA, COD_TITULO, TIPO FROM CP_PARCELAS"
                            " ORDER BY PARCELA"_s);
    std::vector<double> parcelas;
    while (p.next()) {
        EXPECT_EQ(p.value(2).toInt(), r.lanc);
        EXPECT_EQ(p.value(3).toString().trimmed(), u"NF"_s);
        parcelas.push_back(p.value(1).toDouble());
    }
    // Term 5 splits 200 into 30 % and 70 %. The query sorts by PARCELA, so the order of the vector
    // is certain.
    EXPECT_EQ(parcelas, (std::vector<double>{60.0, 140.0}));
}

TEST(ConhecimentoTitulo, FailingTitleLeavesNoFreightBill)
{
    ConhecimentoFixture f;
    // Linked to entry 100 so that the test can also see that the freight share is taken back when
    // the title fails.
    ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(200, {100});
    c.cpg = 6; // shares above 100 %
    const ResultadoConhecimento r = SalvaConhecimento(f.db, c, u"ANA"_s);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.mensagem.startsWith(
        u"Não foi possível inserir o título no contas a pagar! Msg.Original:"_s))
        << r.mensagem.toStdString();
    EXPECT_EQ(f.conta(u"CE_MOVIM"_s), 4);
    EXPECT_EQ(f.conta(u"CE_MOVIM_VINC_CTE"_s), 0);
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s), 0);
    // NULL and not 0: the entry must look as if no freight bill had ever touched it.
    EXPECT_TRUE(f.db.scalar(u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 100"_s)
                    .isNull());
}

TEST(ConhecimentoExclusao, OtherBillsFreightIsSpreadAgain)
{
    ConhecimentoFixture f;
    ConhecimentoTransporte a = ConhecimentoFixture::conhecimento(30, {100});
    // The first bill produces no title, so the one title in the database belongs to the second and
    // must be gone after its deletion.
    a.tipoFrete = u"9"_s;
    const int lancA = SalvaConhecimento(f.db, a, u"ANA"_s).lanc;
    ConhecimentoTransporte b = ConhecimentoFixture::conhecimento(50, {100});
    b.doc = 557;
    const ResultadoConhecimento rb = SalvaConhecimento(f.db, b, u"ANA"_s);
    ASSERT_TRUE(rb.gravado) << rb.mensagem.toStdString();
    const QString cab = u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 100"_s;
    // Both bills' freight: 30.00 + 50.00.
    EXPECT_DOUBLE_EQ(f.valor(cab), 80.0);
    // The last argument is the bill to leave out: asked about entry 100 without the second bill,
    // the answer is the first.
    EXPECT_EQ(ConhecimentoQueCobreEntrada(f.db, 1, 100, rb.lanc), lancA);

    const ResultadoConhecimento ex = ExcluiConhecimento(f.db, 1, rb.lanc);
    ASSERT_TRUE(ex.gravado) << ex.mensagem.toStdString();
    // The deletion works the entry out again from the bills that remain; clearing it would have
    // lost the first bill's 30.00.
    EXPECT_DOUBLE_EQ(f.valor(cab), 30.0);
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s), 0);
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s), 0);
    EXPECT_FALSE(LeConhecimento(f.db, 1, rb.lanc).has_value());
    ASSERT_TRUE(LeConhecimento(f.db, 1, lancA).has_value());
    // The other bill keeps its link as well, so it still counts when the entry is next worked out.
    EXPECT_EQ(LeConhecimento(f.db, 1, lancA)->vinculos.size(), 1u);
}

TEST(ConhecimentoExclusao, PaidInstalmentRefusesAlterationAndDeletion)
{
    ConhecimentoFixture f;
    const ResultadoConhecimento r =
        SalvaConhecimento(f.db, ConhecimentoFixture::conhecimento(200, {100}), u"ANA"_s);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    // Paying one of the two instalments is enough to lock the whole bill.
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = ? WHERE PARCELA = 1"_s, {QDate(2025, 2, 9)});
    const QString msg = u"Existem parcela(s) paga(s) para o título do contas a pagar vinculado a"
                        " este lançamento. Alteração não permitida!"_s;
    // The deletion must give the same text as the question asked before an alteration, so both are
    // held against one string.
    EXPECT_EQ(RecusaAlteracaoConhecimento(f.db, 1, r.lanc), msg);
    const ResultadoConhecimento ex = ExcluiConhecimento(f.db, 1, r.lanc);
    EXPECT_FALSE(ex.gravado);
    EXPECT_EQ(ex.mensagem, msg);
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s), 1);
    // The refused deletion changes nothing: entry 100, the only one linked, still carries the full
    // 200.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE COD_EMP = 1 AND"
                             " LANC = 100"_s),
                     200.0);
}

TEST(ConhecimentoAlteracao, AlteringRewritesTitleAndFreight)
{
    ConhecimentoFixture f;
    ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(200, {100});
    const ResultadoConhecimento r = SalvaConhecimento(f.db, c, u"ANA"_s);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    // Carrying the number of the saved bill turns the next save into an alteration of it instead
    // of a new bill.
    c.lanc = r.lanc;
    c.vrProdutos = 100;
    c.natFrete = u"9"_s;
    // Moves the freight to another entry: the old one must lose its share (NULL again) and the new
    // one receive all of the 100.
    c.vinculos = {{1, 101, 1002}};
    const ResultadoConhecimento a = SalvaConhecimento(f.db, c, u"BIA"_s);
    ASSERT_TRUE(a.gravado) << a.mensagem.toStdString();
    EXPECT_TRUE(f.db.scalar(u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE COD_EMP = 1 AND"
                            " LANC = 100"_s)
                    .isNull());
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE COD_EMP = 1 AND"
                             " LANC = 101"_s),
                     100.0);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_TOTAL FROM CP_TITULOS"_s), 100.0);
    // Still two instalments: those of the first save are replaced, not added to.
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s), 2);
    QSqlQuery h = f.db.exec(u"SELECT FISCAL, USUARIO_INC, USUARIO_ALT FROM CE_MOVIM WHERE"
                            " COD_EMP = 1 AND LANC = ?"_s,
                            {r.lanc});
    ASSERT_TRUE(h.next());
    // The bill was altered to nature 9 and now reads N in FISCAL.
    EXPECT_EQ(h.value(0).toString().trimmed(), u"N"_s);
    // An alteration keeps the user who entered the bill and records the second one beside it.
    EXPECT_EQ(h.value(1).toString().trimmed(), u"ANA"_s);
    EXPECT_EQ(h.value(2).toString().trimmed(), u"BIA"_s);
}

TEST(ConhecimentoPlanos, SaveAndDeletionReadNoBigTableWhole)
{
    ConhecimentoFixture f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoConhecimento r =
        SalvaConhecimento(f.db, ConhecimentoFixture::conhecimento(200, {100, 101}), u"ANA"_s);
    // A second bill on entry 100, so that deleting the first has to read the other's freight and
    // spread it again; those statements are recorded too.
    ConhecimentoTransporte outro = ConhecimentoFixture::conhecimento(50, {100});
    outro.doc = 558;
    const ResultadoConhecimento r2 = SalvaConhecimento(f.db, outro, u"ANA"_s);
    const ResultadoConhecimento ex = ExcluiConhecimento(f.db, 1, r.lanc);
    // Detached before the recorder goes out of scope: it is declared after the fixture and
    // destroyed first, and the plan queries below should not be recorded either.
    f.db.setStatementRecorder(nullptr);
    // A save that stopped early would have recorded few statements, and the scan check would pass
    // without having looked at much.
    ASSERT_TRUE(r.gravado && r2.gravado && ex.gravado)
        << r.mensagem.toStdString() << r2.mensagem.toStdString() << ex.mensagem.toStdString();
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
}

// A company of 3,000 suppliers of five cities and 3,000 customers of twenty sellers: the save's
// checks, towns and title read the carrier, and the first linked entry's returning customer, by
// their codes, never analysed, in the first run's plan and the reused one, and analysed. By the
// company alone every index of a register led by it ties with the key, and the cities' or
// sellers' (a level shallower) was read whole for one partner.
TEST(ConhecimentoPlanos, TheCarrierIsReadByItsCode)
{
    ConhecimentoFixture f;
    // Starts at 10 so that the new codes do not collide with suppliers 7 and 8 of the fixture.
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 10 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "_s;
    f.db.exec(n + u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE,"
                  " UF) SELECT 1, I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5, 'MG' FROM N"_s);
    // Spreads the fixture's own suppliers over the same five cities; carrier 7 lands in city 2.
    f.db.exec(u"UPDATE TFORNECEDOR SET CIDADE = COD_FORN % 5 WHERE COD_FORN < 10"_s);
    f.db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA,"
                  " VENDEDOR, CIDADE) SELECT 1, I, 'CLIENTE LTDA', 'CLIENTE', I % 20, I % 5"
                  " FROM N"_s);
    // Turns entry 100, the first of the two linked, into a return by customer 1500, so the save
    // also has to read one row of the large customer register.
    f.db.exec(u"UPDATE CE_MOVIM SET FLAG = 'C', COD_FORN = 1500 WHERE COD_EMP = 1"
              " AND LANC = 100"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoConhecimento r =
        SalvaConhecimento(f.db, ConhecimentoFixture::conhecimento(200, {100, 101}), u"ANA"_s);
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    std::vector<db::RecordedStatement> doTransportador;
    // Keeps just the statements that name one of the two registers; the plans of the others are
    // not the subject here.
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s) || st.sql.contains(u"TCLIENTES"_s))
            doTransportador.push_back(st);
    // Guards against an empty check: with no statements collected, both plan checks below would
    // have nothing to report.
    ASSERT_GE(doTransportador.size(), 3u);
    const QStringList fornecedores{u"TFORNECEDOR"_s, u"TCLIENTES"_s};
    // Must come before updateStatistics: it judges the plans chosen without statistics, a state
    // that cannot be seen once the tables are analysed.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(f.db, doTransportador, fornecedores),
        "carrier");
    // The same statements are judged again, now with the row counts and value spreads known to the
    // planner.
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.db, doTransportador, fornecedores),
        "carrier, analysed");
}

TEST(ConhecimentoDuasEstacoes, SavesAndDeletionsAtOnceStayWhole)
{
    // The test needs two connections writing at the same moment, so on another database it is
    // skipped rather than passed.
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once: PostgreSQL";
    ConhecimentoFixture f;
    ConhecimentoTransporte base = ConhecimentoFixture::conhecimento(200, {102});
    const ResultadoConhecimento primeiro = SalvaConhecimento(f.db, base, u"ANA"_s);
    ASSERT_TRUE(primeiro.gravado) << primeiro.mensagem.toStdString();
    std::array<ResultadoConhecimento, 2> salvos;
    tarvo::testing::onTwoWorkstations(f.t, u"frete"_s, [&](int n, db::Database &db) {
        // Each workstation gets its own entry (100 or 101) and document number, so the two saves
        // compete for new numbers and not for the same goods.
        ConhecimentoTransporte c = ConhecimentoFixture::conhecimento(100, {100 + n});
        c.doc = 600 + n;
        // Each side writes to its own slot of the array, so the results need no lock; they are
        // read after both have finished.
        salvos[size_t(n)] = SalvaConhecimento(db, c, u"ANA"_s);
    });
    ASSERT_TRUE(salvos[0].gravado) << salvos[0].mensagem.toStdString();
    ASSERT_TRUE(salvos[1].gravado) << salvos[1].mensagem.toStdString();
    EXPECT_NE(salvos[0].lanc, salvos[1].lanc);
    // The title of the first bill and one for each of the two saved together.
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s), 3);

    // Both workstations delete the first freight bill: it goes once, with its title.
    std::array<ResultadoConhecimento, 2> excluidos;
    tarvo::testing::onTwoWorkstations(f.t, u"frete"_s, [&](int n, db::Database &db) {
        excluidos[size_t(n)] = ExcluiConhecimento(db, 1, primeiro.lanc);
    });
    // Exactly one deletion reports success. The other finds the bill gone and must say so instead
    // of claiming the deletion as its own.
    EXPECT_EQ(int(excluidos[0].gravado) + int(excluidos[1].gravado), 1);
    EXPECT_EQ(f.conta(u"CP_TITULOS"_s), 2);
    // Two bills remain with two instalments each under term 5.
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s), 4);
    // No remaining bill covers entry 102, so its freight returns to NULL.
    EXPECT_TRUE(f.db.scalar(u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE COD_EMP = 1 AND"
                            " LANC = 102"_s)
                    .isNull());
}

} // namespace
