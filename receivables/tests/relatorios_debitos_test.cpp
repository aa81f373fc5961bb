#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "receivables/relatorios_debitos.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

struct RelatoriosDebitos : ::testing::Test, receivables::testing::ReportsFixture {
    RelatoriosDebitos()
    {
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
                " (1, 80, ?, '1'), (1, 81, ?, '3')"_s,
                {QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2026, 12, 1), QTime())});
        db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO, COD_VEND) VALUES"
                " (1, 70, ?, '0', 3)"_s,
                {QDateTime(QDate(2026, 12, 2), QTime())});
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S')"_s);
    }
    static PRC_ERP_CONSTITPAGTO_ANALITICO_Args
    pagto(const std::function<void(PRC_ERP_CONSTITPAGTO_ANALITICO_Args &)> &muda = {})
    {
        PRC_ERP_CONSTITPAGTO_ANALITICO_Args p{.PCOD_EMP = 1,
                                              .PCOD_DIV = 0,
                                              .PVENDEDOR = u"(0)"_s,
                                              .PDATA_INI = QDate(2026, 12, 1),
                                              .PDATA_FIM = QDate(2026, 12, 31),
                                              .PTIPODOCTO = u"00"_s,
                                              .PBOL = 0,
                                              .PHAB_VIS_SUP = u"N"_s,
                                              .PCOD_USER = 1};
        if (muda)
            muda(p);
        return p;
    }
};

} // namespace

TEST_F(RelatoriosDebitos, TheABCCurveRanksTheDebtorsAtTheBaseDate)
{
    const db::RowSet r = SP_ERP_CONS_CURVAABCMAIORESDEVEDORES(db, 1, QDate(2026, 12, 2), 0, 0);
    ASSERT_EQ(r.size(), 2);
    // Customer 10: 150 + 150 open and 102 still unpaid on 02/12; one instalment overdue.
    EXPECT_EQ(r.value(0, u"COD_CLI"_s).toInt(), 10);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_TOTAL_ABERTO"_s).toDouble(), 399.00);
    EXPECT_DOUBLE_EQ(r.value(0, u"MAIOR_VR_VENCIDO"_s).toDouble(), 150.00);
    EXPECT_EQ(r.value(0, u"QTD_TITULOS_VENCIDOS"_s).toInt(), 1);
    EXPECT_EQ(r.value(0, u"PRIMEIRO_VECTO"_s).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(r.value(1, u"COD_CLI"_s).toInt(), 11);
    EXPECT_DOUBLE_EQ(r.value(1, u"MAIOR_VR_VENCIDO"_s).toDouble(), 0.0);
    const QString dump = report::dumpPages(ImprimeCurvaABCDevedores(r, {}));
    EXPECT_TRUE(dump.contains(u"text Total de Registros :"_s));
    EXPECT_TRUE(dump.contains(u"text 399,00"_s));
}

TEST_F(RelatoriosDebitos, OpenLoadsByKindWithTheirDues)
{
    const auto rom = [&](int tipo) {
        return SP_ERP_CONS_ROM_EM_ABERTO(db, 1, QDate(2026, 12, 1), QDate(2026, 12, 31), tipo);
    };
    const db::RowSet ambos = rom(0);
    ASSERT_EQ(ambos.size(), 2); // the settled load 81 is left out
    EXPECT_EQ(ambos.value(0, u"TIPO"_s).toString(), u"Carga"_s);
    EXPECT_EQ(ambos.value(0, u"ROMID"_s).toInt(), 80);
    EXPECT_DOUBLE_EQ(ambos.value(0, u"VR_TOTAL"_s).toDouble(), 300.00);
    EXPECT_EQ(ambos.value(1, u"TIPO"_s).toString(), u"Cobrança"_s);
    EXPECT_EQ(ambos.value(1, u"MODELO"_s).toString(), u"CARLOS"_s);
    EXPECT_DOUBLE_EQ(ambos.value(1, u"VR_TOTAL"_s).toDouble(), 150.00);
    EXPECT_EQ(rom(1).size(), 1);
    EXPECT_EQ(rom(2).size(), 1);

    CabecalhoRomEmAberto cab;
    const QString dump = report::dumpPages(ImprimeRomEmAberto(ambos, cab));
    EXPECT_TRUE(dump.contains(u"text Veic.(Carga) / Vend.(Cob)"_s));
    EXPECT_TRUE(dump.contains(u"text Total Geral:"_s));
    // Grand due 450,00 = 300,00 + 150,00, the two groups' dues.
    EXPECT_EQ(dump.count(u"text 450,00"_s), 2); // grand total and grand due
    cab.tipo = TipoRomaneio::Carga;
    const QString carga = report::dumpPages(ImprimeRomEmAberto(rom(1), cab));
    EXPECT_TRUE(carga.contains(u"text Veículo"_s));
    EXPECT_FALSE(carga.contains(u"text Total Geral:"_s));
    EXPECT_FALSE(carga.contains(u"(Rom. Carga)"_s));
}

TEST_F(RelatoriosDebitos, TitlesByPaymentAnalyticAndSyntheticAgree)
{
    parcela(1, 103, 11, 1, 20.00, QDate(2026, 12, 1), QDate(2026, 12, 3));
    const db::RowSet a = PRC_ERP_CONSTITPAGTO_ANALITICO(db, pagto());
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.value(0, u"DT_PAGTO"_s).toDate(), QDate(2026, 12, 3));
    EXPECT_EQ(a.value(0, u"SN_BOLID"_s).toString(), u"N"_s);
    const db::RowSet s = PRC_ERP_CONSTITPAGTO_SINTETICO(db, pagto());
    ASSERT_EQ(s.size(), 1);
    EXPECT_DOUBLE_EQ(s.value(0, u"VR_PAGO"_s).toDouble(), 119.00);
    EXPECT_EQ(PRC_ERP_CONSTITPAGTO_ANALITICO(db, pagto([](auto &p) { p.PVENDEDOR = u"(4)"_s; }))
                  .size(),
              1);
    EXPECT_TRUE(PRC_ERP_CONSTITPAGTO_ANALITICO(db, pagto([](auto &p) { p.PBOL = 1; })).isEmpty());
    const auto emendada = pagto([](auto &p) { p.PVENDEDOR = u"(1,2);DROP"_s; });
    EXPECT_THROW(PRC_ERP_CONSTITPAGTO_SINTETICO(db, emendada), Error);

    CabecalhoTitPorPagto cab;
    const QString an = report::dumpPages(ImprimeTitPorPagto(a, cab));
    EXPECT_TRUE(an.contains(u"text Títulos por Pagamento - Analítico"_s));
    EXPECT_TRUE(an.contains(u"text Data Pagto:"_s));
    EXPECT_TRUE(an.contains(u"text 119,00"_s));
    cab.sintetico = true;
    const QString si = report::dumpPages(ImprimeTitPorPagto(s, cab));
    EXPECT_TRUE(si.contains(u"text Total Geral:"_s));
    EXPECT_EQ(si.count(u"text 119,00"_s), 4); // value and paid, on the line and in the total
}
