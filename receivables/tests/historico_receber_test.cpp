/*
 * Checks the history of deleted titles and of reversed settlements: copies are put into the
 * history, then searched by title, customer, period and company. The search functions only build a
 * command, which the fixture runs, picking out the columns a test wants to compare. A title's copy
 * and the copies of its instalments are tied by a sequence number, which has to be obtained before
 * either is written.
 */
#include "framework/db/transaction.h"
#include "receivables/historico_receber.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// The database and its titles come from ReportsFixture; the class adds only the copying and a
// reader for the commands.
struct HistoricoReceber : ::testing::Test, receivables::testing::ReportsFixture {
    // Copies title `titulo` of company 1 into the deleted history, as the register does.
    int exclui(int titulo, const QString &motivo)
    {
        // The number, the title's copy and the instalments' copies belong to one transaction, so
        // the history does not get a title without its instalments.
        db::Transaction tx(db);
        const int seq = ProximaSeqTituloExc(db);
        SP_ERP_INSERE_TITULO_EXC_CR(db, {.PCOD_EMP = 1,
                                         .PCOD_DIV = 1,
                                         .PTITULO = titulo,
                                         .PSEQ = seq,
                                         .PTIPO = u"NF"_s,
                                         .PSERIE = u"1"_s,
                                         .PUSUARIO = u"ANA"_s,
                                         .PMOTIVO = motivo});
        SP_ERP_INSERE_PARCELA_EXC_CR(db, {.PCOD_EMP = 1,
                                          .PCOD_DIV = 1,
                                          .PTITULO = titulo,
                                          .PSEQ = seq,
                                          .PTIPO = u"NF"_s,
                                          .PSERIE = u"1"_s});
        tx.commit();
        return seq;
    }
    // Reads the named columns in the order given, one inner list per row, so a test can compare a
    // row with a plain list of values.
    QList<QVariantList> rows(const ComandoHistorico &c, const QStringList &cols)
    {
        QSqlQuery q = db.exec(c.sql, c.params);
        QList<QVariantList> out;
        while (q.next()) {
            QVariantList r;
            for (const QString &col : cols)
                r << q.value(col);
            out << r;
        }
        return out;
    }
};

} // namespace

TEST_F(HistoricoReceber, ATitleDeletedTwiceKeepsTwoCopiesWithTheirOwnSeq)
{
    // The title itself stays in the register, since exclui only copies it. That is why the same
    // title can go into the history twice.
    const int primeira = exclui(100, u"DIGITADO ERRADO"_s);
    const int segunda = exclui(100, u"DUPLICADO"_s);
    EXPECT_NE(primeira, segunda);
    FiltroTitulosExc f;
    f.empresa = 1;
    f.todos = true;
    const auto lista = rows(PesquisaTitulosExc(db, f), {u"TITULO"_s, u"SEQ"_s, u"MOTIVO_EXC"_s});
    // Stops the test here if the count is wrong, because the next lines index the list.
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0], (QVariantList{100, primeira, u"DIGITADO ERRADO"_s}));
    EXPECT_EQ(lista[1], (QVariantList{100, segunda, u"DUPLICADO"_s}));
    // Each copy must give its own 2 instalments. If the sequence were ignored, each query would
    // give 4.
    for (const int seq : {primeira, segunda})
        EXPECT_EQ(rows(ParcelasTituloExc(1, 1, 100, u"NF"_s, u"1"_s, seq), {u"PARCELA"_s}).size(),
                  2);
}

TEST_F(HistoricoReceber, TheTitleSearchFiltersByTitleCustomerOrDeletionPeriod)
{
    // The numbers are chosen for the similarity search: 12, 120 and 312 contain 12, while 21 has
    // the same digits in the other order. The first two titles belong to customer 10 and the other
    // two to customer 11.
    parcela(1, 12, 10, 1, 1.0, QDate(2026, 12, 1));
    parcela(1, 120, 10, 1, 1.0, QDate(2026, 12, 1));
    parcela(1, 312, 11, 1, 1.0, QDate(2026, 12, 1));
    parcela(1, 21, 11, 1, 1.0, QDate(2026, 12, 1));
    for (const int t : {12, 120, 312, 21})
        exclui(t, u"TESTE"_s);
    struct Case {
        const char *what;
        int opcao;
        QString texto;
        bool semelhanca;
        QList<int> titulos;
    };
    // Option 0 looks in the title and option 1 in the customer's name. A similar search matches a
    // part anywhere, so 12 also finds 312, and ignores case, since bet is given in lower case. An
    // exact search for 12 leaves out 120.
    const QList<Case> cases = {
        {"similar title", 0, u"12"_s, true, {12, 120, 312}},
        {"exact title", 0, u"12"_s, false, {12}},
        {"similar customer", 1, u"bet"_s, true, {21, 312}},
        {"exact customer", 1, u"ALFA"_s, false, {12, 120}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FiltroTitulosExc f;
        f.empresa = 1;
        f.opcao = c.opcao;
        f.texto = c.texto;
        f.semelhanca = c.semelhanca;
        QList<int> found;
        for (const QVariantList &r : rows(PesquisaTitulosExc(db, f), {u"TITULO"_s}))
            found << r[0].toInt();
        // The comparison depends on order, and the order of the search is not what is tested here.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.titulos);
    }
    FiltroTitulosExc periodo;
    periodo.empresa = 1;
    periodo.opcao = 2;
    // Both ends are the same day and all four copies are found, so the last day counts in full,
    // whatever the hour of the deletion. The day before finds none.
    periodo.inicio = QDate(2026, 12, 10);
    periodo.fim = QDate(2026, 12, 10);
    EXPECT_EQ(rows(PesquisaTitulosExc(db, periodo), {u"TITULO"_s}).size(), 4);
    periodo.inicio = periodo.fim = QDate(2026, 12, 9);
    EXPECT_TRUE(rows(PesquisaTitulosExc(db, periodo), {u"TITULO"_s}).isEmpty());
    // Asking for all titles does not lift the company: the copies are company 1's, so company 2
    // lists nothing.
    periodo.empresa = 2;
    periodo.todos = true;
    EXPECT_TRUE(rows(PesquisaTitulosExc(db, periodo), {u"TITULO"_s}).isEmpty());
}

TEST_F(HistoricoReceber, ReversalsAreFoundByTheTitlesDateInTheCompanyOnly)
{
    // The reversal date is fixed at 1 February 2027 for every row; only the title's own date and
    // the company vary. A search by reversal date would therefore find none of them in November.
    const auto estorno = [&](int id, int empresa, const QDate &data) {
        db.exec(u"INSERT INTO CR_TITULO_CANC_BX (ID_CANC_BX, USU_CANC_BX, DATA_CANC_BX,"
                " MOT_CANC_BX, COD_EMP, TITULO, TIPO, COD_DIV, SERIE, DATA) VALUES"
                " (?, 'ANA', ?, 'BAIXA EM DUPLICIDADE', ?, 100, 'NF', 1, '1', ?)"_s,
                {id, QDateTime(QDate(2027, 2, 1), QTime(10, 0)), empresa,
                 QDateTime(data, QTime())});
    };
    // The title's date is the first day of the period, which is included; the next row falls one
    // day before it.
    estorno(1, 1, QDate(2026, 11, 1)); // reversed later than the period: still listed
    estorno(2, 1, QDate(2026, 10, 31));
    estorno(3, 2, QDate(2026, 11, 15)); // another company's
    QList<int> ids;
    for (const QVariantList &r :
         rows(PesquisaEstornosBaixa(1, QDate(2026, 11, 1), QDate(2026, 11, 30)),
              {u"ID_CANC_BX"_s}))
        ids << r[0].toInt();
    EXPECT_EQ(ids, QList<int>{1});
}
