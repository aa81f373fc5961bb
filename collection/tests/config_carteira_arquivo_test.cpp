/*
 * Takes a portfolio's settings out to a text file of numbered records with fields separated by
 * "|", and back into a new row. The first tests fix the bytes written, the values refused because
 * they would break the format, and the file name made from the description. The round trip then
 * exports a stored row, imports the file, fills in by hand what the import leaves out and saves
 * the result under another code. The last tests cover the import's refusals and how the reader
 * treats blank, short, repeated, unknown and malformed records.
 */
#include "collection/config_carteira_arquivo.h"

#include "framework/core/errors.h"
#include "collection/tests/carteira_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

using Fixture = tarvo::receivables::testing::CarteiraFixture;

// Opened without text mode, so the CR LF in the data reaches the disk unchanged, and closed on
// return, so the import reads a complete file. A failed ASSERT leaves only this helper, not the
// test that called it.
void grava(const QString &caminho, const QByteArray &texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

TEST(ConfigCarteiraArquivo, WritesTheFiveRecordsInCp1252WithCrLf)
{
    Fixture f;
    QVariantMap c = f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA AÇÃO"_s).campos;
    // A value over a thousand with a fraction: it must be written as 1000,5, with a decimal comma
    // and no thousands separator.
    c.insert(u"VLR_MINCUSEMI"_s, 1000.5);
    const QByteArray texto = MontaConfiguracaoCarteira(c, {});
    const QList<QByteArray> linhas = texto.split('\n');
    ASSERT_EQ(linhas.size(), 6); // five lines and what follows the last CR LF
    EXPECT_TRUE(linhas.last().isEmpty());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(linhas[i].endsWith("|\r")) << i;
    // Each accented letter must take one byte, C7 for Ç and C3 for Ã. Both sides are converted the
    // same way, so a mismatch prints as readable text.
    EXPECT_EQ(
        QString::fromLatin1(linhas[0]).toStdString(),
        QString::fromLatin1(
            QByteArray("01|ACBR|341|1|CARTEIRA A\xC7\xC3O|109|1000|7|tcSimples|tctSimples|0123||"
                       "45678||||2,5|2||DM|||CNAB400|I|N||\r"))
            .toStdString());
    EXPECT_EQ(linhas[1], QByteArray("02|5|NAO RECEBER APOS 30 DIAS||N|S|N|N|||\r"));
    EXPECT_TRUE(linhas[2].startsWith("03|.TXT|.OK|1|")) << linhas[2].constData();
    EXPECT_TRUE(linhas[2].contains("|1000,5|1,25|S|S|S|N|N|N|N|N|N||0|N|N|N|\r"))
        << linhas[2].constData();
    // No options were passed, yet record 04 is still written, with nothing after its number.
    EXPECT_EQ(linhas[3], QByteArray("04|\r"));
    EXPECT_EQ(linhas[4], QByteArray("05|0|\r"));
}

TEST(ConfigCarteiraArquivo, RefusesAValueThatWouldBreakTheFormatNamingTheField)
{
    // "|" separates fields and CR or LF ends a record, so any of them inside a value would shift
    // or cut what is read after it.
    const struct {
        QString coluna;
        QString valor;
    } casos[] = {{u"TEXTOINSTCAIXA"_s, u"PAGAR|EM DIA"_s},
                 {u"LOCAL_PAGTO"_s, u"QUALQUER\nBANCO"_s},
                 {u"OUT_DAD_CONF1"_s, u"A\rB"_s}};
    for (const auto &k : casos) {
        QVariantMap c = NovaCarteiraCobranca(1).campos;
        c.insert(k.coluna, k.valor);
        try {
            MontaConfiguracaoCarteira(c, {});
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << k.coluna.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(k.coluna)) << e.message().toStdString();
        }
    }
    try {
        // Options are not columns of the row, so the error names DADO_CONFIG instead.
        MontaConfiguracaoCarteira(NovaCarteiraCobranca(1).campos, {u"A|B"_s});
        ADD_FAILURE() << "option with |";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"DADO_CONFIG"_s));
    }
}

TEST(ConfigCarteiraArquivo, FileNameIsTheDescriptionWithoutWhatAPathCouldCarry)
{
    // Separators, reserved characters and control characters disappear. Dots are dropped at the
    // start and reduced to one inside, so "../../etc/passwd" gives "etcpasswd" and
    // "COBRANCA..SIMPLES" gives "COBRANCA.SIMPLES". A description with nothing left, such as "..",
    // falls back to CARTEIRA.
    const struct {
        QString descricao;
        QString nome;
    } casos[] = {{u"CARTEIRA X"_s, u"CARTEIRA X.txt"_s},
                 {u"../../etc/passwd"_s, u"etcpasswd.txt"_s},
                 {u"A:B*C?\"D<E>F|G"_s, u"ABCDEFG.txt"_s},
                 {u"TAB\tBELL\a"_s, u"TABBELL.txt"_s},
                 {u".."_s, u"CARTEIRA.txt"_s},
                 {u"COBRANCA..SIMPLES"_s, u"COBRANCA.SIMPLES.txt"_s}};
    for (const auto &k : casos)
        EXPECT_EQ(NomeArquivoConfiguracao(u"/tmp/F"_s, k.descricao), u"/tmp/F/"_s + k.nome)
            << k.descricao.toStdString();
    // A folder that already ends in a slash does not get a second one.
    EXPECT_EQ(NomeArquivoConfiguracao(u"/tmp/F/"_s, u"CARTEIRA X"_s), u"/tmp/F/CARTEIRA X.txt"_s);
}

TEST(ConfigCarteiraArquivo, ExportThenImportGivesTheSameRowAndOptions)
{
    Fixture f;
    QTemporaryDir pasta;
    CarteiraEditada origem =
        f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s, {u"MeusDados.Geracao.A=1"_s, u"B=2"_s});
    // Values set on purpose: a column lost on the way shows in the final comparison only if its
    // value differs from the new portfolio's default.
    origem.campos.insert(u"VLR_MINCUSEMI"_s, 3.75);
    origem.campos.insert(u"COD_FIL_COBRANCA"_s, 2);
    origem.campos.insert(u"INTEGRACAO_CAIXAS_BANCOS"_s, 1);
    f.insere(origem);
    // Read back from the table, so both sides of the comparison are in their stored form.
    const CarteiraEditada salva = *LeCarteiraCobranca(f.db, origem.chave());
    const QString caminho =
        ExportaConfiguracaoCarteira(pasta.path(), u"CARTEIRA X"_s, salva.campos, salva.opcoes);
    EXPECT_EQ(caminho, pasta.filePath(u"CARTEIRA X.txt"_s));

    const ResultadoImportacao r = ImportaConfiguracaoCarteira(f.db, 1, caminho);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    // Starts from a new portfolio's defaults and lays the imported fields over them, so a field
    // absent from the file keeps its default.
    CarteiraEditada importada = NovaCarteiraCobranca(1);
    for (auto it = r.dados.campos.cbegin(); it != r.dados.campos.cend(); ++it)
        importada.campos.insert(it.key(), it.value());
    importada.opcoes = r.dados.opcoes;
    // The account identity stays behind: the wizard asks for it again.
    for (const QString &c : {u"AGENCIA"_s, u"CONTACORRENTE"_s})
        EXPECT_FALSE(r.dados.campos.contains(c)) << c.toStdString();
    importada.campos.insert(u"AGENCIA"_s, salva.campos.value(u"AGENCIA"_s));
    importada.campos.insert(u"CONTACORRENTE"_s, salva.campos.value(u"CONTACORRENTE"_s));
    importada.campos.insert(u"DIRREMESSA"_s, salva.campos.value(u"DIRREMESSA"_s));
    // A different code gives the key (1, 341, 2) beside the origin's (1, 341, 1), so both rows
    // exist to be compared.
    importada.campos.insert(u"COD_CAR"_s, u"2"_s);
    ASSERT_TRUE(GravaCarteiraCobranca(f.db, 1, Fixture::usuarioAna, importada, std::nullopt).ok);

    const CarteiraEditada nova = *LeCarteiraCobranca(f.db, {1, u"341"_s, u"2"_s});
    // Goes through the column list itself, so a column added there is compared without touching
    // this test. COD_CAR is skipped because it was changed above.
    for (const QString &coluna : ColunasCarteiraAssistente()) {
        if (coluna == u"COD_CAR"_s)
            continue;
        EXPECT_EQ(nova.campos.value(coluna).toString(), salva.campos.value(coluna).toString())
            << coluna.toStdString();
    }
    EXPECT_EQ(nova.opcoes, salva.opcoes);
}

TEST(ConfigCarteiraArquivo, UnregisteredBankStopsTheImportAndChangesNothing)
{
    Fixture f;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"C.txt"_s);
    // The records are well formed, so the import stops only because bank 237 is not registered in
    // the fixture.
    grava(caminho, "01|ACBR|237|1|BRADESCO|09|1|\r\n04|\r\n");
    const ResultadoImportacao r = ImportaConfiguracaoCarteira(f.db, 1, caminho);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, u"Necessário realizar o cadastro do banco 237 antes de prosseguir!"_s);
    EXPECT_EQ(r.tipo, u"I"_s);
    EXPECT_EQ(f.carteiras(), 0);

    // A path of spaces counts as not given and has its own message, apart from that of a file that
    // does not exist.
    EXPECT_EQ(ImportaConfiguracaoCarteira(f.db, 1, u"  "_s).mensagem,
              u"Informe o diretório com o arquivo a ser importado!"_s);
    EXPECT_EQ(ImportaConfiguracaoCarteira(f.db, 1, pasta.filePath(u"NAO.txt"_s)).mensagem,
              u"Não foi possível localizar o arquivo no diretório informado!"_s);
}

TEST(ConfigCarteiraArquivo, ReadsFieldsAsTheFileGivesThem)
{
    // Of two option lines the last wins; blank fields keep the default; a short line leaves
    // the rest; unknown records are ignored; the decimal comma is read whatever the locale.
    const QByteArray texto = "01|Ry|341|5|NOVA|09||7|||9999|1|8888|2|CED|CONV|1,5|2||DM|TR|\r\n"
                             "04|A=1|B=2|\r\n"
                             "99|X|Y|\r\n"
                             "03|.RET||\r\n"
                             "04|  |C=3|\r\n";
    const ConfiguracaoLida l = LeConfiguracaoCarteira(texto);
    // The second record 04 replaces A=1 and B=2 as a whole, and its blank slot adds no empty
    // option.
    EXPECT_EQ(l.opcoes, QStringList{u"C=3"_s});
    EXPECT_EQ(l.campos.value(u"TIPO_IMPRESSAO"_s).toString(), u"Ry"_s);
    // The empty slot between 09 and 7 yields no key at all, and the 7 after it still lands in
    // COD_TIPO_COBRANCA.
    EXPECT_FALSE(l.campos.contains(u"NOSSONUMERO"_s));
    EXPECT_EQ(l.campos.value(u"COD_TIPO_COBRANCA"_s).toInt(), 7);
    EXPECT_DOUBLE_EQ(l.campos.value(u"VLR_JUROS"_s).toDouble(), 1.5);
    // The record carries values such as 9999, 8888, CED and CONV, but the account's identity is
    // left out of what is read.
    for (const QString &c :
         {u"AGENCIA"_s, u"DIGITO_AGENCIA"_s, u"CONTACORRENTE"_s, u"DIGITO_CONTA"_s,
          u"COD_CEDENTE"_s, u"CONVENIO"_s, u"CODIGO_TRANSMISSAO"_s})
        EXPECT_FALSE(l.campos.contains(c)) << c.toStdString();
    EXPECT_FALSE(l.campos.contains(u"MODALIDADE"_s));
    EXPECT_EQ(l.campos.value(u"EXTREMESSA"_s).toString(), u".RET"_s);
    EXPECT_FALSE(l.campos.contains(u"SEQ_REMESSA"_s));

    // A letter O inside a number and a decimal point instead of a comma both throw: a malformed
    // number is neither taken as zero nor skipped like a blank.
    for (const QByteArray &ruim : {QByteArray("01|ACBR|341|1|X|09|1O|\r\n"),
                                   QByteArray("01|ACBR|341|1|X|09|1|7|||||||||1.5|\r\n")})
        EXPECT_THROW(LeConfiguracaoCarteira(ruim), Error) << ruim.constData();
}

} // namespace
