#include "nfe/nfe_source_row.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::nfe;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Every reader of the row, by name, so that each is held to the same rule.
struct Leitor {
    const char *nome;
    std::function<void(const LinhaNFe &, const QString &)> le;
};

const Leitor kLeitores[] = {
    {"valor", [](const LinhaNFe &l, const QString &c) { l.valor(c); }},
    {"nulo", [](const LinhaNFe &l, const QString &c) { l.nulo(c); }},
    {"texto", [](const LinhaNFe &l, const QString &c) { l.texto(c); }},
    {"textoBruto", [](const LinhaNFe &l, const QString &c) { l.textoBruto(c); }},
    {"inteiro", [](const LinhaNFe &l, const QString &c) { l.inteiro(c); }},
    {"numero", [](const LinhaNFe &l, const QString &c) { l.numero(c); }},
    {"dataHora", [](const LinhaNFe &l, const QString &c) { l.dataHora(c); }},
};

db::RowSet fonte()
{
    db::RowSet rows;
    rows.columns = {s("VR_LV_BASE_CALC_ICMS"), s("QVOL"), s("ESPECIE"), s("DT_EMISSAO")};
    rows.rows = {{QVariant(), QVariant(), QVariant(), QVariant()},
                 {18.5, qint64(3), s(" CX "), QDateTime(QDate(2024, 5, 2), QTime(10, 0))}};
    return rows;
}

} // namespace

TEST(LinhaNFe, AColumnTheSourceDoesNotHaveThrowsNamingIt)
{
    const db::RowSet rows = fonte();
    for (const LinhaNFe &l : {LinhaNFe(rows, 0), LinhaNFe(rows, 1), LinhaNFe()}) {
        for (const Leitor &leitor : kLeitores) {
            try {
                leitor.le(l, s("VR_BASE_CALC_ICMS"));
                ADD_FAILURE() << leitor.nome << " read a column the source does not have";
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), s("Campo 'VR_BASE_CALC_ICMS' não encontrado."))
                    << leitor.nome;
            }
        }
    }
}

TEST(LinhaNFe, ANullColumnReadsAsEmptyOrZero)
{
    const db::RowSet rows = fonte();
    const LinhaNFe nula(rows, 0);
    EXPECT_TRUE(nula.nulo(s("VR_LV_BASE_CALC_ICMS")));
    EXPECT_EQ(nula.numero(s("VR_LV_BASE_CALC_ICMS")), 0.0);
    EXPECT_EQ(nula.inteiro(s("qVOL")), 0);
    EXPECT_EQ(nula.texto(s("ESPECIE")), QString());
    EXPECT_FALSE(nula.dataHora(s("DT_EMISSAO")).isValid());

    // Names are matched whatever their case, as the source returns them upper case.
    const LinhaNFe cheia(rows, 1);
    EXPECT_EQ(cheia.numero(s("VR_LV_BASE_CALC_ICMS")), 18.5);
    EXPECT_EQ(cheia.texto(s("qVOL")), s("3"));
    EXPECT_EQ(cheia.texto(s("ESPECIE")), s("CX"));
    EXPECT_EQ(cheia.textoBruto(s("ESPECIE")), s(" CX "));
    EXPECT_EQ(cheia.dataHora(s("DT_EMISSAO")).date(), QDate(2024, 5, 2));

    // Past the last row every column of the source still reads as null.
    EXPECT_TRUE(LinhaNFe(rows, 2).nulo(s("ESPECIE")));
}

// A set whose names change after it was read is read by its new names: in place, by a new
// list, or as another set in the same place.
TEST(LinhaNFe, ASetWhoseNamesChangeIsReadByItsNewNames)
{
    const struct {
        const char *caso;
        std::function<void(db::RowSet &)> muda;
        double depois; // what "VR_LV_BASE_CALC_ICMS" reads afterwards on row 1
    } casos[] = {
        {"renamed in place", [](db::RowSet &r) { r.columns[0] = s("VR_BASE"); }, -1},
        {"columns swapped in place", [](db::RowSet &r) { r.columns.swapItemsAt(0, 1); }, 3},
        {"new list",
         [](db::RowSet &r) {
             r.columns =
                 QStringList{s("QVOL"), s("VR_LV_BASE_CALC_ICMS"), s("ESPECIE"), s("DT_EMISSAO")};
         },
         3},
        {"another set",
         [](db::RowSet &r) {
             db::RowSet outra = fonte();
             outra.columns.swapItemsAt(0, 1);
             r = outra;
         },
         3},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        db::RowSet rows = fonte();
        const LinhaNFe l(rows, 1);
        EXPECT_EQ(l.numero(s("VR_LV_BASE_CALC_ICMS")), 18.5);
        EXPECT_EQ(l.inteiro(s("QVOL")), 3);
        caso.muda(rows);
        if (caso.depois < 0) {
            EXPECT_THROW(l.valor(s("VR_LV_BASE_CALC_ICMS")), Error);
            EXPECT_EQ(l.numero(s("VR_BASE")), 18.5);
        } else {
            EXPECT_EQ(l.numero(s("VR_LV_BASE_CALC_ICMS")), caso.depois);
        }
    }
}
