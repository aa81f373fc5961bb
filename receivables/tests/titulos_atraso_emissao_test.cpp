#include "receivables/titulos_atraso_emissao.h"

#include "framework/report/page_dump.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// The reports' company (today 10/12/2026) with payment condition 1 "30 DIAS" on every title,
// seller 3 CARLOS, and customer 11 in sector 7.
struct Prints : tarvo::receivables::testing::ReportsFixture {
    Prints()
    {
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS) VALUES"
                " (1, 1, '30 DIAS', 1), (2, 1, '30 DIAS', 1)"_s);
        db.exec(u"UPDATE CR_TITULO SET COD_PAGTO = 1"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'CARLOS'),"
                " (2, 3, 'CARLOS')"_s);
        db.exec(u"UPDATE TCLIENTES SET COD_SETOR = 7 WHERE COD_EMP = 1 AND COD_CLI = 11"_s);
    }
    // `n` more instalments of title 200 of customer 10, due 01/11/2026, issued 01/10/2026.
    void muitas(int n)
    {
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, COD_VEND, SITUACAO, OPERACAO, COD_PAGTO) VALUES (1, 1, 200, 'NF', '1',"
                " 10, ?, 10, 3, 'A', 'V', 1)"_s,
                {QDateTime(QDate(2026, 10, 1), QTime())});
        for (int i = 1; i <= n; ++i)
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, 200, 'NF', '1', ?, ?, 1, 'A')"_s,
                    {i, QDateTime(QDate(2026, 11, 1), QTime())});
    }
};

QStringList parcelas(const db::RowSet &r)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i)
        out << r.value(i, u"TITULO"_s).toString() + u"/"_s + r.value(i, u"PARCELA"_s).toString();
    return out;
}

// The element with that text on a page (1 based), or null.
const report::Element *acha(const report::Document &d, int pagina, const QString &texto)
{
    for (const report::Element &e : d.pages.at(std::size_t(pagina - 1)).elements)
        if (e.text == texto)
            return &e;
    return nullptr;
}

// Texts starting at x (right-aligned ones start left of their end).
int contaNaColuna(const report::Document &d, int pagina, double x)
{
    int n = 0;
    for (const report::Element &e : d.pages.at(std::size_t(pagina - 1)).elements)
        n += std::abs(e.xMm - x) < 0.01 && e.align == report::Align::Left ? 1 : 0;
    return n;
}

} // namespace

TEST(TitulosAtrasoCR, DueOnTheBaseDateIsListedAndEveryFilterIsBound)
{
    Prints f;
    const FiltroTitulosAtraso base{.empresa = 1, .base = QDate(2026, 12, 5)};
    struct Caso {
        const char *nome;
        std::function<void(FiltroTitulosAtraso &)> muda;
        QStringList esperado;
    };
    const std::vector<Caso> casos{
        {"due on or before 05/12", [](FiltroTitulosAtraso &) {}, {u"100/1"_s, u"101/1"_s}},
        {"due on the base date, not after",
         [](FiltroTitulosAtraso &a) { a.base = QDate(2026, 12, 1); },
         {u"100/1"_s}},
        {"a customer", [](FiltroTitulosAtraso &a) { a.cliente = 11; }, {u"101/1"_s}},
        {"a seller", [](FiltroTitulosAtraso &a) { a.vendedor = 3; }, {u"100/1"_s, u"101/1"_s}},
        {"another seller", [](FiltroTitulosAtraso &a) { a.vendedor = 4; }, {}},
        {"a sector", [](FiltroTitulosAtraso &a) { a.setor = u" 7 "_s; }, {u"101/1"_s}},
        {"a sector that is no number", [](FiltroTitulosAtraso &a) { a.setor = u"7 OR 1=1"_s; }, {}},
        {"another branch", [](FiltroTitulosAtraso &a) { a.filial = 2; }, {}},
        {"every type", [](FiltroTitulosAtraso &a) { a.tipo = u"00"_s; }, {u"100/1"_s, u"101/1"_s}},
        {"another type", [](FiltroTitulosAtraso &a) { a.tipo = u"DP"_s; }, {}},
    };
    for (const Caso &c : casos) {
        FiltroTitulosAtraso a = base;
        c.muda(a);
        EXPECT_EQ(parcelas(SelecionaTitulosAtraso(f.db, a)), c.esperado) << c.nome;
    }
    const db::RowSet r = SelecionaTitulosAtraso(f.db, base);
    EXPECT_EQ(r.value(0, u"COND_PAGTO"_s).toString(), u"30 DIAS"_s);
    EXPECT_EQ(r.value(0, u"SEUNUMERO"_s).toString(), u"0"_s);
}

TEST(TitulosAtrasoCR, ThePageInMillimetresDaysFromTodayAndBoldSubtotals)
{
    Prints f;
    const db::RowSet r = SelecionaTitulosAtraso(f.db, {.empresa = 1, .base = QDate(2026, 12, 5)});
    const report::Document d = ImprimeTitulosAtraso(
        r, {u"DISTRIBUIDORA ALFA"_s, u"003-CARLOS"_s, QString(), QDate(2026, 12, 10)});
    ASSERT_EQ(d.pages.size(), 1u);
    const QString dump = report::dumpPages(d);
    for (const QString &linha :
         {u"1 10.0 10.0 text Empresa : DISTRIBUIDORA ALFA"_s,
          u"1 10.0 14.0 text Vendedor: 003-CARLOS"_s,
          u"1 65.0 14.0 text Titulos em Atraso - Data: 10/12/2026"_s,
          u"1 10.0 26.0 text Cli.: 10 - ALFA"_s, u"1 10.0 30.0 text Cred.: "_s,
          u"1 160.0 30.0 text Vlr: 1000"_s, u"1 10.0 38.0 text OP."_s,
          u"1 72.0 46.0 text 01/11/26"_s, u"1 120.0 46.0 text 01/12/26"_s})
        EXPECT_TRUE(dump.contains(linha)) << linha.toStdString() << "\n" << dump.toStdString();
    // Nine days late today, whatever the base date; five for the one due on 05/12.
    for (const auto &[texto, y] : {std::pair{u"9"_s, 46.0}, std::pair{u"5"_s, 82.0}}) {
        const report::Element *e = nullptr;
        for (const report::Element &x : d.pages[0].elements)
            if (x.text == texto && std::abs(x.yMm - y) < 0.01)
                e = &x;
        ASSERT_NE(e, nullptr) << texto.toStdString() << "\n" << dump.toStdString();
        EXPECT_DOUBLE_EQ(e->xMm + e->widthMm, 155.0);
        EXPECT_EQ(e->align, report::Align::Right);
    }
    const report::Element *total = acha(d, 1, u"Total:"_s);
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->font.bold);
    EXPECT_EQ(total->font.family, u"Liberation Mono"_s);
    EXPECT_DOUBLE_EQ(total->xMm + total->widthMm, 87.0);
    EXPECT_NE(acha(d, 1, u"Total de Registros 2 Valor total 230,50"_s), nullptr)
        << dump.toStdString();
}

TEST(TitulosAtrasoCR, ANewPageAtALineCountOfSixtyRepeatsTheCustomer)
{
    Prints f;
    f.muitas(70);
    const db::RowSet r =
        SelecionaTitulosAtraso(f.db, {.empresa = 1, .cliente = 10, .base = QDate(2026, 12, 5)});
    ASSERT_EQ(r.size(), 71);
    const report::Document d =
        ImprimeTitulosAtraso(r, {u"ALFA"_s, QString(), QString(), QDate(2026, 12, 10)});
    ASSERT_EQ(d.pages.size(), 2u);
    // Header 4 and the customer 6: fifty instalments reach 60 (the due-date column).
    EXPECT_EQ(contaNaColuna(d, 1, 120.0), 1 + 50);
    EXPECT_NE(acha(d, 2, u"(Cont.)"_s), nullptr);
    EXPECT_NE(acha(d, 2, u"Pagina : 2"_s), nullptr);
    EXPECT_EQ(contaNaColuna(d, 2, 120.0), 1 + 21);
}

TEST(TitulosEmissaoCR, PaidRowsThePeriodAndTheAverageTerm)
{
    Prints f;
    FiltroTitulosEmissao a{.empresa = 1, .de = QDate(2026, 11, 1), .ate = QDate(2026, 11, 30)};
    EXPECT_EQ(parcelas(SelecionaTitulosEmissao(f.db, a)),
              (QStringList{u"100/1"_s, u"100/2"_s, u"101/1"_s}));
    a.situacao = 1;
    const db::RowSet pagos = SelecionaTitulosEmissao(f.db, a);
    EXPECT_EQ(parcelas(pagos), QStringList{u"102/1"_s});
    const report::Document d =
        ImprimeTitulosEmissao(pagos, {u"Consolidado"_s, a.de, a.ate, 1, QString(), true});
    EXPECT_GT(d.setup.widthMm, d.setup.heightMm);
    EXPECT_NE(acha(d, 1, u"03/12/26"_s), nullptr) << report::dumpPages(d).toStdString();
    EXPECT_NE(acha(d, 1, u"REPRESENTANTE"_s), nullptr);
    EXPECT_NE(acha(d, 1, u"CARLOS"_s), nullptr);
    a.situacao = 0;
    a.posicao = QDate(2026, 12, 3);
    EXPECT_EQ(parcelas(SelecionaTitulosEmissao(f.db, a)),
              (QStringList{u"100/1"_s, u"100/2"_s, u"101/1"_s, u"102/1"_s}));
    a.posicao.reset();
    a.cidade = 6;
    EXPECT_EQ(parcelas(SelecionaTitulosEmissao(f.db, a)), QStringList{u"101/1"_s});
    a.cidade = 0;
    a.vendedor = 4;
    EXPECT_EQ(parcelas(SelecionaTitulosEmissao(f.db, a)), QStringList{u"101/1"_s});
    // Open rows print no payment date; portrait without the representative.
    a.vendedor = 0;
    const report::Document abertos = ImprimeTitulosEmissao(
        SelecionaTitulosEmissao(f.db, a), {u"MATRIZ"_s, a.de, a.ate, 0, QString(), false});
    EXPECT_LT(abertos.setup.widthMm, abertos.setup.heightMm);
    EXPECT_EQ(contaNaColuna(abertos, 1, 95.0), 1); // the column title alone
    EXPECT_EQ(acha(abertos, 1, u"REPRESENTANTE"_s), nullptr);
    const report::Element *sub = acha(abertos, 1, u"380,50"_s);
    ASSERT_NE(sub, nullptr) << report::dumpPages(abertos).toStdString();
    EXPECT_TRUE(sub->font.bold);
}

TEST(TitulosEmissaoCR, AverageTermHalvesATitleOfSeveralInstalments)
{
    const auto linhas = [](const std::vector<std::pair<int, std::vector<int>>> &titulos) {
        db::RowSet r;
        r.columns = {u"TITULO"_s, u"DATA"_s, u"DT_VECTO"_s};
        for (const auto &[titulo, dias] : titulos)
            for (int d : dias)
                r.rows.append(
                    QVariantList{titulo, QDate(2026, 1, 1), QDate(2026, 1, 1).addDays(d)});
        return r;
    };
    struct Caso {
        std::vector<std::pair<int, std::vector<int>>> titulos;
        double prazo;
    };
    for (const Caso &c : std::vector<Caso>{{{{1, {30, 60, 90}}}, 90},
                                           {{{2, {10}}}, 10},
                                           {{{1, {30, 60, 90}}, {2, {10}}}, 50},
                                           {{{3, {31, 61}}}, 46},
                                           {{}, 0}})
        EXPECT_DOUBLE_EQ(PrazoMedioVencimento(linhas(c.titulos)), c.prazo);
}

TEST(TitulosEmissaoCR, ANewPageAtFortyThreeWithTheRepresentativeAndSixtyWithout)
{
    Prints f;
    f.muitas(70);
    const db::RowSet r = SelecionaTitulosEmissao(
        f.db, {.empresa = 1, .de = QDate(2026, 10, 1), .ate = QDate(2026, 10, 1)});
    ASSERT_EQ(r.size(), 70);
    const report::Document com = ImprimeTitulosEmissao(
        r, {u"MATRIZ"_s, QDate(2026, 10, 1), QDate(2026, 10, 1), 0, {}, true});
    const report::Document sem = ImprimeTitulosEmissao(
        r, {u"MATRIZ"_s, QDate(2026, 10, 1), QDate(2026, 10, 1), 0, {}, false});
    // The header counts 1: 42 rows, then 59 (the due-date column, its title included).
    EXPECT_EQ(contaNaColuna(com, 1, 75.0), 1 + 42);
    EXPECT_EQ(contaNaColuna(sem, 1, 75.0), 1 + 59);
    EXPECT_EQ(com.pages.size(), 2u);
    EXPECT_EQ(sem.pages.size(), 2u);
    const QString dump = report::dumpPages(sem);
    EXPECT_TRUE(dump.contains(u"1 5.0 28.0 text 01/10/26\n"_s)) << dump.left(2000).toStdString();
    EXPECT_TRUE(dump.contains(u"Prazo médio de vencimento :     1.085,00"_s))
        << dump.right(800).toStdString();
}
