/*
 * Runs the SPED writer, its field formatter, its layout catalogue and the file checker, with files
 * in temporary folders. A run goes from Inicia_SPED through Registro and EncerraBloco for each
 * block to the block 9 calls and Finaliza_SPED. A refused record returns Falha and leaves a
 * message in erros(), the run carries on, and Finaliza_SPED then returns Falha too. Tests that
 * need a complete file share escreveArquivoMinimo, so a change to its records reaches several of
 * them at once.
 */
#include "framework/core/errors.h"
#include "taxbooks/efd/sped_pipe_writer.h"
#include "taxbooks/tests/sped_file_checker.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::taxbooks::efd {
namespace {

// A file that can't be opened reads as empty bytes, just like an empty file, so a missing file
// shows up as a failed comparison.
QByteArray le(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and returns from this helper only, so the calling test goes
// on. The bytes are flushed when f leaves scope.
void grava(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SpedFieldFormat, EachTypeIsFormattedOrRefusedWithItsReason)
{
    struct Caso {
        CampoSped campo;
        QVariant valor;
        const char *esperado;
        const char *motivo; // part of the reason, empty when accepted
    };
    // As the cases bear out, the values after the type are the length limit, whether that length
    // is exact, the decimals and whether the field is required. NOME takes up to 10 characters and
    // can't be empty, CNPJ needs exactly 14 digits, and a limit of 0 lets 1234567,89 through.
    const CampoSped texto{"NOME", TipoCampoSped::Texto, 10, false, 0, true};
    const CampoSped opcional{"COMPL", TipoCampoSped::Texto, 10, false, 0, false};
    const CampoSped valor{"VL_INV", TipoCampoSped::Valor, 0, false, 2, true};
    const CampoSped qtd{"QTD", TipoCampoSped::Valor, 0, false, 3, true};
    const CampoSped data{"DT_INI", TipoCampoSped::Data, 8, true, 0, true};
    const CampoSped cnpj{"CNPJ", TipoCampoSped::Numero, 14, true, 0, false};
    // Line breaks become spaces before the length is judged: linha and outra already make 10
    // characters, so what stands between them breaks the limit. A pipe is dropped, since it would
    // split the field in two. Amounts may come with a point or a comma, leave with a comma and no
    // thousands mark, and -0.001 rounds to 0,00 without a sign. The euro sign is refused because
    // ISO-8859-1 doesn't have it.
    const Caso casos[] = {
        {texto, QStringLiteral("A|B"), "AB", ""},
        {texto, QStringLiteral("linha\r\noutra"), "linha  out", "excede"},
        {texto, QStringLiteral("um\ndois"), "um dois", ""},
        {texto, QStringLiteral("12345678901"), "", "excede 10"},
        {texto, QString(), "", "obrigatório"},
        {opcional, QStringLiteral("  "), "", ""},
        {opcional, QStringLiteral("Ação"), "Ação", ""},
        {opcional, QStringLiteral("€"), "", "ISO-8859-1"},
        {valor, 1234567.891, "1234567,89", ""},
        {valor, QStringLiteral("12.5"), "12,50", ""},
        {valor, QStringLiteral("12,5"), "12,50", ""},
        {valor, -0.001, "0,00", ""},
        {valor, QStringLiteral("abc"), "", "numérico"},
        {qtd, 2, "2,000", ""},
        {data, QDate(2016, 3, 1), "01032016", ""},
        {data, QStringLiteral("30/04/2016"), "30042016", ""},
        {data, QStringLiteral("31/02/2016"), "", "data inválida"},
        {cnpj, QStringLiteral("1234567890123"), "", "14 caracteres"},
        {cnpj, QStringLiteral("12.345"), "", "dígitos"},
        {cnpj, QStringLiteral("11222333000181"), "11222333000181", ""},
    };
    for (const Caso &c : casos) {
        QString motivo;
        const QString t = formataCampoSped(c.campo, c.valor, &motivo);
        SCOPED_TRACE(c.valor.toString().toStdString());
        // A refusal must leave the text empty as well as give a reason, so esperado is compared on
        // accepted rows only.
        if (*c.motivo) {
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << motivo.toStdString();
            EXPECT_TRUE(t.isEmpty());
        } else {
            EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
            EXPECT_EQ(t, QString::fromUtf8(c.esperado));
        }
    }
}

// The smallest whole file: every block opened and closed, block 9 counted by the writer.
void escreveArquivoMinimo(EscritorSped &w, const QString &nome)
{
    w.Registro(QStringLiteral("0000"),
               {QStringLiteral("014"), QStringLiteral("0"), QDate(2016, 3, 1), QDate(2016, 4, 30),
                nome, QStringLiteral("11222333000181"), QVariant(), QStringLiteral("SP"),
                QStringLiteral("111222333444"), QStringLiteral("3550308"), QVariant(), QVariant(),
                QStringLiteral("A"), QStringLiteral("1")});
    w.Registro(QStringLiteral("0001"), {QStringLiteral("0")});
    w.EncerraBloco(u'0');
    for (QChar b : QStringLiteral("BCDEGHK1")) {
        w.Registro(b + QStringLiteral("001"), {QStringLiteral("1")});
        w.EncerraBloco(b);
    }
    w.Registro(QStringLiteral("9001"), {QStringLiteral("0")});
    // The order matters: 9900 lists the record counts, 9990 closes block 9 and 9999 carries the
    // total of lines, itself included.
    w.Registro9900();
    w.Registro9990();
    w.Registro9999();
}

TEST(SpedPipeWriter, CountsTheBlocksAndBlockNineItself)
{
    QTemporaryDir dir;
    EscritorSped w(CatalogoSped::doLeiaute(14));
    ASSERT_EQ(w.Inicia_SPED(dir.path(), QString()), 0);
    escreveArquivoMinimo(w, QStringLiteral("Empresa"));
    ASSERT_FALSE(w.houveErro()) << w.erros().join(u'\n').toStdString();
    ASSERT_EQ(w.Finaliza_SPED(), 0);
    const QByteArray bytes = le(w.caminhoArquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(14)).isEmpty())
        << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(14))
               .join(u'\n')
               .toStdString();
    // A closing record counts itself: 0000, 0001 and 0990 make 3, while B001 and B990 make 2. The
    // match also fixes the CRLF line ends.
    EXPECT_TRUE(bytes.contains("|0990|3|\r\n|B001|1|\r\n|B990|2|\r\n"));
    EXPECT_TRUE(bytes.contains("|9900|9900|"));
    EXPECT_TRUE(bytes.endsWith(QStringLiteral("|9999|%1|\r\n").arg(w.linhas()).toLatin1()));
    EXPECT_FALSE(QFile::exists(w.caminhoErros()));
}

TEST(SpedPipeWriter, EachDocumentStartsItsChildrenAfresh)
{
    QTemporaryDir dir;
    EscritorSped w(CatalogoSped::doLeiaute(14));
    ASSERT_EQ(w.Inicia_SPED(dir.path(), QString()), 0);
    w.Registro(QStringLiteral("0000"),
               {QStringLiteral("014"), QStringLiteral("0"), QDate(2016, 3, 1), QDate(2016, 4, 30),
                QStringLiteral("Empresa"), QStringLiteral("11222333000181"), QVariant(),
                QStringLiteral("SP"), QStringLiteral("111222333444"), QStringLiteral("3550308"),
                QVariant(), QVariant(), QStringLiteral("A"), QStringLiteral("1")});
    w.Registro(QStringLiteral("0001"), {QStringLiteral("0")});
    w.EncerraBloco(u'0');
    w.Registro(QStringLiteral("B001"), {QStringLiteral("1")});
    w.EncerraBloco(u'B');
    w.Registro(QStringLiteral("C001"), {QStringLiteral("0")});
    QVariantList c100{QStringLiteral("0"),  QStringLiteral("1"), QVariant(), QStringLiteral("55"),
                      QStringLiteral("00"), QStringLiteral("1"), 1};
    while (c100.size() < 28)
        c100 << QVariant();
    const QVariantList c190{QStringLiteral("000"), 5102, 0, 1, 0, 0, 0, 0, 0, 0, QVariant()};
    QVariantList c170{1,          QStringLiteral("1"),  QVariant(),
                      1,          QStringLiteral("UN"), 1,
                      QVariant(), QStringLiteral("0"),  QStringLiteral("000"),
                      5102};
    while (c170.size() < 37)
        c170 << QVariant();
    // The second turn is the one that matters: its C170 comes after the first document's C190,
    // which is accepted only because the new C100 between them restarts the order of the children.
    for (int doc = 0; doc < 2; ++doc) {
        EXPECT_EQ(w.Registro(QStringLiteral("C100"), c100), 0) << doc;
        EXPECT_EQ(w.Registro(QStringLiteral("C170"), c170), 0) << doc;
        EXPECT_EQ(w.Registro(QStringLiteral("C190"), c190), 0) << doc;
    }
    // an item after its document's analytical record is out of order
    EXPECT_EQ(w.Registro(QStringLiteral("C170"), c170), EscritorSped::Falha);
    ASSERT_EQ(w.erros().size(), 1);
    EXPECT_TRUE(w.erros()[0].contains(QStringLiteral("Registro C170")))
        << w.erros()[0].toStdString();
}

TEST(SpedPipeWriter, ARefusalLogsItsLineAndKeepsTheOlderFile)
{
    QTemporaryDir dir;
    const QString antigo = QDir(dir.path()).filePath(QStringLiteral("SPED.TXT"));
    grava(antigo, QByteArray("arquivo anterior\r\n\xE7"));
    EscritorSped w(CatalogoSped::doLeiaute(14));
    ASSERT_EQ(w.Inicia_SPED(dir.path(), QString()), 0);
    w.Registro(QStringLiteral("0000"),
               {QStringLiteral("014"), QStringLiteral("0"), QDate(2016, 3, 1), QDate(2016, 4, 30),
                QStringLiteral("Empresa"), QStringLiteral("11222333000181"), QVariant(),
                QStringLiteral("SP"), QStringLiteral("1"), QStringLiteral("3550308"), QVariant(),
                QVariant(), QStringLiteral("A"), QStringLiteral("1")});
    w.Registro(QStringLiteral("0001"), {QStringLiteral("0")});
    EXPECT_EQ(w.Registro(QStringLiteral("0150"),
                         {QStringLiteral("CLI1"), QString(101, u'x'), QStringLiteral("1058"),
                          QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                          QStringLiteral("Rua"), QVariant(), QVariant(), QVariant()}),
              EscritorSped::Falha);
    // a record out of its block and one of the wrong size
    EXPECT_EQ(w.Registro(QStringLiteral("H005"), {QDate(2019, 12, 31), 1.0, QStringLiteral("01")}),
              EscritorSped::Falha);
    EXPECT_EQ(w.Registro(QStringLiteral("0190"), {QStringLiteral("UN")}), EscritorSped::Falha);
    // Each refusal leaves one message and the run goes on, so the caller gets all three, not just
    // the first.
    ASSERT_EQ(w.erros().size(), 3);
    EXPECT_EQ(w.erros()[0], QStringLiteral("Linha 3 - Registro 0150 - Campo NOME: excede 100 "
                                           "caracteres (tem 101)"));
    EXPECT_TRUE(w.erros()[1].contains(QStringLiteral("bloco H não aberto")));
    EXPECT_EQ(w.Finaliza_SPED(), EscritorSped::Falha);
    EXPECT_EQ(le(antigo), QByteArray("arquivo anterior\r\n\xE7"));
    EXPECT_TRUE(le(w.caminhoErros()).startsWith("Linha 3 - Registro 0150 - Campo NOME:"));
}

TEST(SpedPipeWriter, TheCallerNeverCountsNorClosesBlockNineTwice)
{
    QTemporaryDir dir;
    EscritorSped w(CatalogoSped::doLeiaute(14));
    ASSERT_EQ(w.Inicia_SPED(dir.path(), QString()), 0);
    escreveArquivoMinimo(w, QStringLiteral("Empresa"));
    const int linhas = w.linhas();
    // Closing and summary records come from EncerraBloco and Registro9900, which do the counting.
    // Registro refuses them even when the count given is right, as 3 is for 0990.
    EXPECT_EQ(w.Registro(QStringLiteral("0990"), {QStringLiteral("3")}), EscritorSped::Falha);
    EXPECT_EQ(w.Registro(QStringLiteral("9900"), {QStringLiteral("0000"), 1}), EscritorSped::Falha);
    EXPECT_EQ(w.EncerraBloco(u'9'), EscritorSped::Falha);
    EXPECT_EQ(w.Registro9900(), EscritorSped::Falha);
    EXPECT_EQ(w.linhas(), linhas);
    EXPECT_EQ(w.erros().size(), 4);
    // The same records without the extra calls finish with 0 in the counting test, so here the
    // refusals alone fail the run, and no output file may appear.
    EXPECT_EQ(w.Finaliza_SPED(), EscritorSped::Falha);
    EXPECT_FALSE(QFile::exists(w.caminhoArquivo()));
}

// A shared folder where a link was left under the name "<file>.tmp", pointing at someone
// else's file: the run writes through no fixed name, so that file stays as it was, and the
// folder ends with the new file beside what was there.
TEST(SpedPipeWriter, ALinkLeftUnderATemporaryNameIsNeverWrittenThrough)
{
    QTemporaryDir dir;
    const QString alheio = QDir(dir.path()).filePath(QStringLiteral("contador.txt"));
    grava(alheio, QByteArray("do contador"));
    EscritorSped w(CatalogoSped::doLeiaute(14));
    ASSERT_EQ(w.Inicia_SPED(dir.path(), QString()), 0);
    w.Finaliza_SPED(); // only to learn the file's name
    const QString nome = QFileInfo(w.caminhoArquivo()).fileName();
    // The listing at the end must hold exactly three names, so an error file from this empty run
    // has to go; if there is none, remove just returns false.
    QFile::remove(w.caminhoErros());
    ASSERT_TRUE(QFile::link(alheio, w.caminhoArquivo() + QStringLiteral(".tmp")));

    // The same writer is started again and must finish with 0, so nothing left from the run before
    // may count against this one.
    ASSERT_EQ(w.Inicia_SPED(dir.path(), QString()), 0);
    escreveArquivoMinimo(w, QStringLiteral("Empresa"));
    ASSERT_EQ(w.Finaliza_SPED(), 0) << w.erros().join(u'\n').toStdString();
    EXPECT_EQ(le(alheio), QByteArray("do contador"));
    EXPECT_FALSE(QFileInfo(w.caminhoArquivo()).isSymLink());
    EXPECT_TRUE(le(w.caminhoArquivo()).startsWith("|0000|014|"));
    QStringList esperados{QStringLiteral("contador.txt"), nome, nome + QStringLiteral(".tmp")};
    esperados.sort();
    // Hidden and System bring dot files and dangling links into the listing, so a temporary file
    // left under another name is noticed too. Sorting both lists makes the comparison independent
    // of the listing order.
    QStringList presentes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    presentes.sort();
    EXPECT_EQ(presentes, esperados);
}

TEST(SpedPipeWriter, AnOutputFolderThatDoesNotExistFailsTheStart)
{
    EscritorSped w(CatalogoSped::doLeiaute(13));
    // The writer doesn't create the folder. Registro must fail after a failed start as well, so a
    // caller that ignores the first result is still told.
    EXPECT_EQ(w.Inicia_SPED(QStringLiteral("/nao/existe/pasta"), QString()), EscritorSped::Falha);
    EXPECT_EQ(w.Registro(QStringLiteral("0001"), {QStringLiteral("0")}), EscritorSped::Falha);
}

TEST(SpedFileChecker, FindsWrongCountsAndBrokenLines)
{
    QTemporaryDir dir;
    EscritorSped w(CatalogoSped::doLeiaute(14));
    ASSERT_EQ(w.Inicia_SPED(dir.path(), QString()), 0);
    escreveArquivoMinimo(w, QStringLiteral("Empresa"));
    const QByteArray bom = w.conteudo();
    // The damage is, in turn, to a block count, a record count, a line's final pipe and the total,
    // where a leading 1 would turn 20 into 120. Each pattern must match the writer's output: one
    // that isn't found leaves the file whole, and the expectation fails.
    const struct {
        QByteArray de, para;
    } estragos[] = {{"|C990|2|", "|C990|3|"},
                    {"|9900|C001|1|", "|9900|C001|2|"},
                    {"|B001|1|\r\n", "|B001|1\r\n"},
                    {"|9999|", "|9999|1"}};
    for (const auto &e : estragos) {
        QByteArray ruim = bom;
        ruim.replace(e.de, e.para);
        EXPECT_FALSE(testing::verificaArquivoSped(ruim, CatalogoSped::doLeiaute(14)).isEmpty())
            << e.para.constData();
    }
}

TEST(SpedCatalogue, LayoutsDifferInRecord1010AndRefuseOthers)
{
    // The counts leave out the record code, so 0000 has the same 14 that escreveArquivoMinimo
    // passes as values.
    EXPECT_EQ(CatalogoSped::doLeiaute(14).registro(QStringLiteral("1010"))->campos.size(), 13u);
    EXPECT_EQ(CatalogoSped::doLeiaute(13).registro(QStringLiteral("1010"))->campos.size(), 12u);
    EXPECT_EQ(CatalogoSped::doLeiaute(14).registro(QStringLiteral("0150"))->campos.size(), 12u);
    EXPECT_EQ(CatalogoSped::doLeiaute(14).registro(QStringLiteral("0000"))->campos.size(), 14u);
    EXPECT_THROW(CatalogoSped::doLeiaute(19), Error);
    EXPECT_THROW(CatalogoSped::doLeiaute(12), Error);
}

TEST(SpedCatalogue, BlockCRecordsHangUnderTheirDocumentInBothLayouts)
{
    // C191 is the odd one: it hangs under C190, so it sits two levels below the document, not one.
    const struct {
        const char *registro, *pai;
        size_t campos;
    } casos[] = {{"C100", "C001", 28}, {"C101", "C100", 3},  {"C105", "C100", 2},
                 {"C170", "C100", 37}, {"C190", "C100", 11}, {"C191", "C190", 3},
                 {"C195", "C100", 2}};
    for (int versao : {13, 14, 18})
        for (const auto &c : casos) {
            const RegistroSped *r =
                CatalogoSped::doLeiaute(versao).registro(QString::fromLatin1(c.registro));
            // ASSERT rather than EXPECT, because the lines below dereference r; an unknown record
            // ends the whole test.
            ASSERT_NE(r, nullptr) << c.registro;
            EXPECT_EQ(r->campos.size(), c.campos) << c.registro << " " << versao;
            EXPECT_EQ(r->pai, QString::fromLatin1(c.pai)) << c.registro;
            EXPECT_EQ(r->bloco, u'C');
        }
}

// Values given by name land in the layout's order, the others empty; a name the record has not,
// or one given twice, is the caller's fault and names the field.
TEST(SpedCatalogue, ValuesByFieldNameTakeTheLayoutsOrder)
{
    const CatalogoSped &c = CatalogoSped::doLeiaute(14);
    // The names are given in reverse: VL_FCP_UF_DEST is first in the layout and VL_ICMS_UF_REM
    // third, so 1.0 leads, 3.0 ends and the field between them stays null.
    const QVariantList c101 =
        c.valores(QStringLiteral("C101"),
                  {{"VL_ICMS_UF_REM", 3.0}, {"VL_FCP_UF_DEST", 1.0}});
    EXPECT_EQ(c101, (QVariantList{1.0, QVariant(), 3.0}));
    EXPECT_EQ(c.valores(QStringLiteral("C170"), {}).size(), 37);
    struct Caso {
        const char *registro;
        CamposNomeados campos;
        const char *nomeado;
    };
    // VL_ICMS is only the beginning of a real C101 name, so names must match whole. X999 fails for
    // the record itself, with no values to place.
    const Caso casos[] = {
        {"C101", {{"VL_ICMS", 1.0}}, "VL_ICMS"},
        {"C101", {{"VL_FCP_UF_DEST", 1.0}, {"VL_FCP_UF_DEST", 2.0}}, "VL_FCP_UF_DEST"},
        {"X999", {}, "X999"},
    };
    for (const Caso &caso : casos) {
        try {
            c.valores(QString::fromLatin1(caso.registro), caso.campos);
            ADD_FAILURE() << caso.nomeado;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(caso.nomeado)))
                << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace tarvo::taxbooks::efd
