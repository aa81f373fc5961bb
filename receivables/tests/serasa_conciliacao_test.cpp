/*
 * Exercises the reader that loads a bureau conciliation file and compares its payment dates with
 * the local ones. The fixture builds well-formed records in memory, a test may damage some of
 * them, and le() then writes them to disk and parses that file, so edits have to come before le().
 * Outcomes take two forms: a header that doesn't qualify gives back a result without titles, while
 * a malformed file throws an Error whose message tells where reading stopped. The divergence and
 * period rules are called directly, without a file.
 */
#include "receivables/serasa_conciliacao.h"

#include "framework/core/errors.h"
#include "framework/records/record_reader.h"
#include "receivables/tests/serasa_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::SerasaFixture;

namespace {

// The bureau's answer for branch 1 up to 07/12/2026: a relationship record and the titles of
// the week, each with the payment date the bureau holds (positions 58-65).
struct ConciliacaoFixture : SerasaFixture {
    // Index 0 is the header, 1 the relationship, 2 to 7 the six titles and 8 the trailer. The
    // reader's messages count from one, so damage to linhas[3] is reported as "Linha 4".
    QList<QByteArray> linhas;
    // Goes after the last record as well; the line-ending cases replace it before the file is
    // written.
    QByteArray fimDeLinha = "\r\n";

    ConciliacaoFixture()
    {
        GeracaoSerasa g = geracao(true);
        QList<TituloSerasa> titulos = semana();
        titulos.removeLast(); // the branch's own customer
        linhas = MontaRegistrosSerasa(g, u"11222333000181"_s, u"D"_s,
                                      {{u"12345678000190"_s, u"S"_s, QDate(2020, 3, 15)}}, titulos)
                     .registros;
        // 4711/1 paid at the bureau on 05/12; 4712/1 (paid on 03/12) unknown to it.
        pagamento(2, "20261205");
        // Index 5 is the fourth title, 4712/1. The reader turns "99999999" into a null date,
        // meaning no payment known.
        pagamento(5, "99999999");
    }
    // Offset 57 is zero-based, hence position 58. The data must be exactly eight bytes: any other
    // length would shift the fields after it and alter the record length, which the reader checks.
    void pagamento(int linha, const QByteArray &data) { linhas[linha].replace(57, 8, data); }
    QString grava()
    {
        const QString path = pasta.path() + u"/Conciliacao.txt"_s;
        // The destructor closes and flushes the file when grava() returns, so le() hands the
        // reader a complete file. WriteOnly truncates, so a second call replaces the earlier
        // content.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (const QByteArray &l : linhas)
            f.write(l + fimDeLinha);
        return path;
    }
    LeituraConciliacao le() { return LeArquivoConciliacao(db, 1, grava()); }
};

// An empty result means that no Error was thrown. Exceptions of other types pass through and fail
// the test.
QString erroDaLeitura(ConciliacaoFixture &f)
{
    try {
        f.le();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(SerasaConciliacao, FindsEachTitleAndMarksTheDivergentOnes)
{
    ConciliacaoFixture f;
    const LeituraConciliacao l = f.le();
    EXPECT_TRUE(l.concilia);
    EXPECT_EQ(l.cnpj, u"11222333000181"_s);
    EXPECT_EQ(l.filial, 1);
    EXPECT_EQ(l.dataFinal, QDate(2026, 12, 7));
    EXPECT_TRUE(l.aviso.isEmpty());
    // ASSERT rather than EXPECT, because the loop below indexes six titles and must not run on a
    // shorter list.
    ASSERT_EQ(l.titulos.size(), 6);
    struct Caso {
        int titulo;
        int parcela;
        QDate serasa;
        QString divergente;
    } casos[] = {
        {4711, 1, QDate(2026, 12, 5), u"S"_s}, // unpaid here, paid at the bureau
        {4711, 2, QDate(), u"N"_s},            // unpaid at both
        {4711, 3, QDate(), u"N"_s},
        {4712, 1, QDate(), u"S"_s}, // paid here, "99999999" at the bureau
        {4713, 1, QDate(), u"N"_s}, // type "DP", series 2, read back from the key
        {4714, 1, QDate(), u"N"_s},
    };
    for (int i = 0; i < 6; ++i) {
        const TituloSerasa &t = l.titulos[i];
        EXPECT_EQ(t.titulo, casos[i].titulo) << i;
        EXPECT_EQ(t.parcela, casos[i].parcela) << i;
        EXPECT_EQ(t.dtPgtoSerasa, casos[i].serasa) << i;
        EXPECT_EQ(t.divergente, casos[i].divergente) << i;
        EXPECT_EQ(t.codDiv, 1);
    }
    EXPECT_EQ(l.titulos[0].nomeCliente, u"ALFA"_s);
    EXPECT_EQ(l.titulos[4].tipo, u"DP"_s);
    EXPECT_EQ(l.titulos[4].serie, u"2"_s);
}

TEST(SerasaConciliacao, DivergenceAndPeriodRules)
{
    EXPECT_EQ(DivergenciaConciliacao(QString(), QDate()), u"N"_s);
    // The local date is dd/MM/yyyy text and the bureau's a QDate, so they match by day and not by
    // spelling.
    EXPECT_EQ(DivergenciaConciliacao(u"03/12/2026"_s, QDate(2026, 12, 3)), u"N"_s);
    EXPECT_EQ(DivergenciaConciliacao(u"04/12/2026"_s, QDate(2026, 12, 3)), u"S"_s);
    EXPECT_EQ(DivergenciaConciliacao(QString(), QDate(2026, 12, 3)), u"S"_s);
    // Only an empty local text counts as unpaid; nines here differ from a null bureau date.
    EXPECT_EQ(DivergenciaConciliacao(u"99/99/9999"_s, QDate()), u"S"_s);
    // "S" goes back seven days, from 7 December to 30 November, and "D" one day, to 6 December.
    EXPECT_EQ(InicioPeriodoConciliacao(QDate(2026, 12, 7), u"S"_s), QDate(2026, 11, 30));
    EXPECT_EQ(InicioPeriodoConciliacao(QDate(2026, 12, 7), u"D"_s), QDate(2026, 12, 6));
}

TEST(SerasaConciliacao, AFileThatIsNoConciliationLoadsNothing)
{
    ConciliacaoFixture f;
    // The eight bytes at offset 36 decide whether the header is a conciliation's; with a date
    // there the reader returns concilia false instead of throwing.
    f.linhas[0].replace(36, 8, "20261201");
    const LeituraConciliacao l = f.le();
    EXPECT_FALSE(l.concilia);
    EXPECT_TRUE(l.titulos.isEmpty());
    // A path that doesn't exist gets the same quiet answer.
    EXPECT_FALSE(LeArquivoConciliacao(f.db, 1, f.pasta.path() + u"/nenhum.txt"_s).concilia);
}

TEST(SerasaConciliacao, AHeaderOfAnotherCompanySaysSo)
{
    ConciliacaoFixture f;
    // The CNPJ takes 14 digits from offset 22. With no matching branch, filial stays 0 and the
    // message goes into aviso, not into an exception.
    f.linhas[0].replace(22, 14, "99888777000166");
    const LeituraConciliacao l = f.le();
    EXPECT_EQ(l.filial, 0);
    EXPECT_TRUE(l.titulos.isEmpty());
    EXPECT_EQ(l.aviso, u"O CNPJ 99888777000166 do arquivo de Conciliação não pertence a nenhuma"
                       " filial da empresa!"_s);
}

TEST(SerasaConciliacao, AFaultyFileStopsAtItsLineBeforeAnySearch)
{
    // inicio holds just the beginning of the expected message, so a case can stop at the line and
    // field. Offsets in the edits are zero-based: replace(67, 22) covers positions 68–89 of the
    // messages. Nineteen nines exceed the signed 64-bit maximum, 9223372036854775807, though they
    // would fit an unsigned one.
    struct Caso {
        const char *nome;
        std::function<void(ConciliacaoFixture &)> estraga;
        QString inicio;
    } casos[] = {
        {"no trailer", [](ConciliacaoFixture &f) { f.linhas.removeLast(); },
         u"Arquivo de Conciliação incompleto! A última linha (8) não é o trailer"_s},
        {"short line", [](ConciliacaoFixture &f) { f.linhas[3].chop(1); }, u"Linha 4:"_s},
        {"long trailer", [](ConciliacaoFixture &f) { f.linhas.last().append(' '); }, u"Linha 9:"_s},
        {"letter in the key", [](ConciliacaoFixture &f) { f.linhas[4].replace(88, 1, "X"); },
         u"Linha 5, campo TITULO"_s},
        {"bad date", [](ConciliacaoFixture &f) { f.pagamento(6, "20261340"); },
         u"Linha 7, campo PAGTO_SERASA"_s},
        {"bad header date", [](ConciliacaoFixture &f) { f.linhas[0].replace(44, 8, "2026AB01"); },
         u"Linha 1, campo FIM"_s},
        {"19 nines in the key", [](ConciliacaoFixture &f) { f.linhas[4].replace(67, 22, "0009999999999999999999"); },
         u"Linha 5, campo TITULO (posições 68–89): \"0009999999999999999999\" é um número grande demais."_s},
        // 2^64 + 12345 would wrap around to 12345
        {"a key past 64 bits", [](ConciliacaoFixture &f) { f.linhas[4].replace(67, 22, "0018446744073709564961"); },
         u"Linha 5, campo TITULO (posições 68–89): \"0018446744073709564961\" é um número grande demais."_s},
        {"a letter in the key", [](ConciliacaoFixture &f) { f.linhas[4].replace(67, 22, "000000000000000012X345"); },
         u"Linha 5, campo TITULO (posições 68–89): \"000000000000000012X345\" não é um número."_s},
        {"trailer counting a title more",
         [](ConciliacaoFixture &f) { f.linhas.last().replace(57, 11, "00000000007"); },
         u"Arquivo de Conciliação incompleto! O trailer conta 1 relacionamentos e 7 títulos e o arquivo tem 1 e 6."_s},
        {"a title lost", [](ConciliacaoFixture &f) { f.linhas.removeAt(3); },
         u"Arquivo de Conciliação incompleto! O trailer conta 1 relacionamentos e 6 títulos e o arquivo tem 1 e 5."_s},
        {"a trailer before the end", [](ConciliacaoFixture &f) { f.linhas.insert(4, f.linhas.last()); },
         u"Arquivo de Conciliação incompleto! A linha 5 é um trailer antes do fim do arquivo."_s},
        {"a line of NULs", [](ConciliacaoFixture &f) { f.linhas.insert(3, QByteArray(129, '\0')); },
         u"Linha 4: o registro contém bytes nulos (NUL)."_s},
        {"CR-only line ends", [](ConciliacaoFixture &f) { f.fimDeLinha = "\r"; },
         u"Quebras de linha inválidas (somente CR) na linha 1."_s},
        {"CR CR LF line ends", [](ConciliacaoFixture &f) { f.fimDeLinha = "\r\r\n"; },
         u"Quebras de linha inválidas (CR CR LF) na linha 1."_s},
    };
    for (const Caso &c : casos) {
        // A new fixture for each case keeps one case's damage out of the next.
        ConciliacaoFixture f;
        c.estraga(f);
        const QString erro = erroDaLeitura(f);
        // If nothing was thrown, erro is empty and can't start with inicio, so a fault the reader
        // misses fails here too.
        EXPECT_TRUE(erro.startsWith(c.inicio)) << c.nome << ": " << erro.toStdString();
    }
}
