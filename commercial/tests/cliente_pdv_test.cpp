#include "commercial/cliente_pdv.h"

#include "commercial/commercial_schema.h"
#include "commercial/pre_cadastro.h"
#include "commercial/substitui_vendas.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::FalhaAoGravar;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(
            u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
            " (1, 10, 'SÃO PAULO', 'SP'), (1, 11, 'Campinas', 'SP'), (1, 12, 'SANTOS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTE_PDV (COD_CLI_PDV, NOME, CPF_CNPJ, RG_IE, DT_NASCIMENTO,"
                " ESTADO_CIVIL, CEP, ENDERECO, NUMERO, BAIRRO, UF, CIDADE, CELULAR, EMAIL) VALUES"
                " (3, 'JOSE DA SILVA', '52998224725', '123456', ?, 'C', '01001000', 'PRACA DA SE',"
                " '1', 'SE', 'SP', 'são paulo', '(11) 99999-0000', 'jose@exemplo.com.br')"_s,
                {QDate(1980, 5, 17)});
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

DadosClientePDV completo()
{
    return {u"52998224725"_s, u"123456"_s, u"JOSE"_s,      u"01001000"_s, u"PRACA DA SE"_s,
            u"1"_s,           u"SE"_s,     u"são paulo"_s, u"SP"_s};
}

} // namespace

TEST(InconsistenciasClientePDV, CollectsEveryProblem)
{
    Fixture f;
    struct Case {
        const char *what;
        std::function<void(DadosClientePDV &)> change;
        QString text;
    };
    const Case cases[] = {
        {"complete", [](DadosClientePDV &) {}, QString()},
        {"CPF of 10 digits", [](DadosClientePDV &d) { d.cpfCnpj = u"5299822472"_s; },
         u"CNPJ ou CPF inválido"_s},
        {"CPF of 12 digits", [](DadosClientePDV &d) { d.cpfCnpj = u"529982247250"_s; },
         u"CNPJ ou CPF inválido"_s},
        {"CPF check digits", [](DadosClientePDV &d) { d.cpfCnpj = u"52998224726"_s; },
         u"CPF inválido"_s},
        {"CNPJ check digits", [](DadosClientePDV &d) { d.cpfCnpj = u"11222333000182"_s; },
         u"CNPJ inválido"_s},
        {"CNPJ right", [](DadosClientePDV &d) { d.cpfCnpj = u"11222333000181"_s; }, QString()},
        {"CPF with letters", [](DadosClientePDV &d) { d.cpfCnpj = u"5299822472X"_s; },
         u"CPF inválido"_s},
        {"empty ones",
         [](DadosClientePDV &d) {
             d.cpfCnpj.clear();
             d.nome = u" "_s;
             d.bairro.clear();
         },
         u"- CPF/CNPJ não informado.\r- Nome não informado.\r- Bairro não informado.\r"_s},
        {"bad CPF then a missing field",
         [](DadosClientePDV &d) {
             d.cpfCnpj = u"123"_s;
             d.rgIe.clear();
         },
         u"CNPJ ou CPF inválido- RG/IE não informado.\r"_s},
        {"no city", [](DadosClientePDV &d) { d.cidade.clear(); }, u"- Cidade não informada.\r"_s},
        {"city held in mixed case", [](DadosClientePDV &d) { d.cidade = u"campinas"_s; },
         u"- Cidade não cadastrada.\r"_s},
        {"city of another state", [](DadosClientePDV &d) { d.uf = u"RJ"_s; },
         u"- Cidade não cadastrada.\r"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DadosClientePDV d = completo();
        c.change(d);
        EXPECT_EQ(InconsistenciasClientePDV(f.db, 1, d), c.text);
    }
}

TEST(GeraClientePDV, CreatesTheCustomerUnderTheNextCode)
{
    Fixture f;
    for (int c : {41, 999998, 999999})
        f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI) VALUES (1, ?)"_s, {c});
    const ClienteGeradoPDV r = GeraClientePDV(f.db, 1, 3, u"ANA"_s);
    EXPECT_TRUE(r.gerado);
    EXPECT_EQ(r.codigo, 42);
    QSqlQuery q = f.db.exec(u"SELECT RAZAO_SOCIAL, CNPJ, PESSOA_FJ, IE, DT_NASCIMENTO,"
                            " ESTADO_CIVIL, CIDADE, TELEFONES, USUARIO_CADASTRO FROM TCLIENTES"
                            " WHERE COD_EMP = 1 AND COD_CLI = 42"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"JOSE DA SILVA"_s);
    EXPECT_EQ(q.value(1).toString(), u"52998224725"_s);
    EXPECT_EQ(q.value(2).toString(), u"F"_s);
    EXPECT_EQ(q.value(3).toString(), u"123456"_s);
    EXPECT_EQ(db::toDate(q.value(4)), QDate(1980, 5, 17));
    EXPECT_EQ(q.value(5).toString(), u"C"_s);
    EXPECT_EQ(q.value(6).toInt(), 10);
    EXPECT_EQ(q.value(7).toString(), u"(11) 99999-0000"_s);
    EXPECT_EQ(q.value(8).toString(), u"ANA"_s);
    EXPECT_TRUE(ClienteGerado(f.db, 1, 42));
    EXPECT_FALSE(ClienteGerado(f.db, 2, 42));
}

TEST(GeraClientePDV, AZeroReturnCodeWritesNothing)
{
    Fixture f;
    const ClienteGeradoPDV r = GeraClientePDV(f.db, 1, 99, u"ANA"_s);
    EXPECT_FALSE(r.gerado);
    EXPECT_EQ(r.mensagem, u"Cliente PDV 99 não encontrado."_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 0);
}

TEST(GeraClientePDV, AFailingProcedureIsReported)
{
    Fixture f;
    {
        FalhaAoGravar falha(f.db, u"TCLIENTES"_s, u"sem conexão"_s, FalhaAoGravar::Insere);
        try {
            GeraClientePDV(f.db, 1, 3, u"ANA"_s);
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Erro ao criar cliente. Mensagem orginal: "_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"sem conexão"_s)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 0);
}

// A document, code or number that the customer register cannot hold is refused naming its
// field, and no customer is written; a CEP typed with its dash still fits. The store system's
// table is made wider here, as one written without the register's limits would be.
TEST(GeraClientePDV, AValueLongerThanItsColumnIsRefusedNotCut)
{
    struct Caso {
        const char *coluna;
        QString valor;
        QString usuario;
        QString mensagem; // empty: the customer is created
    };
    const QString longo(31, u'A');
    const QList<Caso> casos{
        {"CEP", u"01001-000"_s, u"ANA"_s, {}},
        {"CEP", u"010010000"_s, u"ANA"_s, u"O campo CEP aceita até 8 caracteres (informados 9)."_s},
        {"CPF_CNPJ", u"529982247251"_s + u"234"_s, u"ANA"_s,
         u"O campo CPF/CNPJ aceita até 14 caracteres (informados 15)."_s},
        {"RG_IE", u"1234567890123456789"_s, u"ANA"_s,
         u"O campo RG/IE aceita até 18 caracteres (informados 19)."_s},
        {"NUMERO", u"1234567"_s, u"ANA"_s,
         u"O campo Número aceita até 6 caracteres (informados 7)."_s},
        {"CELULAR", u"(11) 99999-0000 / (11) 3333-4444"_s, u"ANA"_s,
         u"O campo Celular aceita até 30 caracteres (informados 32)."_s},
        {"NUMERO", u"1"_s, longo, u"O campo Usuário aceita até 30 caracteres (informados 31)."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + c.valor.toStdString());
        Fixture f;
        QVariantList linha;
        QSqlQuery q = f.db.exec(u"SELECT * FROM TCLIENTE_PDV WHERE COD_CLI_PDV = 3"_s);
        ASSERT_TRUE(q.next());
        QStringList colunas;
        for (int i = 0; i < q.record().count(); ++i) {
            colunas << q.record().fieldName(i).toUpper();
            linha << q.value(i);
        }
        q.finish();
        f.db.exec(u"DROP TABLE TCLIENTE_PDV"_s);
        QStringList definicoes;
        for (const QString &coluna : colunas)
            definicoes << coluna + (coluna == u"COD_CLI_PDV"_s  ? u" INTEGER"_s
                                    : coluna == u"DT_NASCIMENTO"_s ? u" DATE"_s
                                    : coluna == u"COD_CLI_GERADO"_s ? u" INTEGER"_s
                                                                   : u" VARCHAR(100)"_s);
        f.db.exec(u"CREATE TABLE TCLIENTE_PDV ("_s + definicoes.join(u", "_s) + u")"_s);
        linha[colunas.indexOf(QString::fromLatin1(c.coluna))] = c.valor;
        f.db.exec(u"INSERT INTO TCLIENTE_PDV ("_s + colunas.join(u", "_s) + u") VALUES ("_s +
                      QStringList(colunas.size(), u"?"_s).join(u", "_s) + u")"_s,
                  linha);
        const ClienteGeradoPDV r = GeraClientePDV(f.db, 1, 3, c.usuario);
        EXPECT_EQ(r.gerado, c.mensagem.isEmpty());
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), c.mensagem.isEmpty() ? 1 : 0);
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(f.db.scalar(u"SELECT CEP FROM TCLIENTES"_s).toString(), u"01001000"_s);
        }
    }
}

// The point-of-sale undo removes its own customer and never resets a pre-registration that
// happens to carry the same number.
TEST(DesfazClienteGeradoPDV, NeverTouchesAPreRegistration)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO (COD_EMP, COD_CLI, AUTORIZADO,"
              " COD_CLI_TCLIENTES) VALUES (1, 3, 'S', 1)"_s);
    const ClienteGeradoPDV r = GeraClientePDV(f.db, 1, 3, u"ANA"_s);
    ASSERT_EQ(r.codigo, 1);
    DesfazClienteGeradoPDV(f.db, 1, 3, r.codigo);
    EXPECT_FALSE(ClienteGerado(f.db, 1, 1));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 3 AND"
                      " AUTORIZADO = 'S' AND COD_CLI_TCLIENTES = 1"_s),
              1);
    // A customer of that code made from something else stays.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ) VALUES (1, 7, '11222333000181')"_s);
    DesfazClienteGeradoPDV(f.db, 1, 3, 7);
    EXPECT_TRUE(ClienteGerado(f.db, 1, 7));
}

// --- Order substitution.

namespace {

void pedido(db::Database &db, int number, int customer, int seller, const QString &obs,
            const QVariant &situation)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_VEND, OBS, SITUACAO)"
            " VALUES (1, ?, ?, ?, ?, ?)"_s,
            {number, customer, seller, obs, situation});
}

} // namespace

TEST(SubstituiClientePedidos, OpenOrdersOfTheSellerWithTheLiteral)
{
    Fixture f;
    pedido(f.db, 1, 1, 7, u"X #12# Y"_s, u"A"_s);
    pedido(f.db, 2, 1, 7, u"#12#"_s, QVariant());
    pedido(f.db, 3, 1, 7, u"#12#"_s, u"F"_s);
    pedido(f.db, 4, 1, 7, u"#12#"_s, u"C"_s);
    pedido(f.db, 5, 1, 8, u"#12#"_s, u"A"_s);
    pedido(f.db, 6, 2, 7, u"#12#"_s, u"A"_s);
    pedido(f.db, 7, 1, 7, u"#1%#"_s, u"A"_s);
    const PedidosSubstituir filtro{1, 1, 7, LiteralSubstituicao(u" 12 "_s)};
    EXPECT_EQ(filtro.literal, u"#12#"_s);
    EXPECT_EQ(ContaPedidosSubstituir(f.db, filtro), 2);
    // LIKE's wildcards in a typed literal match only themselves.
    EXPECT_EQ(ContaPedidosSubstituir(f.db, {1, 1, 7, u"#1%#"_s}), 1);
    EXPECT_EQ(ContaPedidosSubstituir(f.db, {1, 1, 7, u"#1_#"_s}), 0);

    // Inside the caller's transaction nothing is committed.
    {
        db::Transaction tx(f.db);
        EXPECT_EQ(SubstituiClientePedidos(f.db, filtro, 50), 2);
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_CLI = 50"_s), 0);
    EXPECT_EQ(SubstituiClientePedidos(f.db, filtro, 50), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_CLI = 50"_s), 2);
}
