#include "invoicing/filtro_livro_fiscal.h"
#include "invoicing/livro_saida.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/tests/support/consultas_livros.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::invoicing::testing::LivrosFixture;

namespace {

namespace livros = tarvo::invoicing::testing::livros;

QList<int> notas(const db::RowSet &rows, const QString &column = u"NF"_s)
{
    QList<int> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, column).toInt();
    return out;
}

} // namespace

// The combo lines and choices of the windows.
TEST(FiltroLivroFiscal, CombosPeriodAndChoicesGiveTheRoutinesParameters)
{
    EXPECT_EQ(invoicing::CodigoDaLinha(u"0000-TODOS"_s), u"0000"_s);
    EXPECT_EQ(invoicing::CodigoDaLinha(u"5102-VENDA DE MERCADORIA"_s), u"5102"_s);
    EXPECT_EQ(invoicing::FilialDaLinha(u"000-TODAS"_s), 0);
    EXPECT_EQ(invoicing::FilialDaLinha(u"002-DISTRIBUIDORA MG"_s), 2);
    EXPECT_EQ(invoicing::TodasFiliais(0), u"S"_s);
    EXPECT_EQ(invoicing::TodasFiliais(2), u"N"_s);

    const QDate d(2024, 3, 10);
    EXPECT_TRUE(invoicing::PeriodoValido(d, d));
    EXPECT_TRUE(invoicing::PeriodoValido(d, d.addDays(1)));
    EXPECT_FALSE(invoicing::PeriodoValido(d, d.addDays(-1)));

    const struct {
        int item;
        const char *letter;
    } saldos[] = {{0, "S"}, {1, "N"}, {2, "T"}};
    for (const auto &c : saldos)
        EXPECT_EQ(invoicing::EscolhaSaldo(c.item), QString::fromLatin1(c.letter)) << c.item;

    EXPECT_EQ(invoicing::TipoDataCanceladas(true, 1), 2);
    EXPECT_EQ(invoicing::TipoDataCanceladas(false, 1), 1);
    EXPECT_EQ(invoicing::TipoDataCanceladas(false, 0), 0);
    EXPECT_EQ(invoicing::CabecalhoData(2, u"Dt.Emissão"_s, u"Dt.Saída"_s), u"Dt.Emissão"_s);
    EXPECT_EQ(invoicing::CabecalhoData(1, u"Dt.Emissão"_s, u"Dt.Saída"_s), u"Dt.Saída"_s);

    const struct {
        double saldo;
        QString texto;
    } saldosPis[] = {{1234.5, u"Crédito de 1.234,50"_s},
                     {-0.4, u"Débito de 0,40"_s},
                     {0.0, QString()},
                     {0.004, QString()}};
    for (const auto &c : saldosPis)
        EXPECT_EQ(invoicing::TextoDebitoCredito(c.saldo), c.texto) << c.saldo;
}

// The analytic exit register: one line per invoice, CFOP and rate, with the invoice's and the
// CFOP's accounting values beside it; "0000" lists every CFOP, a code only its own.
TEST(LivrosFiscais, TheExitRegisterListsRateLinesWithTheirDocumentTotals)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();

    struct Caso {
        const char *cfop;
        QList<int> nfs;
    } casos[] = {
        {"0000", {101, 101, 101, 102, 104}}, {"6102", {101}}, {"5102", {101, 101, 102, 104}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cfop);
        const db::RowSet rows =
            livros::registroSaidas(f.db(), {.tipoData = 0, .cfop = QString::fromLatin1(c.cfop)});
        EXPECT_EQ(notas(rows), c.nfs);
    }

    const db::RowSet rows = livros::registroSaidas(f.db(), {.tipoData = 0, .cfop = u"0000"_s});
    // Invoice 101: 5102 at 12 % and 18 %, 6102 at 18 %.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.value(0, u"CFOP"_s).toString(), u"5102"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"ICMS"_s).toDouble(), 12);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VALOR_CONTABIL"_s).toDouble(), 50);
    EXPECT_DOUBLE_EQ(rows.value(0, u"BASE_ICMS"_s).toDouble(), 50);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_ICMS"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(rows.value(1, u"ICMS"_s).toDouble(), 18);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VALOR_CONTABIL"_s).toDouble(), 100);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(rows.value(i, u"VR_NF"_s).toDouble(), 350) << i;
    EXPECT_DOUBLE_EQ(rows.value(0, u"TOT_CFOP"_s).toDouble(), 150);
    EXPECT_DOUBLE_EQ(rows.value(2, u"TOT_CFOP"_s).toDouble(), 200);
    EXPECT_EQ(rows.value(2, u"UF"_s).toString(), u"MG"_s);
    EXPECT_EQ(rows.value(0, u"RAZAO_FILIAL"_s).toString(), u"DISTRIBUIDORA SP"_s);
    // The cancelled invoice 104 keeps its line with its remark and no values.
    EXPECT_EQ(rows.value(4, u"FLAG"_s).toString(), u"CANCELADA"_s);
    EXPECT_DOUBLE_EQ(rows.value(4, u"VALOR_CONTABIL"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(4, u"TOTAL_NF"_s).toDouble(), 0);
}

// A register of many lines, of invoices entered in another order than their numbers: every
// line in its place (by number, then CFOP and rate) with its own values, the ones made on
// each range of rows as the others.
TEST(LivrosFiscais, TheExitRegisterOfManyInvoicesListsEachLineInItsPlace)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    constexpr int invoices = 5600; // 16,800 lines
    const auto numero = [](int n) { return n * 7919 % 100003; };
    {
        db::Transaction tx(db);
        QSqlQuery invoice = db.prepare(
            u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF, COD_CLI,"
            " CFOP, DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, NFE_STATUS) VALUES (1, 1, ?, ?, '1',"
            " 'NFE', 1, '5102', ?, ?, ?, 'I', '0')"_s);
        QSqlQuery item = db.prepare(
            u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS,"
            " SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) VALUES (1, 1, ?, ?, '100', ?, ?,"
            " 1, ?, ?, ?, ?)"_s);
        for (int n = 1; n <= invoices; ++n) {
            const QDateTime when(QDate(2024, 3, 1 + n % 28), QTime(9, 0));
            db.execPrepared(invoice, {n, numero(n), when, when, 60 + n % 100});
            // Items: 6102 at 18 %, 5102 at 18 % and 5102 at 12 %, listed in the other order.
            const struct {
                const char *cfop;
                double rate;
            } items[] = {{"6102", 18}, {"5102", 18}, {"5102", 12}};
            for (int i = 0; i < 3; ++i)
                db.execPrepared(item, {n, i + 1, QString::fromLatin1(items[i].cfop), u"000"_s,
                                       10 * (i + 1) + n % 7, items[i].rate, 10, 1});
        }
        tx.commit();
    }
    QList<int> porNumero;
    for (int n = 1; n <= invoices; ++n)
        porNumero << n;
    std::sort(porNumero.begin(), porNumero.end(),
              [&](int a, int b) { return numero(a) < numero(b); });
    const db::RowSet rows = livros::registroSaidas(db, {.tipoData = 0, .cfop = u"0000"_s});
    ASSERT_EQ(rows.size(), 3 * invoices);
    int erradas = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const int n = porNumero.at(r / 3);
        // The lines of an invoice: 5102 at 12 % (its third item), 5102 at 18 % (its second),
        // 6102 at 18 % (its first).
        const int item = 3 - int(r % 3);
        const QVariantList esperada{
            u"DISTRIBUIDORA SP"_s, numero(n), r % 3 == 2 ? u"6102"_s : u"5102"_s,
            r % 3 == 0 ? 12.0 : 18.0, double(10 * item + n % 7), double(60 + n % 100)};
        const QVariantList lida{rows.value(r, u"RAZAO_FILIAL"_s), rows.value(r, u"NF"_s).toInt(),
                                rows.value(r, u"CFOP"_s), rows.value(r, u"ICMS"_s).toDouble(),
                                rows.value(r, u"VALOR_CONTABIL"_s).toDouble(),
                                rows.value(r, u"TOTAL_NF"_s).toDouble()};
        if (lida != esperada && ++erradas <= 3)
            ADD_FAILURE() << "row " << r << ": " << lida.value(1).toInt() << " "
                          << lida.value(2).toString().toStdString();
    }
    EXPECT_EQ(erradas, 0);
}

// Invoices of more lines than most, whose items were entered a round at a time (every invoice's
// first item, then every one's second, ...), so that an invoice's items come among the others':
// the same register as when each invoice's items were entered together, with book values written
// or not.
TEST(LivrosFiscais, TheExitRegisterIsTheSameWhicheverOrderTheItemsWereEnteredIn)
{
    constexpr int invoices = 300;
    const struct {
        const char *cfop;
        double rate;
    } items[] = {{"5102", 18}, {"6102", 4}, {"5102", 12}, {"6102", 18}, {"5102", 7}};
    constexpr int perInvoice = int(std::size(items));
    const auto registros = [&](bool emRodadas) {
        FiscalDatabase f;
        db::Database &db = f.db();
        db::Transaction tx(db);
        QSqlQuery invoice = db.prepare(
            u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF, COD_CLI,"
            " CFOP, DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, NFE_STATUS) VALUES (1, 1, ?, ?, '1',"
            " 'NFE', 1, '5102', ?, ?, ?, 'I', '0')"_s);
        QSqlQuery item = db.prepare(
            u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS,"
            " SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) VALUES (1, 1, ?, ?, '100', ?,"
            " '000', 1, ?, ?, ?, ?)"_s);
        for (int n = 1; n <= invoices; ++n) {
            const QDateTime when(QDate(2024, 3, 1 + n % 28), QTime(9, 0));
            db.execPrepared(invoice, {n, 1000 + n, when, when, 80 + n % 50});
        }
        const auto entra = [&](int n, int i) {
            const double total = 10 * (i + 1) + n % 7 + 0.35;
            db.execPrepared(item, {n, i + 1, QString::fromLatin1(items[i].cfop), total,
                                   items[i].rate, total, total * items[i].rate / 100});
        };
        for (int a = 1; a <= (emRodadas ? perInvoice : invoices); ++a)
            for (int b = 1; b <= (emRodadas ? invoices : perInvoice); ++b)
                emRodadas ? entra(b, a - 1) : entra(a, b - 1);
        // With statistics, a server reads the items as they lie, in the order they were entered.
        db.exec(u"ANALYZE"_s);
        // The branch's items read by their entries' run, and every branch's by their invoices.
        const livros::Filtro filtros[] = {{.filial = 1, .tipoData = 0, .cfop = u"0000"_s},
                                          {.filial = 0, .tipoData = 0, .cfop = u"0000"_s}};
        QList<QList<QVariantList>> out;
        for (const livros::Filtro &p : filtros)
            out << livros::registroSaidas(db, p).rows;
        invoicing::AtualizaLivroSaidaTotal(db, 1);
        for (const livros::Filtro &p : filtros)
            out << livros::registroSaidas(db, p).rows;
        tx.commit();
        return out;
    };
    // The first row where two registers differ, or -1.
    const auto diferenca = [](const QList<QVariantList> &a, const QList<QVariantList> &b) {
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i))
                return i;
        return qsizetype(-1);
    };
    const QList<QList<QVariantList>> juntos = registros(false);
    const QList<QList<QVariantList>> emRodadas = registros(true);
    ASSERT_EQ(juntos.size(), 4);
    ASSERT_EQ(emRodadas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(juntos.at(i).size(), invoices * perInvoice) << i;
        EXPECT_EQ(diferenca(juntos.at(i), juntos.at(i % 2)), -1) << i;
        EXPECT_EQ(diferenca(emRodadas.at(i), juntos.at(i)), -1) << i;
    }
}

// An invoice of more CFOPs than a period mostly holds, its items entered from the last code to
// the first and one code twice (dotted and plain, at one rate): the register lists a line under
// each CFOP as read, by the printed code and the dotted one first, the code's total over both,
// and the CFOP summary sums the two under the code; with the book values worked out by the
// book view and as the release writes them.
TEST(LivrosFiscais, AnInvoiceOfManyCfopsListsALineUnderEachInTheirOrder)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    QStringList cfops; // as entered, item 1 first
    for (int c = 6110; c >= 6101; --c)
        cfops << QString::number(c);
    for (int c = 5110; c >= 5101; --c)
        cfops << QString::number(c);
    cfops << u"5.101"_s;
    const auto item = [&cfops](const QString &cfop) { return int(cfops.indexOf(cfop)) + 1; };
    const auto valor = [](int i) { return 10.0 * i + 0.25; };
    db::Transaction tx(db);
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 0));
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF, COD_CLI,"
            " CFOP, DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, NFE_STATUS) VALUES (1, 1, 1, 900, '1',"
            " 'NFE', 1, '5102', ?, ?, 1234, 'I', '0')"_s,
            {when, when});
    for (const QString &cfop : std::as_const(cfops))
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS,"
                " SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) VALUES (1, 1, 1, ?, '100', ?,"
                " '000', 1, ?, 18, ?, ?)"_s,
                {item(cfop), cfop, valor(item(cfop)), valor(item(cfop)), item(cfop)});

    // The register's lines: CFOP, accounting value, ICMS, the code's accounting value.
    QList<QVariantList> esperadas;
    QList<QVariantList> resumo; // CFOP and accounting value
    double totalNf = 0;
    for (const int inicio : {5101, 6101})
        for (int c = inicio; c < inicio + 10; ++c) {
            const QString codigo = QString::number(c);
            const QStringList lidos =
                c == 5101 ? QStringList{u"5.101"_s, codigo} : QStringList{codigo};
            double totCfop = 0;
            for (const QString &lido : lidos)
                totCfop += valor(item(lido));
            for (const QString &lido : lidos)
                esperadas << QVariantList{codigo, valor(item(lido)), double(item(lido)), totCfop};
            resumo << QVariantList{codigo, totCfop};
            totalNf += totCfop;
        }
    const livros::Filtro filtro{.tipoData = 0, .cfop = u"0000"_s};
    for (const bool gravados : {false, true}) {
        SCOPED_TRACE(gravados ? "book values written" : "book values worked out by the view");
        if (gravados)
            invoicing::AtualizaLivroSaidaTotal(db, 1);
        const db::RowSet rows = livros::registroSaidas(db, filtro);
        QList<QVariantList> lidas;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            lidas << QVariantList{rows.value(i, u"CFOP"_s),
                                  rows.value(i, u"VALOR_CONTABIL"_s).toDouble(),
                                  rows.value(i, u"VR_ICMS"_s).toDouble(),
                                  rows.value(i, u"TOT_CFOP"_s).toDouble()};
            // The invoice's accounting value, and its own total.
            EXPECT_DOUBLE_EQ(rows.value(i, u"VR_NF"_s).toDouble(), totalNf) << i;
            EXPECT_DOUBLE_EQ(rows.value(i, u"TOTAL_NF"_s).toDouble(), 1234) << i;
        }
        EXPECT_EQ(lidas, esperadas);
        const db::RowSet porCfop = livros::resumoCfopSaidas(db, filtro);
        QList<QVariantList> somas;
        for (qsizetype i = 0; i < porCfop.size(); ++i)
            somas << QVariantList{porCfop.value(i, u"CFOP"_s),
                                  porCfop.value(i, u"VALOR_CONTÁBIL"_s).toDouble()};
        EXPECT_EQ(somas, resumo);
    }
    tx.commit();
}

// Two branches whose invoices repeat each other's entry numbers: a branch's exit register holds
// its own invoices' lines, values and addressee's state, and every branch's holds both; with the
// book values never written (the book view), written (the items' table) and written but for one
// item of branch 2 (that invoice by the book view, read by its entry).
TEST(LivrosFiscais, EachBranchsExitRegisterHoldsItsOwnInvoicesWhenEntryNumbersRepeat)
{
    constexpr int entradas = 12;
    FiscalDatabase f;
    db::Database &db = f.db();
    LivrosFixture l(db);
    for (const int branch : {1, 2})
        for (int lanc = 1; lanc <= entradas; ++lanc) {
            const QDate dia(2024, 3, lanc);
            l.nota(branch, lanc, 100 * branch + lanc, branch == 1 ? 7 : 2, dia, dia, 0);
            l.item(branch, lanc, 1, 100, "5102", "000", 1, 10 * branch + lanc, 18);
            l.item(branch, lanc, 2, 200, "6102", "000", 1, 1.5 * branch, 12);
        }
    // NF, CFOP, accounting value and state of each row, as each branch's invoices should give.
    const auto esperadas = [](int filial) {
        QList<QVariantList> out;
        for (const int branch : {1, 2})
            for (int lanc = 1; filial != 3 - branch && lanc <= entradas; ++lanc) {
                const QString uf = branch == 1 ? u"MG"_s : u"SP"_s;
                out << QVariantList{100 * branch + lanc, u"5102"_s, double(10 * branch + lanc), uf}
                    << QVariantList{100 * branch + lanc, u"6102"_s, 1.5 * branch, uf};
            }
        return out;
    };
    const auto lidas = [&db](int filial) {
        const db::RowSet rows =
            livros::registroSaidas(db, {.filial = filial, .tipoData = 0, .cfop = u"0000"_s});
        QList<QVariantList> out;
        for (qsizetype r = 0; r < rows.size(); ++r)
            out << QVariantList{rows.value(r, u"NF"_s).toInt(), rows.value(r, u"CFOP"_s),
                                rows.value(r, u"VALOR_CONTABIL"_s).toDouble(),
                                rows.value(r, u"UF"_s)};
        return out;
    };
    const struct {
        const char *livro;
        std::function<void()> prepara;
    } casos[] = {
        {"never written", [] {}},
        {"written", [&db] { invoicing::AtualizaLivroSaidaTotal(db, 1); }},
        {"one item not written",
         [&db] {
             db.exec(u"UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL = NULL WHERE COD_DIV = 2"
                     " AND COD_LANC = 1 AND ITEM = 2"_s);
         }},
    };
    for (const auto &caso : casos) {
        caso.prepara();
        for (const int filial : {1, 2, 0})
            EXPECT_EQ(lidas(filial), esperadas(filial)) << caso.livro << ", branch " << filial;
    }
}

// The exit books read the items' written book values as they stand and work out by the rule
// those never written: the same rows either way, and a value adjusted by hand is what prints.
TEST(LivrosFiscais, TheExitBooksGiveTheSameRowsWithBookValuesWrittenOrNot)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    const livros::Filtro p{.filial = 0, .tipoData = 0, .cfop = u"0000"_s};
    QList<QList<QVariantList>> antes;
    for (const livros::ConsultaNomeada &r : livros::livrosSaidas())
        antes << r.abre(f.db(), p).rows;
    // Written as the release writes them, for invoices 101 and 104 only.
    invoicing::SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC(f.db(), 1, 1, QString(), 0);
    invoicing::SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC(f.db(), 1, 4, QString(), 0);
    for (std::size_t i = 0; i < livros::livrosSaidas().size(); ++i)
        EXPECT_EQ(livros::livrosSaidas()[i].abre(f.db(), p).rows, antes.at(qsizetype(i)))
            << livros::livrosSaidas()[i].rotina;

    // Invoice 102's exempt 40,00 adjusted by hand to other.
    f.db().exec(u"UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL = 40, VR_LV_BASE_CALC_ICMS = 0,"
                " VR_LV_ICMS = 0, VR_LV_ISENTAS = 0, VR_LV_OUTRAS = 40 WHERE COD_LANC = 2"_s);
    const db::RowSet rows = livros::registroSaidas(f.db(), p);
    bool achou = false;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.value(i, u"NF"_s).toInt() == 102) {
            achou = true;
            EXPECT_DOUBLE_EQ(rows.value(i, u"ISENTAS"_s).toDouble(), 0);
            EXPECT_DOUBLE_EQ(rows.value(i, u"OUTRAS"_s).toDouble(), 40);
        }
    EXPECT_TRUE(achou);
}

// An invoice of the period with no exit item (only returns in, or no item at all), cancelled or
// not, of a branch whose entry numbers the other branch also uses, changes no exit book.
TEST(LivrosFiscais, InvoicesWithoutAnExitItemChangeNoExitBook)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    const livros::Filtro filtros[] = {{.filial = 0, .tipoData = 0, .cfop = u"0000"_s},
                                      {.filial = 1, .tipoData = 1, .cfop = u"0000"_s},
                                      {.filial = 0, .tipoData = 0, .cfop = u"5102"_s}};
    QList<QList<QVariantList>> antes;
    for (const livros::Filtro &p : filtros)
        for (const livros::ConsultaNomeada &r : livros::livrosSaidas())
            antes << r.abre(f.db(), p).rows;
    l.nota(1, 6, 105, 9, {2024, 3, 6}, {2024, 3, 6}, 70);
    l.item(1, 6, 1, 100, "1202", "000", 1, 70, 18);
    l.nota(2, 1, 202, 2, {2024, 3, 7}, {2024, 3, 7}, 20);
    l.item(2, 1, 1, 100, "1202", "000", 1, 20, 18);
    l.nota(2, 4, 204, 2, {2024, 3, 8}, {2024, 3, 8}, 30, "C");
    l.item(2, 4, 1, 100, "2202", "040", 1, 30, 0);
    l.nota(1, 7, 106, 2, {2024, 3, 9}, {2024, 3, 9}, 0);
    qsizetype i = 0;
    for (const livros::Filtro &p : filtros)
        for (const livros::ConsultaNomeada &r : livros::livrosSaidas())
            EXPECT_EQ(r.abre(f.db(), p).rows, antes.at(i++))
                << r.rotina << " " << p.filial << " " << p.cfop.toStdString();
}

// A branch's register reads its invoices' items along the run of their entries, passing over
// the entries of the run that are not among them (another month's, one never numbered, an NF-e
// not answered) and the other branch's entries of the same numbers; with an entry far from the
// run, it reads them by the invoices. The same lines either road, and as the book view gives
// them before the book values are written.
TEST(LivrosFiscais, ABranchsRegisterTakesTheItemsOfItsOwnInvoicesOnly)
{
    const struct {
        const char *caso;
        int entradaLonge;    // an invoice of the month far from the others' run, or none
        QList<int> notas;    // the number of each line
        double contabil;     // their accounting values, summed
        const char *leitura; // what the items' read holds
    } casos[] = {
        {"one run", 0, {101, 104, 104}, 130,
         " FROM NF_LANC_ITEM I WHERE I.COD_EMP = ? AND I.COD_DIV = ?"},
        {"an entry far away", 90000, {101, 104, 104, 190}, 155,
         " FROM NF_LANC N JOIN NF_LANC_ITEM I ON"},
    };
    for (const auto &c : casos) {
        FiscalDatabase f;
        db::Database &db = f.db();
        LivrosFixture l(db);
        l.nota(1, 1, 101, 7, {2024, 3, 5}, {2024, 3, 5}, 50);
        l.item(1, 1, 1, 100, "5102", "000", 1, 50, 18);
        l.nota(1, 2, 102, 7, {2024, 2, 27}, {2024, 2, 27}, 60);
        l.item(1, 2, 1, 100, "5102", "000", 1, 60, 18);
        l.nota(1, 3, 0, 7, {2024, 3, 6}, {2024, 3, 6}, 70);
        l.item(1, 3, 1, 100, "5102", "000", 1, 70, 18);
        l.nota(1, 4, 104, 2, {2024, 3, 7}, {2024, 3, 7}, 80);
        l.item(1, 4, 1, 100, "5102", "000", 1, 30, 12);
        l.item(1, 4, 2, 100, "6102", "000", 1, 50, 18);
        l.nota(1, 5, 105, 7, {2024, 3, 8}, {2024, 3, 8}, 90);
        l.item(1, 5, 1, 100, "5102", "000", 1, 90, 18);
        db.exec(u"UPDATE NF_LANC SET NFE_STATUS = NULL WHERE COD_DIV = 1 AND COD_LANC = 5"_s);
        for (int lanc = 1; lanc <= 5; ++lanc) {
            l.nota(2, lanc, 200 + lanc, 2, {2024, 3, 10}, {2024, 3, 10}, 10 * lanc);
            l.item(2, lanc, 1, 100, "5102", "000", 1, 10 * lanc, 18);
        }
        if (c.entradaLonge != 0) {
            l.nota(1, c.entradaLonge, 190, 7, {2024, 3, 20}, {2024, 3, 20}, 25);
            l.item(1, c.entradaLonge, 1, 100, "5102", "000", 1, 25, 18);
        }
        const livros::Filtro p{.filial = 1, .tipoData = 0, .cfop = u"0000"_s};
        const db::RowSet pelaVista = livros::registroSaidas(db, p);
        invoicing::AtualizaLivroSaidaTotal(db, 1);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet rows = livros::registroSaidas(db, p);
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(rows.rows, pelaVista.rows) << c.caso;
        EXPECT_EQ(notas(rows), c.notas) << c.caso;
        double total = 0;
        for (qsizetype i = 0; i < rows.size(); ++i)
            total += rows.value(i, u"VALOR_CONTABIL"_s).toDouble();
        EXPECT_DOUBLE_EQ(total, c.contabil) << c.caso;
        bool leu = false;
        for (const db::RecordedStatement &s : gravador.statements())
            leu = leu || s.sql.contains(QLatin1String(c.leitura));
        EXPECT_TRUE(leu) << c.caso;
    }
}

// A branch booking by exit date lists the invoices that left in the period, whatever their
// issue date; the routines without a date type take the branch's own.
TEST(LivrosFiscais, TheDateTypeChoosesIssueOrExitDate)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();

    EXPECT_EQ(notas(livros::livroSaidas(f.db(), {.tipoData = 0})),
              (QList<int>{101, 104, 102, 101}));
    EXPECT_EQ(notas(livros::livroSaidas(f.db(), {.tipoData = 1})),
              (QList<int>{103, 101, 104, 101}));

    // Invoice 102 was issued on the last day and left the next month; 103 the other way round.
    EXPECT_EQ(notas(livros::sinteticoSaidas(f.db(), {})), (QList<int>{101, 104, 102, 101}));
    EXPECT_EQ(notas(livros::livroSaidas(f.db(), {})), (QList<int>{101, 104, 102, 101}));
    l.tipoDataFiscal(1, 1);
    EXPECT_EQ(notas(livros::sinteticoSaidas(f.db(), {})), (QList<int>{103, 101, 104, 101}));
    EXPECT_EQ(notas(livros::livroSaidas(f.db(), {})), (QList<int>{103, 101, 104, 101}));
}

// The simple exit book: a cancelled invoice keeps its value as cancelled and adds nothing to
// the book's totals, also once the reversal has zeroed its book values.
TEST(LivrosFiscais, TheSimpleExitBookTotalsLeaveCancelledInvoicesOut)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    db::RowSet rows;
    for (const bool revertida : {false, true}) {
        if (revertida)
            for (const QString &tabela : {u"NF_LANC"_s, u"NF_LANC_ITEM"_s})
                f.db().exec(u"UPDATE "_s + tabela +
                            u" SET VR_LV_CONTABIL = 0, VR_LV_BASE_CALC_ICMS = 0,"
                            " VR_LV_OUTRAS = 0, VR_LV_ISENTAS = 0, VR_LV_ICMS = 0"
                            " WHERE COD_LANC = 4"_s);
        rows = livros::livroSaidas(f.db(), {.tipoData = 0});
        ASSERT_EQ(rows.size(), 4) << revertida;
        // By CFOP description: the 5102 lines, then 6102's.
        EXPECT_EQ(rows.value(1, u"STATUS"_s).toString(), u"CANCELADA"_s) << revertida;
        EXPECT_DOUBLE_EQ(rows.value(1, u"TOT_CAN"_s).toDouble(), 80) << revertida;
        EXPECT_DOUBLE_EQ(rows.value(1, u"VR_NF"_s).toDouble(), 80) << revertida;
        EXPECT_DOUBLE_EQ(rows.value(1, u"TOT_NF"_s).toDouble(), 0) << revertida;
        EXPECT_DOUBLE_EQ(rows.value(1, u"TOT_ICMS"_s).toDouble(), 0) << revertida;
    }
    EXPECT_EQ(rows.value(0, u"STATUS"_s).toString(), u"NORMAL"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"TOT_NF"_s).toDouble(), 150);
    EXPECT_DOUBLE_EQ(rows.value(0, u"TOT_ICMS"_s).toDouble(), 24);
    EXPECT_DOUBLE_EQ(rows.value(0, u"TOT_BASE_ICMS"_s).toDouble(), 150);
    EXPECT_EQ(rows.value(0, u"COD_CLI"_s).toString(), u"7 - CLIENTE 7"_s);
    EXPECT_EQ(rows.value(3, u"DESCRICAO"_s).toString(), u"VENDA DE MERCADORIA FORA DO ESTADO"_s);
}

// The summaries by CFOP and by state sum the valid invoices only.
TEST(LivrosFiscais, TheExitSummariesSumValidInvoicesByCfopAndState)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    const db::RowSet cfops = livros::resumoCfopSaidas(f.db(), {.tipoData = 0});
    ASSERT_EQ(cfops.size(), 2);
    EXPECT_EQ(cfops.value(0, u"CFOP"_s).toString(), u"5102"_s);
    EXPECT_EQ(cfops.value(0, u"SUB_CFOP"_s).toString(), u"5"_s);
    EXPECT_EQ(cfops.value(0, u"DESCR_SUB_CFOP"_s).toString(), u"SAÍDAS PARA O ESTADO"_s);
    EXPECT_DOUBLE_EQ(cfops.value(0, u"VALOR_CONTÁBIL"_s).toDouble(), 150 + 40);
    EXPECT_DOUBLE_EQ(cfops.value(0, u"ISENTAS"_s).toDouble(), 40);
    EXPECT_DOUBLE_EQ(cfops.value(1, u"ST_VR_ICMS"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(cfops.value(1, u"VR_SIT_TRIB"_s).toDouble(), 200);

    const db::RowSet ufs = livros::resumoUfSaidas(f.db(), {.tipoData = 0, .cfop = u"0000"_s});
    ASSERT_EQ(ufs.size(), 2);
    EXPECT_EQ(ufs.value(0, u"UF"_s).toString(), u"MG"_s);
    EXPECT_DOUBLE_EQ(ufs.value(0, u"VALOR_CONTÁBIL"_s).toDouble(), 350);
    EXPECT_DOUBLE_EQ(ufs.value(0, u"BASE_CÁLCULO"_s).toDouble(), 340);
    EXPECT_EQ(ufs.value(1, u"UF"_s).toString(), u"SP"_s);
    EXPECT_DOUBLE_EQ(ufs.value(1, u"VALOR_CONTÁBIL"_s).toDouble(), 40);
    EXPECT_DOUBLE_EQ(ufs.value(1, u"ISENTAS"_s).toDouble(), 40);
}

// A purchase returned to supplier 2 (RJ) on an invoice of payment term 99, whose COD_CLI holds
// the supplier's code, beside invoice 102 to customer 2 (SP) of the same code on another term:
// each book names and places each invoice by its own addressee, and the summary by state files
// the return under the supplier's state.
TEST(LivrosFiscais, AnInvoiceToASupplierTakesTheSuppliersNameAndState)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    l.nota(1, 6, 105, 2, {2024, 3, 20}, {2024, 3, 20}, 60);
    l.item(1, 6, 1, 100, "6102", "000", 1, 60, 12);
    f.db().exec(u"UPDATE NF_LANC SET CPG = 99 WHERE COD_EMP = 1 AND COD_LANC = 6"_s);
    f.db().exec(u"UPDATE NF_LANC SET CPG = 1 WHERE COD_EMP = 1 AND COD_LANC = 2"_s);

    struct Caso {
        int nf;
        const char *nome;
        const char *uf;
    };
    const Caso casos[] = {{105, "FABRICA RIO LTDA", "RJ"}, {102, "CLIENTE 2", "SP"},
                          {101, "CLIENTE 7", "MG"}};
    const db::RowSet livro = livros::livroSaidas(f.db(), {.tipoData = 0});
    const db::RowSet registro = livros::registroSaidas(f.db(), {.tipoData = 0});
    const db::RowSet sintetico = livros::sinteticoSaidas(f.db(), {});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nf);
        const qsizetype noLivro = notas(livro).indexOf(c.nf);
        ASSERT_GE(noLivro, 0);
        EXPECT_EQ(livro.value(noLivro, u"COD_CLI"_s).toString(),
                  u"%1 - %2"_s.arg(c.nf == 101 ? 7 : 2).arg(QLatin1String(c.nome)));
        const qsizetype noRegistro = notas(registro).indexOf(c.nf);
        ASSERT_GE(noRegistro, 0);
        EXPECT_EQ(registro.value(noRegistro, u"UF"_s).toString(), QLatin1String(c.uf));
        const qsizetype noSintetico = notas(sintetico).indexOf(c.nf);
        ASSERT_GE(noSintetico, 0);
        EXPECT_EQ(sintetico.value(noSintetico, u"RAZAO_SOCIAL"_s).toString(),
                  QLatin1String(c.nome));
    }

    const db::RowSet ufs = livros::resumoUfSaidas(f.db(), {.tipoData = 0, .cfop = u"0000"_s});
    ASSERT_EQ(ufs.size(), 3);
    const QList<std::pair<QString, double>> esperados{{u"MG"_s, 350}, {u"RJ"_s, 60},
                                                      {u"SP"_s, 40}};
    for (qsizetype i = 0; i < ufs.size(); ++i) {
        EXPECT_EQ(ufs.value(i, u"UF"_s).toString(), esperados[i].first);
        EXPECT_DOUBLE_EQ(ufs.value(i, u"VALOR_CONTÁBIL"_s).toDouble(), esperados[i].second);
    }
    EXPECT_DOUBLE_EQ(ufs.value(1, u"IMPOSTO"_s).toDouble(), 7.2);
}

// The same return to supplier 2 (RJ), and the company's own import entry from it (3102, also on
// payment term 99), beside customer 2 (SP) of the same code: the analytic exit listing and the
// entry books give each document its own addressee's CNPJ, name and state.
TEST(LivrosFiscais, TheListingsAndTheEntryBooksNameTheSupplierOfAnInvoiceToASupplier)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    l.nota(1, 6, 105, 2, {2024, 3, 20}, {2024, 3, 20}, 60);
    l.item(1, 6, 1, 100, "6202", "000", 1, 60, 12);
    l.nota(1, 7, 106, 2, {2024, 3, 21}, {2024, 3, 21}, 80);
    l.item(1, 7, 1, 100, "3102", "000", 1, 80, 0);
    l.nota(1, 8, 107, 2, {2024, 3, 22}, {2024, 3, 22}, 20);
    l.item(1, 8, 1, 100, "1202", "000", 1, 20, 18);
    f.db().exec(u"UPDATE NF_LANC SET CPG = 99 WHERE COD_EMP = 1 AND COD_LANC IN (6, 7)"_s);
    const QString cnpjCliente =
        f.db().scalar(u"SELECT CNPJ FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 2"_s)
            .toString()
            .trimmed();
    ASSERT_NE(cnpjCliente, u"22333444000190"_s);

    struct Caso {
        int nf;
        QString cnpj, nome, uf;
    };
    const db::RowSet analitico = livros::analiticoSaidas(f.db(), {.tipoData = 0});
    for (const Caso &c : {Caso{105, u"22333444000190"_s, {}, u"RJ"_s},
                          Caso{102, cnpjCliente, {}, u"SP"_s}}) {
        SCOPED_TRACE(c.nf);
        const qsizetype i = notas(analitico).indexOf(c.nf);
        ASSERT_GE(i, 0);
        EXPECT_EQ(analitico.value(i, u"CNPJ"_s).toString(), c.cnpj);
        EXPECT_EQ(analitico.value(i, u"UF"_s).toString(), c.uf);
    }

    const db::RowSet registro = livros::registroEntradas(f.db(), {.cfop = u"0000"_s});
    const db::RowSet livro = livros::livroEntradas(f.db(), {});
    for (const Caso &c : {Caso{106, u"22333444000190"_s, u"FABRICA RIO LTDA"_s, u"RJ"_s},
                          Caso{107, cnpjCliente, u"CLIENTE 2"_s, u"SP"_s}}) {
        SCOPED_TRACE(c.nf);
        const qsizetype i = notas(registro, u"DOC"_s).indexOf(c.nf);
        ASSERT_GE(i, 0);
        EXPECT_EQ(registro.value(i, u"CNPJ"_s).toString(), c.cnpj);
        EXPECT_EQ(registro.value(i, u"RAZAO_SOCIAL"_s).toString(), c.nome);
        EXPECT_EQ(registro.value(i, u"UF"_s).toString(), c.uf);
        ASSERT_GE(notas(livro, u"DOC"_s).indexOf(c.nf), 0);
    }
    const qsizetype importacao = notas(registro, u"DOC"_s).indexOf(106);
    EXPECT_EQ(registro.value(importacao, u"IE"_s).toString(), u"77123456"_s);
    EXPECT_EQ(livro.value(notas(livro, u"DOC"_s).indexOf(106), u"FANTASIA"_s).toString(),
              u"FABRICA"_s);
}

// The entry books: the notes in the fiscal book by their entry date.
TEST(LivrosFiscais, TheEntryBooksListFiscalNotesByEntryDate)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeEntradas();
    const db::RowSet simples = livros::livroEntradas(f.db(), {});
    EXPECT_EQ(notas(simples, u"DOC"_s), (QList<int>{9001, 9002}));
    EXPECT_DOUBLE_EQ(simples.value(0, u"VR_PRODUTOS"_s).toDouble(), 300);
    EXPECT_EQ(simples.value(0, u"FANTASIA"_s).toString(), u"ATACADO"_s);

    const db::RowSet analitico = livros::registroEntradas(f.db(), {.cfop = u"0000"_s});
    EXPECT_EQ(notas(analitico, u"DOC"_s), (QList<int>{9001, 9001, 9002}));
    EXPECT_DOUBLE_EQ(analitico.value(0, u"VALOR_CONTABIL"_s).toDouble(), 300);
    EXPECT_DOUBLE_EQ(analitico.value(0, u"ICMS"_s).toDouble(), 7);
    EXPECT_EQ(analitico.value(0, u"QUEBRA"_s), analitico.value(1, u"QUEBRA"_s));
    EXPECT_NE(analitico.value(0, u"QUEBRA"_s), analitico.value(2, u"QUEBRA"_s));
    EXPECT_EQ(analitico.value(0, u"UF"_s).toString(), u"PR"_s);
    EXPECT_EQ(notas(livros::registroEntradas(f.db(), {.cfop = u"1102"_s}), u"DOC"_s),
              (QList<int>{9001, 9001}));

    const db::RowSet cfops = livros::resumoCfopEntradas(f.db(), {});
    ASSERT_EQ(cfops.size(), 2);
    EXPECT_EQ(cfops.value(0, u"DESCR_SUB_CFOP"_s).toString(), u"ENTRADAS DO ESTADO"_s);
    EXPECT_DOUBLE_EQ(cfops.value(0, u"IMPOSTO"_s).toDouble(), 26);
    const db::RowSet porNota = livros::sinteticoPorNfEntradas(f.db(), {});
    EXPECT_EQ(notas(porNota, u"DOC"_s), (QList<int>{9001, 9002}));
    EXPECT_DOUBLE_EQ(porNota.value(1, u"VR_IPI"_s).toDouble(), 5);
    EXPECT_EQ(livros::resumoUfEntradas(f.db(), {}).size(), 2);
    EXPECT_EQ(livros::sinteticoEntradas(f.db(), {}).size(), 2);
}

// One cancellation state: an invoice the authority cancelled whose reversal has not run yet is
// as cancelled in the books as one the ERP cancelled (FLAG 'C').
TEST(LivrosFiscais, AnInvoiceCancelledAtTheAuthorityIsLeftOutOfTheSaleTotals)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.nota(1, 6, 105, 2, {2024, 3, 12}, {2024, 3, 12}, 26.25);
    l.item(1, 6, 1, 100, "5102", "000", 1, 26.25, 7);
    f.db().exec(u"UPDATE NF_LANC SET NFE_STATUS = '1' WHERE COD_LANC = 6"_s);
    const db::RowSet cfops = livros::resumoCfopSaidas(f.db(), {.tipoData = 0});
    ASSERT_EQ(cfops.size(), 2);
    EXPECT_DOUBLE_EQ(cfops.value(0, u"VALOR_CONTÁBIL"_s).toDouble(), 150 + 40);
    const db::RowSet simples = livros::livroSaidas(f.db(), {.tipoData = 0});
    int canceladas = 0;
    for (qsizetype i = 0; i < simples.size(); ++i) {
        if (simples.value(i, u"STATUS"_s).toString() != u"CANCELADA"_s)
            continue;
        ++canceladas;
        EXPECT_DOUBLE_EQ(simples.value(i, u"TOT_NF"_s).toDouble(), 0);
        EXPECT_DOUBLE_EQ(simples.value(i, u"TOT_ICMS"_s).toDouble(), 0);
    }
    EXPECT_EQ(canceladas, 2);
}

// An NF-e stands in the exit books once the authority answered it: a numbered NF-e not yet
// generated, refused by the generation's checks, waiting or rejected has not been issued and is
// in no exit book; a printed form is issued when numbered.
TEST(LivrosFiscais, AnNfeNotAnsweredByTheAuthorityIsInNoExitBook)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    const struct {
        int lanc, nf;
        const char *especie, *status, *situacao;
        bool listada;
    } casos[] = {
        {1, 201, "NFE", "0", "7", true},   // authorised, DANFE printed
        {2, 202, "NFE", nullptr, "0", false}, // numbered by the release, never generated
        {3, 203, "NFE", nullptr, "1", false}, // generated, not sent
        {4, 204, "NFE", "3", "6", false},  // rejected
        {5, 205, "NFE", "2", "8", true},   // denied: listed as such
        {6, 206, "NF", nullptr, "0", true}, // a printed form
    };
    for (const auto &c : casos) {
        l.nota(1, c.lanc, c.nf, 2, {2024, 3, 5}, {2024, 3, 5}, 10);
        l.item(1, c.lanc, 1, 100, "5102", "000", 1, 10, 18);
        f.db().exec(u"UPDATE NF_LANC SET ESPECIE_NF = ?, NFE_STATUS = ?, NFE_SITUACAO = ?"
                    " WHERE COD_LANC = ?"_s,
                    {QString::fromLatin1(c.especie),
                     c.status ? QVariant(QString::fromLatin1(c.status)) : QVariant(),
                     QString::fromLatin1(c.situacao), c.lanc});
    }
    QList<int> listadas;
    for (const auto &c : casos)
        if (c.listada)
            listadas << c.nf;
    const livros::Filtro p{.tipoData = 0, .cfop = u"0000"_s};
    for (const livros::Consulta livro :
         {livros::livroSaidas, livros::registroSaidas, livros::sinteticoSaidas})
        EXPECT_EQ(notas(livro(f.db(), p)), listadas);
    const db::RowSet simples = livros::livroSaidas(f.db(), p);
    ASSERT_EQ(simples.size(), 3);
    EXPECT_EQ(simples.value(0, u"STATUS"_s).toString(), u"NORMAL"_s);
    EXPECT_EQ(simples.value(1, u"STATUS"_s).toString(), u"DENEGADA"_s);
    EXPECT_EQ(simples.value(2, u"STATUS"_s).toString(), u"NORMAL"_s);
    // The summaries add only the authorised NF-e and the printed form.
    const db::RowSet cfops = livros::resumoCfopSaidas(f.db(), p);
    ASSERT_EQ(cfops.size(), 1);
    EXPECT_DOUBLE_EQ(cfops.value(0, u"VALOR_CONTÁBIL"_s).toDouble(), 20);
}

// The company's own entry invoices (the return of its own sale, 1202) are entries of the book,
// among the notes by their number, keyed apart from an entry of the same number; a cancelled
// or denied one is not.
TEST(LivrosFiscais, TheEntryBooksCarryTheCompanysOwnEntryInvoices)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeEntradas();
    f.db().exec(u"INSERT INTO NF_CFOP (CFOP, DESCRICAO, TIPO) VALUES"
                " ('1202', 'DEVOLUCAO DE VENDA', 'E')"_s);
    const struct {
        int lanc, nf;
        const char *flag, *status;
    } proprias[] = {{1, 9001, "I", "0"}, {2, 9100, "C", "1"}, {3, 9101, "I", "1"},
                    {4, 9102, "I", "2"}};
    for (const auto &n : proprias) {
        l.nota(1, n.lanc, n.nf, 7, {2024, 3, 4}, {2024, 3, 4}, 30, n.flag);
        l.item(1, n.lanc, 1, 100, "1202", "000", 1, 30, 18);
        f.db().exec(u"UPDATE NF_LANC SET CFOP = '1202', NFE_TIPO_ENTSAI = '0', NFE_STATUS = ?"
                    " WHERE COD_LANC = ?"_s,
                    {QString::fromLatin1(n.status), n.lanc});
    }
    // By CFOP description: the purchases, then the return.
    const db::RowSet simples = livros::livroEntradas(f.db(), {});
    EXPECT_EQ(notas(simples, u"DOC"_s), (QList<int>{9001, 9002, 9001}));
    EXPECT_DOUBLE_EQ(simples.value(2, u"VR_ICMS"_s).toDouble(), 5.4);
    const db::RowSet analitico = livros::registroEntradas(f.db(), {.cfop = u"0000"_s});
    EXPECT_EQ(notas(analitico, u"DOC"_s), (QList<int>{9001, 9001, 9001, 9002}));
    // The own invoice 9001 is its own document beside the supplier's note 9001 (LANC 1).
    EXPECT_NE(analitico.value(0, u"QUEBRA"_s), analitico.value(2, u"QUEBRA"_s));
    EXPECT_EQ(analitico.value(2, u"CFOP"_s).toString(), u"1202"_s);
    EXPECT_DOUBLE_EQ(analitico.value(2, u"VALOR_CONTABIL"_s).toDouble(), 30);
    EXPECT_DOUBLE_EQ(analitico.value(2, u"VR_ICMS_IT"_s).toDouble(), 5.4);
    EXPECT_EQ(notas(livros::registroEntradas(f.db(), {.cfop = u"1202"_s}), u"DOC"_s),
              (QList<int>{9001}));

    const db::RowSet cfops = livros::resumoCfopEntradas(f.db(), {});
    ASSERT_EQ(cfops.size(), 3);
    EXPECT_EQ(cfops.value(1, u"CFOP"_s).toString(), u"1202"_s);
    EXPECT_DOUBLE_EQ(cfops.value(1, u"IMPOSTO"_s).toDouble(), 5.4);
    EXPECT_EQ(notas(livros::sinteticoPorNfEntradas(f.db(), {}), u"DOC"_s),
              (QList<int>{9001, 9001, 9002}));
}

// The product balance: branch 0 with PTODAS_FIL "S" sums every branch; the balance choice
// keeps the negative, the others or all.
TEST(LivrosFiscais, TheProductBalanceSumsBranchesAndFiltersBalances)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    struct Caso {
        int branch;
        const char *todas, *saldo;
        QList<int> produtos;
        double saldo100;
    } casos[] = {{1, "N", "T", {100, 200}, 20 - 3},
                 {0, "S", "T", {100, 200}, 20 - 3 - 1},
                 {1, "N", "S", {200}, 0},
                 {1, "N", "N", {100}, 17}};
    for (const Caso &c : casos) {
        SCOPED_TRACE((QString::number(c.branch) + QLatin1String(c.saldo)).toStdString());
        const db::RowSet rows =
            livros::relacaoProdutos(f.db(), {.filial = c.branch,
                                             .tipoData = 0,
                                             .todasFiliais = QString::fromLatin1(c.todas),
                                             .saldo = QString::fromLatin1(c.saldo)});
        EXPECT_EQ(notas(rows, u"COD_PROD"_s), c.produtos);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.value(i, u"COD_PROD"_s).toInt() == 100) {
                EXPECT_DOUBLE_EQ(rows.value(i, u"QTD_SALDO"_s).toDouble(), c.saldo100);
            }
        }
    }
}

namespace {

// Exit invoices of every kind the books tell apart, on two branches that share entry and
// invoice numbers: dotted and missing item CFOPs (the invoice's taken instead), cancelled here
// and at the authority, denied, rejected, unanswered, a printed form, one to a supplier, an
// entry item on an exit invoice.
void notasVariadas(db::Database &db)
{
    const struct {
        int branch, lanc, nf;
        const char *especie, *status, *flag, *cfop;
        int cpg, cliente;
    } notas[] = {
        {1, 1, 301, "NFE", "0", "I", "5102", 1, 7},     {1, 2, 302, "NFE", "0", "C", "5102", 1, 2},
        {1, 3, 303, "NFE", "2", "I", "5102", 1, 2},     {1, 4, 304, "NFE", "1", "I", "5102", 1, 2},
        {1, 5, 305, "NF", nullptr, "I", "5102", 1, 3},  {1, 6, 306, "NFE", "0", "I", "6102", 99, 2},
        {1, 7, 307, "NFE", "0", "I", "6.102", 1, 7},    {2, 1, 301, "NFE", "0", "I", "5102", 1, 2},
        {2, 2, 401, "NFE", "0", "C", "5102", 1, 7},     {1, 8, 308, "NFE", "3", "I", "5102", 1, 2},
        {1, 9, 309, "NFE", nullptr, "I", "5102", 1, 2},
    };
    for (const auto &n : notas)
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF, COD_CLI,"
                " CFOP, DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, NFE_STATUS, CPG) VALUES (1, ?, ?, ?,"
                " '1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {n.branch, n.lanc, n.nf, QString::fromLatin1(n.especie), n.cliente,
                 QString::fromLatin1(n.cfop), QDateTime(QDate(2024, 3, 10 + n.lanc), QTime(9, 0)),
                 QDateTime(QDate(2024, 3, 10 + n.lanc), QTime(9, 0)), 100 * n.lanc + n.branch,
                 QString::fromLatin1(n.flag),
                 n.status ? QVariant(QString::fromLatin1(n.status)) : QVariant(), n.cpg});
    const struct {
        int branch, lanc, item;
        const char *cfop, *sitTrib;
        double total, aliq, bc, icms, red, diferido, st, ipi;
    } itens[] = {
        {1, 1, 1, "5102", "000", 100, 18, 100, 18, 0, 0, 0, 0},
        {1, 1, 2, "5.102", "000", 50, 18, 50, 9, 0, 0, 0, 0},
        {1, 1, 3, "6102", "010", 200, 18, 200, 36, 0, 0, 12.5, 4},
        {1, 1, 4, "", "020", 97.35, 12, 64.9, 7.79, 33.33, 0, 0, 0},
        {1, 1, 5, "5102", "000", 10.01, 12, 10.01, 1.2, 0, 0, 0, 0},
        {1, 2, 1, "5102", "000", 80, 18, 80, 14.4, 0, 0, 0, 0},
        {1, 3, 1, "5102", "000", 30, 18, 30, 5.4, 0, 0, 0, 0},
        {1, 4, 1, "5102", "000", 40, 18, 40, 7.2, 0, 0, 0, 0},
        {1, 5, 1, " 5102", "040", 25, 0, 0, 0, 0, 0, 0, 0},
        {1, 5, 2, "5102", "051", 60, 18, 60, 10.8, 0, 3.6, 0, 0},
        {1, 5, 3, "5102", "060", 15, 0, 0, 0, 0, 0, 0, 0},
        {1, 6, 1, "6102", "000", 45, 12, 45, 5.4, 0, 0, 0, 0},
        {1, 7, 1, nullptr, "000", 70, 7, 70, 4.9, 0, 0, 0, 0},
        {1, 7, 2, "1202", "000", 20, 18, 20, 3.6, 0, 0, 0, 0},
        {2, 1, 1, "5102", "000", 40, 12, 40, 4.8, 0, 0, 0, 0},
        {2, 1, 2, "5102", "000", 35, 18, 35, 6.3, 0, 0, 0, 0},
        {2, 2, 1, "5102", "000", 90, 18, 90, 16.2, 0, 0, 0, 0},
        {1, 8, 1, "5102", "000", 20, 18, 20, 3.6, 0, 0, 0, 0},
        {1, 9, 1, "5102", "000", 20, 18, 20, 3.6, 0, 0, 0, 0},
    };
    for (const auto &i : itens)
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, CFOP_NFS,"
                " SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS, RED_BASE_ICMS,"
                " VR_ICMS_DIFERIDO, VR_ICMS_ST, BC_ICMS_ST, VR_IPI) VALUES (1, ?, ?, ?, '100', ?,"
                " ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {i.branch, i.lanc, i.item,
                 i.cfop ? QVariant(QString::fromLatin1(i.cfop)) : QVariant(),
                 QString::fromLatin1(i.sitTrib), i.total, i.aliq, i.bc, i.icms, i.red, i.diferido,
                 i.st, i.st > 0 ? QVariant(i.st * 10) : QVariant(), i.ipi});
}

} // namespace

// The exit books of varied invoices are the same whether their book values were never written,
// written for all (as the release writes them), written for some items only, written on the
// items but not on their invoices, or zeroed on the cancelled ones by their reversal; and the
// register lists each invoice's lines as the rule books them.
TEST(LivrosFiscais, TheExitBooksOfVariedInvoicesAreTheSameWhicheverBookValuesAreWritten)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    LivrosFixture l(db);
    l.mesDeEntradas();
    notasVariadas(db);
    const livros::Filtro filtros[] = {{.filial = 0, .tipoData = 0, .cfop = u"0000"_s},
                                      {.filial = 1, .tipoData = 0, .cfop = u"5102"_s},
                                      {.filial = 2, .tipoData = 0, .cfop = u"0000"_s}};
    const auto livrosDe = [&db, &filtros] {
        QList<QList<QVariantList>> out;
        for (const livros::Filtro &p : filtros)
            for (const livros::ConsultaNomeada &r : livros::livrosSaidas())
                out << r.abre(db, p).rows;
        return out;
    };
    const QList<QList<QVariantList>> semLivro = livrosDe();

    // The register's lines: NF, CFOP, flag, rate, accounting, base, ICMS, other, exempt,
    // invoice's accounting, invoice's total, CFOP's accounting.
    const struct {
        int nf;
        const char *cfop, *flag;
        double aliq, contabil, base, icms, outras, isentas, totalNf, vrNf, totCfop;
    } linhas[] = {
        // 5102 at 12 %: an item of CST 020 without a CFOP of its own (the invoice's) and one
        // of 000; at 18 %, the dotted item's line before the plain one's.
        {301, "5102", "", 12, 107.36, 74.91, 8.99, 0, 32.45, 473.86, 101, 257.36},
        {301, "5102", "", 18, 50, 50, 9, 0, 0, 473.86, 101, 257.36},
        {301, "5102", "", 18, 100, 100, 18, 0, 0, 473.86, 101, 257.36},
        {301, "6102", "", 18, 216.5, 200, 36, 16.5, 0, 473.86, 101, 216.5},
        // Branch 2's invoice of the same entry and number.
        {301, "5102", "", 12, 40, 40, 4.8, 0, 0, 75, 102, 75},
        {301, "5102", "", 18, 35, 35, 6.3, 0, 0, 75, 102, 75},
        {302, "5102", "CANCELADA", 18, 0, 0, 0, 0, 0, 0, 0, 0},
        {303, "5102", "DENEGADA", 18, 0, 0, 0, 0, 0, 0, 0, 0},
        {304, "5102", "CANCELADA", 18, 0, 0, 0, 0, 0, 0, 0, 0}, // cancelled at the authority
        // The printed form: CST 040 and 060 on one line; the deferral books its charged part.
        {305, "5102", "", 0, 40, 0, 0, 15, 25, 100, 501, 100},
        {305, "5102", "", 18, 60, 60, 7.2, 0, 0, 100, 501, 100},
        {306, "6102", "", 12, 45, 45, 5.4, 0, 0, 45, 601, 45},
        // The invoice's dotted CFOP for an item without one; its entry item left out.
        {307, "6102", "", 7, 70, 70, 4.9, 0, 0, 70, 701, 70},
        {401, "5102", "CANCELADA", 18, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    const db::RowSet registro = livros::registroSaidas(db, filtros[0]);
    ASSERT_EQ(registro.size(), qsizetype(std::size(linhas)));
    for (qsizetype i = 0; i < registro.size(); ++i) {
        const auto &e = linhas[i];
        const auto v = [&](const char *c) { return registro.value(i, QLatin1String(c)); };
        EXPECT_EQ((QVariantList{v("NF").toInt(), v("CFOP"), v("FLAG"), v("ICMS").toDouble(),
                                v("VALOR_CONTABIL").toDouble(), v("BASE_ICMS").toDouble(),
                                v("VR_ICMS").toDouble(), v("OUTRAS").toDouble(),
                                v("ISENTAS").toDouble(), v("VR_NF").toDouble(),
                                v("TOTAL_NF").toDouble(), v("TOT_CFOP").toDouble()}),
                  (QVariantList{e.nf, QString::fromLatin1(e.cfop), QString::fromLatin1(e.flag),
                                e.aliq, e.contabil, e.base, e.icms, e.outras, e.isentas, e.totalNf,
                                e.vrNf, e.totCfop}))
            << "line " << i;
    }

    const auto limpaItens = [&db](const QString &onde) {
        db.exec(u"UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL = NULL, VR_LV_BASE_CALC_ICMS = NULL,"
                " VR_LV_ICMS = NULL, VR_LV_ISENTAS = NULL, VR_LV_OUTRAS = NULL WHERE "_s +
                onde);
    };
    const struct {
        const char *estado;
        std::function<void()> grava;
    } estados[] = {
        {"all written", [&db] { invoicing::AtualizaLivroSaidaTotal(db, 1); }},
        {"some items not written",
         [&] {
             limpaItens(u"(COD_DIV = 1 AND COD_LANC = 1 AND ITEM IN (2, 4)) OR COD_DIV = 2"_s);
         }},
        {"written on the items only",
         [&db] {
             invoicing::AtualizaLivroSaidaTotal(db, 1);
             db.exec(u"UPDATE NF_LANC SET VR_LV_CONTABIL = NULL"_s);
         }},
        {"cancelled ones reversed",
         [&db] {
             invoicing::AtualizaLivroSaidaTotal(db, 1);
             for (const QString &tabela : {u"NF_LANC"_s, u"NF_LANC_ITEM"_s})
                 db.exec(u"UPDATE "_s + tabela +
                         u" SET VR_LV_CONTABIL = 0, VR_LV_BASE_CALC_ICMS = 0, VR_LV_ICMS = 0,"
                         " VR_LV_ISENTAS = 0, VR_LV_OUTRAS = 0 WHERE COD_LANC = 2"_s);
         }},
    };
    for (const auto &e : estados) {
        e.grava();
        const QList<QList<QVariantList>> agora = livrosDe();
        for (qsizetype i = 0; i < agora.size(); ++i)
            EXPECT_EQ(agora.at(i), semLivro.at(i))
                << e.estado << ": " << livros::livrosSaidas()[std::size_t(i) % 5].rotina
                << " filter " << i / 5;
    }
}
