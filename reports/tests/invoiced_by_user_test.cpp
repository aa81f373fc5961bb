// Orders by their user: the user, branch, situation and payment filters and the period of
// whole days.
#include "reports/invoiced_by_user.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace tarvo::reports::testing;
using namespace Qt::StringLiterals;

namespace {

struct FaturadosPorUsuario : ::testing::Test, VendasFixture {
    FaturadosPorUsuario()
    {
        // Order 1 is the only one with a payment date, which is what separates the paid case from
        // the open one.
        pedido({.codigo = 1, .data = dia(4), .valor = 100, .pago = dia(10)});
        pedido({.codigo = 2, .data = dia(5), .valor = 50});
        pedido({.codigo = 3, .data = dia(5), .valor = 7, .filial = 2});
        pedido({.codigo = 4, .data = dia(6), .valor = 9, .situacao = u"A"_s});
        pedido({.codigo = 5, .data = dia(6), .valor = 8, .situacao = u"C"_s});
        // Orders 4 to 8 each differ from a plain finalised March order in one point: situation,
        // authorisation, date or company. Order 6, with SEMGERVDA, is missing even when all
        // situations are asked for.
        pedido({.codigo = 6, .data = dia(6), .valor = 1, .autorizacao = u"SEMGERVDA"_s});
        pedido({.codigo = 7, .data = dia(1, 4), .valor = 1});
        pedido({.codigo = 8, .data = dia(6), .valor = 1, .empresa = 2});
        db.exec(u"UPDATE PV_PEDIDO SET USUARIO = CASE WHEN COD_PED IN (2, 3) THEN 'MARIA'"
                " ELSE 'JOAO' END"_s);
        // This order must come after the UPDATE, which gives a user to every order present.
        // Inserted earlier it would belong to JOAO, and the cases without a user would find
        // nothing.
        pedido({.codigo = 9, .data = dia(6), .valor = 1, .situacao = u"A"_s});
    }
};

} // namespace

TEST_F(FaturadosPorUsuario, UserBranchSituationAndPayment)
{
    struct Caso {
        const char *nome;
        int filial;
        QString usuario;
        int opcao;
        int situacao;
        QString pedidos;
    };
    // Branch 0 and an empty user both mean no filter. The order of the codes is part of the check:
    // for all situations, 9 has no user and comes first, then JOAO's 1 4 5, then MARIA's 2 3.
    const QList<Caso> casos = {
        {"todos, finalizados, ambos", 0, u"TODOS"_s, 0, 0, u"1 2 3"_s},
        {"usuário vazio: todos", 0, QString(), 0, 0, u"1 2 3"_s},
        {"um usuário", 0, u"MARIA"_s, 0, 0, u"2 3"_s},
        {"filial 1", 1, u"TODOS"_s, 0, 0, u"1 2"_s},
        {"pagos", 0, u"TODOS"_s, 1, 0, u"1"_s},
        {"em aberto", 0, u"TODOS"_s, 2, 0, u"2 3"_s},
        {"abertos: sem usuário primeiro", 0, u"TODOS"_s, 0, 1, u"9 4"_s},
        {"cancelados", 0, u"TODOS"_s, 0, 2, u"5"_s},
        {"todas as situações", 0, u"TODOS"_s, 0, 3, u"9 1 4 5 2 3"_s},
        {"sem usuário", 0, u"NÃO DEFINIDO"_s, 0, 1, u"9"_s},
    };
    for (const Caso &c : casos) {
        const db::RowSet r = SP_ERP_CONS_PD_FATURADOS_POR_USUARIO(
            db, {.PCOD_EMP = 1, .PCOD_DIV = c.filial, .PDT_INI = QDate(2024, 3, 1),
                 .PDT_FIM = QDate(2024, 3, 31), .PUSUARIO = c.usuario, .POPCAO = c.opcao,
                 .PSITUACAO = c.situacao});
        QStringList pedidos;
        for (qsizetype i = 0; i < r.size(); ++i)
            pedidos << r.value(i, u"COD_PED"_s).toString();
        EXPECT_EQ(pedidos.join(u' '), c.pedidos) << c.nome;
    }
    // Start and end are the same date, so order 1 is found only if the period covers that day. The
    // situation is returned as a readable word, not as the stored letter.
    const db::RowSet r = SP_ERP_CONS_PD_FATURADOS_POR_USUARIO(
        db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 4), .PDT_FIM = QDate(2024, 3, 4),
             .PUSUARIO = u"TODOS"_s, .PSITUACAO = 3});
    ASSERT_EQ(r.size(), 1) << "one whole day";
    EXPECT_EQ(r.value(0, u"TIPO"_s).toString(), u"S"_s);
    EXPECT_EQ(r.value(0, u"SITUACAO"_s).toString(), u"FINALIZADO"_s);
    EXPECT_EQ(r.value(0, u"USUARIO"_s).toString(), u"JOAO"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_PEDIDO"_s).toDouble(), 100.0);
    // A period that ends before it starts gives an empty result instead of an error.
    EXPECT_EQ(SP_ERP_CONS_PD_FATURADOS_POR_USUARIO(
                  db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 5), .PDT_FIM = QDate(2024, 3, 4)})
                  .size(),
              0)
        << "inverted dates";
}
