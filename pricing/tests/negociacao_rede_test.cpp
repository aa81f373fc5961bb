#include "pricing/negociacao_rede.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <memory>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::db::Dataset;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: networks 10 REDE SUL and 20 REDE NORTE; products 1 ARROZ (cost 15.00, commission
// 2.50) and 2 FEIJAO (cost 8.00); customers 100 (own network 10), 101 and 102 (own network 20).
// The user MARIA holds every right of the routine.
struct RedeDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, receivables::registerReceivablesSchema,
                    sales::registerSalesSchema, pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;

    RedeDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::registerAuditRoutines();
        seed(db());
    }

    static void seed(db::Database &db)
    {
        db.exec(u"INSERT INTO TREDES (COD_EMP, CODIGO, DESCRICAO) VALUES (1, 10, 'REDE SUL'),"
                " (1, 20, 'REDE NORTE')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 5, 'CAMIL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " VR_VENDA, LUCRO, COMISSAO, FABRICANTE, FATOR, FATORUN) VALUES"
                " (1, 1, 'ARROZ', 'FD', 15, 20, 33.33, 2.5, 5, 6, 'PC'),"
                " (1, 2, 'FEIJAO', 'KG', 8, 10, 25, 1, 5, 1, 'KG')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'CURITIBA', 'PR')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " CIDADE, VENDEDOR, REDE) VALUES (1, 100, 'MERCADO A LTDA', 'MERCADO A',"
                " '11222333000181', 1, 3, 10), (1, 101, 'MERCADO B LTDA', 'MERCADO B', NULL, 1,"
                " 3, NULL), (1, 102, 'MERCADO C LTDA', 'MERCADO C', NULL, 1, 3, 20)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 7, 3, 'S', 'S', 'S')"_s);
    }

    db::Database &db() { return t.db(); }

    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    // The customers' prices as "customer/product/value/margin/commission/network" lines.
    QStringList precos(db::Database *on = nullptr)
    {
        QStringList linhas;
        QSqlQuery q =
            (on ? *on : db())
                .exec(u"SELECT COD_CLI, COD_PROD, VALOR_VENDA, LUCRO, COMISSAO, COD_REDE FROM"
                      " VD_CLIENTEPRECO ORDER BY COD_CLI, COD_PROD"_s);
        while (q.next())
            linhas << u"%1/%2/%3/%4/%5/%6"_s.arg(q.value(0).toInt())
                          .arg(q.value(1).toInt())
                          .arg(q.value(2).toDouble(), 0, 'f', 2)
                          .arg(q.value(3).isNull() ? u"-"_s
                                                   : QString::number(q.value(3).toDouble(), 'f', 2))
                          .arg(q.value(4).isNull() ? u"-"_s
                                                   : QString::number(q.value(4).toDouble(), 'f', 2))
                          .arg(q.value(5).isNull() ? u"-"_s : q.value(5).toString());
        return linhas;
    }
};

// The window's three datasets over one connection.
struct Tela {
    Dataset cab;
    Dataset produtos;
    Dataset clientes;

    explicit Tela(db::Database &db) : cab(db), produtos(db), clientes(db)
    {
        PreparaCabecalhoRede(cab);
        PreparaProdutosRede(produtos);
        PreparaClientesRede(clientes);
        PesquisaNegociacoesRede(cab, 1);
    }

    void nova(int rede)
    {
        cab.Append();
        cab.FieldByName(u"COD_REDE"_s).SetValue(rede);
        CarregaItensRede(produtos, clientes, 1, 0);
    }

    void abre(int rede)
    {
        PesquisaNegociacoesRede(cab, 1);
        ASSERT_TRUE(cab.Locate(u"COD_REDE"_s, rede));
        CarregaItensRede(produtos, clientes, 1, rede);
        cab.Edit();
    }

    void produto(db::Database &db, int codigo, double venda)
    {
        ProdutoRede p = *BuscaProdutoRede(db, 1, codigo);
        p.vrVenda = venda;
        AdicionaProdutoRede(db, produtos, 1, p);
    }

    void remove(Dataset &d, const char *campo, int codigo)
    {
        ASSERT_TRUE(d.Locate(QString::fromLatin1(campo), codigo));
        d.Delete();
    }

    void grava(db::Database &db)
    {
        GravaNegociacaoRede(db, {cab, produtos, clientes, 1, 1, u"MARIA"_s});
    }
};

// Network 10 with ARROZ at 21.35 and FEIJAO at 9.99 for customers 100 and 101.
void gravaRedeSul(db::Database &db)
{
    Tela tela(db);
    tela.nova(10);
    tela.produto(db, 1, 21.35);
    tela.produto(db, 2, 9.99);
    AdicionaClienteRede(db, tela.clientes, 1, 100);
    AdicionaClienteRede(db, tela.clientes, 1, 101);
    tela.grava(db);
}

} // namespace

TEST(NegociacaoRede, MarginOfTheNegotiatedValue)
{
    struct Caso {
        double compra;
        double venda;
        std::optional<double> lucro;
    } casos[] = {
        {15.00, 21.35, 42.33},       {10.00, 10.01, 0.10},
        {10.00, 9.99, -0.10},        {8.00, 0.00, std::nullopt}, // no sale value: no margin
        {0.00, 10.00, std::nullopt},                             // no purchase value: never divided
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CalculaLucroRede(c.compra, c.venda), c.lucro) << c.compra << " " << c.venda;
}

TEST(NegociacaoRede, SaveWritesRowsAuditAndEveryCustomersPrice)
{
    RedeDb f;
    gravaRedeSul(f.db());
    EXPECT_EQ(f.db().scalar(u"SELECT USUARIO_CAD FROM VD_NEGOCPRECO_REDE WHERE COD_EMP = 1 AND"
                            " COD_REDE = 10"_s),
              u"MARIA"_s);
    EXPECT_FALSE(f.db().scalar(u"SELECT DATAHORA_CAD FROM VD_NEGOCPRECO_REDE"_s).isNull());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_PRODUTO WHERE COD_REDE = 10"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_CLIENTE WHERE COD_REDE = 10"_s), 2);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT VR_VENDA FROM VD_NEGOCPRECO_REDE_PRODUTO WHERE COD_PROD ="
                          " 1"_s)
                  .toDouble(),
              21.35);
    // One price per customer and product, to the cent, with the product's commission.
    EXPECT_EQ(f.precos(),
              (QStringList{u"100/1/21.35/42.33/2.50/10"_s, u"100/2/9.99/24.88/1.00/10"_s,
                           u"101/1/21.35/42.33/2.50/10"_s, u"101/2/9.99/24.88/1.00/10"_s}));
    // Header, two customers and two products.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmNegociacaoRede'"
                      " AND ACAO = 'SALVAR'"_s),
              5);
}

TEST(NegociacaoRede, SaveRemovesThePricesOfRemovedPairsOnly)
{
    RedeDb f;
    gravaRedeSul(f.db());
    // A price of another network and a customer's own price are not this negotiation's.
    f.db().exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA,"
                " COD_REDE) VALUES (1, 102, 1, 30, 20), (1, 102, 2, 11, NULL)"_s);
    Tela tela(f.db());
    tela.abre(10);
    tela.remove(tela.produtos, "COD_PROD", 2);
    tela.remove(tela.clientes, "COD_CLI", 101);
    tela.produtos.First();
    tela.produtos.Edit();
    tela.produtos.FieldByName(u"VR_VENDA"_s).SetValue(22.10);
    tela.produtos.Post();
    tela.grava(f.db());
    EXPECT_EQ(f.precos(), (QStringList{u"100/1/22.10/47.33/2.50/10"_s, u"102/1/30.00/-/-/20"_s,
                                       u"102/2/11.00/-/-/-"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_PRODUTO"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_CLIENTE"_s), 1);
    EXPECT_EQ(f.db().scalar(u"SELECT USUARIO_ALT FROM VD_NEGOCPRECO_REDE"_s), u"MARIA"_s);
}

TEST(NegociacaoRede, RemovingAProductAndCancellingKeepsThePrices)
{
    RedeDb f;
    gravaRedeSul(f.db());
    const QStringList antes = f.precos();
    Tela tela(f.db());
    tela.abre(10);
    tela.remove(tela.produtos, "COD_PROD", 1);
    tela.remove(tela.clientes, "COD_CLI", 100);
    tela.produtos.CancelUpdates();
    tela.clientes.CancelUpdates();
    tela.cab.Cancel();
    EXPECT_EQ(f.precos(), antes);
    EXPECT_EQ(tela.produtos.RecordCount(), 2);
}

TEST(NegociacaoRede, AFailedReplicationWritesNothing)
{
    RedeDb f;
    // The second price written fails: the first customer's replaces another network's price,
    // the second's is a new row, which the table refuses.
    f.db().exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA,"
                " COD_REDE) VALUES (1, 100, 1, 19, 20)"_s);
    const QStringList antes = f.precos();
    tarvo::testing::FalhaAoGravar falha(f.db(), u"VD_CLIENTEPRECO"_s, u"sem espaço"_s,
                                        tarvo::testing::FalhaAoGravar::Insere);

    Tela tela(f.db());
    tela.nova(10);
    tela.produto(f.db(), 1, 21.35);
    AdicionaClienteRede(f.db(), tela.clientes, 1, 100);
    AdicionaClienteRede(f.db(), tela.clientes, 1, 101);
    try {
        tela.grava(f.db());
        FAIL() << "the save went through";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Erro ao replicar dados! Msg.Original: "_s))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"sem espaço"_s)) << e.message().toStdString();
    }
    for (const char *tabela : {"VD_NEGOCPRECO_REDE", "VD_NEGOCPRECO_REDE_PRODUTO",
                               "VD_NEGOCPRECO_REDE_CLIENTE", "TLOG_CADASTRO"})
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela)), 0) << tabela;
    // The first customer's replaced price is back as it was.
    EXPECT_EQ(f.precos(), antes);
    // The user's work stays pending: the save can run again.
    EXPECT_EQ(tela.cab.State(), db::DatasetState::Insert);
    EXPECT_EQ(tela.clientes.RecordCount(), 2);
    falha.encerra();
    tela.grava(f.db());
    EXPECT_EQ(f.precos().size(), 2);
}

TEST(NegociacaoRede, SaveChecks)
{
    RedeDb f;
    gravaRedeSul(f.db());
    f.db().exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA,"
                " COD_REDE) VALUES (1, 102, 2, 11, 0)"_s);
    struct Caso {
        const char *nome;
        int rede;
        QList<int> produtos;
        QList<int> clientes;
        QString mensagem;
        CampoRede campo;
    } casos[] = {
        {"no network",
         0,
         {1},
         {102},
         u"Informe a rede para qual será feita a Negociação de Preços!"_s,
         CampoRede::Rede},
        {"network already negotiated",
         10,
         {1},
         {102},
         u"Rede já cadastrada em uma Negociação de Preços por Rede!\nEscolha outra rede!\n"
         "Impossível cadastrá-la em duplicidade."_s,
         CampoRede::Rede},
        {"customer in another network's negotiation",
         20,
         {1},
         {100},
         u"Cliente já cadastrado em uma Negociação de Preços por Rede!\n"
         "Impossível cadastrá-lo em duplicidade."_s,
         CampoRede::Nenhum},
        {"no product",
         20,
         {},
         {102},
         u"Informe ao menos um produto para a Negociação de Preços por rede!"_s,
         CampoRede::Produto},
        {"no customer",
         20,
         {1},
         {},
         u"Informe ao menos um cliente para a Negociação de Preços por rede!"_s,
         CampoRede::Cliente},
        {"valid", 20, {1}, {102}, QString(), CampoRede::Nenhum},
    };
    for (const Caso &c : casos) {
        Tela tela(f.db());
        tela.nova(c.rede);
        for (int p : c.produtos)
            tela.produto(f.db(), p, 12);
        for (int cli : c.clientes)
            AdicionaClienteRede(f.db(), tela.clientes, 1, cli);
        const RecusaRede r =
            ValidaNegociacaoRede(f.db(), 1, c.rede, true, tela.produtos, tela.clientes);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r.campo, c.campo) << c.nome;
    }
    // The customer's own price of FEIJAO blocks a negotiation with it, naming both.
    Tela tela(f.db());
    tela.nova(20);
    tela.produto(f.db(), 1, 12);
    tela.produto(f.db(), 2, 12);
    AdicionaClienteRede(f.db(), tela.clientes, 1, 102);
    EXPECT_EQ(
        VerificaPrecoClienteAvulso(f.db(), 1, tela.produtos, tela.clientes, u"inserir"_s).mensagem,
        u"Negociação de Preços por Rede já criada com: \n* Cliente: 102 - MERCADO C\n"
        "* Produto: 2 - FEIJAO\nPor favor, para inserir esse cadastro, vá até a Rotina de "
        "Negociação de Preços por Cliente."_s);
    tela.remove(tela.produtos, "COD_PROD", 2);
    EXPECT_FALSE(VerificaPrecoClienteAvulso(f.db(), 1, tela.produtos, tela.clientes, u"inserir"_s)
                     .recusado());
}

// A network of 40 customers over 15 products: their own prices are read together, not once
// per customer and product, and the first pair in the lists' order is named; a price of
// another network blocks nothing.
TEST(NegociacaoRede, TheCustomersOwnPricesAreReadTogether)
{
    RedeDb f;
    db::Database &db = f.db();
    for (int p = 10; p < 25; ++p)
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " VR_VENDA) VALUES (1, ?, ?, 'UN', 5, 8)"_s,
                {p, u"PRODUTO %1"_s.arg(p)});
    for (int c = 200; c < 240; ++c)
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE,"
                " VENDEDOR) VALUES (1, ?, ?, ?, 1, 3)"_s,
                {c, u"CLIENTE %1 LTDA"_s.arg(c), u"CLIENTE %1"_s.arg(c)});
    db.exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA, COD_REDE)"
            " VALUES (1, 205, 12, 7, 10), (1, 235, 11, 7, NULL), (1, 230, 20, 7, 0)"_s);
    Tela tela(db);
    tela.nova(20);
    for (int p = 10; p < 25; ++p)
        tela.produto(db, p, 9);
    for (int c = 200; c < 240; ++c)
        AdicionaClienteRede(db, tela.clientes, 1, c);

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const RecusaRede r = VerificaPrecoClienteAvulso(db, 1, tela.produtos, tela.clientes,
                                                    u"inserir"_s);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(r.mensagem,
              u"Negociação de Preços por Rede já criada com: \n* Cliente: 230 - CLIENTE 230\n"
              "* Produto: 20 - PRODUTO 20\nPor favor, para inserir esse cadastro, vá até a "
              "Rotina de Negociação de Preços por Cliente."_s);
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 2).empty());

    // So are their links to other networks' negotiations: customer 238 is in network 10's.
    gravador.clear();
    db.setStatementRecorder(&gravador);
    EXPECT_FALSE(ValidaNegociacaoRede(db, 1, 20, true, tela.produtos, tela.clientes).recusado());
    db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE_CLIENTE (COD_EMP, COD_REDE, COD_CLI) VALUES"
            " (1, 10, 238)"_s);
    EXPECT_EQ(ValidaNegociacaoRede(db, 1, 20, true, tela.produtos, tela.clientes).mensagem,
              u"Cliente já cadastrado em uma Negociação de Preços por Rede!\n"
              "Impossível cadastrá-lo em duplicidade."_s);
    db.setStatementRecorder(nullptr);
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 3).empty());

    db.exec(u"DELETE FROM VD_CLIENTEPRECO WHERE COD_CLI IN (230, 235)"_s);
    EXPECT_FALSE(
        VerificaPrecoClienteAvulso(db, 1, tela.produtos, tela.clientes, u"inserir"_s).recusado());
}

TEST(NegociacaoRede, CustomersOfTheNetworkAndTheirOwnLink)
{
    RedeDb f;
    const QList<ClienteDaRede> daRede = ClientesDaRede(f.db(), 1, 10);
    ASSERT_EQ(daRede.size(), 1);
    EXPECT_EQ(daRede[0].texto, u"100 - MERCADO A"_s);
    EXPECT_EQ(OutraRedeDoCliente(f.db(), 1, 102, 10), u"20 - REDE NORTE"_s);
    EXPECT_EQ(OutraRedeDoCliente(f.db(), 1, 100, 10), QString());
    EXPECT_EQ(OutraRedeDoCliente(f.db(), 1, 101, 10), QString());
    EXPECT_FALSE(BuscaClienteRede(f.db(), 1, 999));
    EXPECT_EQ(BuscaClienteRede(f.db(), 1, 100)->razaoSocial, u"MERCADO A LTDA"_s);
}

TEST(NegociacaoRede, DeleteTakesChildrenAndTheirNetworkPrices)
{
    RedeDb f;
    gravaRedeSul(f.db());
    f.db().exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA,"
                " COD_REDE) VALUES (1, 102, 1, 30, 20), (1, 102, 2, 11, NULL)"_s);
    ExcluiNegociacaoRede(f.db(), 1, 1, u"MARIA"_s, 10);
    for (const char *tabela :
         {"VD_NEGOCPRECO_REDE", "VD_NEGOCPRECO_REDE_PRODUTO", "VD_NEGOCPRECO_REDE_CLIENTE"})
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela)), 0) << tabela;
    EXPECT_EQ(f.precos(), (QStringList{u"102/1/30.00/-/-/20"_s, u"102/2/11.00/-/-/-"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 5);
}

TEST(NegociacaoRede, RightsAreCheckedAgainOnSaveAndDelete)
{
    RedeDb f;
    gravaRedeSul(f.db());
    f.db().exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N', EXCLUIR = 'N'"_s);
    EXPECT_THROW(ExcluiNegociacaoRede(f.db(), 1, 1, u"MARIA"_s, 10), Error);
    Tela tela(f.db());
    tela.abre(10);
    tela.remove(tela.produtos, "COD_PROD", 2);
    EXPECT_THROW(tela.grava(f.db()), Error);
    EXPECT_EQ(f.precos().size(), 4);
}

TEST(NegociacaoRede, NetworkPriceRoutine)
{
    RedeDb f;
    f.db().exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA,"
                " COD_REDE) VALUES (1, 100, 1, 19, NULL), (1, 101, 1, 30, 20)"_s);
    const auto chama = [&](int cli, std::optional<double> venda, int tipo) {
        SP_ERP_NEGOCPRECO_REDE(f.db(), {.PCOD_EMP = 1,
                                        .PCOD_REDE = 10,
                                        .PCOD_CLI = cli,
                                        .PCOD_PROD = 1,
                                        .PVR_VENDA = venda,
                                        .PLUCRO = 1.005,
                                        .PCOMISSAO = std::nullopt,
                                        .PTIPO_EXEC = tipo});
    };
    EXPECT_THROW(chama(100, 21.35, 0), Error); // the customer's own price stays
    chama(101, 21.345, 0);                     // another network's price is replaced
    chama(102, 0.1 + 0.2, 0);
    chama(100, {}, 1); // not this network's: kept
    EXPECT_EQ(f.precos(), (QStringList{u"100/1/19.00/-/-/-"_s, u"101/1/21.35/1.01/-/10"_s,
                                       u"102/1/0.30/1.01/-/10"_s}));
    chama(101, {}, 1);
    EXPECT_EQ(f.precos().size(), 2);
}

TEST(NegociacaoRede, PanelsOfTheLast30Days)
{
    RedeDb f;
    const QDateTime hoje = db::DataHoraServidor(f.db());
    const QDateTime velho = hoje.addDays(-40);
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA, SITUACAO, VR_PEDIDO,"
                " VR_CUSTO) VALUES (1, 1, 100, ?, 'A', 100.10, 80), (1, 2, 100, ?, 'A', 50.05,"
                " 40), (1, 3, 100, ?, 'C', 999, 1), (1, 4, 100, ?, 'A', 999, 1)"_s,
                {hoje, hoje, hoje, velho});
    f.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " VR_CUSTO) VALUES (1, 1, 1, '1', 3, 64.05, 15), (1, 2, 1, '1', 2, 42.70, 15),"
                " (1, 3, 1, '1', 50, 999, 15), (1, 4, 1, '1', 50, 999, 15)"_s);
    f.db().exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
                " (1, 1, 1, 'DUP', '1', 100)"_s);
    f.db().exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, 1, 'DUP', '1', 1, ?, 10.10, 'A'),"
                " (1, 1, 1, 'DUP', '1', 2, ?, 20.20, 'A'), (1, 1, 1, 'DUP', '1', 3, ?, 5, 'P')"_s,
                {hoje.addDays(-3), hoje.addDays(10), hoje.addDays(-3)});
    const db::RowSet prod = SP_ERP_INFOPROD_NEGOCREDE(f.db(), 1, 1);
    EXPECT_DOUBLE_EQ(prod.value(0, u"VR_VENDA"_s).toDouble(), 106.75);
    EXPECT_DOUBLE_EQ(prod.value(0, u"VR_CUSTO"_s).toDouble(), 75.00);
    EXPECT_DOUBLE_EQ(prod.value(0, u"RENT"_s).toDouble(), 42.33);
    EXPECT_DOUBLE_EQ(prod.value(0, u"MEDIA_QTD_PED"_s).toDouble(), 2.5);
    const db::RowSet cli = SP_ERP_INFOCLI_NEGOCREDE(f.db(), 1, 100);
    EXPECT_DOUBLE_EQ(cli.value(0, u"TOT_FATURADO"_s).toDouble(), 150.15);
    EXPECT_DOUBLE_EQ(cli.value(0, u"TICKET_MEDIO"_s).toDouble(), 75.08);
    EXPECT_DOUBLE_EQ(cli.value(0, u"MARGEM_LUCRO"_s).toDouble(), 25.13);
    EXPECT_DOUBLE_EQ(cli.value(0, u"VR_VENC"_s).toDouble(), 10.10);
    EXPECT_DOUBLE_EQ(cli.value(0, u"VR_ABER"_s).toDouble(), 20.20);
    // A customer without orders: zeros, never a division by zero.
    const db::RowSet vazio = SP_ERP_INFOCLI_NEGOCREDE(f.db(), 1, 101);
    EXPECT_DOUBLE_EQ(vazio.value(0, u"TICKET_MEDIO"_s).toDouble(), 0.0);
}

// Two workstations insert the same network: the second save fails whole and leaves the first's
// negotiation and prices as they were.
TEST(NegociacaoRede, TwoWorkstationsSavingTheSameNetwork)
{
    RedeDb f;
    std::unique_ptr<db::Database> outra = f.t.openAnother(u"segunda"_s);
    Tela a(f.db());
    Tela b(*outra);
    for (Tela *tela : {&a, &b}) {
        tela->nova(10);
        ASSERT_FALSE(ValidaNegociacaoRede(tela == &a ? f.db() : *outra, 1, 10, true, tela->produtos,
                                          tela->clientes)
                         .mensagem.startsWith(u"Rede já"_s));
    }
    a.produto(f.db(), 1, 21.35);
    AdicionaClienteRede(f.db(), a.clientes, 1, 100);
    b.produto(*outra, 2, 9.99);
    AdicionaClienteRede(*outra, b.clientes, 1, 101);
    a.grava(f.db());
    EXPECT_THROW(b.grava(*outra), Error);
    EXPECT_EQ(f.precos(outra.get()), QStringList{u"100/1/21.35/42.33/2.50/10"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_CLIENTE"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 3);
}
