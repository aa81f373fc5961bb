#include "sales/central_faturamento_financeiro.h"
#include "sales/tests/central_faturamento_validacoes_fixture.h"

#include "framework/core/errors.h"
#include "sales/validacao_credito.h"

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;

class CentralFinanceiroTest : public testing::CentralValidacoesTest {
protected:

    ParametrosValidacaoCentral param() { return ParametrosValidacaoCentral::le(db, 1, 1); }
    QString resultado(int order) { return campoPedido(order, "VALIDACAO_FINANCEIRO").toString(); }
    QString flag(int order) { return campoPedido(order, "HAB_DESBQ_FINANCEIRO").toString(); }
};

// A centre whose user stops the run once the first order is done.
class CentralFinanceiroInterrompida : public CentralFaturamento {
public:
    using CentralFaturamento::CentralFaturamento;
    QList<int> posicoes;
    bool Progresso(PaginaCentralFaturamento, int posicao, int) override
    {
        posicoes << posicao;
        return posicao < 1;
    }
};

TEST_F(CentralFinanceiroTest, DeliveryDateRuleFollowsBloqDtEntrega)
{
    const QString umAno =
        u"Data de entrega é igual a um ano ou mais que a data atual do servidor!"_s;
    const QString passado = u"Data da entrega menor do que a data atual!"_s;
    const QString antesEmissao = u"Data de entrega menor que a data de emissão!"_s;
    const struct {
        const char *bloq;
        int emissao, entrega; // days from the server's day
        QString esperado;     // empty: passes
    } casos[] = {
        {"N", 0, 364, {}},
        {"N", 0, 365, umAno},
        {"N", 0, 400, umAno},
        {"N", 0, 0, {}},
        {"N", 0, -1, passado},
        // The stored date decides, not the issue date.
        {"N", 5, 1, {}},
        {"S", 0, -1, antesEmissao},
        {"S", 3, 2, antesEmissao},
        {"S", 2, 2, {}},
        {"", 0, 400, {}},
        {"", 1, 0, antesEmissao},
    };
    int order = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.bloq << " " << c.emissao << " " << c.entrega);
        ++order;
        parametro("BLOQ_DT_ENTREGA", QString::fromLatin1(c.bloq));
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, DT_ENTREGA) VALUES (1, ?, ?)"_s,
                {order, QDateTime(hoje.addDays(c.entrega), QTime(0, 0))});
        QString mensagem;
        const bool ok = ValidaDataEntrega(db, param(), 1, order, hoje.addDays(c.emissao),
                                          hoje.addDays(c.entrega), mensagem);
        EXPECT_EQ(ok, c.esperado.isEmpty());
        EXPECT_EQ(mensagem, c.esperado);
    }
}

TEST_F(CentralFinanceiroTest, WeekdayRuleFollowsTheCustomersItinerary)
{
    // 21/12/2026 is a Monday, 22/12 a Tuesday, 27/12 a Sunday.
    const QString falha = u"Dia da semana da data de entrega não condiz com o itinerário "
                          "cadastrado para o cliente"_s;
    const struct {
        const char *dias; // SEGUNDA ... DOMINGO, '.' for an empty flag
        int dia;
        bool ok;
    } casos[] = {
        {"NNNNNNN", 21, true}, // no itinerary days: any day passes
        {".......", 27, true},  {"SNNNNNN", 21, true},
        {"SNNNNNN", 22, false}, {"S.NNNNN", 22, true}, // neither 'S' nor 'N' lets the day pass
        {"NNNNNNS", 27, true},  {"SSSSSSN", 27, false},
    };
    const char *colunas[] = {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO", "DOMINGO"};
    int order = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.dias << " " << c.dia);
        QVariantMap campos;
        for (int i = 0; i < 7; ++i)
            campos.insert(QString::fromLatin1(colunas[i]),
                          c.dias[i] == '.' ? QString() : QString(QLatin1Char(c.dias[i])));
        pedidoLista(++order, campos);
        QString mensagem;
        EXPECT_EQ(ValidaDiaItinerario(central->cdsPedidos, QDate(2026, 12, c.dia), mensagem), c.ok);
        EXPECT_EQ(mensagem, c.ok ? QString() : falha);
    }
}

TEST_F(CentralFinanceiroTest, MinimumValueAddsTheCustomersOrdersOfTheServersDay)
{
    // Customer 7's orders: 30 today (10:00), 25 today (23:59), 100 yesterday, 100 tomorrow;
    // customer 8 and company 2 have 100 today.
    const struct {
        int empresa, cliente, dia;
        QTime hora;
        double valor;
    } pedidos[] = {
        {1, 7, 0, QTime(10, 0), 30}, {1, 7, 0, QTime(23, 59), 25}, {1, 7, -1, QTime(9, 0), 100},
        {1, 7, 1, QTime(9, 0), 100}, {1, 8, 0, QTime(9, 0), 100},  {2, 7, 0, QTime(9, 0), 100},
    };
    int order = 0;
    for (const auto &p : pedidos)
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA, VR_PEDIDO) VALUES"
                " (?, ?, ?, ?, ?)"_s,
                {p.empresa, ++order, p.cliente, QDateTime(hoje.addDays(p.dia), p.hora), p.valor});
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA) VALUES (1, 99, 7, ?)"_s,
            {QDateTime(hoje, QTime(8, 0))});
    parametro("VLR_MIN_FAT_PED", 100);
    const QString falha = u"Valor total do pedido é menor que o valor estabelecido"_s;
    const struct {
        const char *bloq, *somaDia;
        double valor;
        bool ok;
    } casos[] = {
        {"S", "S", 45, true},  {"S", "S", 44.99, false}, {"S", "N", 99.99, false},
        {"S", "N", 100, true}, {"N", "N", 1, true},      {"N", "S", 0, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.bloq << c.somaDia << " " << c.valor);
        parametro("BLOQ_PED_VLR_MIN", QString::fromLatin1(c.bloq));
        parametro("VLT_TOT_PED_CLI_DIA", QString::fromLatin1(c.somaDia));
        QString mensagem;
        EXPECT_EQ(ValidaValorMinimo(db, param(), 1, 7, c.valor, mensagem), c.ok);
        EXPECT_EQ(mensagem, c.ok ? QString() : falha);
    }
}

TEST_F(CentralFinanceiroTest, SituationOfTheStoredOrder)
{
    pedidoBanco(1, "F");
    pedidoBanco(2, "C");
    pedidoBanco(3, "A");
    const struct {
        int order;
        QString mensagem;
    } casos[] = {
        {1, u"Pedido já finalizado"_s},
        {2, u"Pedido encontra-se cancelado"_s},
        {3, {}},
        {4, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.order);
        QString mensagem;
        EXPECT_EQ(VerificaSituacaoPedido(db, 1, c.order, mensagem), c.mensagem.isEmpty());
        EXPECT_EQ(mensagem, c.mensagem);
    }
}

TEST_F(CentralFinanceiroTest, RunWritesEachOrdersResultAndReleaseFlag)
{
    // The credit routine answers by customer: 70 a refusal with the routine's prefix, 71 a
    // plain reason, 72 a database failure; everyone else passes.
    central->validacaoCredito = [](db::Database &, int, int cliente, double) {
        if (cliente == 72)
            throw Error(u"conexão perdida"_s);
        return SP_ERP_VALIDARCREDITO_Result{
            .PAPROVADO = cliente == 70 || cliente == 71 ? u"N"_s : u"S"_s,
            .PMOTIVO = cliente == 70   ? u"REGRA# Cliente com títulos vencidos"_s
                       : cliente == 71 ? u"Limite de crédito excedido"_s
                                       : QString()};
    };
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
            " (1, 1, 1, 'PD', '0'), (1, 1, 2, 'PD', '1'), (1, 2, 3, 'PD', '0'),"
            " (1, 1, 4, 'NF', '0')"_s);
    db.exec(u"INSERT INTO INFRACOMMERCE_PEDIDO (COD_EMP, COD_PED, TIPO_PGTO, STATUSPGTO) VALUES"
            " (1, 9, 'CARTAO', 'AP')"_s);
    const struct {
        int order;
        QVariantMap campos;
        QString resultado, flag;
    } casos[] = {
        {1, {}, u"Já existe um título com o número 1 do tipo PD e série 0"_s, u"N"_s},
        // Another series, branch or type is no forecast title.
        {2, {}, u"OK"_s, {}},
        {3, {}, u"OK"_s, {}},
        {4, {}, u"OK"_s, {}},
        {5,
         {{u"VAL_INATIVIDADE"_s, u"N"_s}, {u"CLI_ATIVO"_s, u"N"_s}},
         u"Cliente inativo, venda não permitida"_s,
         u"S"_s},
        {6, {{u"VAL_INATIVIDADE"_s, u"S"_s}, {u"CLI_ATIVO"_s, u"N"_s}}, u"OK"_s, {}},
        {7,
         {{u"VAL_REGRA_CREDITO"_s, u"N"_s}, {u"COD_CLI"_s, 70}},
         u"Cliente com títulos vencidos"_s,
         u"S"_s},
        {8,
         {{u"VAL_REGRA_CREDITO"_s, u"N"_s}, {u"COD_CLI"_s, 71}},
         u"Limite de crédito excedido"_s,
         u"S"_s},
        // The web shop approved the payment: no credit check.
        {9, {{u"VAL_REGRA_CREDITO"_s, u"N"_s}, {u"COD_CLI"_s, 70}}, u"OK"_s, {}},
        {10, {{u"VAL_REGRA_CREDITO"_s, u"S"_s}, {u"COD_CLI"_s, 70}}, u"OK"_s, {}},
        {11,
         {{u"VAL_REGRA_CREDITO"_s, u"N"_s}, {u"COD_CLI"_s, 72}},
         u"ERRO ao validar regra de crédito do cliente 72. Msg.Original: conexão perdida"_s,
         u"S"_s},
    };
    for (const auto &c : casos) {
        QVariantMap campos = c.campos;
        campos.insert(u"HAB_DESBQ_FINANCEIRO"_s, QString());
        pedidoLista(c.order, campos);
    }
    // An order not selected is not in the page's view.
    pedidoLista(12, {{u"SELECIONA"_s, u"N"_s}, {u"VALIDACAO_FINANCEIRO"_s, QString()}});
    ASSERT_TRUE(cxbtnValidarFinanceiroClick(*central));
    EXPECT_EQ(boxes.texts(), QStringList{u"Validações efetuadas com sucesso!"_s});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(resultado(c.order), c.resultado);
        EXPECT_EQ(flag(c.order), c.flag);
    }
    central->cdsPedidos.SetFiltered(false);
    EXPECT_EQ(resultado(12), QString());
}

TEST_F(CentralFinanceiroTest, SecondRunChecksOrdersMarkedOkAgain)
{
    pedidoLista(1);
    ASSERT_TRUE(cxbtnValidarFinanceiroClick(*central));
    EXPECT_EQ(resultado(1), u"OK"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
            " (1, 1, 1, 'PD', '0')"_s);
    ASSERT_TRUE(cxbtnValidarFinanceiroClick(*central));
    EXPECT_EQ(resultado(1), u"Já existe um título com o número 1 do tipo PD e série 0"_s);
}

TEST_F(CentralFinanceiroTest, EmptyViewAndStoppedRun)
{
    EXPECT_FALSE(cxbtnValidarFinanceiroClick(*central));
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há pedidos para realizar a validação!"_s});
    boxes.clear();

    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 1;
    central = std::make_unique<CentralFinanceiroInterrompida>(db, 1, user);
    central->CriaListas();
    pedidoLista(1, {{u"VALIDACAO_FINANCEIRO"_s, QString()}});
    pedidoLista(2, {{u"VALIDACAO_FINANCEIRO"_s, QString()}});
    const bool concluida = cxbtnValidarFinanceiroClick(*central);
    EXPECT_EQ(static_cast<CentralFinanceiroInterrompida &>(*central).posicoes, (QList<int>{0, 1}));
    EXPECT_FALSE(concluida);
    EXPECT_EQ(resultado(1), u"OK"_s);
    EXPECT_EQ(resultado(2), QString());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace tarvo::sales
