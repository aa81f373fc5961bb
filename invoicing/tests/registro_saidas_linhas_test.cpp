// The exit register's lines summed from the items' written book values: each line the rounded
// sum of its items, whatever road the items come by, on a fixture of the sums that go wrong
// when they are summed or grouped carelessly.

#include "invoicing/livros_fiscais.h"
#include "invoicing/tests/support/consultas_livros.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::invoicing::testing::LivrosFixture;

namespace {

namespace livros = tarvo::invoicing::testing::livros;

// Items of one kind: CFOP (nullptr: none of its own), ICMS rate (negative: none), the book
// values the release wrote, and how many of them the invoice holds.
struct Itens {
    const char *cfop;
    double aliq;
    double contabil, base, icms, isentas, outras;
    int vezes = 1;
};

// A register line: CFOP, rate, accounting, base, ICMS, other, exempt, the CFOP's accounting.
struct Linha {
    const char *cfop;
    double aliq;
    double contabil, base, icms, outras, isentas, totCfop;
};

struct Nota {
    const char *caso;
    int nf;
    const char *flag;
    std::vector<Itens> itens; // entered a kind after the other, or one of each in turn
    bool emRodadas;
    std::vector<Linha> linhas;
    double vrNf; // the invoice's accounting value on its lines
};

const std::vector<Nota> &notas()
{
    static const std::vector<Nota> n = {
        {"a thousand items of a few cents, and cents whose binary sum is not the cents' sum",
         501,
         "I",
         {{"5102", 18, 0.03, 0.03, 0.01, 0, 0, 1000},
          {"5102", 12, 0.10, 0.10, 0.01, 0, 0},
          {"5102", 12, 0.20, 0.20, 0.01, 0, 0},
          {"5102", 12, 0.30, 0.30, 0.01, 0, 0}},
         false,
         {{"5102", 12, 0.6, 0.6, 0.03, 0, 0, 30.6}, {"5102", 18, 30, 30, 10, 0, 0, 30.6}},
         30.6},
        {"items of no value keep their line",
         502,
         "I",
         {{"5102", 18, 0, 0, 0, 0, 0, 2}, {"6102", 0, 25.5, 0, 0, 25.5, 0}},
         false,
         {{"5102", 18, 0, 0, 0, 0, 0, 0}, {"6102", 0, 25.5, 0, 0, 0, 25.5, 25.5}},
         25.5},
        {"a negative item takes from its line, and two cancel out",
         503,
         "I",
         {{"5102", 18, 100, 100, 18, 0, 0},
          {"5102", 18, -0.35, -0.35, -0.06, 0, 0},
          {"6102", 7, 10, 10, 0.7, 0, -2.5},
          {"6102", 7, 0, 0, 0, 0, 2.5}},
         false,
         {{"5102", 18, 99.65, 99.65, 17.94, 0, 0, 99.65}, {"6102", 7, 10, 10, 0.7, 0, 0, 10}},
         109.65},
        {"no CFOP, a blank one and the invoice's, no rate and a zero one: one line; an entry"
         " item left out",
         504,
         "I",
         {{nullptr, -1, 10, 0, 0, 10, 0},
          {"", 0, 20, 0, 0, 20, 0},
          {"5102", 0, 30, 0, 0, 0, 30},
          {"1202", 18, 99, 99, 17.82, 0, 0}},
         false,
         {{"5102", 0, 60, 0, 0, 30, 30, 60}},
         60},
        {"a cancelled invoice lists each of its lines without values",
         505,
         "C",
         {{"5102", 18, 50, 50, 9, 0, 0},
          {"6102", 12, 40, 40, 4.8, 0, 0},
          {"5102", 12, 10, 10, 1.2, 0, 0}},
         false,
         {{"5102", 12, 0, 0, 0, 0, 0, 0},
          {"5102", 18, 0, 0, 0, 0, 0, 0},
          {"6102", 12, 0, 0, 0, 0, 0, 0}},
         0},
        {"many items of four lines entered in turn, one CFOP dotted",
         506,
         "I",
         {{"5102", 18, 12.34, 12.34, 2.22, 0, 0, 5},
          {"6102", 12, 7.77, 7.77, 0.93, 0, 0, 5},
          {"5102", 7, 0.99, 0.99, 0.07, 0, 0, 5},
          {"5.102", 18, 1.01, 1.01, 0.18, 0, 0, 5}},
         true,
         {{"5102", 7, 4.95, 4.95, 0.35, 0, 0, 71.7},
          {"5102", 18, 5.05, 5.05, 0.9, 0, 0, 71.7},
          {"5102", 18, 61.7, 61.7, 11.1, 0, 0, 71.7},
          {"6102", 12, 38.85, 38.85, 4.65, 0, 0, 38.85}},
         110.55},
    };
    return n;
}

void gravaNotas(db::Database &db)
{
    db::Transaction tx(db);
    QSqlQuery item = db.prepare(
        u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS, SIT_TRIB,"
        " QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS,"
        " VR_LV_ICMS, VR_LV_ISENTAS, VR_LV_OUTRAS) VALUES (1, 1, ?, ?, '100', ?, '000', 1, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?)"_s);
    int lanc = 0;
    for (const Nota &n : notas()) {
        ++lanc;
        const QDateTime dia(QDate(2024, 3, 1 + lanc), QTime(9, 0));
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF, COD_CLI,"
                " CFOP, DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, NFE_STATUS, VR_LV_CONTABIL) VALUES (1,"
                " 1, ?, ?, '1', 'NFE', 2, '5102', ?, ?, 1000, ?, '0', 0)"_s,
                {lanc, n.nf, dia, dia, QString::fromLatin1(n.flag)});
        std::vector<const Itens *> ordem;
        int rodadas = 0;
        for (const Itens &i : n.itens)
            rodadas = std::max(rodadas, i.vezes);
        for (int r = 0; n.emRodadas && r < rodadas; ++r)
            for (const Itens &i : n.itens)
                if (r < i.vezes)
                    ordem.push_back(&i);
        for (const Itens &i : n.itens)
            for (int v = 0; !n.emRodadas && v < i.vezes; ++v)
                ordem.push_back(&i);
        int numero = 0;
        for (const Itens *i : ordem)
            db.execPrepared(item,
                            {lanc, ++numero,
                             i->cfop ? QVariant(QString::fromLatin1(i->cfop)) : QVariant(),
                             i->contabil, i->aliq < 0 ? QVariant() : QVariant(i->aliq), i->base,
                             i->icms, i->contabil, i->base, i->icms, i->isentas, i->outras});
    }
    tx.commit();
}

} // namespace

// The lines as the table says, with the items' values read from their own table (one branch's
// run of entries, and every branch's through their invoices) and through the book view (the
// invoices' own book values unwritten, so that every item is read there).
TEST(RegistroSaidas, EachLineIsTheRoundedSumOfItsItemsWhicheverRoadTheyComeBy)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    LivrosFixture l(db);
    gravaNotas(db);

    QList<QVariantList> esperadas;
    QList<const char *> casos; // each line's
    for (const Nota &n : notas())
        for (const Linha &e : n.linhas) {
            casos << n.caso;
            esperadas << QVariantList{n.nf,
                                      QString::fromLatin1(e.cfop),
                                      QLatin1String(n.flag) == QLatin1String("C") ? u"CANCELADA"_s
                                                                                  : QString(),
                                      e.aliq,
                                      e.contabil,
                                      e.base,
                                      e.icms,
                                      e.outras,
                                      e.isentas,
                                      n.vrNf,
                                      e.totCfop};
        }
    const auto linhas = [&db](const livros::Filtro &filtro) {
        const db::RowSet rows = livros::registroSaidas(db, filtro);
        QList<QVariantList> out;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto v = [&](const char *c) { return rows.value(i, QLatin1String(c)); };
            out << QVariantList{
                v("NF").toInt(),         v("CFOP").toString(),           v("FLAG").toString(),
                v("ICMS").toDouble(),    v("VALOR_CONTABIL").toDouble(), v("BASE_ICMS").toDouble(),
                v("VR_ICMS").toDouble(), v("OUTRAS").toDouble(),         v("ISENTAS").toDouble(),
                v("VR_NF").toDouble(),   v("TOT_CFOP").toDouble()};
        }
        return out;
    };
    const auto confere = [&](const char *estrada) {
        for (const int filial : {1, 0}) {
            const QList<QVariantList> lidas =
                linhas({.filial = filial, .tipoData = 0, .cfop = u"0000"_s});
            ASSERT_EQ(lidas.size(), esperadas.size()) << estrada << ", branch " << filial;
            for (qsizetype i = 0; i < lidas.size(); ++i)
                EXPECT_EQ(lidas.at(i), esperadas.at(i))
                    << estrada << ", branch " << filial << ": " << casos.at(i);
        }
    };
    confere("the items' table");
    db.exec(u"UPDATE NF_LANC SET VR_LV_CONTABIL = NULL"_s);
    confere("the book view");
}
