#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace {
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
QDateTime at(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }
}

TEST(Dates, TextsForSqlAndScreens)
{
    ScriptedMessages boxes;
    EXPECT_EQ(DataParaSQL(s("31/12/2023")), s("2023-12-31"));
    EXPECT_EQ(DataParaSQL(s("1/2/2024")), s("2024-02-01"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(DataParaSQL(s("31/02/2023")).has_value());
    EXPECT_EQ(boxes.last().text, s("Data Inválida !"));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_FALSE(DataParaSQL(s("  /  /  ")).has_value());
    EXPECT_EQ(DataSQLParaBR(s("2024-03-05")), s("05/03/2024"));
    EXPECT_TRUE(EhDataValida(s("29/02/2024")));
    EXPECT_FALSE(EhDataValida(s("29/02/2023")));
    EXPECT_EQ(lerDataBR(s("10/05/24")), QDate(2024, 5, 10));
    EXPECT_EQ(MilissegundosParaHora(3723000), s("01:02:03"));
    EXPECT_EQ(MilissegundosParaHora(86400000 + 1000), s("00:00:01"));
}

TEST(Dates, MonthsAndNames)
{
    EXPECT_EQ(UltimoDiaMes(s("02/2024")), QDate(2024, 2, 29));
    EXPECT_EQ(PrimeiroDiaMes(s("12/2023")), QDate(2023, 12, 1));
    EXPECT_FALSE(UltimoDiaMes(s("xx/2024")).isValid());
    EXPECT_THROW(PrimeiroDiaMes(s("13/2024")), ConversionError);
    EXPECT_EQ(MesAnterior(1), s("12"));
    EXPECT_EQ(MesAnterior(10), s("09"));
    EXPECT_EQ(AnoMesAnterior(1, 2024), s("2023"));
    EXPECT_EQ(AnoMesAnterior(5, 2024), s("2024"));
    EXPECT_EQ(NomeMes(s("03")), s("Março"));
    EXPECT_EQ(NomeMes(s("3")), QString());
    EXPECT_EQ(MesAnoAbreviado(QDate(2024, 2, 10)), s("Fev/2024"));
    EXPECT_EQ(MesAnoAbreviado(QDate()), QString());
    EXPECT_EQ(DiaSemanaExtenso(QDate(2024, 3, 31)), s("DOMINGO"));
    EXPECT_EQ(DiaSemanaExtenso(QDate(2024, 4, 2)), s("TERÇA-FEIRA"));
    EXPECT_EQ(DiaSemanaExtenso(QDate(2024, 4, 6)), s("SÁBADO"));
}

TEST(Dates, EasterCarnivalAndDaylightSavingSeasons)
{
    EXPECT_EQ(DataPascoa(2024), QDate(2024, 3, 31));
    EXPECT_EQ(DataPascoa(2049), QDate(2049, 4, 18));
    EXPECT_EQ(DataPascoa(2076), QDate(2076, 4, 19));
    EXPECT_EQ(DataPascoa(2019), QDate(2019, 4, 21));
    EXPECT_EQ(DataCarnaval(2024), QDate(2024, 2, 13));
    EXPECT_EQ(TerceiroDomingo(2017, 10), QDate(2017, 10, 15));
    EXPECT_EQ(InicioHorarioVerao(2017), QDate(2017, 10, 15));
    EXPECT_EQ(InicioHorarioVerao(2018), QDate(2018, 11, 4));
    EXPECT_EQ(FimHorarioVerao(2018), QDate(2018, 2, 18));
    EXPECT_EQ(FimHorarioVerao(2012), QDate(2012, 2, 26));
}

TEST(Dates, FusoHorarioUF)
{
    struct Case { const char *uf; QDateTime when; const char *offset; };
    const Case cases[] = {
        {"SP", at(2018, 1, 15), "-02:00"},
        {"SP", at(2018, 7, 15), "-03:00"},
        {"AM", at(2018, 1, 15), "-04:00"},
        {"MT", at(2018, 1, 15), "-03:00"},
        {"91", at(2018, 7, 15), "-03:00"},
        {"", at(2018, 1, 15), "-02:00"},
        {"XX", at(2018, 1, 15), ""},
        {"sp", at(2017, 10, 15, 0), "-02:00"},   // from midnight of the start Sunday
        {"SP", at(2018, 2, 18, 0), "-02:00"},    // midnight of the end Sunday still inside
        {"SP", at(2018, 2, 18, 1), "-03:00"},
        {"SP", at(2018, 10, 28), "-03:00"},      // 2018 season began on 4 November
        {"SP", at(2018, 11, 10), "-02:00"},
        {"SP", at(2019, 2, 17, 0), "-02:00"},    // the last season's end
        {"SP", at(2020, 1, 15), "-03:00"},       // no daylight saving since 2019
        {"SP", at(2025, 1, 15), "-03:00"},
        {"MS", at(2025, 1, 15), "-04:00"},
        {"AC", at(2012, 1, 15), "-04:00"},
        {"AC", at(2014, 1, 15), "-05:00"},       // UTC−5 again since November 2013
        {"BA", at(2018, 1, 15), "-03:00"},       // a state without daylight saving
    };
    for (const Case &c : cases)
        EXPECT_EQ(FusoHorarioUF(s(c.uf), c.when), s(c.offset))
            << c.uf << " " << c.when.toString(Qt::ISODate).toStdString();
}
