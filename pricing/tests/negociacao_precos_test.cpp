#include "pricing/negociacao_precos.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::db::Dataset;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: customers 10 MERCADO SOL and 11 PADARIA LUA; products 1 ARROZ (cost 15,00) and
// 2 FEIJAO (cost 8,00). The server clock is fixed.
struct NegociacaoDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema, pricing::registerPricingSchema}};
    std::unique_ptr<sales::Tdm_venda> dm;
    const QDateTime agora{QDate(2026, 5, 4), QTime(10, 30)};

    NegociacaoDb()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db().setFixedClock(agora);
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                  " (1, 10, 'MERCADO SOL'), (1, 11, 'PADARIA LUA')"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA, VR_VENDA,"
                  " COMISSAO) VALUES (1, 1, 'ARROZ', 15, 20, 2), (1, 2, 'FEIJAO', 8, 10, 1)"_s);
        dm = std::make_unique<sales::Tdm_venda>(db());
    }
    ~NegociacaoDb()
    {
        dm.reset();
        setPasswordHashLimits(defaultPasswordHashLimits());
        db::TRyApplicationContext::ResetForTesting();
    }

    db::Database &db() { return t.db(); }
    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params);
    }
};

// Inserts an open negotiation through the register's dataset; returns its SEQUENCIA.
int insere(db::Database &db, Dataset &d, int cliente, int produto, int senha)
{
    d.setUpdateTable(u"VD_NEGOCPRECO"_s);
    if (!d.Active()) {
        d.ParamByName(u"COD_EMP"_s).SetValue(1);
        d.Open();
    }
    d.Append();
    d.FieldByName(u"COD_EMP"_s).SetValue(1);
    d.FieldByName(u"COD_CLI"_s).SetValue(cliente);
    d.FieldByName(u"COD_PROD"_s).SetValue(produto);
    d.FieldByName(u"VLR_NEGOC"_s).SetValue(18.5);
    d.FieldByName(u"PERC_COMISSAO_NEGOC"_s).SetValue(1.5);
    d.FieldByName(u"TIPO_VALIDADE"_s).SetValue(u"P"_s);
    d.FieldByName(u"STATUS"_s).SetValue(u"A"_s);
    EXPECT_TRUE(GravaNegociacao(db, d, senha));
    return d.FieldByName(u"SEQUENCIA"_s).AsInteger();
}

} // namespace

TEST(NegociacaoPrecos, SequenceCountsPerCustomerOverAllProducts)
{
    NegociacaoDb f;
    Dataset &d = f.dm->adodtsNegocPreco;
    EXPECT_EQ(insere(f.db(), d, 10, 1, 1234), 1);
    EXPECT_EQ(insere(f.db(), d, 10, 2, 2345), 2);
    EXPECT_EQ(insere(f.db(), d, 11, 1, 3456), 1);
    EXPECT_EQ(f.valor(u"SELECT DT_NEGOCIACAO FROM VD_NEGOCPRECO WHERE COD_CLI = 10 AND"
                      " SEQUENCIA = 2"_s)
                  .toDateTime(),
              f.agora);
    EXPECT_EQ(f.valor(u"SELECT DT_ALTERA FROM VD_NEGOCPRECO WHERE COD_CLI = 11"_s).toDateTime(),
              f.agora);
    // The code is kept as a hash that the sales module's check accepts.
    EXPECT_NE(f.valor(u"SELECT SENHA_NEGOC_ESPECIFICA FROM VD_NEGOCPRECO WHERE COD_CLI = 10 AND"
                      " SEQUENCIA = 1"_s)
                  .toString(),
              u"1234"_s);
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(1, 10, u"1234"_s));
    EXPECT_FALSE(f.dm->ConfereSenhaNegocPreco(2, 10, u"1234"_s));

    // An edit keeps the sequence and the code, and stamps the clock again.
    const QDateTime depois = f.agora.addDays(1);
    f.db().setFixedClock(depois);
    ASSERT_TRUE(d.Locate(u"COD_CLI;SEQUENCIA"_s, QVariantList{10, 1}));
    d.Edit();
    d.FieldByName(u"VLR_NEGOC"_s).SetValue(19);
    ASSERT_TRUE(GravaNegociacao(f.db(), d, 0));
    EXPECT_EQ(f.valor(u"SELECT MAX(SEQUENCIA) FROM VD_NEGOCPRECO WHERE COD_CLI = 10"_s).toInt(), 2);
    EXPECT_EQ(f.valor(u"SELECT DT_ALTERA FROM VD_NEGOCPRECO WHERE COD_CLI = 10 AND"
                      " SEQUENCIA = 1"_s)
                  .toDateTime(),
              depois);
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(1, 10, u"1234"_s));
}

TEST(NegociacaoPrecos, NothingIsWrittenWhenThePostIsRefused)
{
    NegociacaoDb f;
    Dataset &d = f.dm->adodtsNegocPreco;
    d.setUpdateTable(u"VD_NEGOCPRECO"_s);
    d.ParamByName(u"COD_EMP"_s).SetValue(1);
    d.Open();
    d.Append();
    d.FieldByName(u"COD_EMP"_s).SetValue(1);
    d.FieldByName(u"COD_CLI"_s).SetValue(10);
    EXPECT_FALSE(GravaNegociacao(f.db(), d, 1234, [] {}));
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM VD_NEGOCPRECO"_s).toInt(), 0);
}

struct CasoValidacao {
    const char *nome;
    DadosNegociacao dados;
    const char *mensagem; // nullptr: accepted
    const char *campo;
};

TEST(NegociacaoPrecos, SaveChecksInOrder)
{
    const QDate hoje(2026, 5, 4);
    DadosNegociacao ok;
    ok.cliente = 10;
    ok.produto = 1;
    ok.valorNegociado = 15.0;
    ok.comissaoNegociada = 1.0;
    ok.hoje = hoje;
    ok.inserindo = true;
    ok.status = u"A"_s;
    ok.valorCompra = 15.0;
    const auto com = [&ok](auto mudar) {
        DadosNegociacao d = ok;
        mudar(d);
        return d;
    };
    const auto periodo = [&](QDate ini, QDate fim) {
        return com([&](DadosNegociacao &d) {
            d.periodo = true;
            d.inicio = ini;
            d.fim = fim;
        });
    };
    const CasoValidacao casos[] = {
        {"complete, negotiated value equal to the purchase value", ok, nullptr, nullptr},
        {"no customer", com([](DadosNegociacao &d) { d.cliente = QVariant(); }),
         "Cliente deve ser informado!", "COD_CLI"},
        {"no product", com([](DadosNegociacao &d) { d.produto = QVariant(); }),
         "Produto deve ser informado!", "COD_PROD"},
        {"no negotiated value", com([](DadosNegociacao &d) { d.valorNegociado = QVariant(); }),
         "Valor Negociado deve ser informado!", "VLR_NEGOC"},
        {"no commission", com([](DadosNegociacao &d) { d.comissaoNegociada = QVariant(); }),
         "Percentual de comissão negociado deve ser informado!", "PERC_COMISSAO_NEGOC"},
        {"next order: dates not checked", com([](DadosNegociacao &d) { d.inicio = QDate(); }),
         nullptr, nullptr},
        {"period without start", periodo(QDate(), hoje),
         "Data inicial do período do valor negociado deve ser informada!", "DT_VAL_INI"},
        {"period without end", periodo(hoje, QDate()),
         "Data final do período do valor negociado deve ser informada!", "DT_VAL_FIM"},
        {"period ending before it starts", periodo(hoje, hoje.addDays(-1)),
         "Data final do período do valor negociado deve ser maior ou igual a data inicial!",
         "DT_VAL_FIM"},
        {"period already over", periodo(hoje.addDays(-5), hoje.addDays(-1)),
         "Período de validade não pode ser menor que a data atual!", "DT_VAL_FIM"},
        {"period of one day, today", periodo(hoje, hoje), nullptr, nullptr},
        {"inserted as used", com([](DadosNegociacao &d) { d.status = u"F"_s; }),
         "Status da negociação não pode ser cadastrada como utilizada!", "STATUS"},
        {"edited to used", com([](DadosNegociacao &d) {
             d.inserindo = false;
             d.status = u"F"_s;
         }),
         nullptr, nullptr},
        {"one cent below the purchase value",
         com([](DadosNegociacao &d) { d.valorNegociado = 14.99; }),
         "Valor de venda negociado não pode ser menor que o de compra!", "VLR_NEGOC"},
        {"one cent below, odd binary value", com([](DadosNegociacao &d) {
             d.valorCompra = 0.3;
             d.valorNegociado = 0.1 + 0.19;
         }),
         "Valor de venda negociado não pode ser menor que o de compra!", "VLR_NEGOC"},
    };
    for (const CasoValidacao &c : casos) {
        const std::optional<RecusaNegociacao> r = ValidaNegociacao(c.dados);
        if (!c.mensagem) {
            EXPECT_FALSE(r) << c.nome << ": " << (r ? r->mensagem.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(r->campo, QString::fromLatin1(c.campo)) << c.nome;
    }
}

TEST(NegociacaoPrecos, DrawnCodesStayInRange)
{
    QSet<int> vistos;
    for (int i = 0; i < 3000; ++i) {
        const int senha = SorteiaSenhaNegociacao();
        ASSERT_GE(senha, 1000);
        ASSERT_LE(senha, 9998);
        vistos.insert(senha);
    }
    EXPECT_GT(vistos.size(), 1000);
}

TEST(NegociacaoPrecos, CodeCheckFindsTheCustomersProductOnly)
{
    NegociacaoDb f;
    Dataset &d = f.dm->adodtsNegocPreco;
    insere(f.db(), d, 10, 1, 4321);
    EXPECT_TRUE(SenhaNegociacaoExiste(f.db(), 1, 10, 4321, 1));
    EXPECT_FALSE(SenhaNegociacaoExiste(f.db(), 1, 10, 4322, 1));
    EXPECT_FALSE(SenhaNegociacaoExiste(f.db(), 1, 10, 4321, 2));
    EXPECT_FALSE(SenhaNegociacaoExiste(f.db(), 1, 11, 4321, 1));
    EXPECT_FALSE(SenhaNegociacaoExiste(f.db(), 2, 10, 4321, 1));
    // The routine never hands the hash out.
    const db::RowSet r = SP_ERP_CONS_SENHA_NEG_PRECO(
        f.db(),
        {.PCOD_EMP = 1, .PCOD_CLI = 10, .PCOD_PROD = 1, .PINFSENHA = u"S"_s, .PSENHA = 4321});
    EXPECT_EQ(r.size(), 1);
    EXPECT_EQ(r.columnIndex(u"SENHA_NEGOC_ESPECIFICA"_s), -1);
    EXPECT_EQ(r.value(0, u"SEQUENCIA"_s).toInt(), 1);
}

TEST(NegociacaoPrecos, MergeGivesOpenNegotiationsOneCommonCode)
{
    NegociacaoDb f;
    Dataset &d = f.dm->adodtsNegocPreco;
    insere(f.db(), d, 10, 1, 1111);
    insere(f.db(), d, 10, 2, 2222);
    insere(f.db(), d, 10, 2, 3333);
    insere(f.db(), d, 11, 1, 4444);
    f.db().exec(u"UPDATE VD_NEGOCPRECO SET STATUS = 'F' WHERE COD_CLI = 10 AND SEQUENCIA = 3"_s);
    EXPECT_EQ(ContaNegociacoesAbertas(f.db(), 1, 10), 2);

    const int comum = SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO(f.db(), 1, 10).PSENHANEGOC;
    EXPECT_GE(comum, 1000);
    EXPECT_LE(comum, 9998);
    const QString texto = QString::number(comum);
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(1, 10, texto));
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(2, 10, texto));
    // The used negotiation and the other customer keep their own codes.
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(3, 10, u"3333"_s));
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(1, 11, u"4444"_s));
    EXPECT_TRUE(SenhaNegociacaoExiste(f.db(), 1, 10, comum, 2));

    // No open negotiation: nothing to announce.
    f.db().exec(u"UPDATE VD_NEGOCPRECO SET STATUS = 'F' WHERE COD_CLI = 11"_s);
    EXPECT_THROW(SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO(f.db(), 1, 11), Error);
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(1, 11, u"4444"_s));
}

TEST(NegociacaoPrecos, TwoConnectionsNeverShareASequence)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two workstations need the server";
    NegociacaoDb f;
    constexpr int porUsuario = 6;
    onTwoWorkstations(f.t, u"user"_s, [&](int indice, db::Database &db) {
        sales::Tdm_venda dm(db);
        for (int i = 0; i < porUsuario; ++i)
            insere(db, dm.adodtsNegocPreco, 10, 1 + indice, 1000 + i);
    });
    QSet<int> sequencias;
    QSqlQuery q = f.db().exec(u"SELECT SEQUENCIA FROM VD_NEGOCPRECO WHERE COD_CLI = 10"_s);
    while (q.next())
        sequencias.insert(q.value(0).toInt());
    EXPECT_EQ(sequencias.size(), 2 * porUsuario);
    EXPECT_EQ(*std::max_element(sequencias.begin(), sequencias.end()), 2 * porUsuario);
}
