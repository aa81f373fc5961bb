#include "commercial/cadastro_clientes.h"

#include "commercial/commercial_schema.h"
#include "commercial/pre_cadastro.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/acesso_modulo_pda.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>
#include <memory>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

std::unique_ptr<TestDatabase> novaBase()
{
    return std::make_unique<TestDatabase>(std::initializer_list<void (*)()>{
        app::registerAppSchema, commercial::registerCommercialSchema,
        payables::registerPayablesSchema, receivables::registerReceivablesSchema,
        stock::registerStockSchema, sales::registerSalesSchema});
}

void insereCliente(db::Database &db, int company, int code, const QString &cnpj = {},
                   const QString &nome = u"CLIENTE"_s)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, NOME_FANTASIA) VALUES (?, ?, ?, ?)"_s,
            {company, code, cnpj.isEmpty() ? QVariant() : QVariant(cnpj), nome});
}

} // namespace

TEST(CodigoNovoCliente, FollowsTheHighestCodeOfAllCompaniesLeavingOutTheReservedOnes)
{
    struct Case {
        const char *name;
        QList<std::pair<int, int>> existing; // company, code
        int expected;
    };
    const Case cases[] = {
        {"first customer ever", {}, 1},
        {"highest code of another company", {{1, 5}, {2, 12}}, 13},
        {"999998 and 999999 are never the highest", {{1, 7}, {1, 999998}, {2, 999999}}, 8},
        {"only the reserved codes", {{1, 999999}}, 1},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TestDatabase> t = novaBase();
        for (const auto &[company, code] : c.existing)
            insereCliente(t->db(), company, code);
        db::Transaction save(t->db());
        EXPECT_EQ(ProximoCodigoCliente(t->db()), c.expected) << c.name;
    }
}

TEST(CodigoNovoCliente, RolledBackSaveGivesTheCodeBack)
{
    std::unique_ptr<TestDatabase> t = novaBase();
    insereCliente(t->db(), 1, 40);
    {
        db::Transaction save(t->db());
        const int code = ProximoCodigoCliente(t->db());
        EXPECT_EQ(code, 41);
        insereCliente(t->db(), 1, code);
    }
    db::Transaction again(t->db());
    EXPECT_EQ(ProximoCodigoCliente(t->db()), 41);
}

// Two workstations register customers in different companies at once: the codes never meet,
// and every customer is written.
TEST(CodigoNovoCliente, TwoConnectionsNeverDrawTheSameCode)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    std::unique_ptr<TestDatabase> t = novaBase();
    insereCliente(t->db(), 1, 100);
    constexpr int perConnection = 30;
    onTwoWorkstations(*t, u"estação"_s, [&](int index, db::Database &on) {
        const int company = index + 1;
        for (int i = 0; i < perConnection; ++i) {
            db::Transaction save(on);
            const int code = ProximoCodigoCliente(on);
            insereCliente(on, company, code);
            save.commit();
        }
    });
    EXPECT_EQ(t->db().scalar(u"SELECT COUNT(DISTINCT COD_CLI) FROM TCLIENTES"_s).toInt(),
              2 * perConnection + 1);
    EXPECT_EQ(t->db().scalar(u"SELECT MAX(COD_CLI) FROM TCLIENTES"_s).toInt(),
              100 + 2 * perConnection);
}

TEST(DocumentoCliente, ElevenCharactersAreACpfMoreAreACnpj)
{
    struct Case {
        const char *document;
        const char *error;
        const char *person;
        const char *mask;
    };
    const Case cases[] = {
        {"52998224725", "", "F", "000.000.000-00;0;_"},
        {"52998224724", "CPF invalido", "F", "000.000.000-00;0;_"},
        {"5299822472X", "CPF invalido", "F", "000.000.000-00;0;_"},
        {"5299822", "CPF invalido", "F", "000.000.000-00;0;_"},
        {"11222333000181", "", "J", "00.000.000/0000-00;0;_"},
        {"11222333000182", "CNPJ invalido", "J", "00.000.000/0000-00;0;_"},
        {"1122233300018", "CNPJ invalido", "J", "00.000.000/0000-00;0;_"},
        {"", "", "F", "000.000.000-00;0;_"},
    };
    for (const Case &c : cases) {
        const QString d = QString::fromUtf8(c.document);
        EXPECT_EQ(ValidaDocumentoCliente(d), QString::fromUtf8(c.error)) << c.document;
        EXPECT_EQ(DefinirTipoPessoa(d), QString::fromUtf8(c.person)) << c.document;
        EXPECT_EQ(MascaraDocumento(d), QString::fromUtf8(c.mask)) << c.document;
    }
}

TEST(DocumentoCliente, DuplicateWithinTheCompanyButNeverForTheEmptyDocuments)
{
    std::unique_ptr<TestDatabase> t = novaBase();
    insereCliente(t->db(), 1, 1, u"00000000000"_s);
    insereCliente(t->db(), 1, 2, u"00000000000"_s);
    insereCliente(t->db(), 1, 3, u"00000000000000"_s);
    insereCliente(t->db(), 1, 4, u"00000000000000"_s);
    insereCliente(t->db(), 1, 5, u"11222333000181"_s, u"MERCADINHO BOM PREÇO"_s);
    insereCliente(t->db(), 2, 6, u"52998224725"_s);
    struct Case {
        const char *document;
        int ownCode;
        int expected; // 0: none
    };
    const Case cases[] = {
        {"00000000000", 1, 0},
        {"00000000000", 9, 0},
        {"00000000000000", 3, 0},
        {"11222333000181", 9, 5},
        {"11222333000181", 5, 0}, // the customer itself
        {"52998224725", 9, 0},    // only in another company
        {"", 9, 0},
    };
    for (const Case &c : cases) {
        const auto found =
            ClienteComMesmoDocumento(t->db(), 1, QString::fromUtf8(c.document), c.ownCode);
        EXPECT_EQ(found ? found->codigo : 0, c.expected) << c.document << " " << c.ownCode;
    }
    const auto found = ClienteComMesmoDocumento(t->db(), 1, u"11222333000181"_s, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(
        MensagemDocumentoDuplicado(*found),
        u"Encontrado cliente com o mesmo CNPJ - Verifique: \rCliente :5 MERCADINHO BOM PREÇO"_s);
}

TEST(SequenciaEntrega, BackToTheOldItineraryRestoresItsSequenceAnyOtherGoesToTheEnd)
{
    struct Case {
        const char *name;
        QVariant remembered;
        QVariant rememberedSequence;
        QVariant chosen;
        int expected;
    };
    const Case cases[] = {
        {"back to the customer's itinerary", 4, 12, 4, 12},
        {"another itinerary", 4, 12, 5, 999},
        {"the old sequence was 0", 4, 0, 4, 999},
        {"no itinerary when editing started", QVariant(), QVariant(), 4, 999},
        {"new customer", QVariant(), QVariant(), 7, 999},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SequenciaEntregaItinerario(c.remembered, c.rememberedSequence, c.chosen),
                  c.expected)
            << c.name;
}

TEST(TipoVendaCliente, AutomaticInvoicingNeedsACfop)
{
    const QString refused =
        u"CFOP deve ser preenchido quando selecionado geração automática de NF !"_s;
    struct Case {
        QVariant type;
        QVariant cfop;
        QString expected;
    };
    const Case cases[] = {
        {u"0"_s, QVariant(), refused},   {u"0"_s, 0, refused},
        {u"0"_s, 5102, QString()},       {u"1"_s, QVariant(), QString()},
        {u"2"_s, QVariant(), QString()}, {QVariant(), QVariant(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaTipoVendaCfop(c.type, c.cfop), c.expected)
            << c.type.toString().toStdString();
}

TEST(CreditoCliente, OnlyARightOfTheCreditItemOpensIt)
{
    std::unique_ptr<TestDatabase> t = novaBase();
    db::Database &db = t->db();
    EXPECT_FALSE(PodeAcessarCreditoCliente(db, 1, 7));
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 5, 4, 'S', 'S', 'S'),"
            " (2, 7, 'Principal', 5, 5, 'S', 'S', 'S')"_s);
    EXPECT_FALSE(PodeAcessarCreditoCliente(db, 1, 7)); // another item, another company
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 5, 5, 'N', 'S', 'N')"_s);
    EXPECT_TRUE(PodeAcessarCreditoCliente(db, 1, 7));
}

// Records the handheld calls; sellers listed in `ligados` have the module and a handheld.
class HandheldCliente : public ::testing::Test {
protected:
    std::unique_ptr<TestDatabase> t = novaBase();
    std::map<int, QString> ligados{{3, u"PDA03"_s}, {4, u"PDA04"_s}};
    QList<sales::SP_ERP_INCPDA_CLIENTE_Args> chamadas;
    sales::ModuloHandheld modulo{
        .permissao =
            [this](db::Database &, int, int seller) {
                const auto it = ligados.find(seller);
                const bool on = it != ligados.end();
                return sales::SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result{
                    .PHAB_MOD_PDA = u"S"_s,
                    .PHAB_VEND_PDA = on ? u"S"_s : u"N"_s,
                    .PVEND_ID_PDA = on ? std::optional<QString>(it->second) : std::nullopt};
            },
        .inclui = [this](db::Database &,
                         const sales::SP_ERP_INCPDA_CLIENTE_Args &args) { chamadas << args; }};

    QStringList resumo() const
    {
        QStringList out;
        for (const sales::SP_ERP_INCPDA_CLIENTE_Args &c : chamadas)
            out << c.PID_PDA + u" alt "_s + QString::number(c.PALT_VEND);
        return out;
    }
};

TEST_F(HandheldCliente, ChangeOfSellerHandsTheCustomerToBothHandhelds)
{
    struct Case {
        const char *name;
        int seller;
        int previous;
        QStringList expected;
    };
    const Case cases[] = {
        {"new customer", 3, 0, {u"PDA03 alt 0"_s}},
        {"same seller", 3, 3, {u"PDA03 alt 0"_s}},
        {"other seller", 4, 3, {u"PDA03 alt 1"_s, u"PDA04 alt 0"_s}},
        {"previous seller without handheld", 4, 9, {u"PDA04 alt 0"_s}},
        {"new seller without handheld", 9, 3, {u"PDA03 alt 1"_s}},
        {"no seller", 0, 0, {}},
    };
    const QDate hoje(2026, 5, 4);
    for (const Case &c : cases) {
        chamadas.clear();
        EnviaClientePDA(t->db(), 1, 55, c.seller, c.previous, hoje, modulo);
        EXPECT_EQ(resumo(), c.expected) << c.name;
        for (const sales::SP_ERP_INCPDA_CLIENTE_Args &call : chamadas) {
            EXPECT_EQ(call.PCOD_EMP, 1);
            EXPECT_EQ(call.PCOD_CLI, 55);
            EXPECT_EQ(call.PDATA, hoje);
            EXPECT_EQ(call.PGERADO_XML, u"N"_s);
        }
    }
}

TEST(FichaCadastralCliente, ReadsTheCustomerWithinTheCompany)
{
    std::unique_ptr<TestDatabase> t = novaBase();
    db::Database &db = t->db();
    db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CIDADE, UF,"
            " CEP) VALUES (1, 'DISTRIBUIDORA UM', 'AV. BRASIL', '10', 'CENTRO', 'MACEIÓ', 'AL',"
            " '57000000')"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 7, 'MACEIÓ')"_s);
    db.exec(
        u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 3, 'SUPERMERCADO')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 28, '28 DIAS')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, IE,"
            " ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, TELEFONES, CONTATO, ATIVIDADE, CPG, VENDEDOR,"
            " DT_CADASTRO) VALUES (1, 10, 'MERCADINHO SÃO JOÃO LTDA', 'MERCADINHO SÃO JOÃO',"
            " '11222333000181', '240000048', 'RUA DO COMÉRCIO', '120', 'CENTRO', '57020000', 7,"
            " '(82) 3333-4444', 'SR. ANTÔNIO', 3, 28, 5, '10/03/2026'),"
            " (2, 20, 'OUTRA', 'OUTRA', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            " NULL, NULL, NULL, NULL)"_s);
    const auto ficha = DadosFichaCadastralCliente(db, 1, 10);
    ASSERT_TRUE(ficha);
    const std::map<QString, QString> expected{
        {u"COD_CLI"_s, u"10"_s},
        {u"RAZAO_SOCIAL"_s, u"MERCADINHO SÃO JOÃO LTDA"_s},
        {u"CNPJ"_s, u"11222333000181"_s},
        {u"IE"_s, u"240000048"_s},
        {u"ENDERECO"_s, u"RUA DO COMÉRCIO, 120"_s},
        {u"DESC_CIDADE"_s, u"MACEIÓ"_s},
        {u"TELEFONES"_s, u"(82) 3333-4444"_s},
        {u"DESC_ATIVIDADE"_s, u"SUPERMERCADO"_s},
        {u"DESC_CPG"_s, u"28 DIAS"_s},
        {u"VENDEDOR"_s, u"5"_s},
        {u"CONTATO"_s, u"SR. ANTÔNIO"_s},
        {u"EMP_ENDERECO"_s, u"AV. BRASIL"_s},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(ficha->value(key).toString(), value) << key.toStdString();
    EXPECT_FALSE(DadosFichaCadastralCliente(db, 1, 20)); // customer of company 2
    EXPECT_FALSE(DadosFichaCadastralCliente(db, 1, 99));
}
