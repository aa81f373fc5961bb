#include "sales/saldo_verba_vendedor.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

ValorVerba v(const char *texto)
{
    return ValorVerba::deTexto(QString::fromLatin1(texto));
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();
    int seq = 0;
    // An entry of salesperson 3 of company 1 unless told: "E" a credit of `valor`, "S" a
    // debit (stored negative), "F" a closing carrying `valor`.
    void lanca(const char *tipo, const char *valor, QDate dia = QDate(2026, 12, 1),
               const char *status = "0", int vendedor = 3, int empresa = 1)
    {
        const QString t = QString::fromLatin1(tipo);
        const QString v = QString::fromLatin1(valor);
        db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, DT_HR_INC) VALUES (?, ?, ?, 1, ?, ?, ?, '0', ?, ?)"_s,
                {empresa, ++seq, vendedor, t, dia, QString::fromLatin1(status),
                 t == u"S"_s ? u"-"_s + v : v, dia});
    }
};

TEST(ValorVerba, ReadsAndWritesDecimalTexts)
{
    const struct {
        const char *texto;
        qint64 unidades;
        const char *escrito;
    } casos[] = {{"70.15", 701500, "70.15"}, {"-10", -100000, "-10"},      {"0", 0, "0"},
                 {"0.00005", 1, "0.0001"},    {"-0.00005", -1, "-0.0001"}, {".5", 5000, "0.5"},
                 {"+3.1", 31000, "3.1"},      {"12345678.1234", 123456781234, "12345678.1234"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const ValorVerba valor = v(c.texto);
        EXPECT_EQ(valor.dezMilesimos(), c.unidades);
        EXPECT_EQ(valor.toString(), QString::fromLatin1(c.escrito));
    }
    EXPECT_EQ(ValorVerba::deValor(QVariant(0.1)) + ValorVerba::deValor(QVariant(0.2)), v("0.3"));
    EXPECT_EQ(ValorVerba::deValor(QVariant(u"-30.10"_s)), v("-30.1"));
    EXPECT_EQ(ValorVerba::deValor(QVariant()), ValorVerba());
    EXPECT_THROW(v("1,5"), Error);
}

TEST(SaldoVerbaVendedor, NoStatementRowsGiveZeroAndCallsDoNotAccumulate)
{
    Fixture f;
    VerbaComercialVendedor verba;
    verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(verba.SaldoVerba(), ValorVerba());
    f.lanca("E", "100.10");
    f.lanca("S", "30.05");
    f.lanca("E", "999", QDate(2026, 12, 1), "C");           // cancelled
    f.lanca("E", "50", QDate(2026, 12, 1), "0", 4);         // another salesperson
    f.lanca("E", "50", QDate(2026, 12, 1), "0", 3, 2);      // another company
    verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(verba.SaldoVerba(), v("70.05"));
    verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(verba.SaldoVerba(), v("70.05"));
}

TEST(SaldoVerbaVendedor, AnExitIsAddedWithItsSign)
{
    Fixture f;
    f.lanca("E", "25");
    VerbaComercialVendedor verba;
    verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    const ValorVerba antes = verba.SaldoVerba();
    f.lanca("S", "10");
    const db::RowSet linhas = verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(linhas.value(0, u"VLR_SAIDA"_s).toDouble(), -10);
    EXPECT_EQ(verba.SaldoVerba(), antes - v("10"));

    // A row that gives its exit as −10 lowers a running balance by 10.
    db::RowSet linha;
    linha.columns << u"VLR_SALDO"_s << u"VLR_ENTRADA"_s << u"VLR_SAIDA"_s;
    linha.rows << QVariantList{0.0, 0.0, -10.0};
    EXPECT_EQ(verba.AcumulaSaldoVerba(linha, 0), v("-10"));
    EXPECT_EQ(ContribuicaoLinhaVerba(linha, 0), v("-10"));
}

TEST(SaldoVerbaVendedor, RunningBalanceCarriesOnUntilTheNextBalanceQuery)
{
    Fixture f;
    f.lanca("E", "100", QDate(2026, 12, 1));
    f.lanca("S", "30", QDate(2026, 12, 2));
    f.lanca("E", "5.55", QDate(2026, 12, 20)); // after the statement's date
    VerbaComercialVendedor verba;
    verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(verba.SaldoVerba(), v("75.55"));
    const db::RowSet extrato =
        ConsultaExtratoVerbaUltFechamento(f.db, 1, 3, QDateTime(QDate(2026, 12, 10), QTime()));
    ASSERT_EQ(extrato.size(), 2);
    EXPECT_EQ(extrato.value(0, u"DATA"_s).toDateTime().date(), QDate(2026, 12, 1));
    EXPECT_EQ(extrato.value(1, u"VLR_SAIDA"_s).toDouble(), -30);

    db::Dataset cliente(nullptr, db::Dataset::Kind::Client);
    verba.CarregaExtratoVerbaComSaldo(cliente, extrato);
    ASSERT_EQ(cliente.RecordCount(), 2);
    cliente.Last();
    EXPECT_EQ(cliente.FieldByName(u"VLR_SALDO_ATUAL"_s).AsFloat(), 70);
    EXPECT_EQ(cliente.FieldByName(u"VLR_SAIDA"_s).AsFloat(), -30);
    EXPECT_EQ(cliente.FieldByName(u"DATA"_s).AsDateTime().date(), QDate(2026, 12, 2));
    // Loaded again without a balance query in between: the running balance goes on.
    verba.CarregaExtratoVerbaComSaldo(cliente, extrato);
    ASSERT_EQ(cliente.RecordCount(), 2);
    cliente.First();
    EXPECT_EQ(cliente.FieldByName(u"VLR_SALDO_ATUAL"_s).AsFloat(), 170);
    EXPECT_EQ(verba.SaldoVerbaAcumulado(), v("140"));
    // The balance query starts it again.
    verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(verba.SaldoVerbaAcumulado(), ValorVerba());
    verba.CarregaExtratoVerbaComSaldo(cliente, extrato);
    cliente.Last();
    EXPECT_EQ(cliente.FieldByName(u"VLR_SALDO_ATUAL"_s).AsFloat(), 70);
}

// Entries before the last closing count only through the closing's amount, carried on the
// first day row; an earlier closing counts for nothing.
TEST(SaldoVerbaVendedor, TheBalanceCountsFromTheLastClosing)
{
    Fixture f;
    f.lanca("E", "500", QDate(2026, 11, 1));
    f.lanca("F", "40", QDate(2026, 11, 2));
    f.lanca("E", "7", QDate(2026, 11, 3));
    f.lanca("F", "20", QDate(2026, 11, 30));
    f.lanca("S", "5", QDate(2026, 12, 1));
    f.lanca("E", "1", QDate(2026, 12, 2));
    VerbaComercialVendedor verba;
    const db::RowSet dias = verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(verba.SaldoVerba(), v("16"));
    ASSERT_EQ(dias.size(), 2);
    EXPECT_EQ(dias.value(0, u"VLR_SALDO"_s).toDouble(), 20);
    EXPECT_EQ(dias.value(0, u"VLR_SAIDA"_s).toDouble(), -5);
    EXPECT_EQ(dias.value(1, u"VLR_SALDO"_s).toDouble(), 0);
    const db::RowSet extrato =
        ConsultaExtratoVerbaUltFechamento(f.db, 1, 3, QDateTime(QDate(2026, 12, 31), QTime()));
    ASSERT_EQ(extrato.size(), 3);
    EXPECT_EQ(extrato.value(0, u"VLR_SALDO"_s).toDouble(), 20);
}

TEST(SaldoVerbaVendedor, CentsAddUpExactly)
{
    Fixture f;
    for (int i = 0; i < 10; ++i)
        f.lanca("E", "0.1");
    f.lanca("S", "0.3");
    VerbaComercialVendedor verba;
    verba.ConsultaSaldoVerbaVendedor(f.db, 1, 3);
    EXPECT_EQ(verba.SaldoVerba(), v("0.7"));
    const db::RowSet extrato =
        ConsultaExtratoVerbaUltFechamento(f.db, 1, 3, QDateTime(QDate(2026, 12, 31), QTime()));
    for (qsizetype i = 0; i < extrato.size(); ++i)
        verba.AcumulaSaldoVerba(extrato, i);
    EXPECT_EQ(verba.SaldoVerbaAcumulado(), v("0.7"));
}

TEST(SaldoVerbaVendedor, HandheldMovementTypesOfTheSalesperson)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 5, 'VENDA'),"
              " (1, 6, 'BONIF')"_s);
    f.db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
              " COD_TIPO_OP, COD_VEND, PERC_DEDUCAO, ATIVO) VALUES (1, 1, 1, 6, 3, 2.5, 'S'),"
              " (1, 2, 1, 5, 3, 1, 'S'), (1, 3, 1, 7, 3, 1, 'N'), (1, 4, 1, 5, 4, 1, 'S'),"
              " (2, 5, 1, 5, 3, 1, 'S')"_s);
    const db::RowSet tipos = ConsultaTiposMovtoVerbaPDA(f.db, 1, 3, u"PDA01"_s);
    ASSERT_EQ(tipos.size(), 2);
    EXPECT_EQ(tipos.value(0, u"COD_TIPO_OP"_s).toInt(), 5);
    EXPECT_EQ(tipos.value(0, u"APELIDO"_s).toString(), u"VENDA"_s);
    EXPECT_EQ(tipos.value(1, u"APELIDO"_s).toString(), u"BONIF"_s);
    EXPECT_THROW(ConsultaTiposMovtoVerbaPDA(f.db, 1, 3, QString()), Error);
}

TEST(SaldoVerbaVendedor, MissingCompanyOrSalespersonIsRefused)
{
    Fixture f;
    const QDateTime hoje(QDate(2026, 12, 31), QTime(0, 0));
    EXPECT_THROW(SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(f.db, 1, std::nullopt), Error);
    EXPECT_THROW(SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(f.db, std::nullopt, 3), Error);
    EXPECT_THROW(SP_ERP_CONSVBCOMERCIAL_ANALIT_ULTFECHTO(f.db, 1, std::nullopt, hoje), Error);
    EXPECT_THROW(SP_PDA_CONS_TIPOMOVTOXVBCOM(f.db, 1, u"PDA01"_s, std::nullopt), Error);
    // No statement date.
    EXPECT_THROW(SP_ERP_CONSVBCOMERCIAL_ANALIT_ULTFECHTO(f.db, 1, 3, QDateTime()), Error);
}

} // namespace
} // namespace tarvo::sales
