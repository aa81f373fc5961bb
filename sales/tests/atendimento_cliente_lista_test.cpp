// The customer-service page's rules: which customer a user may serve, the descriptions of the
// customer group, the posts, the non-sale records, the customer's orders and the dashboards'
// figures.

#include "sales/atendimento_cliente_lista.h"
#include "sales/dashboards_cliente.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <mutex>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

QDateTime dia(int d, int m = 12, int y = 2026)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Company 1 on 18/12/2026 10:30; customer 7 "MERCADO SETE" of seller 3 (second seller 4), and
// company 2's customer 7 of seller 9.
class AtendimentoListaTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
                    salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();

    AtendimentoListaTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, PESSOA_FJ,"
                " CNPJ, VENDEDOR, VENDEDOR2, VENDEDOR3, CPG, CIDADE, ITNCOD, SITE) VALUES"
                " (1, 7, 'MERCADO SETE LTDA', 'MERCADO SETE', 'J', '12345678000195', 3, 4, NULL,"
                " 10, 1, 2, 'JOAO'),"
                " (2, 7, 'OUTRA EMPRESA', 'OUTRA', 'F', '12345678909', 9, NULL, NULL, 10, 1, 2,"
                " NULL)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA)"
                " VALUES (1, 1, 'VENDA', 'S', 'S', 'S'), (1, 2, 'PED RASCUNHO AFV', 'S', 'S', 'N'),"
                " (2, 1, 'VENDA', 'S', 'S', 'S')"_s);
    }
    ~AtendimentoListaTest() override { db::TRyApplicationContext::ResetForTesting(); }

    void pedido(int empresa, int numero, const char *situacao, const QDateTime &data,
                int vendedor = 3, int tipo = 1, double valor = 100)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " TIPO_MOVTO, VR_PEDIDO, DATA, DT_ENTREGA) VALUES (?, ?, 1, 7, ?, ?, ?, ?, ?, ?)"_s,
                {empresa, numero, vendedor, QString::fromLatin1(situacao), tipo, valor, data,
                 data.addDays(2)});
    }
    // An instalment of customer 7 (company 1), due on `vecto`, paid on `pagto` when valid.
    void parcela(int titulo, double valor, const QDateTime &vecto,
                 const QDateTime &pagto = QDateTime())
    {
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, SITUACAO,"
                " DATA) VALUES (1, 1, ?, 'PD', '1', 7, 'A', ?)"_s,
                {titulo, vecto.addDays(-30)});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, DT_PAGTO) VALUES (1, 1, ?, 'PD', '1', 1, ?, ?, ?)"_s,
                {titulo, vecto, valor, pagto.isValid() ? QVariant(pagto) : QVariant()});
    }
};

TEST_F(AtendimentoListaTest, ASalespersonServesOnlyHisCustomersOfTheCurrentCompany)
{
    struct Caso {
        int empresa;
        int vendedorUsuario;
        bool encontrado;
    };
    const Caso casos[] = {
        {1, 0, true},  // not a salesperson: every customer
        {1, 3, true},  // first salesperson
        {1, 4, true},  // second salesperson
        {1, 5, false}, // another salesperson's customer
        {1, 9, false}, // company 2's seller of its own customer 7
        {2, 9, true},
    };
    for (const Caso &c : casos) {
        const auto cliente = CarregaClienteAtendimento(db, c.empresa, c.vendedorUsuario, 7);
        EXPECT_EQ(cliente.has_value(), c.encontrado) << c.empresa << "/" << c.vendedorUsuario;
    }
    EXPECT_FALSE(CarregaClienteAtendimento(db, 1, 0, 8).has_value());
    EXPECT_EQ(CarregaClienteAtendimento(db, 1, 0, 7)->RAZAO_SOCIAL, u"MERCADO SETE LTDA"_s);
    EXPECT_EQ(CarregaClienteAtendimento(db, 2, 0, 7)->RAZAO_SOCIAL, u"OUTRA EMPRESA"_s);
}

TEST_F(AtendimentoListaTest, TheCustomerGroupsDescriptions)
{
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'CARLA'),"
            " (2, 3, 'OUTRA CARLA')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30 DIAS')"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 1, 'CURITIBA',"
            " 'PR')"_s);
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'ROTA NORTE')"_s);
    db.exec(u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, NOME,"
            " COMERCIAL) VALUES (1, 7, 1, 'MARIA', 'S'), (1, 7, 2, 'PEDRO', 'N'),"
            " (1, 7, 3, 'RITA', 'S'), (2, 7, 1, 'ALHEIO', 'S')"_s);
    ClienteAtendimento c = *CarregaClienteAtendimento(db, 1, 0, 7);
    const struct {
        DescricaoCliente kind;
        QString esperado;
    } casos[] = {
        {DescricaoCliente::Vendedor, u"CARLA"_s},
        {DescricaoCliente::Contato, u"JOAO,MARIA,RITA"_s},
        {DescricaoCliente::CondPagto, u"30 DIAS"_s},
        {DescricaoCliente::Cidade, u"CURITIBA - PR"_s},
        {DescricaoCliente::Itinerario, u"ROTA NORTE"_s},
        {DescricaoCliente::RegraCredito, u"N"_s},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(ConsultaDescricaoCliente(db, 1, c, caso.kind), caso.esperado)
            << int(caso.kind);

    // No site: the contacts alone; nothing found gives an empty text.
    db.exec(u"UPDATE TCLIENTES SET SITE = NULL WHERE COD_EMP = 1"_s);
    EXPECT_EQ(ConsultaDescricaoCliente(db, 1, c, DescricaoCliente::Contato), u"MARIA,RITA"_s);
    c.CPG = 99;
    c.CIDADE = 99;
    EXPECT_EQ(ConsultaDescricaoCliente(db, 1, c, DescricaoCliente::CondPagto), QString());
    EXPECT_EQ(ConsultaDescricaoCliente(db, 1, c, DescricaoCliente::Cidade), QString());

    // A customer blocked by the rule: two overdue titles reach its threshold.
    db.exec(u"UPDATE TCLIENTES SET FLAG = 'S', CLIQTDTITVCDBLQ = 2 WHERE COD_EMP = 1"_s);
    parcela(1, 10, dia(1));
    parcela(2, 10, dia(2));
    EXPECT_EQ(ConsultaDescricaoCliente(db, 1, c, DescricaoCliente::RegraCredito), u"S"_s);

    const struct {
        const char *pessoa;
        QString legenda;
    } documentos[] = {{"F", u"CPF:"_s}, {"J", u"CNPJ:"_s}, {"", u"CNPJ:"_s}};
    for (const auto &d : documentos)
        EXPECT_EQ(LegendaDocumento(QString::fromLatin1(d.pessoa)), d.legenda) << d.pessoa;
    EXPECT_EQ(RotuloRegraCreditoDe(u"S"_s).texto, u"Cliente Bloqueado pela Regra de Crédito"_s);
    EXPECT_TRUE(RotuloRegraCreditoDe(u"S"_s).bloqueado);
    EXPECT_EQ(RotuloRegraCreditoDe(u"N"_s).texto, u"Cliente Liberado pela Regra de Crédito"_s);
    EXPECT_FALSE(RotuloRegraCreditoDe(QString()).bloqueado);
}

TEST_F(AtendimentoListaTest, APostGoesUnderTheCurrentCompanyWithAReservedNumber)
{
    // Company 2 numbers its own posts higher; company 1 keeps its own sequence.
    db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO, MSG)"
            " VALUES (1, 7, 4, 1, 'antigo'), (2, 7, 40, 1, 'de outra empresa')"_s);
    const PostGravado post = InserePostCliente(db, 1, 7, 5, u"ANA SOUZA"_s, u"Pediu visita."_s);
    EXPECT_EQ(post.COD_MSG, 5);
    EXPECT_EQ(post.DATAHORA, QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_EQ(post.cabecalho, u"Criado por ANA SOUZA em 18/12/2026 10:30"_s);
    QSqlQuery q = db.exec(u"SELECT COD_EMP, USUARIO, SISTEMA, MSG FROM TCLIENTES_RELACIONAMENTO"
                          " WHERE COD_MSG = 5"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 5);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString(), u"Pediu visita."_s);
    EXPECT_FALSE(q.next());

    EXPECT_EQ(HistoricoComNovoPost(u"Criado por X - AFV em 01/12/2026 08:00\nantigo"_s, post,
                                   u"Pediu visita."_s),
              u"Criado por ANA SOUZA em 18/12/2026 10:30\nPediu visita.\n"
              "Criado por X - AFV em 01/12/2026 08:00\nantigo"_s);
    EXPECT_EQ(HistoricoComNovoPost(QString(), post, u"Pediu visita."_s),
              u"Criado por ANA SOUZA em 18/12/2026 10:30\nPediu visita."_s);

    const struct {
        QString texto;
        bool vazio;
    } casos[] = {{QString(), true},
                 {u"   \n "_s, true},
                 {TextoModeloPost(), true},
                 {u"Insira aqui um novo post sobre o cliente"_s, true},
                 {TextoModeloPost() + u"!"_s, false},
                 {u"Cliente pediu desconto"_s, false}};
    for (const auto &c : casos)
        EXPECT_EQ(PostSemTexto(c.texto), c.vazio) << c.texto.toStdString();
}

TEST_F(AtendimentoListaTest, TwoWorkstationsPostingAtOnceGetDistinctNumbers)
{
    constexpr int porEstacao = 5;
    onTwoWorkstations(t, u"posts"_s, [&](int estacao, db::Database &conn) {
        conn.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        for (int i = 0; i < porEstacao; ++i)
            InserePostCliente(conn, 1, 7, estacao + 1, u"USUARIO"_s, u"post %1"_s.arg(i));
    });
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT COD_MSG) FROM TCLIENTES_RELACIONAMENTO"_s).toInt(),
              2 * porEstacao);
    EXPECT_EQ(db.scalar(u"SELECT MAX(COD_MSG) FROM TCLIENTES_RELACIONAMENTO"_s).toInt(),
              2 * porEstacao);
}

TEST_F(AtendimentoListaTest, NonSaleReasonsAndRecords)
{
    db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES"
            " (1, 12, 'SEM LIMITE'), (1, 5, 'FECHADO'), (2, 1, 'DE OUTRA EMPRESA')"_s);
    EXPECT_EQ(MotivosNaoVenda(db, 1, false),
              (QStringList{u"5  - FECHADO"_s, u"12 - SEM LIMITE"_s}));
    EXPECT_EQ(MotivosNaoVenda(db, 1, true),
              (QStringList{u"000-TODOS"_s, u"5  - FECHADO"_s, u"12 - SEM LIMITE"_s}));
    const struct {
        QString item;
        QString codigo;
    } itens[] = {{u"5  - FECHADO"_s, u"5"_s},
                 {u"001-MATRIZ"_s, u"001"_s},
                 {u"12 - SEM-LIMITE"_s, u"12"_s},
                 {QString(), QString()},
                 {u"SEM HIFEN"_s, u"SEM HIFEN"_s}};
    for (const auto &i : itens)
        EXPECT_EQ(CodigoDoItem(i.item), i.codigo) << i.item.toStdString();

    InsereNaoVenda(db, 1, 10, 7, 3, 5, u"  loja fechada  "_s);
    db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(14, 5)));
    InsereNaoVenda(db, 1, 10, 7, 3, 12, QString());
    // Another company's record of the same customer is not listed.
    InsereNaoVenda(db, 2, 1, 7, 9, 1, QString());
    db::Dataset lista(db);
    AbreNaoVendaCliente(lista, 1, 7);
    ASSERT_EQ(lista.RecordCount(), 2);
    EXPECT_EQ(lista.FieldByName(u"S_HORACAD"_s).AsString(), u"14:05"_s);
    EXPECT_EQ(lista.FieldByName(u"MOTIVO"_s).AsString(), u"SEM LIMITE"_s);
    lista.Next();
    EXPECT_EQ(lista.FieldByName(u"S_HORACAD"_s).AsString(), u"10:30"_s);
    EXPECT_EQ(lista.FieldByName(u"MOTIVO"_s).AsString(), u"FECHADO"_s);
    EXPECT_EQ(lista.FieldByName(u"OBS"_s).AsString(), u"loja fechada"_s);
    EXPECT_EQ(lista.FieldByName(u"COD_DIV"_s).AsInteger(), 10);
    EXPECT_EQ(lista.FieldByName(u"COD_VEND"_s).AsInteger(), 3);
    EXPECT_EQ(lista.FieldByName(u"ID_PDA"_s).AsString(), u"0"_s);
    EXPECT_EQ(db::toDateTime(lista.FieldByName(u"DATA_NVENDA"_s).Value()), dia(18));
    EXPECT_EQ(db::toDateTime(lista.FieldByName(u"S_DATA_NVENDA"_s).Value()), dia(18));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT COD_MOTNVENDA_INT) FROM PV_NAOVENDA"
                        " WHERE COD_EMP = 1"_s)
                  .toInt(),
              2);
}

TEST_F(AtendimentoListaTest, TheCustomersOrdersOfTheLastYear)
{
    pedido(1, 10, "F", dia(19, 12, 2025));    // a year and a day: listed
    pedido(1, 9, "F", dia(17, 12, 2025));     // older than a year
    pedido(1, 11, "A", dia(1), 3, 2);         // a draft
    pedido(1, 12, "S", dia(2), 4);            // the second seller's
    pedido(1, 13, "P", dia(3));
    pedido(1, 14, "C", dia(4));
    pedido(1, 15, "X", dia(5));               // no such situation: not listed
    pedido(2, 16, "A", dia(6), 3);            // another company's
    db::Dataset d(db);
    AbrePedidosCliente(d, 1, 7, 0);
    const struct {
        int pedido;
        QString tipo;
        QString situacao;
    } esperado[] = {{14, u"VENDA"_s, u"CANCELADO"_s},
                    {13, u"VENDA"_s, u"EM PROCESSO"_s},
                    {12, u"VENDA"_s, u"EM SEPARAÇÃO"_s},
                    {11, u"PED RASCUNHO AFV"_s, u"ABERTO"_s},
                    {10, u"VENDA"_s, u"FINALIZADO"_s}};
    ASSERT_EQ(d.RecordCount(), 5);
    for (const auto &e : esperado) {
        EXPECT_EQ(d.FieldByName(u"COD_PED"_s).AsInteger(), e.pedido);
        EXPECT_EQ(d.FieldByName(u"APELIDO_TIPO_MOVTO"_s).AsString().trimmed(), e.tipo);
        EXPECT_EQ(d.FieldByName(u"SIT_PED"_s).AsString(), e.situacao);
        d.Next();
    }
    // A salesperson user sees only his own.
    AbrePedidosCliente(d, 1, 7, 4);
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(u"COD_PED"_s).AsInteger(), 12);

    const struct {
        QString tipo;
        QString situacao;
        bool executa;
    } rascunhos[] = {{u"PED RASCUNHO AFV"_s, u"A"_s, true},
                     {u"PED RASCUNHO AFV"_s, u"F"_s, false},
                     {u"VENDA"_s, u"A"_s, false},
                     {u"PED RASCUNHO"_s, u"A"_s, false}};
    for (const auto &r : rascunhos)
        EXPECT_EQ(RascunhoExecutavel(r.tipo, r.situacao), r.executa)
            << r.tipo.toStdString() << r.situacao.toStdString();
}

TEST_F(AtendimentoListaTest, KitCompositionsAreCountedWithinTheCompany)
{
    db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, DESCRICAO_COMP) VALUES"
            " (2, 20, 1, 'KIT DE OUTRA EMPRESA'), (1, 21, 1, 'KIT FESTA')"_s);
    EXPECT_FALSE(PedidoTemKit(db, 1, 20));
    EXPECT_TRUE(PedidoTemKit(db, 2, 20));
    EXPECT_TRUE(PedidoTemKit(db, 1, 21));
    EXPECT_FALSE(PedidoTemKit(db, 1, 22));
}

TEST_F(AtendimentoListaTest, TheCreditDashboardsTablesAndLegends)
{
    const struct {
        const char *caso;
        CreditoCliente credito;
        int atraso;
        QList<LinhaGrafico> qtd;
        QList<LinhaGrafico> vlr;
        QString legendaVencido, legendaAberto, legendaValor;
    } casos[] = {
        {"open above the limit",
         {.TOTAL_ABERTO = 1200, .TOTAL_VENCIDOS = 200, .TOTAL_NVENCIDOS = 1000,
          .VLR_LIM_CRED_PERM = 1000, .VLR_LIM_CRED_DISP = -200, .QTD_TIT_ABER_PERM = 5,
          .QTD_TIT_VENC_PERM = 2, .QTD_TIT_ABER_UTIL = 3, .QTD_TIT_VENC_UTIL = 2,
          .QTD_TIT_ABER_DISP = 2, .QTD_TIT_VENC_DISP = 0},
         4,
         {{u"Aberto"_s, {3, 2}}, {u"Vencido"_s, {2, 0}}},
         {{u"Valor Limite"_s, {1200, 0}}},
         u"0"_s, u"2"_s, u"0,00"_s},
        {"under 1 available",
         {.TOTAL_ABERTO = 999.5, .VLR_LIM_CRED_PERM = 1000, .VLR_LIM_CRED_DISP = 0.5,
          .QTD_TIT_ABER_PERM = 3, .QTD_TIT_ABER_UTIL = 3, .QTD_TIT_VENC_DISP = -1},
         -3,
         {{u"Aberto"_s, {3, 0}}, {u"Vencido"_s, {0, 0}}},
         {{u"Valor Limite"_s, {999.5, 0.5}}},
         u"0"_s, u"0"_s, u"0,00"_s},
        {"room left",
         {.TOTAL_ABERTO = 499.5, .VLR_LIM_CRED_PERM = 2000, .VLR_LIM_CRED_DISP = 1500.5,
          .QTD_TIT_ABER_PERM = 4, .QTD_TIT_ABER_UTIL = 1, .QTD_TIT_ABER_DISP = 3,
          .QTD_TIT_VENC_DISP = 1},
         0,
         {{u"Aberto"_s, {1, 3}}, {u"Vencido"_s, {0, 0}}},
         {{u"Valor Limite"_s, {499.5, 1500.5}}},
         u"1"_s, u"3"_s, u"1500,5"_s},
    };
    for (const auto &c : casos) {
        const DashboardCredito d = MontaDashboardCredito(c.credito, c.atraso);
        EXPECT_EQ(d.cdsQtdTitLimCred, c.qtd) << c.caso;
        EXPECT_EQ(d.cdsVlrLimCred, c.vlr) << c.caso;
        EXPECT_EQ(d.cdsDiasAtraso,
                  (QList<LinhaGrafico>{{u"Média"_s, {double(std::max(0, c.atraso))}}}))
            << c.caso;
        EXPECT_EQ(d.legendaVencido, c.legendaVencido) << c.caso;
        EXPECT_EQ(d.legendaAberto, c.legendaAberto) << c.caso;
        EXPECT_EQ(d.legendaValor, c.legendaValor) << c.caso;
    }
    CreditoCliente negativo;
    negativo.TOTAL_VENCIDOS = -5;
    negativo.TOTAL_NVENCIDOS = 30.25;
    EXPECT_EQ(MontaDashboardCredito(negativo, 0).cdsFinancAberto,
              (QList<LinhaGrafico>{{u"Vencido"_s, {0}}, {u"Não Vencido"_s, {30.25}}}));
}

TEST_F(AtendimentoListaTest, TheCreditFiguresOfTheCustomer)
{
    db.exec(u"UPDATE TCLIENTES SET CLIQTDTITVCDBLQ = 3, CLIQTDTITABEBLQ = 4, CLIVLRLIMCRD = 500"
            " WHERE COD_EMP = 1"_s);
    parcela(1, 100.10, dia(1));                  // overdue 17 days
    parcela(2, 50.20, dia(30));                  // not yet due
    parcela(3, 80, dia(1, 11), dia(11, 11));     // paid 10 days late
    parcela(4, 80, dia(1, 10), dia(25, 9));      // paid early: 0 days
    parcela(5, 80, dia(1, 9, 2025), dia(1, 10, 2025)); // paid over a year ago: not counted
    const DashboardCredito d = CarregaFinanceiroCliente(db, 1, 7);
    EXPECT_EQ(d.cdsQtdTitLimCred,
              (QList<LinhaGrafico>{{u"Aberto"_s, {1, 3}}, {u"Vencido"_s, {1, 2}}}));
    EXPECT_EQ(d.cdsVlrLimCred, (QList<LinhaGrafico>{{u"Valor Limite"_s, {150.30, 349.70}}}));
    EXPECT_EQ(d.cdsFinancAberto,
              (QList<LinhaGrafico>{{u"Vencido"_s, {100.10}}, {u"Não Vencido"_s, {50.20}}}));
    EXPECT_EQ(d.cdsDiasAtraso, (QList<LinhaGrafico>{{u"Média"_s, {5}}}));
    EXPECT_EQ(d.legendaValor, u"349,7"_s);
    EXPECT_EQ(d.legendaVencido, u"2"_s);
    EXPECT_EQ(d.legendaAberto, u"3"_s);

    // A customer without sales in the last 365 days: an empty product chart.
    const DashboardVendas v = CarregaVendasCliente(db, 1, 1, 7);
    EXPECT_TRUE(v.produtos.isEmpty());
    EXPECT_EQ(v.media, QString());
    EXPECT_EQ(v.totalFaturado, QString());
}

} // namespace
} // namespace tarvo::sales
