#include "sales/parcelas_pedido.h"

#include "framework/core/errors.h"
#include "sales/tests/dialogos_pedido_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Order 100 is delivered on Sunday 20/12/2026; the server's date is 18/12/2026.
class ParcelasPedidoTest : public tarvo::sales::testing::DialogosPedidoTest {
protected:
    const QDate base{2026, 12, 20};
    db::Dataset &parc = dm->tbpedido_parc;

    QList<QDate> vencimentos()
    {
        QList<QDate> dates;
        for (parc.First(); !parc.Eof(); parc.Next())
            dates << parc.FieldByName(u"DT_VENCTO"_s).AsDateTime().date();
        return dates;
    }
    QList<int> numeros()
    {
        QList<int> n;
        for (parc.First(); !parc.Eof(); parc.Next())
            n << parc.FieldByName(u"PARCELA"_s).AsInteger();
        return n;
    }
    void parcelas(const QList<std::pair<int, QDate>> &rows)
    {
        PreparaParcelasPedido(parc);
        for (const auto &[n, due] : rows) {
            parc.Append();
            parc.FieldByName(u"PARCELA"_s).SetValue(n);
            parc.FieldByName(u"DT_VENCTO"_s).SetValue(due.startOfDay());
            parc.Post();
        }
    }
};

CamposParcelas campos(const char *count, int kind, const char *interval, const char *day = "",
                      int weekday = 0)
{
    return {QString::fromUtf8(count), kind, QString::fromUtf8(interval), QString::fromUtf8(day),
            weekday};
}

TEST_F(ParcelasPedidoTest, IntervalOfThirtyDaysGivesThirtySixtyNinety)
{
    ASSERT_FALSE(CriaParcelasPedido(db, parc, campos("3", CamposParcelas::Intervalo, "30"), base));
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(vencimentos(), (QList<QDate>{base.addDays(30), base.addDays(60), base.addDays(90)}));
    // Created again, the rows are replaced, not added to.
    ASSERT_FALSE(CriaParcelasPedido(db, parc, campos("2", CamposParcelas::Intervalo, "10"), base));
    EXPECT_EQ(vencimentos(), (QList<QDate>{base.addDays(10), base.addDays(20)}));
}

TEST_F(ParcelasPedidoTest, WeekdayAndFixedDayKinds)
{
    // 14 days on, then the first Monday: 03/01/2027 is a Sunday.
    ASSERT_FALSE(
        CriaParcelasPedido(db, parc, campos("2", CamposParcelas::DiaSemana, "14", "", 0), base));
    EXPECT_EQ(vencimentos(), (QList<QDate>{QDate(2027, 1, 4), QDate(2027, 1, 18)}));
    // Day 31 of February is its last day.
    ASSERT_FALSE(
        CriaParcelasPedido(db, parc, campos("3", CamposParcelas::DiaFixo, "", "31"), base));
    EXPECT_EQ(vencimentos(),
              (QList<QDate>{QDate(2026, 12, 31), QDate(2027, 1, 31), QDate(2027, 2, 28)}));
}

struct FieldCase {
    CamposParcelas campos;
    RecusaParcelas::Campo campo;
    const char *mensagem;
};

TEST(ValidaCamposParcelas, FirstFailureWins)
{
    using C = CamposParcelas;
    using R = RecusaParcelas;
    const FieldCase cases[] = {
        {campos("", C::Intervalo, "30"), R::Quantidade, "Informe a quantidade de parcelas."},
        {campos("0", C::Intervalo, "30"), R::Quantidade, "Informe a quantidade de parcelas."},
        {campos("2", C::Intervalo, ""), R::Intervalo, "Informe o intervalo em dias."},
        {campos("2", C::Intervalo, "0"), R::Intervalo,
         "O intervalo em dias deve ser maior que zero."},
        {campos("2", C::Intervalo, "30"), R::Nenhum, ""},
        {campos("2", C::DiaSemana, "10"), R::Intervalo,
         "Intervalo de dias para vencimento baseado no dia da semana deve ser múltiplo de 7!"},
        {campos("2", C::DiaSemana, ""), R::Intervalo,
         "Informe o intervalo em dias para o correto posicionamento da semana para o "
         "vencimento."},
        {campos("2", C::DiaSemana, "0"), R::Intervalo,
         "O intervalo em dias deve ser maior que zero."},
        {campos("2", C::DiaSemana, "14"), R::Nenhum, ""},
        {campos("2", C::DiaFixo, "", ""), R::DiaFixo, "Informe o dia fixo."},
        {campos("2", C::DiaFixo, "", "0"), R::DiaFixo, "Dia Fixo deve ser maior que zero."},
        {campos("2", C::DiaFixo, "", "32"), R::DiaFixo,
         "Dia Fixo deve ser indicado como 31 no máximo."},
        {campos("2", C::DiaFixo, "", "31"), R::Nenhum, ""},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.mensagem);
        const RecusaParcelas r = ValidaCamposParcelas(c.campos);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    }
}

TEST_F(ParcelasPedidoTest, RefusedFieldsKeepTheRows)
{
    ASSERT_FALSE(CriaParcelasPedido(db, parc, campos("3", CamposParcelas::Intervalo, "30"), base));
    EXPECT_TRUE(CriaParcelasPedido(db, parc, campos("2", CamposParcelas::DiaSemana, "10"), base));
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3}));
}

TEST_F(ParcelasPedidoTest, FromThePaymentCondition)
{
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO) "
            "VALUES (1, 10, '28/56', 2, 0), (2, 10, 'OUTRA', 5, 0)"_s);
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
            "VALUES (1, 10, 1, 50, 28), (1, 10, 2, 50, 56), (2, 10, 1, 100, 5)"_s);
    parcelas({{7, QDate(2027, 5, 5)}});
    EXPECT_EQ(GeraParcelasCondicaoPagamento(db, parc, 1, 10, base), 2);
    EXPECT_EQ(numeros(), (QList<int>{1, 2}));
    EXPECT_EQ(vencimentos(), (QList<QDate>{base.addDays(28), base.addDays(56)}));
    EXPECT_EQ(GeraParcelasCondicaoPagamento(db, parc, 1, 99, base), 0);
    EXPECT_TRUE(parc.IsEmpty());
}

// A condition whose shares add up to 159,96 % (12 × 13,33) is refused with its message; the
// order keeps the instalments it had and nothing is written.
TEST_F(ParcelasPedidoTest, AConditionAbove100PercentIsRefused)
{
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO) "
            "VALUES (1, 12, '12X', 12, 0)"_s);
    for (int p = 1; p <= 12; ++p)
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
                "VALUES (1, 12, ?, 13.33, ?)"_s,
                {p, 30 * p});
    parcelas({{7, QDate(2027, 5, 5)}});
    try {
        GeraParcelasCondicaoPagamento(db, parc, 1, 12, base);
        ADD_FAILURE() << "not refused";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"A soma dos percentuais das parcelas da condição de pagamento "
                               "ultrapassa 100%."_s);
    }
    EXPECT_EQ(numeros(), (QList<int>{7}));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_PARCELAS"_s).toInt(), 0);
}

struct CloseCase {
    const char *name;
    QList<std::pair<int, QDate>> rows;
    const char *mensagem;
};

TEST_F(ParcelasPedidoTest, CloseChecksNumberingAndDueDates)
{
    const QDate hoje(2026, 12, 18);
    const CloseCase cases[] = {
        {"in order", {{1, hoje}, {2, hoje.addDays(30)}, {3, hoje.addDays(60)}}, ""},
        {"numbered 1, 3",
         {{1, hoje.addDays(30)}, {3, hoje.addDays(60)}},
         "Sequência do número da parcela incondizente, por favor ajuste."},
        {"not starting at 1",
         {{2, hoje.addDays(30)}},
         "Sequência do número da parcela incondizente, por favor ajuste."},
        {"first before the server date",
         {{1, hoje.addDays(-1)}, {2, hoje.addDays(30)}},
         "A parcela de número 1 tem vencimento menor que hoje."},
        {"same day as the previous",
         {{1, hoje.addDays(30)}, {2, hoje.addDays(30)}},
         "A parcela de número 2 tem vencimento menor ou igual a anterior."},
        {"before the previous",
         {{1, hoje.addDays(30)}, {2, hoje.addDays(60)}, {3, hoje.addDays(45)}},
         "A parcela de número 3 tem vencimento menor ou igual a anterior."},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        parcelas(c.rows);
        EXPECT_EQ(ValidaParcelasPedido(parc, dm->tbPedido, hoje), QString::fromUtf8(c.mensagem));
        // The header's due date follows the first instalment.
        EXPECT_EQ(dm->tbPedido.FieldByName(u"DT_VECTO"_s).AsDateTime().date(),
                  c.rows.first().second);
    }
    PreparaParcelasPedido(parc);
    EXPECT_EQ(ValidaParcelasPedido(parc, dm->tbPedido, hoje), QString());
}

} // namespace
