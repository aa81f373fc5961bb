#include "invoicing/reducao_z.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

const QDate kDia(2024, 3, 5);

// A consistent reduction of register 7 in the SP branch: 33,33 at 7 % and 100 at 18 %.
QVariantMap reducao()
{
    QVariantMap r{{u"COD_EMP"_s, 1},          {u"COD_FIL"_s, 1},         {u"COD_CXA"_s, 7},
                  {u"DATA"_s, kDia},          {u"CONT_REDUCAO"_s, 10},   {u"CONT_REINICIO"_s, 1},
                  {u"CONT_INI"_s, 100},       {u"CONT_FIM"_s, 120},      {u"VLR_TOTAL"_s, 143.33},
                  {u"VLR_VENDA_BRT"_s, 143.33}, {u"VLR_TOT_CANC"_s, 5},  {u"VLR_TOT_DESC"_s, 5},
                  {u"VR_SUBST_TRIB_F"_s, 0},  {u"VR_ISENCAO_I"_s, 0},    {u"VR_NAOINCID_N"_s, 0}};
    for (const char *a : {"0", "45", "7", "94", "11", "112", "12", "133", "18", "25"}) {
        r.insert(u"ALIQ_%1_BC_ICMS"_s.arg(QLatin1String(a)), 0.0);
        r.insert(u"ALIQ_%1_IMPOSTO"_s.arg(QLatin1String(a)), 0.0);
    }
    r[u"ALIQ_7_BC_ICMS"_s] = 33.33;
    r[u"ALIQ_7_IMPOSTO"_s] = 2.33;
    r[u"ALIQ_18_BC_ICMS"_s] = 100.0;
    r[u"ALIQ_18_IMPOSTO"_s] = 18.0;
    return r;
}

class ReducaoZTest : public ::testing::Test {
protected:
    ReducaoZTest() { pedido(1, 1, u"55-7"_s); }

    void pedido(int codPed, int filial, const QString &pdv, const QDate &dia = kDia)
    {
        f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, NUMVENPDV, SITUACAO)"
                    " VALUES (1, ?, ?, ?, ?, 'F')"_s,
                    {codPed, filial, QDateTime(dia, QTime(15, 30)), pdv});
    }

    QString recusa(const QVariantMap &r, const QVariantMap &chave = {})
    {
        const VerificacaoReducaoZ v = VerificaReducaoZ(f.db(), r, chave);
        return v.recusa ? v.recusa->mensagem : QString();
    }

    FiscalDatabase f;
};

TEST_F(ReducaoZTest, TaxByRateIsTheBaseTimesTheRateTruncated)
{
    struct Case {
        const char *campo;
        double imposto;
        QString esperado;
    };
    const Case cases[] = {
        {"ALIQ_7_IMPOSTO", 2.33, QString()},
        {"ALIQ_7_IMPOSTO", 2.34, u"Imposto de 7% não condiz com o cálculo sobre a base informada!"_s},
        {"ALIQ_7_IMPOSTO", 2.32, u"Imposto de 7% não condiz com o cálculo sobre a base informada!"_s},
        {"ALIQ_18_IMPOSTO", 18.01,
         u"Imposto de 18% não condiz com o cálculo sobre a base informada!"_s},
        {"ALIQ_0_IMPOSTO", 0.01, u"Imposto para a alíquota de 0% deve ser R$0,00!"_s},
    };
    for (const Case &c : cases) {
        QVariantMap r = reducao();
        r[QLatin1String(c.campo)] = c.imposto;
        EXPECT_EQ(recusa(r), c.esperado) << c.campo << " " << c.imposto;
    }
    // 9.4 % stays outside the checks.
    QVariantMap r = reducao();
    r[u"ALIQ_94_IMPOSTO"_s] = 99.0;
    EXPECT_EQ(recusa(r), QString());
}

TEST_F(ReducaoZTest, RequiredFieldsGrossSalesAndCapturedSales)
{
    QVariantMap semCaixa = reducao();
    semCaixa.remove(u"COD_CXA"_s);
    const VerificacaoReducaoZ v = VerificaReducaoZ(f.db(), semCaixa);
    ASSERT_TRUE(v.recusa);
    EXPECT_EQ(v.recusa->mensagem, u"Caixa deve ser preenchido(a) !"_s);
    EXPECT_EQ(v.recusa->campo, u"COD_CXA"_s);

    QVariantMap bruto = reducao();
    bruto[u"VLR_VENDA_BRT"_s] = 143.34;
    EXPECT_EQ(recusa(bruto), u"O Valor de Venda Bruto deve ser igual a soma do Valor Total "
                             "Cancelados + Valor Total Desconto + Valor Total Tributados!"_s);

    // Register 8 has no captured order that day: refused although every figure agrees.
    QVariantMap outroCaixa = reducao();
    outroCaixa[u"COD_CXA"_s] = 8;
    const QString semMovimento = u"Não há movimento de ECF capturado para esta filial, dia e "
                                 "caixa, impossível continuar!"_s;
    EXPECT_EQ(recusa(outroCaixa), semMovimento);
    pedido(2, 1, u"55-8"_s, kDia.addDays(1));
    EXPECT_EQ(recusa(outroCaixa), semMovimento);
    // A virtual branch that is not the head office holds the captures of every branch.
    f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, VIRTUAL, MATRIZ)"
                " VALUES (1, 50, 'LOJA VIRTUAL', 'SP', 'S', 'N')"_s);
    pedido(3, 50, u"99-8"_s);
    EXPECT_EQ(recusa(outroCaixa), QString());
}

TEST_F(ReducaoZTest, DuplicateDayIsRefusedOnSaveAndTheTotalFollowsThePreviousDay)
{
    // The first reduction: total equal to gross sales, no question.
    EXPECT_TRUE(VerificaReducaoZ(f.db(), reducao()).pergunta.isEmpty());
    QVariantMap diferente = reducao();
    diferente[u"VLR_TOTAL"_s] = 500.0;
    EXPECT_FALSE(VerificaReducaoZ(f.db(), diferente).pergunta.isEmpty());

    f.db().exec(u"INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, VLR_TOTAL) VALUES"
                " (1, 1, 7, ?, 1000)"_s,
                {kDia.addDays(-1)});
    QVariantMap seguinte = reducao();
    seguinte[u"VLR_TOTAL"_s] = 1143.33;
    EXPECT_TRUE(VerificaReducaoZ(f.db(), seguinte).pergunta.isEmpty());
    EXPECT_FALSE(VerificaReducaoZ(f.db(), reducao()).pergunta.isEmpty());

    // An edit moved onto a day already keyed is refused; the row itself is not its duplicate.
    QVariantMap movida = seguinte;
    movida[u"DATA"_s] = kDia.addDays(-1);
    const QVariantMap chave{{u"COD_FIL"_s, 1}, {u"COD_CXA"_s, 7}, {u"DATA"_s, kDia}};
    EXPECT_EQ(recusa(movida, chave), u"Redução Z já lançada para esta filial, caixa e data!"_s);
    EXPECT_EQ(recusa(movida), u"Redução Z já lançada para esta filial, caixa e data!"_s);
    const QVariantMap propria{{u"COD_FIL"_s, 1}, {u"COD_CXA"_s, 7}, {u"DATA"_s, kDia.addDays(-1)}};
    EXPECT_NE(recusa(movida, propria), u"Redução Z já lançada para esta filial, caixa e data!"_s);
    EXPECT_TRUE(ReducaoZJaLancada(f.db(), 1, 1, 7, kDia.addDays(-1)));
    EXPECT_FALSE(ReducaoZJaLancada(f.db(), 1, 2, 7, kDia.addDays(-1)));
}

TEST_F(ReducaoZTest, ChecksReadTheDaysOrdersOnly)
{
    for (int i = 0; i < 20; ++i)
        pedido(10 + i, 1, u"55-%1"_s.arg(i % 4), kDia.addDays(i % 7 - 3));
    db::StatementRecorder recorder;
    f.db().setStatementRecorder(&recorder);
    VerificaReducaoZ(f.db(), reducao());
    f.db().setStatementRecorder(nullptr);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db(), recorder.statements()))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
}

} // namespace
