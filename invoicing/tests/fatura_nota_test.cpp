/*
 * Checks that an invoice's instalments are edited in memory and reach NF_FATURA only through
 * confirma, which refuses a set that does not add up to the invoice's value. The fixture stores
 * one invoice with one instalment, duas replaces the loaded list with two, and gravadas reads back
 * what the table holds. A separate test passes single rows to ValidaParcelaFatura without a
 * database, and the last one examines the plans of the statements a confirmation runs.
 */
#include "invoicing/fatura_nota.h"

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

const QDate hoje{2024, 5, 2};

// Invoice 3 of 100.00 with one stored instalment of 100.00.
struct Fatura : ::testing::Test {
    FiscalDatabase f;
    void SetUp() override
    {
        f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, VR_NF)"
                    " VALUES (1, 1, 3, 0, 100)"_s);
        f.db().exec(u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR)"
                    " VALUES (1, 1, 3, 1, 100)"_s);
    }
    QList<double> gravadas()
    {
        QList<double> out;
        QSqlQuery q = f.db().exec(u"SELECT VALOR FROM NF_FATURA WHERE COD_LANC = 3"
                                  " ORDER BY PARCELA"_s);
        while (q.next())
            out << q.value(0).toDouble();
        return out;
    }
    // Replaces the instalments in memory only. With segunda at 49.99 they sum to 99.99 against the
    // invoice's 100.00, and at 50.00 they match it. The first reference is finished with before
    // inclui runs again, so a list that moves its rows on growth does no harm.
    static void duas(FaturaNota &fat, double segunda)
    {
        fat.parcelas().clear();
        ParcelaFatura &a = fat.inclui();
        a.valor = 50.00;
        a.vencimento = hoje.addDays(30);
        ParcelaFatura &b = fat.inclui();
        b.valor = segunda;
        b.vencimento = hoje.addDays(60);
    }
};

TEST_F(Fatura, InstalmentsThatMissTheTotalWriteNothing)
{
    FaturaNota fat = FaturaNota::carrega(f.db(), 1, 1, 3);
    ASSERT_EQ(fat.parcelas().size(), 1u);
    duas(fat, 49.99);
    const std::optional<RecusaNf> r = fat.confirma(f.db());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Valores não conferem"_s);
    EXPECT_EQ(gravadas(), (QList<double>{100}));

    duas(fat, 50.00);
    // Starts true so that the false expected below has to come from confirma writing through the
    // pointer.
    bool desconto = true;
    EXPECT_FALSE(fat.confirma(f.db(), &desconto));
    EXPECT_FALSE(desconto);
    EXPECT_EQ(gravadas(), (QList<double>{50, 50}));
}

TEST_F(Fatura, ARemovedInstalmentStaysUntilTheConfirmation)
{
    FaturaNota fat = FaturaNota::carrega(f.db(), 1, 1, 3);
    fat.exclui(1);
    EXPECT_TRUE(fat.parcelas().empty());
    EXPECT_EQ(gravadas(), (QList<double>{100}));
    EXPECT_TRUE(fat.confirma(f.db())); // nothing adds up to 100.00
    EXPECT_EQ(gravadas(), (QList<double>{100}));
}

TEST(FaturaParcela, RowChecks)
{
    struct Caso {
        std::optional<double> valor;
        double desconto;
        QDate vencimento;
        const char16_t *texto; // nullptr: accepted
    };
    const QDate amanha = hoje.addDays(1);
    // Both limits are inclusive: a discount of 10 on a value of 10 passes and 10.01 fails, a due
    // date equal to hoje passes and the day before fails.
    for (const Caso &c :
         {Caso{std::nullopt, 0, amanha, u"Valor da parcela deve ser preenchido!"},
          Caso{10, -1, amanha, u"Valor do desconto deve ser maior que zero"},
          Caso{10, 10.01, amanha, u"Valor do desconto não pode ser maior que o valor da parcela"},
          Caso{10, 10, amanha, nullptr}, Caso{10, 0, QDate(), u"Data de Vencimento deve ser preenchida!"},
          Caso{10, 0, hoje.addDays(-1),
               u"Data de Vencimento deve ser maior ou igual a data atual!"},
          Caso{10, 0, hoje, nullptr}}) {
        ParcelaFatura p;
        p.valor = c.valor;
        p.desconto = c.desconto;
        p.vencimento = c.vencimento;
        const std::optional<RecusaNf> r = ValidaParcelaFatura(p, hoje);
        if (!c.texto) {
            EXPECT_FALSE(r) << r->mensagem.toStdString();
        } else {
            // Stops here on an empty result, since the next lines dereference it.
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mensagem, QString::fromUtf16(c.texto));
            EXPECT_EQ(r->tipo, QLatin1Char('E'));
        }
    }
}

} // namespace

// On a database never analysed the confirmation's lock of the invoice by its key goes by the
// invoice's own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST_F(Fatura, TheConfirmationReadsTheInvoiceByItsKeyNeverAnalysed)
{
    FaturaNota fat = FaturaNota::carrega(f.db(), 1, 1, 3);
    duas(fat, 50.00);
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    EXPECT_FALSE(fat.confirma(f.db()));
    // Detached before gravadas runs, which keeps that read out of the examined statements, and
    // before the recorder, a local, is destroyed ahead of the fixture's database.
    f.db().setStatementRecorder(nullptr);
    EXPECT_EQ(gravadas(), (QList<double>{50, 50}));
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db(), gravador.statements(), {u"NF_LANC"_s}));
}
