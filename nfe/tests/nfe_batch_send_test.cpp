// Batches of the validated documents and their sending to the fake authority: numbering, sizes,
// names and contents, contingency, failed and refused sends, and the recovery of an
// interrupted build.

#include "nfe/nfe_batch_send.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/two_workstations.h"
#include "nfe/nfe_signing.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/tests/support/nfe_envio_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Generated, signed and checked: `quantas` "NFEVALI_" documents in the folder.
void validadas(EnvioNFe &e, int quantas)
{
    // ASSERT_* only leaves this helper, not the calling test: after a failed step the test is
    // marked failed but its body still runs on.
    e.geraNotas(quantas);
    ASSERT_EQ(AssinaArquivosNFe(e.g.dm, e.log, 1, 1, u"infNFe"_s).assinadas, quantas);
    ASSERT_EQ(ValidaArquivosNFe(e.g.dm, e.log, 1, 1, u"1"_s).validadas, quantas)
        << e.g.dm.cdsLogValidacao.FieldByName(u"Mensagem"_s).AsString().toStdString();
    // Dropping the lines of signing and validation lets the tests compare the log with exact lists
    // that hold only what the batch step wrote.
    e.log.limpa();
}

// One call covers both halves of the step: it packs the validated documents and, outside
// contingency, sends whatever is pending. Tests after a second run simply call it again.
ResultadoGeracaoLoteNFe gera(EnvioNFe &e)
{
    return GeraLoteNFe(e.g.dm, e.log, 1, 1);
}

// The tests use three values: "1" is normal operation, "2" keeps the batches in the folder, and
// "3" still sends, but to the SVC. The UPDATE has no WHERE, so every row of NFE_STATUS changes.
void contingencia(EnvioNFe &e, const char *tipo = "2")
{
    e.g.exec("UPDATE NFE_STATUS SET TIPO_OPERACAO = ?", {QString::fromLatin1(tipo)});
}

// Counting the opening tag with its namespace gives one hit per document; the batch's own
// "<enviNFe xmlns=" does not match, because "<" must stand directly before "NFe".
int documentosNoLote(const QByteArray &lote)
{
    return int(lote.count("<NFe xmlns="));
}

QStringList vermelhas(const LogEnvioGravado &log)
{
    QStringList t;
    for (const LinhaLog &l : log.envio)
        if (l.cor == Qt::red)
            t << l.texto;
    return t;
}

const QString k66 = QString(66, u'*');

// Block for a call that broke down: seven log lines, with the reason at index 1 on the same line
// as its heading. When both blocks are logged, this one comes first.
QStringList blocoFalha(const QString &falha)
{
    return {k66,
            u"Erro na chamada aos serviços da WEB "_s + falha,
            k66,
            u"Verifique sua conexão com a Internet !"_s,
            u"Verifique se o SEFAZ/SP está em operação normal !"_s,
            u"Após verificação execute novamente o envio......."_s,
            k66};
}

// Differs from the block above in its second entry, where the message follows a line break inside
// the same log line. It therefore also counts as seven entries, and an empty message leaves the
// heading ending in the break.
QStringList blocoWS(const QString &mensagem)
{
    return {k66,
            u"Erro na chamada do WS ...\n"_s + mensagem,
            k66,
            u"Verifique sua conexão com a Internet !"_s,
            u"Verifique se o SEFAZ/SP está em operação normal !"_s,
            u"Após verificação execute novamente o envio......."_s,
            k66};
}

// Port 0 lets the system pick a free port. The number has to be read before close(), since a
// server that is not listening reports port 0; once closed, a connection to it is refused.
quint16 portaFechada()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

TEST(NFeBatchSend, TheRoadFromGenerationToAReceivedBatch)
{
    EnvioNFe e;
    validadas(e, 3);
    const QStringList chaves = e.chaves();
    // Contents are kept by key before the batch is built, because the build renames the NFEVALI_
    // files and they could no longer be read under these names.
    QHash<QString, QByteArray> assinados;
    for (const QString &chave : chaves)
        assinados.insert(chave, EnvioNFe::bytes(e.pastaNFe() + u"NFEVALI_"_s + chave + u".xml"_s));

    const ResultadoGeracaoLoteNFe r = gera(e);
    EXPECT_EQ(r.lotes, QList<int>{1});
    EXPECT_EQ(r.documentos, 3);
    EXPECT_FALSE(r.contingencia);
    ASSERT_EQ(r.envio.recebidos.size(), 1);
    const QString recibo = r.envio.recebidos.at(0).second;
    EXPECT_EQ(r.envio.recebidos.at(0).first, u"0001"_s);
    EXPECT_EQ(recibo.size(), 15);

    ASSERT_EQ(e.autoridade.requisicoes().size(), 1);
    const RequisicaoAutoridade pedido = e.autoridade.requisicoes().at(0);
    EXPECT_EQ(pedido.autorizador, u"SP"_s);
    EXPECT_EQ(pedido.servico, QLatin1String(kAutorizacao));
    EXPECT_TRUE(pedido.assinaturaValida) << pedido.detalhe.toStdString();
    EXPECT_TRUE(pedido.detalhe.isEmpty()) << pedido.detalhe.toStdString();

    // The list is exact, so it also proves that no LOTPEND_ file is left: once received, the batch
    // carries the receipt in its name, and the answer is stored beside it under the same receipt.
    EXPECT_EQ(e.lotes(), QStringList({u"LOTENV0001_"_s + recibo + u".xml"_s,
                                      u"RETLOT0001_"_s + recibo + u".xml"_s}));
    const QByteArray lote = EnvioNFe::bytes(e.pastaLotes() + u"LOTENV0001_"_s + recibo + u".xml"_s);
    // The signed documents travel byte for byte, only without their declaration.
    QByteArray esperado = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><enviNFe "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                          "<idLote>1</idLote><indSinc>0</indSinc>";
    // The declaration is cut by its length, so what remains starts at the document's root element.
    // The order counts as well: documents are expected in the batch in the order of e.chaves().
    for (const QString &chave : chaves)
        esperado +=
            assinados.value(chave).mid(int(qstrlen("<?xml version=\"1.0\" encoding=\"utf-8\"?>")));
    esperado += "</enviNFe>";
    EXPECT_EQ(lote, esperado);
    EXPECT_TRUE(EnvioNFe::bytes(e.pastaLotes() + u"RETLOT0001_"_s + recibo + u".xml"_s)
                    .contains("<cStat>103</cStat>"));

    // Being packed shows in three places that must agree: the situation becomes "4", the row holds
    // the batch number, and the file is renamed to NFEL plus that number. The signed bytes stay
    // untouched, or the signature would no longer hold.
    QStringList nomes;
    for (const QString &chave : chaves) {
        EXPECT_EQ(e.situacao(chave), u"4"_s);
        EXPECT_EQ(e.lote(chave).toInt(), 1);
        nomes << u"NFEL0001_"_s + chave + u".xml"_s;
        EXPECT_EQ(EnvioNFe::bytes(e.pastaNFe() + nomes.last()), assinados.value(chave));
    }
    EXPECT_EQ(e.documentos(), nomes);
    EXPECT_EQ(e.g.f.db().scalar(u"SELECT ID_ULT_LOTE FROM NFE_PARAMETROS"_s).toInt(), 1);

    const QStringList linhas = e.log.textosEnvio();
    EXPECT_EQ(
        linhas,
        QStringList({u"Conectando no SEFAZ/SP .... "_s, u"Final da conexão no SEFAZ/SP .... "_s,
                     u"Lote enviado com sucesso : 0001 - Protocolo de Entrega : "_s + recibo}));
    EXPECT_EQ(e.log.envio.at(0).cor, Qt::darkGreen);
    EXPECT_EQ(e.log.envio.at(2).cor, Qt::black);
    EXPECT_TRUE(e.log.situacoes.contains(u"Gerando lote(s) de NFe"_s));
    EXPECT_TRUE(e.log.situacoes.contains(u"Enviando lote(s) de NFe"_s));
    // The last situation text is empty, so the progress message does not linger after the step
    // ends.
    EXPECT_EQ(e.log.situacoes.last(), QString());
}

TEST(NFeBatchSend, BatchSizesFollowTheParameterUpToFifty)
{
    // With a parameter of 2, five documents split into 2, 2 and 1. Zero falls back to fifty, so
    // sixty give 50 and 10. With -1 or 80, three documents still fit into one batch.
    const struct {
        int notas;
        int qtdLote;
        QList<int> tamanhos;
    } casos[] = {{5, 2, {2, 2, 1}}, {60, 0, {50, 10}}, {3, -1, {3}}, {3, 80, {3}}};
    for (const auto &c : casos) {
        // The trace number identifies the case: 5 documents with size 2 show as 5002, 60 with 0 as
        // 60000, 3 with -1 as 2999, and 3 with 80 as 3080.
        SCOPED_TRACE(c.notas * 1000 + c.qtdLote);
        EnvioNFe e;
        e.g.exec("UPDATE NFE_PARAMETROS SET QTD_NF_LOTE = ?, ID_ULT_LOTE = 6", {c.qtdLote});
        // In contingency nothing is sent, so every batch stays under its LOTPEND_ name, without a
        // receipt, and can be opened by number alone.
        contingencia(e);
        validadas(e, c.notas);
        const ResultadoGeracaoLoteNFe r = gera(e);
        QList<int> numeros;
        // The last number used was 6, so numbering goes on at 7: three batches become 7, 8 and 9.
        for (int i = 0; i < c.tamanhos.size(); ++i)
            numeros << 7 + i;
        EXPECT_EQ(r.lotes, numeros);
        EXPECT_EQ(r.documentos, c.notas);
        QStringList nomes;
        for (int i = 0; i < c.tamanhos.size(); ++i) {
            nomes << u"LOTPEND_%1.xml"_s.arg(7 + i, 4, 10, QLatin1Char('0'));
            const QByteArray lote = EnvioNFe::bytes(e.pastaLotes() + nomes.last());
            EXPECT_EQ(documentosNoLote(lote), c.tamanhos.at(i));
            EXPECT_TRUE(lote.contains("<idLote>" + QByteArray::number(7 + i) + "</idLote>"));
            EXPECT_TRUE(lote.endsWith("</enviNFe>"));
        }
        EXPECT_EQ(e.lotes(), nomes);
        // Each document carries the number of the batch it went into.
        QHash<int, int> porLote;
        // Tallying the rows by batch number checks the database against the files: in the first
        // case batches 7 and 8 must count two documents each and batch 9 one.
        for (const QString &chave : e.chaves())
            ++porLote[e.lote(chave).toInt()];
        for (int i = 0; i < c.tamanhos.size(); ++i)
            EXPECT_EQ(porLote.value(7 + i), c.tamanhos.at(i));
    }
}

// The number appears in two forms: padded to four digits in the file names, as in LOTPEND_0042 and
// NFEL0042_, and plain in the XML, as in <idLote>42</idLote>.
TEST(NFeBatchSend, BatchFortyTwoIsNamedWithFourDigitsAndCarriesItsNumber)
{
    EnvioNFe e;
    e.g.exec("UPDATE NFE_PARAMETROS SET ID_ULT_LOTE = 41");
    contingencia(e);
    validadas(e, 1);
    const QString chave = e.chaves().at(0);
    EXPECT_EQ(gera(e).lotes, QList<int>{42});
    EXPECT_EQ(e.lotes(), QStringList{u"LOTPEND_0042.xml"_s});
    EXPECT_TRUE(EnvioNFe::bytes(e.pastaLotes() + u"LOTPEND_0042.xml"_s)
                    .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><enviNFe "
                                "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                "<idLote>42</idLote><indSinc>0</indSinc><NFe "));
    EXPECT_EQ(e.documentos(), QStringList{u"NFEL0042_"_s + chave + u".xml"_s});
    EXPECT_EQ(e.lote(chave).toInt(), 42);
}

TEST(NFeBatchSend, InContingencyTheBatchesWaitAndTheNextNormalRunSendsThem)
{
    EnvioNFe e;
    contingencia(e);
    validadas(e, 2);
    const ResultadoGeracaoLoteNFe r = gera(e);
    EXPECT_TRUE(r.contingencia);
    EXPECT_TRUE(e.autoridade.requisicoes().isEmpty());
    // Checked on both sides: the authority received no request, and the component was not even
    // asked to transmit.
    EXPECT_EQ(e.roteiro().transmissoes, 0);
    const QString k76(76, u'*');
    EXPECT_EQ(e.log.textosEnvio(),
              QStringList({k76,
                           u"O sistema está em operação no modo CONTINGÊNCIA, as NFes não serão "
                           "enviadas ao SEFAZ"_s,
                           u"Após retornar para o modo Normal favor reenviar o(s) lote(s) "
                           "pendente(s)"_s,
                           k76}));
    // All four lines of the notice are red, the two rules of asterisks included.
    EXPECT_EQ(vermelhas(e.log).size(), 4);
    EXPECT_EQ(e.lotes(), QStringList{u"LOTPEND_0001.xml"_s});

    // Back in normal operation with nothing new: no number is taken, the pending batch goes.
    contingencia(e, "1");
    e.log.limpa();
    const ResultadoGeracaoLoteNFe depois = gera(e);
    // The list of batches names only those built in this run, so a pending batch that is merely
    // sent shows up in envio.recebidos and not here.
    EXPECT_TRUE(depois.lotes.isEmpty());
    EXPECT_EQ(e.g.f.db().scalar(u"SELECT ID_ULT_LOTE FROM NFE_PARAMETROS"_s).toInt(), 1);
    ASSERT_EQ(depois.envio.recebidos.size(), 1);
    EXPECT_EQ(depois.envio.recebidos.at(0).first, u"0001"_s);
}

TEST(NFeBatchSend, SvcOperationSendsToTheStatesSvc)
{
    EnvioNFe e;
    contingencia(e, "3");
    // What the SVC's status answer left for the documents' dhCont.
    e.g.valores.DataHoraContingenciaNFe = u"2024-05-02T09:15:00-03:00"_s;
    // Set before validadas() generates the document, like the contingency time above, since both
    // belong to the data of a contingency issue.
    e.g.exec("UPDATE NF_CFG_P SET JUSTIFICATIVA_SCAN = 'Servico de autorizacao indisponivel'");
    validadas(e, 1);
    const ResultadoGeracaoLoteNFe r = gera(e);
    // The flag tells that the batches were held back, not that the operation mode is unusual:
    // under the SVC it stays false because the batch does go out.
    EXPECT_FALSE(r.contingencia);
    ASSERT_EQ(e.autoridade.requisicoes().size(), 1);
    EXPECT_EQ(e.autoridade.requisicoes().at(0).autorizador, u"SVC-AN"_s);
    EXPECT_EQ(r.envio.recebidos.size(), 1);
}

TEST(NFeBatchSend, AFailedCallLogsBothBlocksAndTheNextRunSendsTheBatchAgain)
{
    const struct {
        const char *caso;
        bool levanta;  // the component raises
        bool semPorta; // the authoriser's port is closed
    } casos[] = {{"raises", true, false}, {"connection refused", false, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EnvioNFe e;
        validadas(e, 2);
        const quint16 porta = portaFechada();
        if (c.levanta) {
            e.roteiro().transmissoesQueLevantam = 1;
        } else {
            // Here a component of its own is built, with the service address pointing at the
            // closed port, so the failure comes from a real connection attempt and not from the
            // script.
            ConfiguracaoNFeUtil cfg;
            cfg.enderecos.insert(u"SP.1.NFeAutorizacao4"_s,
                                 u"https://127.0.0.1:%1/SP/NFeAutorizacao4"_s.arg(porta));
            cfg.caAutorizadores = e.autoridade.caPem();
            cfg.timeoutSegundos = 30;
            const QString senha = e.autoridade.senhaCliente();
            // The password is captured by value because the component keeps using the callback
            // after this block, and with it the local variable, has ended.
            cfg.senhaCertificado = [senha](const QString &) { return senha; };
            cfg.pastaEsquemas = PastaEsquemasPadrao();
            // Releasing the old component first means two never exist at once; plain assignment
            // would construct the new one before destroying the old.
            e.componente.reset();
            e.componente = std::make_unique<NFeUtilEnvio>(cfg);
        }
        const ResultadoGeracaoLoteNFe r = gera(e);
        EXPECT_TRUE(r.envio.recebidos.isEmpty());
        EXPECT_EQ(r.envio.pendentes, QStringList{u"0001"_s});
        EXPECT_EQ(e.lotes(), QStringList{u"LOTPEND_0001.xml"_s});
        const QStringList red = vermelhas(e.log);
        // Two blocks of seven: indices 0 to 6 are the failed call, 7 to 13 the WS error. The
        // reasons therefore sit at 1 and at 7 + 1 = 8.
        ASSERT_EQ(red.size(), 14);
        if (c.levanta) {
            EXPECT_EQ(red.mid(0, 7), blocoFalha(u"Conexão interrompida pelo servidor"_s));
            EXPECT_EQ(red.mid(7), blocoWS(QString()));
        } else {
            // Only the beginning is compared, as the rest of the text depends on the network error
            // reported.
            EXPECT_TRUE(red.at(1).startsWith(u"Erro na chamada aos serviços da WEB Falha na "
                                             "tentativa de consumir o WS (problema de "
                                             "conexão/rede)"_s))
                << red.at(1).toStdString();
            EXPECT_TRUE(red.at(8).startsWith(u"Erro na chamada do WS ...\n"_s));
        }
        const QStringList linhas = e.log.textosEnvio();
        // Both connection lines are logged even when the call fails, and they come before the red
        // blocks.
        EXPECT_EQ(linhas.at(0), u"Conectando no SEFAZ/SP .... "_s);
        EXPECT_EQ(linhas.at(1), u"Final da conexão no SEFAZ/SP .... "_s);

        // The next run sends the same batch, unchanged.
        const QByteArray pendente = EnvioNFe::bytes(e.pastaLotes() + u"LOTPEND_0001.xml"_s);
        // Without a working component again, the second run would meet the same closed port. The
        // pending file was read just before, because receipt of the batch renames it.
        e.instalaComponente();
        e.log.limpa();
        const ResultadoGeracaoLoteNFe depois = gera(e);
        EXPECT_TRUE(depois.lotes.isEmpty());
        ASSERT_EQ(depois.envio.recebidos.size(), 1);
        const QString recibo = depois.envio.recebidos.at(0).second;
        EXPECT_EQ(EnvioNFe::bytes(e.pastaLotes() + u"LOTENV0001_"_s + recibo + u".xml"_s),
                  pendente);
        EXPECT_TRUE(vermelhas(e.log).isEmpty());
    }
}

TEST(NFeBatchSend, ARefusedBatchStaysPendingWithTheAuthoritysReason)
{
    EnvioNFe e;
    validadas(e, 1);
    RespostaRoteirizada recusa;
    recusa.cStat = 225;
    e.autoridade.roteiro(QLatin1String(kAutorizacao), recusa);
    const ResultadoGeracaoLoteNFe r = gera(e);
    EXPECT_EQ(r.envio.pendentes, QStringList{u"0001"_s});
    EXPECT_EQ(e.lotes(), QStringList{u"LOTPEND_0001.xml"_s});
    const QStringList red = vermelhas(e.log);
    // Seven lines and not fourteen: the authority did answer, so the block for a broken call is
    // absent and only the WS block carries the reason.
    ASSERT_EQ(red.size(), 7);
    EXPECT_TRUE(red.at(1).startsWith(u"Erro na chamada do WS ...\n"_s));
    EXPECT_TRUE(red.at(1).contains(u"Schema"_s, Qt::CaseInsensitive)) << red.at(1).toStdString();
}

// Receipt takes both a status of 103 and a numeric receipt. The receipt becomes part of the file
// names, so a value like "../../x" must not get that far, even though its status says received.
TEST(NFeBatchSend, AReceivedResultWhoseAnswerIsNotReceivedIsLoggedAndStaysPending)
{
    const struct {
        const char *caso;
        const char *resposta;
        const char *linha;
    } casos[] = {
        {"answer 105",
         "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>1"
         "</tpAmb><verAplic>SP</verAplic><cStat>105</cStat><xMotivo>Lote em processamento"
         "</xMotivo><cUF>35</cUF></retEnviNFe>",
         "Lote 0001 não recebido pelo SEFAZ. Retorno: 105 - Lote em processamento"},
        {"receipt that is no number",
         "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>1"
         "</tpAmb><verAplic>SP</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso"
         "</xMotivo><cUF>35</cUF><infRec><nRec>../../x</nRec><tMed>1</tMed></infRec>"
         "</retEnviNFe>",
         "Lote 0001 não recebido pelo SEFAZ. Retorno: 103 - Lote recebido com sucesso"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EnvioNFe e;
        validadas(e, 1);
        e.roteiro().resposta103 = QString::fromUtf8(c.resposta);
        const ResultadoGeracaoLoteNFe r = gera(e);
        EXPECT_EQ(r.envio.pendentes, QStringList{u"0001"_s});
        // Unlike the refused batch, the answer is stored here, but its name carries no receipt.
        // The log gets one line instead of a block.
        EXPECT_EQ(e.lotes(), QStringList({u"LOTPEND_0001.xml"_s, u"RETLOT0001.xml"_s}));
        EXPECT_EQ(EnvioNFe::bytes(e.pastaLotes() + u"RETLOT0001.xml"_s), QByteArray(c.resposta));
        EXPECT_EQ(vermelhas(e.log), QStringList{QString::fromUtf8(c.linha)});
    }
}

TEST(NFeBatchSend, AnInterruptedBuildLeavesNoBatchAndTheNextRunPacksEveryDocument)
{
    EnvioNFe e;
    validadas(e, 3);
    const QStringList chaves = e.chaves();
    // Something in the way of the second document's new name stops the build after the first.
    ASSERT_TRUE(QDir(e.pastaNFe()).mkdir(u"NFEL0001_"_s + chaves.at(1) + u".xml"_s));
    // A build that cannot finish raises instead of returning a partial result, and it does so
    // before any sending.
    EXPECT_THROW(gera(e), Error);
    // Hidden files are listed too, so a half-written batch under a hidden name would also be
    // noticed.
    EXPECT_TRUE(QDir(e.pastaLotes()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(e.roteiro().transmissoes, 0);
    // The first document is already marked and renamed for batch 1 although that batch does not
    // exist. This is the state the next run has to recognise and repair.
    EXPECT_EQ(e.situacao(chaves.at(0)), u"4"_s);
    EXPECT_TRUE(QFile::exists(e.pastaNFe() + u"NFEL0001_"_s + chaves.at(0) + u".xml"_s));

    QDir(e.pastaNFe()).rmdir(u"NFEL0001_"_s + chaves.at(1) + u".xml"_s);
    e.log.limpa();
    const ResultadoGeracaoLoteNFe r = gera(e);
    // Number 1 is not used again. The document left over from it is taken back, counted in
    // reagrupados, and packed with the other two into batch 2.
    EXPECT_EQ(r.lotes, QList<int>{2});
    EXPECT_EQ(r.documentos, 3);
    EXPECT_EQ(r.reagrupados, 1);
    ASSERT_EQ(r.envio.recebidos.size(), 1);
    ASSERT_EQ(e.roteiro().lotes.size(), 1);
    const QByteArray enviado = e.roteiro().lotes.at(0);
    EXPECT_EQ(documentosNoLote(enviado), 3);
    QStringList nomes;
    for (const QString &chave : chaves) {
        EXPECT_TRUE(enviado.contains("Id=\"NFe" + chave.toLatin1() + '"'));
        EXPECT_EQ(e.lote(chave).toInt(), 2);
        nomes << u"NFEL0002_"_s + chave + u".xml"_s;
    }
    // The exact list shows that the leftover NFEL0001_ name was replaced by NFEL0002_ and not
    // copied.
    EXPECT_EQ(e.documentos(), nomes);

    // Packed and pending: not packed a third time.
    contingencia(e);
    EXPECT_EQ(gera(e).documentos, 0);
}

TEST(NFeBatchSend, NumbersOfPendingOrUnansweredBatchesAreSkipped)
{
    EnvioNFe e;
    contingencia(e);
    // The counter restarted at 1 while batches 1 and 2 of the last round still wait.
    EnvioNFe::grava(e.pastaLotes() + u"LOTPEND_0001.xml"_s, "antigo");
    EnvioNFe::grava(e.pastaLotes() + u"LOTENV0002_351000000000001.xml"_s, "antigo");
    // A LOTPRO file does not reserve its number, so 3 is free. Number 1 is blocked by the LOTPEND
    // file and 2 by the LOTENV one.
    EnvioNFe::grava(e.pastaLotes() + u"LOTPRO0003_351000000000002.xml"_s, "antigo");
    validadas(e, 1);
    EXPECT_EQ(gera(e).lotes, QList<int>{3});
    EXPECT_EQ(EnvioNFe::bytes(e.pastaLotes() + u"LOTPEND_0001.xml"_s), QByteArray("antigo"));
    EXPECT_TRUE(QFile::exists(e.pastaLotes() + u"LOTPEND_0003.xml"_s));
    // The counter is stored at the number really taken, so the skipped ones are not tried again
    // next time.
    EXPECT_EQ(e.g.f.db().scalar(u"SELECT ID_ULT_LOTE FROM NFE_PARAMETROS"_s).toInt(), 3);
}

TEST(NFeBatchSend, TwoConnectionsNeverTakeTheSameBatchNumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    EnvioNFe e;
    constexpr int porConexao = 40;
    const QString pastaLotes = e.pastaLotes();
    // Each workstation appends only to the list at its own index, so the two need no lock between
    // them in the test.
    QList<int> numeros[2];
    onTwoWorkstations(e.g.f.testDatabase(), u"lote"_s, [&](int i, db::Database &db) {
        for (int n = 0; n < porConexao; ++n)
            numeros[i] << ProximoLoteNFe(db, 1, pastaLotes);
    });
    // Eighty different values out of two times forty show that no number was given twice; the
    // counter ending at 80 shows that none was lost.
    const QList<int> ambas = numeros[0] + numeros[1];
    EXPECT_EQ(QSet<int>(ambas.begin(), ambas.end()).size(), 2 * porConexao);
    EXPECT_EQ(e.g.f.db().scalar(u"SELECT ID_ULT_LOTE FROM NFE_PARAMETROS"_s).toInt(),
              2 * porConexao);
}

TEST(NFeBatchSend, AnotherWorkstationOnTheBranchStopsTheStep)
{
    EnvioNFe e;
    e.instalaComponente();
    auto outra = e.g.f.testDatabase().openAnother(u"outra"_s);
    // The lock needs a named variable to last through all three calls below. Declared after the
    // connection it was taken on, it is also destroyed before it.
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    // Building, sending and signing all give way to the same lock, each by raising an error rather
    // than waiting for the other workstation.
    EXPECT_THROW(gera(e), Error);
    EXPECT_THROW(EnviaLoteNFe(e.g.dm, e.log, 1, 1), Error);
    EXPECT_THROW(AssinaArquivosNFe(e.g.dm, e.log, 1, 1, u"infNFe"_s), Error);
}
