// Signing and schema check of the generated documents (the real component with the fake
// authority's A1 certificate, failures scripted per access key), and the file steps they use.

#include "nfe/nfe_signing.h"

#include "framework/core/errors.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/tests/support/nfe_envio_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// Runs the signing pass over the fixture's folder. infNFe is the group the pass acts on; with
// infEvento it does nothing, as a test below checks.
ResultadoAssinaturaNFe assina(EnvioNFe &e, const QString &grupo = u"infNFe"_s)
{
    return AssinaArquivosNFe(e.g.dm, e.log, 1, 1, grupo);
}

// Runs the validation pass, which takes the files the signing pass left, so assina() has to come
// first. Mode "1" does the check and "0" does nothing.
ResultadoValidacaoNFe valida(EnvioNFe &e, const QString &modo = u"1"_s)
{
    return ValidaArquivosNFe(e.g.dm, e.log, 1, 1, modo);
}

// One row of the validation log, copied out of the dataset. `nf` stays a QVariant because null,
// meaning that no invoice has the key, must remain distinct from 0.
struct LinhaValidacao {
    QString chave;
    QVariant nf;
    QString mensagem;
    QString tipo;
};

// Copies the rows in dataset order so that tests can index them. It moves the dataset's cursor and
// leaves it at the end.
QList<LinhaValidacao> linhasValidacao(TdmNFe &dm)
{
    QList<LinhaValidacao> out;
    db::Dataset &d = dm.cdsLogValidacao;
    for (d.First(); !d.Eof(); d.Next())
        out << LinhaValidacao{
            d.FieldByName(u"ChaveAcesso"_s).AsString(), d.FieldByName(u"NF"_s).Value(),
            d.FieldByName(u"Mensagem"_s).AsString(), d.FieldByName(u"Tipo"_s).AsString()};
    return out;
}

} // namespace

TEST(NFeSigning, SignedDocumentsKeepTheComponentsBytesThroughEveryStep)
{
    EnvioNFe e;
    e.geraNotas(2);
    const QStringList chaves = e.chaves();
    ASSERT_EQ(chaves.size(), 2);
    // Read before signing, because the pass replaces the NFEPENDE_ file with the NFEASSI_ one and
    // these bytes are needed again below.
    const QByteArray pendente =
        EnvioNFe::bytes(e.pastaNFe() + u"NFEPENDE_"_s + chaves.at(0) + u".xml"_s);

    const ResultadoAssinaturaNFe r = assina(e);
    EXPECT_EQ(r.assinadas, 2);
    EXPECT_EQ(r.semSucesso, 0);
    // Comparing the whole list also proves that no pending file is left beside the signed ones.
    EXPECT_EQ(e.documentos(), QStringList({u"NFEASSI_"_s + chaves.at(0) + u".xml"_s,
                                           u"NFEASSI_"_s + chaves.at(1) + u".xml"_s}));
    for (const QString &chave : chaves)
        EXPECT_EQ(e.situacao(chave), u"2"_s);
    EXPECT_EQ(
        e.log.textosAssinatura(),
        QStringList({u"NFEASSI_"_s + chaves.at(0) + u".xml - Documento assinado com sucesso."_s,
                     u"NFEASSI_"_s + chaves.at(1) + u".xml - Documento assinado com sucesso."_s,
                     u"Notas Assinadas com sucesso: 2"_s}));
    EXPECT_EQ(e.log.situacoes.last(), QString());

    // What the component gives is what lands on disk: the signature is deterministic, so
    // signing the pending bytes again must give the file byte for byte.
    auto util = CoUtil();
    int status = 0;
    QString mensagem;
    // The result can only match with the same certificate and group that the pass used.
    const QByteArray esperado = util->AssinarDocumento(
        pendente, u"infNFe"_s, e.autoridade.certificadoCliente(), status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    const QByteArray assinado =
        EnvioNFe::bytes(e.pastaNFe() + u"NFEASSI_"_s + chaves.at(0) + u".xml"_s);
    EXPECT_EQ(assinado, esperado);
    // No line break stands between the declaration and the root, so a writer that reformats the
    // XML would fail here.
    EXPECT_TRUE(assinado.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe"));

    const ResultadoValidacaoNFe v = valida(e);
    const QList<LinhaValidacao> linhas = linhasValidacao(e.g.dm);
    ASSERT_EQ(linhas.size(), 2);
    for (const LinhaValidacao &l : linhas)
        EXPECT_EQ(l.tipo, u"O"_s) << l.mensagem.toStdString();
    EXPECT_EQ(v.validadas, 2) << v.texto.toStdString();
    EXPECT_EQ(v.erros, 0);
    EXPECT_EQ(e.log.validadas, 2);
    EXPECT_EQ(e.log.erros, 0);
    EXPECT_EQ(linhas.at(0).chave, chaves.at(0));
    // Both sides go through toInt(), which turns null into 0, so two missing numbers would compare
    // equal. The isNull() check that follows rules that out.
    EXPECT_EQ(linhas.at(0).nf.toInt(),
              e.g.f.db()
                  .scalar(u"SELECT NF FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"_s, {chaves.at(0)})
                  .toInt());
    EXPECT_FALSE(linhas.at(0).nf.isNull());
    for (const QString &chave : chaves)
        EXPECT_EQ(e.situacao(chave), u"3"_s);
    EXPECT_EQ(e.documentos(), QStringList({u"NFEVALI_"_s + chaves.at(0) + u".xml"_s,
                                           u"NFEVALI_"_s + chaves.at(1) + u".xml"_s}));
    // Validation may rename the file but not rewrite it: a change to the signed content would
    // break the signature.
    EXPECT_EQ(EnvioNFe::bytes(e.pastaNFe() + u"NFEVALI_"_s + chaves.at(0) + u".xml"_s), assinado);
}

TEST(NFeSigning, TheRealSchemaCheckPassesAValidDocument)
{
    EnvioNFe e;
    e.instalaComponente();
    // Turns off the scripted answers, so the component's own schema check decides.
    e.roteiro().validacaoRoteirizada = false;
    const QString chave = u"35241212345678000195550010000001231403020106"_s;
    // Only a file is put in place and no invoice is generated, which shows that both passes work
    // from the folder's contents. The log row therefore has a null number.
    QFile::copy(QStringLiteral(TARVO_TEST_DATA "/nfe_assinatura.xml"),
                e.pastaNFe() + u"NFEPENDE_"_s + chave + u".xml"_s);
    EXPECT_EQ(assina(e).assinadas, 1);
    const ResultadoValidacaoNFe v = valida(e);
    EXPECT_EQ(v.validadas, 1) << v.texto.toStdString();
    const QList<LinhaValidacao> linhas = linhasValidacao(e.g.dm);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.at(0).tipo, u"O"_s);
    EXPECT_EQ(linhas.at(0).mensagem, u"Documento válido."_s);
    EXPECT_TRUE(linhas.at(0).nf.isNull()); // no invoice header has this key
    EXPECT_EQ(e.documentos(), QStringList({u"NFEVALI_"_s + chave + u".xml"_s}));
}

TEST(NFeSigning, AnEmptyFolderLogsNothingAndCountsZero)
{
    EnvioNFe e;
    // Installs the component without generating any invoice, so the folder has nothing to sign.
    e.instalaComponente();
    const ResultadoAssinaturaNFe r = assina(e);
    EXPECT_EQ(r.assinadas + r.semSucesso, 0);
    // With both totals at zero not even a summary line is written.
    EXPECT_TRUE(e.log.assinatura.isEmpty());
    const ResultadoValidacaoNFe v = valida(e);
    EXPECT_EQ(v.validadas + v.erros, 0);
    EXPECT_EQ(e.log.validadas, 0);
    EXPECT_EQ(e.log.erros, 0);
    EXPECT_EQ(e.g.dm.cdsLogValidacao.RecordCount(), 0);
}

TEST(NFeSigning, OtherGroupOrModeDoesNothing)
{
    EnvioNFe e;
    // A pending document exists, so the zeros below come from the group or the mode and not from
    // an empty folder.
    e.geraNotas(1);
    EXPECT_EQ(assina(e, u"infEvento"_s).assinadas, 0);
    EXPECT_EQ(e.roteiro().assinaturas, 0);
    // Signs for real this time. Without a signed file, mode "0" would give zero whatever it did.
    assina(e);
    EXPECT_EQ(valida(e, u"0"_s).validadas, 0);
    EXPECT_EQ(e.roteiro().validacoes, 0);
    EXPECT_EQ(e.situacao(e.chaves().at(0)), u"2"_s);
}

TEST(NFeSigning, FailuresAreSummarisedFromTheFirstOne)
{
    const struct {
        int falhas;
        int notas;
        bool certificado; // the lookup fails instead of the signature
    } casos[] = {{1, 1, false}, {2, 2, false}, {1, 2, false}, {1, 1, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.falhas * 10 + c.notas);
        EnvioNFe e;
        e.geraNotas(c.notas);
        const QStringList chaves = e.chaves();
        if (c.certificado) {
            e.roteiro().certificadoCodigo = 6004;
            e.roteiro().certificadoMensagem = u"Certificado vencido"_s;
        } else {
            // The first `falhas` keys fail, so the first log line is about chaves.at(0) in every
            // case. In the {1, 2} case the second document is still signed: a failed signature
            // does not stop the pass.
            for (int i = 0; i < c.falhas; ++i)
                e.roteiro().falhasAssinatura.insert(chaves.at(i),
                                                    {5304, u"Falha ao assinar"_s, {}});
        }
        const ResultadoAssinaturaNFe r = assina(e);
        EXPECT_EQ(r.semSucesso, c.falhas);
        EXPECT_EQ(r.assinadas, c.notas - c.falhas);
        const QStringList linhas = e.log.textosAssinatura();
        const QString nome0 = u"NFEPENDE_"_s + chaves.at(0) + u".xml"_s;
        // The two failures are worded differently, and only the signature one begins with a line
        // break.
        if (c.certificado)
            EXPECT_EQ(linhas.first(),
                      nome0 + u" Erro ao procurar certificado : Certificado vencido"_s);
        else
            EXPECT_EQ(linhas.first(), u"\n"_s + nome0 + u" Erro ao assinar : Falha ao assinar"_s);
        EXPECT_EQ(linhas.last(), u"Notas Assinadas sem sucesso: "_s + QString::number(c.falhas));
        // The success line appears only when something was signed. In the {1, 2} case 2 - 1 = 1
        // gives "com sucesso: 1"; in the others the difference is 0 and the line is absent.
        EXPECT_EQ(linhas.contains(u"Notas Assinadas com sucesso: 1"_s), c.notas > c.falhas);
        for (int i = 0; i < c.falhas; ++i) {
            // After a failure the invoice returns to status "0" and its document is gone under
            // every prefix, which is why the key is searched in the joined names.
            EXPECT_EQ(e.situacao(chaves.at(i)), u"0"_s);
            EXPECT_FALSE(e.documentos().join(u' ').contains(chaves.at(i)));
        }
    }
}

TEST(NFeSigning, ASignedFileThatCannotBeWrittenKeepsThePendingOne)
{
    EnvioNFe e;
    e.geraNotas(2);
    const QStringList chaves = e.chaves();
    // A folder in the way of the first signed file makes its rename fail.
    ASSERT_TRUE(QDir(e.pastaNFe()).mkdir(u"NFEASSI_"_s + chaves.at(0) + u".xml"_s));

    const ResultadoAssinaturaNFe r = assina(e);
    // One failure and no success for two documents: the second is in neither count, because it was
    // never tried.
    EXPECT_EQ(r.assinadas, 0);
    EXPECT_EQ(r.semSucesso, 1);
    EXPECT_TRUE(QFile::exists(e.pastaNFe() + u"NFEPENDE_"_s + chaves.at(0) + u".xml"_s));
    // The status stays in step with the disk: the pending file was kept, so the invoice is still
    // "1" and not "0" as after a failed signature.
    EXPECT_EQ(e.situacao(chaves.at(0)), u"1"_s);
    // The pass stopped: the second document waits untouched.
    EXPECT_TRUE(QFile::exists(e.pastaNFe() + u"NFEPENDE_"_s + chaves.at(1) + u".xml"_s));
    EXPECT_EQ(e.log.textosAssinatura().last(), u"Notas Assinadas sem sucesso: 1"_s);
    EXPECT_TRUE(e.log.textosAssinatura().first().startsWith(u"NFEPENDE_"_s + chaves.at(0)));
    // No temporary file stays behind.
    EXPECT_EQ(QDir(e.pastaNFe()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // With the obstacle removed, a plain second pass signs both documents, so a failed write needs
    // no other repair. The log is cleared first to separate the two passes.
    QDir(e.pastaNFe()).rmdir(u"NFEASSI_"_s + chaves.at(0) + u".xml"_s);
    e.log.limpa();
    EXPECT_EQ(assina(e).assinadas, 2);
    EXPECT_EQ(e.situacao(chaves.at(0)), u"2"_s);
}

TEST(NFeSigning, LeftoversWithoutAKeyAreDeletedUnchecked)
{
    EnvioNFe e;
    e.geraNotas(1);
    assina(e);
    // None of these names holds an access key after the prefix, and they vary in letter case.
    // Where the file system ignores case, the first and the last are one file, which changes no
    // expectation.
    for (const QString &nome : {u"NFEASSI_XML.XML"_s, u"NFEASSI_.xml.xml"_s, u"nfeassi_xml.xml"_s})
        EnvioNFe::grava(e.pastaNFe() + nome, "<NFe/>");
    const ResultadoValidacaoNFe v = valida(e);
    EXPECT_EQ(v.validadas, 1);
    EXPECT_EQ(v.erros, 0);
    // Only the real document reached the component; the leftovers were removed without being
    // checked or counted as errors.
    EXPECT_EQ(e.roteiro().validacoes, 1);
    EXPECT_EQ(e.documentos(), QStringList({u"NFEVALI_"_s + e.chaves().at(0) + u".xml"_s}));
}

TEST(NFeSigning, AValidationFailureLogsTheDetailOrElseTheMessage)
{
    const struct {
        const char *detalhe;
        const char *esperado;
    } casos[] = {{"Elemento 'vNF': valor inválido", "Elemento 'vNF': valor inválido"},
                 {"", "Documento inválido"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado);
        EnvioNFe e;
        e.geraNotas(2);
        const QStringList chaves = e.chaves();
        assina(e);
        // Scripted for the second key, so the log has the passing row first and the failing one at
        // index 1. The three values are the code, the message and the detail.
        e.roteiro().falhasValidacao.insert(
            chaves.at(1), {5502, u"Documento inválido"_s, QString::fromUtf8(c.detalhe)});
        const ResultadoValidacaoNFe v = valida(e);
        EXPECT_EQ(v.validadas, 1);
        EXPECT_EQ(v.erros, 1);
        EXPECT_EQ(e.log.validadas, 1);
        EXPECT_EQ(e.log.erros, 1);
        const QList<LinhaValidacao> linhas = linhasValidacao(e.g.dm);
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas.at(1).chave, chaves.at(1));
        EXPECT_EQ(linhas.at(1).tipo, u"E"_s);
        EXPECT_EQ(linhas.at(1).mensagem, QString::fromUtf8(c.esperado));
        EXPECT_FALSE(linhas.at(1).nf.isNull());
        // As with a failed signature, the invoice goes back to "0" and its file is removed.
        EXPECT_EQ(e.situacao(chaves.at(1)), u"0"_s);
        EXPECT_EQ(e.documentos(), QStringList({u"NFEVALI_"_s + chaves.at(0) + u".xml"_s}));
        // The returned text carries the message and the detail together, while the log row has
        // just one of them. With an empty detail the text ends in the line break after the
        // message.
        EXPECT_EQ(v.texto, u"\nNFEASSI_"_s + chaves.at(1) +
                               u".xml\n Erro ao validar : Documento inválido\n"_s +
                               QString::fromUtf8(c.detalhe));
    }
}

TEST(NFeSigning, AKeyOfNoInvoiceLogsNoNumber)
{
    EnvioNFe e;
    e.geraNotas(1);
    assina(e);
    const QString chave = e.chaves().at(0);
    // The signed file of a key that matches no invoice header.
    const QString outra = QString(chave).replace(30, 4, u"9999"_s);
    // Only the file name changes: the XML inside still carries the first key. The invoice lookup
    // therefore goes by the key in the name.
    QFile::copy(e.pastaNFe() + u"NFEASSI_"_s + chave + u".xml"_s,
                e.pastaNFe() + u"NFEASSI_"_s + outra + u".xml"_s);
    valida(e);
    const QList<LinhaValidacao> linhas = linhasValidacao(e.g.dm);
    ASSERT_EQ(linhas.size(), 2);
    // Which key sorts first depends on the generated one, so the row is found by its key; 1 -
    // semNota is then the other row.
    const int semNota = linhas.at(0).chave == outra ? 0 : 1;
    EXPECT_TRUE(linhas.at(semNota).nf.isNull());
    EXPECT_FALSE(linhas.at(1 - semNota).nf.isNull());
}

TEST(NFeFileSteps, ListingMatchesAnyCaseInNameOrderAndLeavesTheCurrentFolder)
{
    QTemporaryDir dir;
    const QString pasta = NormalizaPastaNFe(u"  "_s + dir.path() + u" "_s);
    EXPECT_EQ(pasta, dir.path() + u"/"_s);
    EXPECT_EQ(NormalizaPastaNFe(u"C:\\XML\\NFE"_s), u"C:/XML/NFE/"_s);
    // An empty folder must stay empty: adding the slash would turn it into "/", the root. The
    // listing further down refuses the empty name.
    EXPECT_EQ(NormalizaPastaNFe(QString()), QString());
    for (const QString &nome : {u"NFEPENDE_2.xml"_s, u"nfepende_1.XML"_s, u"NFEASSI_3.xml"_s,
                                u".NFEPENDE_4.xml.abc123"_s})
        EnvioNFe::grava(pasta + nome, "x");
    const QString atual = QDir::currentPath();
    // The order ignores case too: compared by character code, "NFEPENDE_2.xml" would come before
    // "nfepende_1.XML". The name with a leading dot, shaped like a temporary file, is not listed.
    EXPECT_EQ(ListaArquivosNFe(pasta, u"NFEPENDE_*.*"_s),
              QStringList({u"nfepende_1.XML"_s, u"NFEPENDE_2.xml"_s}));
    // The current folder belongs to the whole process, so a listing that changed it would affect
    // relative paths elsewhere.
    EXPECT_EQ(QDir::currentPath(), atual);
    // A folder that does not exist gives an empty list, whereas an empty folder name throws.
    EXPECT_TRUE(ListaArquivosNFe(pasta + u"nenhuma/"_s, u"*.*"_s).isEmpty());
    EXPECT_THROW(ListaArquivosNFe(QString(), u"*.*"_s), Error);

    // Writes replace whole; moves refuse an existing name unless told to replace it.
    GravaArquivoNFe(pasta + u"NFEASSI_3.xml"_s, "assinado");
    EXPECT_EQ(EnvioNFe::bytes(pasta + u"NFEASSI_3.xml"_s), QByteArray("assinado"));
    // The refused move must leave both files alone: the target is checked next, and the source is
    // moved again with Substitui after that.
    EXPECT_THROW(MoveArquivoNFe(pasta + u"NFEPENDE_2.xml"_s, pasta + u"NFEASSI_3.xml"_s), Error);
    EXPECT_EQ(EnvioNFe::bytes(pasta + u"NFEASSI_3.xml"_s), QByteArray("assinado"));
    MoveArquivoNFe(pasta + u"NFEPENDE_2.xml"_s, pasta + u"NFEASSI_3.xml"_s, Colisao::Substitui);
    EXPECT_EQ(EnvioNFe::bytes(pasta + u"NFEASSI_3.xml"_s), QByteArray("x"));
    EXPECT_THROW(CopiaArquivoNFe(pasta + u"nfepende_1.XML"_s, pasta + u"NFEASSI_3.xml"_s), Error);
    CopiaArquivoNFe(pasta + u"NFEASSI_3.xml"_s, pasta + u"NFEVALI_3.xml"_s);
    EXPECT_EQ(EnvioNFe::bytes(pasta + u"NFEVALI_3.xml"_s), QByteArray("x"));
    ApagaArquivoNFe(pasta + u"NFEVALI_3.xml"_s);
    // Deleting a file that is already gone is no error, so a cleanup can be repeated.
    EXPECT_NO_THROW(ApagaArquivoNFe(pasta + u"NFEVALI_3.xml"_s));
}
