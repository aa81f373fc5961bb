// The SINTEGRA line writer: every record type lays out 126 columns, fields land where the
// layout puts them, bad values are refused, and record 90 counts what was accepted.
#include "taxbooks/sintegra_writer.h"

#include <gtest/gtest.h>

namespace tarvo::taxbooks {
namespace {

// Field text at 1-based columns [de, ate].
QString colunas(const QString &linha, int de, int ate)
{
    return linha.mid(de - 1, ate - de + 1);
}

struct CasoRegistro {
    const char *tipo;
    QStringList campos;
};

QStringList L(std::initializer_list<const char *> valores)
{
    QStringList r;
    for (const char *v : valores)
        r << QString::fromUtf8(v);
    return r;
}

std::vector<CasoRegistro> umDeCada()
{
    const char *d = "05/03/2024";
    return {
        {"10", L({"12.345.678/0001-90", "123456789", "EMPRESA", "CIDADE", "SP", "", d, d, "3", "3", "1"})},
        {"11", L({"RUA A", "10", "", "CENTRO", "01001-000", "FULANO", "(11) 5555-1234"})},
        {"50", L({"12345678000190", "ISENTO", d, "SP", "55", "1", "234567", "5.102", "P", "1234,56",
                "1000,00", "120,00", "0,00", "234,56", "12,00", "N"})},
        {"53", L({"12345678000190", "ISENTO", d, "SP", "55", "1", "1", "5403", "P", "140,00",
                "13,20", "0,00", "N", " "})},
        {"54", L({"12345678000190", "55", "1", "1", "5102", "000", "1", "ABC", "2,500", "100,00",
                "0,00", "100,00", "0,00", "0,00", "18,00"})},
        {"60M", L({d, "SERIE1", "1", "2D", "500", "502", "10", "1", "300,00", "9999,99"})},
        {"60A", L({d, "SERIE1", "1800", "100,00"})},
        {"60D", L({d, "SERIE1", "P1", "1,000", "10,00", "10,00", "1800", "1,80"})},
        {"60I", L({d, "SERIE1", "2D", "500", "1", "P1", "1,000", "10,00", "10,00", "1800", "1,80"})},
        {"61", L({"", "", d, "65", "1", "", "1", "9", "100,00", "100,00", "18,00", "0,00", "0,00",
                "18,00", ""})},
        {"61R", L({"022024", "P1", "3,000", "30,00", "30,00", "18,00"})},
        {"70", L({"12345678000190", "ISENTO", d, "SP", "08", "1", "", "876543", "1353", "50,00",
                "50,00", "6,00", "0,00", "0,00", "1", "N"})},
        {"74", L({"29/02/2024", "P1", "10,000", "100,00", "1", "00000000000000", "", "SP"})},
        {"75", L({"01/03/2024", "31/03/2024", "P1", "12345678", "PRODUTO", "UN", "0,00", "18,00",
                "0,00", "0"})},
        {"88EAN", L({"08", "P1", "PRODUTO", "UN", "12345670"})},
    };
}

TEST(SintegraWriter, EveryRecordTypeIs126Columns)
{
    SintegraWriter w;
    w.inicia();
    QStringList tipos;
    for (const CasoRegistro &c : umDeCada()) {
        const QString linha = w.registro(QString::fromLatin1(c.tipo), c.campos);
        SCOPED_TRACE(c.tipo);
        ASSERT_FALSE(SintegraWriter::recusado(linha)) << linha.toStdString();
        EXPECT_EQ(linha.size(), 126);
        EXPECT_TRUE(linha.startsWith(QString::fromLatin1(c.tipo)));
        tipos << QString::fromLatin1(c.tipo);
    }
    EXPECT_EQ(tipos, SintegraWriter::tipos());
}

TEST(SintegraWriter, Record50PutsDateNumberAndTotalInTheirColumns)
{
    SintegraWriter w;
    w.inicia();
    const QString l = w.registro(QStringLiteral("50"), umDeCada()[2].campos);
    EXPECT_EQ(colunas(l, 3, 16), QStringLiteral("12345678000190"));
    EXPECT_EQ(colunas(l, 31, 38), QStringLiteral("20240305"));
    EXPECT_EQ(colunas(l, 46, 51), QStringLiteral("234567"));
    EXPECT_EQ(colunas(l, 52, 55), QStringLiteral("5102"));
    EXPECT_EQ(colunas(l, 57, 69), QStringLiteral("0000000123456"));
    EXPECT_EQ(colunas(l, 122, 125), QStringLiteral("1200"));
    EXPECT_EQ(colunas(l, 126, 126), QStringLiteral("N"));
}

TEST(SintegraWriter, FieldRulesByKind)
{
    SintegraWriter w;
    w.inicia();
    // Record 88EAN: version N2 at 6-7, product X14 at 8-21, bar code N14 at 81-94.
    const QString ean = w.registro(QStringLiteral("88EAN"), umDeCada()[14].campos);
    EXPECT_EQ(colunas(ean, 6, 7), QStringLiteral("08"));
    EXPECT_EQ(colunas(ean, 8, 21), QStringLiteral("P1            "));
    EXPECT_EQ(colunas(ean, 81, 94), QStringLiteral("00000012345670"));
    // Record 74: the date of the inventory, the quantity's three implied places.
    const QString inv = w.registro(QStringLiteral("74"), umDeCada()[12].campos);
    EXPECT_EQ(colunas(inv, 3, 10), QStringLiteral("20240229"));
    EXPECT_EQ(colunas(inv, 25, 37), QStringLiteral("0000000010000"));
    // Record 10's CNPJ loses its punctuation; record 11's telephone too.
    EXPECT_EQ(colunas(w.registro(QStringLiteral("10"), umDeCada()[0].campos), 3, 16),
              QStringLiteral("12345678000190"));
    EXPECT_EQ(colunas(w.registro(QStringLiteral("11"), umDeCada()[1].campos), 115, 126),
              QStringLiteral("001155551234"));
}

// The informant's registration in records 10 and 90: its digits, never cut; one that cannot
// fit is refused.
TEST(SintegraWriter, TheInformantsRegistrationGoesInAsItsDigits)
{
    const struct {
        const char *ie;
        const char *campo; // columns 17 to 30; nullptr: refused
    } casos[] = {
        {"111.222.330.001", "111222330001  "},
        {"062.307.904/0081", "0623079040081 "},
        {"12345678901234", "12345678901234"},
        {"123.456.789.012.345", nullptr},
        {"ISENTO", nullptr},
    };
    for (const auto &c : casos) {
        SintegraWriter w;
        w.inicia();
        QStringList campos = umDeCada()[0].campos;
        campos[1] = QString::fromLatin1(c.ie);
        const QString r10 = w.registro(QStringLiteral("10"), campos);
        SCOPED_TRACE(c.ie);
        if (!c.campo) {
            EXPECT_TRUE(SintegraWriter::recusado(r10));
            EXPECT_TRUE(SintegraWriter::mensagemRecusa(r10).contains(QStringLiteral("IE")));
            continue;
        }
        ASSERT_FALSE(SintegraWriter::recusado(r10)) << SintegraWriter::mensagemRecusa(r10).toStdString();
        EXPECT_EQ(colunas(r10, 17, 30), QString::fromLatin1(c.campo));
        EXPECT_EQ(colunas(w.registro90(), 17, 30), QString::fromLatin1(c.campo));
    }
}

TEST(SintegraWriter, RefusesWhatDoesNotFit)
{
    struct Caso {
        int registro;
        int campo;
        const char *valor;
    };
    const Caso casos[] = {
        {2, 2, "32/01/2024"}, // date
        {2, 6, "1234567"},    // number longer than six digits
        {2, 9, "-5,00"},      // negative amount
        {2, 9, "12,3,4"},     // two separators
        {2, 0, "12A45678000190"},
        {4, 8, "abc"}, // quantity
    };
    for (const Caso &c : casos) {
        SintegraWriter w;
        w.inicia();
        CasoRegistro r = umDeCada()[c.registro];
        r.campos[c.campo] = QString::fromLatin1(c.valor);
        const QString resultado = w.registro(QString::fromLatin1(r.tipo), r.campos);
        SCOPED_TRACE(c.valor);
        ASSERT_TRUE(SintegraWriter::recusado(resultado));
        EXPECT_FALSE(SintegraWriter::mensagemRecusa(resultado).isEmpty());
        EXPECT_TRUE(SintegraWriter::mensagemRecusa(resultado).startsWith(QStringLiteral("Registro")));
    }
    SintegraWriter w;
    EXPECT_TRUE(SintegraWriter::recusado(w.registro(QStringLiteral("50"), {QStringLiteral("1")})));
    EXPECT_TRUE(SintegraWriter::recusado(w.registro(QStringLiteral("51"), {})));
}

TEST(SintegraWriter, Record90CountsTheAcceptedLines)
{
    SintegraWriter w;
    w.inicia();
    const auto casos = umDeCada();
    for (const CasoRegistro &c : casos)
        w.registro(QString::fromLatin1(c.tipo), c.campos);
    w.registro(QStringLiteral("50"), casos[2].campos);
    // A refused line is not counted.
    w.registro(QStringLiteral("50"), {QStringLiteral("x")});
    const QString r90 = w.registro90();
    const QStringList linhas = r90.split(QStringLiteral("\r\n"));
    // 50 53 54 60 61 70 74 75 88 and 99: ten totals, two lines of 90.
    ASSERT_EQ(linhas.size(), 2);
    for (const QString &l : linhas) {
        EXPECT_EQ(l.size(), 126);
        EXPECT_EQ(colunas(l, 1, 2), QStringLiteral("90"));
        EXPECT_EQ(colunas(l, 3, 16), QStringLiteral("12345678000190"));
        EXPECT_EQ(colunas(l, 17, 30), QStringLiteral("123456789     "));
        EXPECT_EQ(colunas(l, 126, 126), QStringLiteral("2"));
    }
    EXPECT_EQ(colunas(linhas[0], 31, 120),
              QStringLiteral("50000000025300000001540000000160000000046100000002700000000174"
                             "0000000175000000018800000001"));
    // 16 lines accepted + the two lines of 90.
    EXPECT_EQ(colunas(linhas[1], 31, 40), QStringLiteral("9900000018"));
    EXPECT_EQ(colunas(linhas[1], 41, 125).trimmed(), QString());
}

} // namespace
} // namespace tarvo::taxbooks
