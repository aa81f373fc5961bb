#include "framework/app/app_schema.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct FilterCase {
    const char *name;
    app::InListFilter (*build)(const QString &);
    QString text;
    QString sql;
    QVariantList values;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class MontaFiltroCases : public ::testing::TestWithParam<FilterCase> {};

} // namespace

TEST_P(MontaFiltroCases, BindsEachCode)
{
    const FilterCase &c = GetParam();
    const app::InListFilter filter = c.build(c.text);
    EXPECT_EQ(filter.sql, c.sql);
    EXPECT_EQ(filter.values, c.values);
    EXPECT_EQ(filter.isEmpty(), c.values.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MontaFiltro, MontaFiltroCases,
    ::testing::Values(
        FilterCase{"EmptyText", app::MontaFiltroVendedores, QString(), u"()"_s, {}},
        FilterCase{"OnlyBlanksAndCommas", app::MontaFiltroFiliais, u" , ,"_s, u"()"_s, {}},
        FilterCase{"Sellers", app::MontaFiltroVendedores, u"1-JOÃO, 2-MARIA"_s, u"(?,?)"_s, {1, 2}},
        FilterCase{"AllItemIsCodeZero",
                   app::MontaFiltroFiliais,
                   u"000-TODAS,007-CENTRO"_s,
                   u"(?,?)"_s,
                   {0, 7}},
        FilterCase{"CitiesSplitAtSemicolons",
                   app::MontaFiltroCidades,
                   u"5-CENTRO;7-NORTE"_s,
                   u"(?,?)"_s,
                   {5, 7}},
        FilterCase{"SemicolonsAreOneItemElsewhere",
                   app::MontaFiltroVendedores,
                   u"5-CENTRO;7-NORTE"_s,
                   u"(?)"_s,
                   {5}},
        FilterCase{"ItemWithoutHyphen", app::MontaFiltroFornecedores, u"12"_s, u"(?)"_s, {12}},
        FilterCase{"LineBreaksEndItems",
                   app::MontaFiltroTiposMovimento,
                   u"1-VENDA\r\n2-TROCA"_s,
                   u"(?,?)"_s,
                   {1, 2}},
        FilterCase{"PriceListsAreText",
                   app::MontaFiltroListasPreco,
                   u"01-ATACADO,2-VAREJO"_s,
                   u"(?,?)"_s,
                   {u"01"_s, u"2"_s}},
        FilterCase{"DocumentTypes",
                   app::MontaFiltroTiposDocumento,
                   u"DM-DUPLICATA"_s,
                   u"(?)"_s,
                   {u"DM"_s}},
        FilterCase{"Classifications",
                   app::MontaFiltroClassificacoes,
                   u"A-OURO,B-PRATA"_s,
                   u"(?,?)"_s,
                   {u"A"_s, u"B"_s}},
        FilterCase{
            "Series", app::MontaFiltroSeries, u"000-TODAS,1"_s, u"(?,?)"_s, {u"000"_s, u"1"_s}},
        FilterCase{"Situations",
                   app::MontaFiltroSituacoes,
                   u"ABERTOS-A,FINALIZADOS-F"_s,
                   u"(?,?)"_s,
                   {u"A"_s, u"F"_s}},
        FilterCase{"PurchaseSituations",
                   app::MontaFiltroSituacoesCompra,
                   u"A,P,C"_s,
                   u"(?,?,?)"_s,
                   {u"A"_s, u"P"_s, u"C"_s}},
        FilterCase{"StatusStopsAtAll",
                   app::MontaFiltroStatus,
                   u"A-ABERTO,T-TODOS,D-DEVOLVIDO"_s,
                   u"(?,?)"_s,
                   {u"A"_s, u"T"_s}},
        FilterCase{"ReturnReasons",
                   app::MontaFiltroAlineas,
                   u"11-SEM FUNDOS,12-SEM FUNDOS 2ª"_s,
                   u"(?,?)"_s,
                   {11, 12}},
        FilterCase{"QuotedPartKeptTogether",
                   app::MontaFiltroClassificacoes,
                   u"'X,Y'-Z,W-V"_s,
                   u"(?,?)"_s,
                   {u"'X,Y'"_s, u"W"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MontaFiltroSplit, FollowsTheStringListExtraction)
{
    EXPECT_EQ(app::splitComboText(u"  1-A,,  2-B ,\n3-C"_s),
              (QStringList{u"1-A"_s, u"2-B "_s, u"3-C"_s}));
    EXPECT_EQ(app::splitComboText(u"\"1,2\"-A,3"_s), (QStringList{u"\"1,2\"-A"_s, u"3"_s}));
    EXPECT_EQ(app::splitComboText(u"1-A;2-B"_s, u';'), (QStringList{u"1-A"_s, u"2-B"_s}));
    EXPECT_TRUE(app::splitComboText(QString()).isEmpty());
}

TEST(MontaFiltroRefuses, ATextWhereANumberBelongs)
{
    for (const QString &text : {u"1) OR (1=1-X"_s, u"1-A,B'-X"_s, u"TODOS"_s, u"-SEM CODIGO"_s})
        EXPECT_THROW(app::MontaFiltroVendedores(text), ConversionError) << text.toStdString();
    EXPECT_THROW(app::MontaFiltroAlineas(u"5-DEVOLVIDO"_s), ConversionError);
    try {
        app::MontaFiltroFiliais(u"1-A,0) OR (1=1-X"_s);
        FAIL() << "no error";
    } catch (const ConversionError &error) {
        EXPECT_EQ(error.message(),
                  u"Item inválido na seleção: \"0) OR (1=1-X\". O código deve ser um número."_s);
    }
}

// A code is only ever a value: the filter's text cannot change the statement.
TEST(MontaFiltroBinding, QuotesAndConditionsInATextCodeMatchNothing)
{
    TestDatabase t({app::registerAppSchema});
    db::Database &db = t.db();
    for (int branch : {1, 2, 3})
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                {branch, u"FILIAL %1"_s.arg(branch)});
    const auto count = [&](const QString &column, const app::InListFilter &filter) {
        return db
            .scalar(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = 1 AND "_s + column + u" IN "_s +
                        filter.sql,
                    filter.values)
            .toInt();
    };
    EXPECT_EQ(count(u"COD_DIV"_s, app::MontaFiltroFiliais(u"001-A,003-C"_s)), 2);
    EXPECT_EQ(count(u"RAZAO_SOCIAL"_s, app::MontaFiltroSeries(u"FILIAL 1') OR ('1'='1,FILIAL 2"_s)),
              1);
    EXPECT_EQ(count(u"RAZAO_SOCIAL"_s, app::MontaFiltroTiposDocumento(u"x' OR 1=1 --"_s)), 0);
}

TEST(MontaFiltroBinding, AnEmptySelectionIsLeftOutByTheCaller)
{
    const app::InListFilter filter = app::MontaFiltroFiliais(QString());
    EXPECT_EQ(filter.sql, u"()"_s);
    EXPECT_TRUE(filter.isEmpty());
}
