// The batch result step: received batches asked by their receipt at the fake authority through
// the NF-e component, each document's outcome written to its invoice and to the result log.

#include "nfe/consultar_retorno.h"
#include "nfe/nfe_batch_result.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/transaction.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/ret_cons_reci_nfe.h"
#include "nfe/retorna_pedido_pela_chave_nfe.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/xml_signature_check.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct Linha {
    QString texto;
    Qt::GlobalColor cor;
};

struct LogResultadoGravado final : LogResultadoNFe {
    QList<Linha> linhas;
    void AdicionaLinhaResultado(const QString &texto, Qt::GlobalColor cor) override
    {
        linhas << Linha{texto, cor};
    }
    QStringList textos() const
    {
        QStringList out;
        for (const Linha &l : linhas)
            out << l.texto;
        return out;
    }
};

QByteArray le(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A retConsReciNFe answer 104 with one protocol per (key, cStat), each with the digest of its
// document ("x" for a key without one).
QByteArray resposta104(const QList<QPair<QString, int>> &documentos,
                       const QHash<QString, QString> &digests = {})
{
    QByteArray out = "<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                     "<tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                     "<nRec>351000000000001</nRec><cStat>104</cStat>"
                     "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                     "<dhRecbto>2019-05-06T10:11:12-03:00</dhRecbto>";
    int n = 0;
    for (const auto &[chave, cStat] : documentos)
        out += QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
                              "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%1</chNFe>"
                              "<dhRecbto>2019-05-06T10:11:12-03:00</dhRecbto>"
                              "<nProt>13519000000000%2</nProt><digVal>%4</digVal>"
                              "<cStat>%3</cStat><xMotivo>Motivo %3</xMotivo></infProt>"
                              "</protNFe>")
                   .arg(chave)
                   .arg(++n)
                   .arg(cStat)
                   .arg(digests.value(chave, u"x"_s))
                   .toUtf8();
    return out + "</retConsReciNFe>";
}

const QString kReciboQualquer = u"351000000000001"_s;

struct Resultado {
    Geracao g;
    FakeAuthority autoridade;
    LogResultadoGravado log;
    QList<ChamadaDistribuicaoNFe> distribuicoes;
    TrackingPedidoNFe tracking;
    bool trackingRoteirizado = false;
    GeraDistribuicaoNFeFn geraDistribuicao;

    Resultado()
    {
        g.exec("UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?",
               {autoridade.certificadoCliente()});
    }
    ~Resultado() { instalaFabricaNFeUtil({}); }

    QString pastaLote() const { return g.pasta.path() + u"/lotes/"_s; }

    // Invoices generated and sent: their keys, situation '4'.
    QStringList notas(int quantas, QList<int> *lancs = nullptr)
    {
        QList<int> novos;
        for (int i = 0; i < quantas; ++i)
            novos << g.f.addInvoice(notaCom(1));
        g.gera();
        QStringList chaves;
        for (int lanc : novos) {
            chaves << g.chave(lanc);
            g.exec("UPDATE NF_LANC SET NFE_SITUACAO = '4' WHERE COD_LANC = ?", {lanc});
        }
        if (lancs)
            *lancs = novos;
        instalaComponente();
        return chaves;
    }

    void instalaComponente()
    {
        ConfiguracaoNFeUtil c;
        c.pastaEsquemas = PastaEsquemasPadrao();
        for (const char *servico : {kAutorizacao, kRetAutorizacao, kConsultaProtocolo})
            c.enderecos.insert(u"SP.1."_s + QLatin1String(servico),
                               autoridade.url(u"SP"_s, QLatin1String(servico)));
        c.caAutorizadores = autoridade.caPem();
        c.timeoutSegundos = 30;
        const QString senha = autoridade.senhaCliente();
        c.senhaCertificado = [senha](const QString &) { return senha; };
        instalaFabricaNFeUtil([c]() { return std::make_unique<NFe_Util_2G>(c); });
    }

    // The DigestValue of each signed document, by key.
    QHash<QString, QString> digests;

    // Signs the invoices' documents, stores each as the batch step does ("NFEL" + lote + "_" +
    // key + ".xml") and gives the batch.
    QByteArray assinaLote(const QString &lote, const QList<int> &lancs)
    {
        const auto componente = CoUtil();
        NFe_Util_2G_Interface &util = *componente;
        QByteArray corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><enviNFe xmlns=\""
                           "http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>" +
                           QByteArray::number(lote.toInt()) + "</idLote><indSinc>0</indSinc>";
        static const QRegularExpression digest(u"<DigestValue>([^<]+)</DigestValue>"_s);
        for (int lanc : lancs) {
            int status = 0;
            QString mensagem;
            QByteArray assinado = util.AssinarDocumento(
                g.bytes(lanc), u"infNFe"_s, autoridade.certificadoCliente(), status, mensagem);
            EXPECT_EQ(status, 5300) << mensagem.toStdString();
            grava(g.pasta.path() + u"/NFEL"_s + lote + u"_"_s + g.chave(lanc) + u".xml"_s,
                  assinado);
            digests.insert(g.chave(lanc),
                           digest.match(QString::fromUtf8(assinado)).captured(1).trimmed());
            assinado.replace("<?xml version=\"1.0\" encoding=\"utf-8\"?>", "");
            corpo += assinado;
        }
        return corpo + "</enviNFe>";
    }

    // A batch of the invoices received under `recibo`, whose answer the test scripts.
    void loteDe(const QString &lote, const QList<int> &lancs,
                const QString &recibo = kReciboQualquer)
    {
        grava(pastaLote() + u"LOTENV"_s + lote + u"_"_s + recibo + u".xml"_s,
              assinaLote(lote, lancs));
    }

    // Signs the invoices' documents and sends them as one batch, as the sending step does;
    // leaves "LOTENV" + lote + "_" + receipt + ".xml". Returns the receipt.
    QString enviaLote(const QString &lote, const QList<int> &lancs)
    {
        const auto componente = CoUtil();
        NFe_Util_2G_Interface &util = *componente;
        const QByteArray corpo = assinaLote(lote, lancs);
        QString resposta, mensagem, recibo, dh, tMed;
        EXPECT_EQ(util.TransmitirLote(u"SP"_s, 1, autoridade.certificadoCliente(), u"4.00"_s, corpo,
                                      0, resposta, mensagem, recibo, dh, tMed, 0, 0, 0),
                  103)
            << mensagem.toStdString() << autoridade.requisicoes().last().detalhe.toStdString();
        grava(pastaLote() + u"LOTENV"_s + lote + u"_"_s + recibo + u".xml"_s, corpo);
        return recibo;
    }

    // Two generated invoices of orders, ready to be asked for: their keys, and their orders
    // into `pedidos`.
    QStringList duasNotasDePedidos(QList<int> &pedidos, QList<int> &lancs)
    {
        lancs.clear();
        for (int i = 0; i < 2; ++i) {
            FixtureInvoice n = notaCom(1);
            n.obsPedido = u"pedido da loja"_s;
            lancs << g.f.addInvoice(n);
        }
        g.gera();
        instalaComponente();
        const QStringList chaves{g.chave(lancs[0]), g.chave(lancs[1])};
        pedidos.clear();
        for (const QString &chave : chaves)
            pedidos << RetornaPedidoPelaChaveNFe(g.f.db(), chave);
        return chaves;
    }

    // A received batch whose answer the test scripts.
    void loteEnviado(const QString &lote, const QString &recibo = kReciboQualquer)
    {
        grava(pastaLote() + u"LOTENV"_s + lote + u"_"_s + recibo + u".xml"_s, "<enviNFe/>");
    }
    // `vezes`: how many receipt queries get it (0: all).
    void responde(const QByteArray &documento, int vezes = 0)
    {
        RespostaRoteirizada r;
        r.tipo = RespostaRoteirizada::Tipo::Documento;
        r.documento = documento;
        r.vezes = vezes;
        autoridade.roteiro(QLatin1String(kRetAutorizacao), r);
    }

    // The authority's own answer to the receipt, asked outside the step (it processes the
    // batch): what a test then alters.
    QString respostaDoRecibo(const QString &recibo)
    {
        QString enviado, cStat, mensagem, s1, s2;
        const QString resposta =
            CoUtil()->ConsultarRecibo(u"SP"_s, 1, autoridade.certificadoCliente(), u"4.00"_s,
                                      enviado, cStat, mensagem, recibo, s1, s2, 0, 0, 0);
        EXPECT_EQ(cStat, u"104"_s) << mensagem.toStdString();
        return resposta;
    }

    // The keys asked by NFeConsultaProtocolo4, in order.
    QStringList chavesConsultadas() const
    {
        static const QRegularExpression chave(u"<chNFe>([0-9]{44})</chNFe>"_s);
        QStringList out;
        for (const RequisicaoAutoridade &p : autoridade.requisicoes())
            if (p.servico == QLatin1String(kConsultaProtocolo))
                out << chave.match(QString::fromUtf8(p.mensagem)).captured(1);
        return out;
    }

    // The default distribution (the real file) instead of the recorded calls.
    bool distribuicaoReal = false;

    void consulta()
    {
        CarregaParametrosNFe(g.dm, 1);
        ResultadoLoteNFe r(g.dm, log);
        if (trackingRoteirizado)
            r.tracking = tracking;
        if (!distribuicaoReal)
            r.geraDistribuicao = geraDistribuicao;
        r.ConsultaProcessamentoLoteNFe(1, 1);
        distribuicoes = r.distribuicoes;
        // The run keeps what it has to tell; the query shows it once the run is over.
        avisos = r.avisos;
        for (const ResultadoLoteNFe::Aviso &aviso : std::as_const(avisos))
            MensagemSistema(aviso.texto, aviso.tipo);
    }
    QList<ResultadoLoteNFe::Aviso> avisos;

    QVariant nota(const QString &chave, const char *coluna)
    {
        const QVariant v = g.f.db().scalar(u"SELECT "_s + QLatin1String(coluna) +
                                               u" FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"_s,
                                           {chave});
        return !v.isNull() && v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed())
                                                               : v;
    }
    QStringList arquivosLote() const
    {
        return QDir(pastaLote()).entryList(QDir::Files, QDir::Name);
    }
    struct RegistroLog {
        QString chave;
        QVariant nf;
        int lote;
        QString mensagem, tipo;
    };
    QList<RegistroLog> registros()
    {
        db::Dataset &d = g.dm.cdsLogConsRetorno;
        QList<RegistroLog> out;
        for (d.First(); !d.Eof(); d.Next())
            out << RegistroLog{d.FieldByName(u"ChaveAcesso"_s).AsString(),
                               d.FieldByName(u"NF"_s).Value(), d.FieldByName(u"Lote"_s).AsInteger(),
                               d.FieldByName(u"Mensagem"_s).AsString(),
                               d.FieldByName(u"Tipo"_s).AsString()};
        return out;
    }
};

// The protNFe elements of an answer, in order.
QStringList protocolosDe(const QString &resposta)
{
    static const QRegularExpression protNFe(u"<protNFe[ >].*?</protNFe>"_s);
    QStringList out;
    for (auto it = protNFe.globalMatch(resposta); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

QString nProtDe(const QString &protocolo)
{
    static const QRegularExpression nProt(u"<nProt>([0-9]+)</nProt>"_s);
    return nProt.match(protocolo).captured(1);
}

const QString kChaveAlheia = u"35240512345678000195550010000009991000009991"_s;

} // namespace

TEST(NFeBatchResult, ProcessedBatchWritesAuthorisedRejectedAndDeniedDocuments)
{
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(3, &lancs);
    const QString recibo = r.enviaLote(u"0042"_s, lancs);
    RespostaRoteirizada veredictos;
    veredictos.veredictos = {{chaves[0], 100}, {chaves[1], 204}, {chaves[2], 110}};
    r.autoridade.roteiro(QLatin1String(kRetAutorizacao), veredictos);
    r.autoridade.fixaRelogio(QDateTime(QDate(2019, 5, 6), QTime(10, 11, 12)));
    r.g.caixas.clear();

    r.consulta();

    // The receipt asked, then the duplicate's key (the authority does not hold it).
    const QList<RequisicaoAutoridade> pedidos = r.autoridade.requisicoes();
    ASSERT_GE(pedidos.size(), 3);
    const RequisicaoAutoridade &pedidoRecibo = pedidos[pedidos.size() - 2];
    ASSERT_EQ(pedidoRecibo.servico, QLatin1String(kRetAutorizacao));
    EXPECT_EQ(pedidoRecibo.autorizador, u"SP"_s);
    EXPECT_TRUE(pedidoRecibo.mensagem.contains("<nRec>" + recibo.toUtf8() + "</nRec>"));
    EXPECT_EQ(pedidos.last().servico, QLatin1String(kConsultaProtocolo));
    EXPECT_TRUE(pedidos.last().mensagem.contains("<chNFe>" + chaves[1].toUtf8() + "</chNFe>"));

    struct Esperado {
        const char *situacao, *status, *ret;
        bool comProtocolo;
    };
    const Esperado esperado[] = {
        {"5", "0", "100", true}, {"6", "3", "204", false}, {"8", "2", "110", true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString &k = chaves[i];
        EXPECT_EQ(r.nota(k, "NFE_SITUACAO").toString(), QLatin1String(esperado[i].situacao));
        EXPECT_EQ(r.nota(k, "NFE_STATUS").toString(), QLatin1String(esperado[i].status));
        EXPECT_EQ(r.nota(k, "NFE_STATUS_RET").toString(), QLatin1String(esperado[i].ret));
        EXPECT_FALSE(r.nota(k, "NFE_MOTIVO_RET").toString().isEmpty());
        EXPECT_EQ(r.nota(k, "NFE_DANFE_IMPRESSO").toString(), u"N"_s);
        EXPECT_EQ(r.nota(k, "NFE_NUM_RECIBO_LOTE").toString(), recibo);
        if (esperado[i].comProtocolo) {
            EXPECT_TRUE(QRegularExpression(u"^[0-9]{15}$"_s)
                            .match(r.nota(k, "NFE_PROTOCOLO_NFE").toString())
                            .hasMatch());
            // The receipt time without its zone.
            EXPECT_EQ(r.nota(k, "NFE_DATA_PROTOCOLO_NFE").toDateTime(),
                      QDateTime(QDate(2019, 5, 6), QTime(10, 11, 12)));
        } else {
            EXPECT_TRUE(r.nota(k, "NFE_PROTOCOLO_NFE").isNull());
            EXPECT_TRUE(r.nota(k, "NFE_DATA_PROTOCOLO_NFE").isNull());
        }
    }

    const auto registros = r.registros();
    ASSERT_EQ(registros.size(), 3);
    const char *tipos[] = {"O", "E", "O"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(registros[i].chave, chaves[i]);
        EXPECT_EQ(registros[i].nf, r.g.coluna(lancs[i], "NF").toInt());
        EXPECT_EQ(registros[i].lote, 42);
        EXPECT_EQ(registros[i].mensagem, r.nota(chaves[i], "NFE_MOTIVO_RET").toString());
        EXPECT_EQ(registros[i].tipo, QLatin1String(tipos[i]));
    }

    const QString nfDenegada = r.g.coluna(lancs[2], "NF").toString().trimmed();
    // Kept by the run, as information, for the query to show once it is over.
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos.front().tipo, u"I"_s);
    ASSERT_EQ(r.g.caixas.texts(),
              QStringList{u"A NF "_s + nfDenegada +
                          u" necessita ser cancelada no ERP-Morvic por motivo de Denegação de "
                          "Uso"_s});
    EXPECT_EQ(r.g.caixas.last().icon, MessageIcon::Information);

    ASSERT_EQ(r.distribuicoes.size(), 2);
    EXPECT_EQ(r.distribuicoes[0].chave, chaves[0]);
    EXPECT_EQ(r.distribuicoes[0].situacao, u"0"_s);
    EXPECT_EQ(r.distribuicoes[1].chave, chaves[2]);
    EXPECT_EQ(r.distribuicoes[1].situacao, u"2"_s);
    for (const ChamadaDistribuicaoNFe &c : r.distribuicoes) {
        EXPECT_EQ(c.filial, 1);
        EXPECT_EQ(c.lote, u"0042"_s);
        EXPECT_EQ(c.recibo, recibo);
    }

    EXPECT_EQ(r.arquivosLote(), (QStringList{u"LOTPRO0042_"_s + recibo + u".xml"_s,
                                             u"RETLOTPRO0042_"_s + recibo + u".xml"_s}));
    const QByteArray retorno = le(r.pastaLote() + u"RETLOTPRO0042_"_s + recibo + u".xml"_s);
    EXPECT_TRUE(retorno.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><retConsReciNFe"))
        << retorno.constData();

    ASSERT_EQ(r.log.linhas.size(), 3);
    EXPECT_EQ(r.log.linhas[0].texto, u"Conectando no SEFAZ/SP .... "_s);
    EXPECT_EQ(r.log.linhas[0].cor, Qt::darkGreen);
    EXPECT_EQ(r.log.linhas[1].texto, u"Final da conexão no SEFAZ/SP .... "_s);
    EXPECT_EQ(r.log.linhas[1].cor, Qt::darkGreen);
    EXPECT_TRUE(r.log.linhas[2].texto.startsWith(u"Lote Processado : 0042\rMotivo : "_s))
        << r.log.linhas[2].texto.toStdString();
    EXPECT_EQ(r.log.linhas[2].cor, Qt::black);

    // The window's choice of rows.
    struct Filtro {
        int item;
        const char *letra;
        int linhas;
    };
    for (const Filtro &f : {Filtro{0, "E", 1}, Filtro{1, "O", 2}, Filtro{2, "", 3}}) {
        const QString letra = RetornaFiltroLogConsultaRetorno(f.item);
        EXPECT_EQ(letra, QLatin1String(f.letra));
        FiltraLogConsultaRetorno(r.g.dm.cdsLogConsRetorno, letra);
        EXPECT_EQ(r.g.dm.cdsLogConsRetorno.RecordCount(), f.linhas) << f.item;
    }

    // A second run finds nothing left to ask and starts an empty log.
    r.log.linhas.clear();
    r.consulta();
    EXPECT_TRUE(r.log.linhas.isEmpty());
    EXPECT_EQ(r.g.dm.cdsLogConsRetorno.RecordCount(), 0);
}

TEST(NFeBatchResult, AuthorisedAs150LowCodesUntouchedAndPrintedDanfeKept)
{
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(3, &lancs);
    // The third one's DANFE was printed before the result came.
    r.g.exec("UPDATE NF_LANC SET NFE_SITUACAO = '7', NFE_DANFE_IMPRESSO = 'S' WHERE COD_LANC = ?",
             {lancs[2]});
    const QString recibo = r.enviaLote(u"0007"_s, lancs);
    RespostaRoteirizada veredictos;
    veredictos.veredictos = {{chaves[0], 150}, {chaves[1], 199}, {chaves[2], 100}};
    r.autoridade.roteiro(QLatin1String(kRetAutorizacao), veredictos);
    r.g.caixas.clear();

    r.consulta();

    EXPECT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), u"5"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS").toString(), u"0"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS_RET").toString(), u"150"_s);
    // 199 gives no verdict: the document is asked by key, and as the authority does not hold
    // it, it goes back to be generated.
    EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(), u"6"_s);
    EXPECT_EQ(r.nota(chaves[1], "NFE_STATUS").toString(), u"3"_s);
    EXPECT_EQ(r.nota(chaves[1], "NFE_STATUS_RET").toString(), u"217"_s);
    EXPECT_TRUE(r.autoridade.requisicoes().last().mensagem.contains("<chNFe>" + chaves[1].toUtf8() +
                                                                    "</chNFe>"));
    // Printed: keeps '7' and 'S', gets the protocol.
    EXPECT_EQ(r.nota(chaves[2], "NFE_SITUACAO").toString(), u"7"_s);
    EXPECT_EQ(r.nota(chaves[2], "NFE_DANFE_IMPRESSO").toString(), u"S"_s);
    EXPECT_EQ(r.nota(chaves[2], "NFE_STATUS").toString(), u"0"_s);
    EXPECT_FALSE(r.nota(chaves[2], "NFE_PROTOCOLO_NFE").toString().isEmpty());

    const auto registros = r.registros();
    ASSERT_EQ(registros.size(), 3);
    EXPECT_EQ(registros[0].chave, chaves[0]);
    EXPECT_EQ(registros[0].tipo, u"O"_s);
    EXPECT_EQ(registros[1].chave, chaves[2]);
    EXPECT_EQ(registros[2].chave, chaves[1]);
    EXPECT_EQ(registros[2].tipo, u"E"_s);
    EXPECT_EQ(r.distribuicoes.size(), 2);
    EXPECT_TRUE(r.g.caixas.empty()) << r.g.caixas.texts().join(u"|"_s).toStdString();
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0007_"_s + recibo + u".xml"_s));
}

TEST(NFeBatchResult, KeyWithNoInvoiceNeverShowsThePreviousNumber)
{
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(2, &lancs);
    r.loteDe(u"0003"_s, lancs);
    // The second document of the batch no longer has its invoice.
    const QString desconhecida = chaves[1];
    r.g.exec("UPDATE NF_LANC SET NFE_CHAVEACESSO = NULL WHERE COD_LANC = ?", {lancs[1]});
    r.responde(resposta104({{chaves[0], 100}, {desconhecida, 110}}, r.digests));
    r.g.caixas.clear();
    QStringList geradas;
    r.geraDistribuicao = [&](TdmNFe &, int filial, const QString &chave, const QString &lote,
                             const QString &recibo, const QString &situacao) {
        geradas << QStringList{QString::number(filial), chave, lote, recibo, situacao}.join(u"|"_s);
    };

    r.consulta();

    // The installed distribution gets the calls.
    EXPECT_TRUE(r.distribuicoes.isEmpty());
    EXPECT_EQ(geradas,
              (QStringList{u"1|"_s + chaves[0] + u"|0003|"_s + kReciboQualquer + u"|0"_s,
                           u"1|"_s + desconhecida + u"|0003|"_s + kReciboQualquer + u"|2"_s}));

    const auto registros = r.registros();
    ASSERT_EQ(registros.size(), 2);
    EXPECT_FALSE(registros[0].nf.isNull());
    EXPECT_TRUE(registros[1].nf.isNull()) << registros[1].nf.toString().toStdString();
    EXPECT_EQ(registros[1].tipo, u"O"_s);
    EXPECT_EQ(r.g.caixas.texts(),
              QStringList{u"A NF  necessita ser cancelada no ERP-Morvic por motivo de Denegação "
                          "de Uso"_s});
    EXPECT_EQ(r.nota(chaves[0], "NFE_PROTOCOLO_NFE").toString(), u"135190000000001"_s);
}

TEST(NFeBatchResult, BatchNotProcessedStaysForTheNextQuery)
{
    struct Caso {
        int cStat;
        const char *linha; // empty: no line
    };
    const Caso casos[] = {{105, "ALERTA-Lote ainda não processado : 0005\rMotivo : "},
                          {106, "ALERTA-Lote não encontrado : 0005\rMotivo : "},
                          {223, "ALERTA-Lote rejeitado : 0005\rMotivo : "},
                          {225, "ALERTA-Lote rejeitado : 0005\rMotivo : "},
                          {108, ""}};
    Resultado r;
    r.instalaComponente();
    r.loteEnviado(u"0005"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cStat);
        RespostaRoteirizada resposta;
        resposta.cStat = c.cStat;
        r.autoridade.roteiro(QLatin1String(kRetAutorizacao), resposta);
        r.log.linhas.clear();

        r.consulta();

        QStringList esperado{u"Conectando no SEFAZ/SP .... "_s,
                             u"Final da conexão no SEFAZ/SP .... "_s};
        ASSERT_EQ(r.log.linhas.size(), *c.linha ? 3 : 2)
            << r.log.textos().join(u"|"_s).toStdString();
        if (*c.linha) {
            EXPECT_TRUE(r.log.linhas[2].texto.startsWith(QString::fromUtf8(c.linha)))
                << r.log.linhas[2].texto.toStdString();
            EXPECT_EQ(r.log.linhas[2].cor, Qt::black);
        }
        EXPECT_EQ(r.arquivosLote(),
                  (QStringList{u"LOTENV0005_"_s + kReciboQualquer + u".xml"_s,
                               u"RETLOTPRO0005_"_s + kReciboQualquer + u".xml"_s}));
        EXPECT_TRUE(le(r.pastaLote() + u"RETLOTPRO0005_"_s + kReciboQualquer + u".xml"_s)
                        .contains("<cStat>" + QByteArray::number(c.cStat) + "</cStat>"));
        EXPECT_EQ(r.g.dm.cdsLogConsRetorno.RecordCount(), 0);
    }
}

TEST(NFeBatchResult, FailedQueryIsLoggedAndTheNextBatchIsStillAsked)
{
    Resultado r;
    r.instalaComponente();
    r.loteEnviado(u"0001"_s, u"351000000000001"_s);
    r.loteEnviado(u"0002"_s, u"351000000000002"_s);
    RespostaRoteirizada falha;
    falha.tipo = RespostaRoteirizada::Tipo::HttpErro;
    falha.vezes = 1;
    r.autoridade.roteiro(QLatin1String(kRetAutorizacao), falha);

    r.consulta();

    const QStringList linhas = r.log.textos();
    ASSERT_EQ(linhas.size(), 6) << linhas.join(u"|"_s).toStdString();
    EXPECT_TRUE(linhas[2].startsWith(u"ERRO-Ao acessar o serviço de pesquisa de processamento "_s));
    EXPECT_GT(linhas[2].size(),
              u"ERRO-Ao acessar o serviço de pesquisa de processamento "_s.size());
    // The unknown receipt of the second batch: 106.
    EXPECT_TRUE(linhas[5].startsWith(u"ALERTA-Lote não encontrado : 0002"_s))
        << linhas[5].toStdString();
    EXPECT_EQ(r.autoridade.requisicoes().size(), 2);
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTENV0001_351000000000001.xml"_s));
    EXPECT_FALSE(r.arquivosLote().contains(u"RETLOTPRO0001_351000000000001.xml"_s));
}

TEST(NFeBatchResult, AnswerThatCannotBeReadEndsTheRunAndKeepsTheBatch)
{
    Resultado r;
    r.instalaComponente();
    r.loteEnviado(u"0009"_s);
    r.responde("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
               "<tpAmb>1</tpAmb><cStat></cStat><xMotivo>?</xMotivo></retConsReciNFe>");
    EXPECT_THROW(r.consulta(), ConversionError);
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTENV0009_"_s + kReciboQualquer + u".xml"_s));
}

TEST(NFeBatchResult, AnotherWorkstationRunningTheBranchStopsTheRun)
{
    Resultado r;
    r.instalaComponente();
    r.loteEnviado(u"0001"_s);
    auto outra = r.g.f.testDatabase().openAnother(u"estacao2"_s);
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    EXPECT_THROW(r.consulta(), Error);
    EXPECT_TRUE(r.autoridade.requisicoes().isEmpty());
}

TEST(NFeBatchResult, TrackingFailuresAreShownAndTheRunGoesOn)
{
    Resultado r;
    QList<int> pedidos;
    QList<int> lancs;
    const QStringList chaves = r.duasNotasDePedidos(pedidos, lancs);
    const int pedido0 = pedidos[0];
    ASSERT_GT(pedido0, 0);
    ASSERT_NE(pedido0, pedidos[1]);

    QStringList chamadas;
    r.trackingRoteirizado = true;
    r.tracking.integracaoUnileverAtiva = [](int empresa) { return empresa == 1; };
    r.tracking.existePedidoInfracommerce = [](int, int) { return true; };
    r.tracking.gravaPedidoTracking = [&](int, int pedido, int codigo) {
        chamadas << u"loja %1 %2"_s.arg(pedido).arg(codigo);
        throw Error(u"loja fora do ar"_s);
    };
    r.tracking.pedidoPossuiIntegrador = [](int, int, QString &flag) { flag = u"S"_s; };
    r.tracking.verificaSolicitacaoTracking = [](int, int, int &integrador) {
        integrador = 7;
        return true;
    };
    r.tracking.gravaTrackingIntegrador = [&](int, int pedido, int integrador, int codigo) {
        chamadas << u"integrador %1 %2 %3"_s.arg(pedido).arg(integrador).arg(codigo);
        throw Error(u"integrador recusou"_s);
    };
    r.loteDe(u"0011"_s, lancs);
    // The second one is rejected (a duplicate the authority does not hold): no tracking.
    r.responde(resposta104({{chaves[0], 100}, {chaves[1], 539}}, r.digests));
    r.g.caixas.clear();
    // No distribution folder: no distribution.
    r.g.exec("UPDATE NFE_PARAMETROS SET PATHXML_DISTRIBUICAONFE = ''");

    r.consulta();

    EXPECT_EQ(chamadas,
              (QStringList{u"loja %1 1"_s.arg(pedido0), u"integrador %1 7 1"_s.arg(pedido0)}));
    EXPECT_EQ(r.g.caixas.texts(),
              (QStringList{u"Ocorreu um Erro Tracking : \rMsg: loja fora do ar\rClasse: "
                           "tarvo::Error"_s,
                           u"Erro ao inserir o tracking do integrador! \rMsg.Original: "
                           "integrador recusou"_s}));
    EXPECT_EQ(r.g.caixas.last().icon, MessageIcon::Error);
    EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(), u"6"_s);
    EXPECT_EQ(r.registros().size(), 2);
    EXPECT_TRUE(r.distribuicoes.isEmpty());
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0011_"_s + kReciboQualquer + u".xml"_s));
}

TEST(NFeBatchResult, AnAuthorisedInvoiceRecordsItsOrdersTrackingThroughTheIntegrations)
{
    Resultado r;
    QList<int> pedidos;
    QList<int> lancs;
    const QStringList chaves = r.duasNotasDePedidos(pedidos, lancs);
    const int autorizado = pedidos[0];
    const int rejeitado = pedidos[1];
    ASSERT_GT(autorizado, 0);
    ASSERT_NE(autorizado, rejeitado);
    r.g.exec(
        "INSERT INTO INFRACOMMERCE_PARAM_UNILEVER (COD_EMP, INTEGRACAO_ATIVA) VALUES (1, 'S')");
    for (int pedido : {autorizado, rejeitado}) {
        r.g.exec("INSERT INTO INFRACOMMERCE_PEDIDO (COD_EMP, COD_PED) VALUES (1, ?)", {pedido});
        r.g.exec("UPDATE PV_PEDIDO SET PEDIDO_INTEGRADOR = 'S' WHERE COD_EMP = 1 AND COD_PED = ?",
                 {pedido});
        r.g.exec("INSERT INTO INTEGRADORES_PEDIDO_TRCK (COD_EMP, COD_PED, COD_INTEGRADOR,"
                 " SOLICITA_TRCK) VALUES (1, ?, 7, 'S')",
                 {pedido});
    }
    r.loteDe(u"0011"_s, lancs);
    r.responde(resposta104({{chaves[0], 100}, {chaves[1], 539}}, r.digests));
    r.g.caixas.clear();
    r.g.exec("UPDATE NFE_PARAMETROS SET PATHXML_DISTRIBUICAONFE = ''");

    r.consulta();

    // Only the authorised invoice's order gets "invoiced" (1), for the shop and for its
    // integrator, waiting to be sent.
    auto linhas = [&](const char *sql) {
        QStringList out;
        QSqlQuery q = r.g.f.db().exec(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString().trimmed();
            out << campos.join(u' ');
        }
        return out;
    };
    EXPECT_EQ(linhas("SELECT COD_EMP, COD_PED, COD_TRACKING, ENVIADO FROM PV_PEDIDO_TRACKING"),
              QStringList{u"1 %1 1 N"_s.arg(autorizado)});
    EXPECT_EQ(linhas("SELECT COD_EMP, COD_PED, COD_TRACKING, COD_INTEGRADOR, TIPO, INTEGRADO"
                     " FROM INTEGRADORES_TRCK"),
              QStringList{u"1 %1 1 7 I N"_s.arg(autorizado)});
    EXPECT_TRUE(r.g.caixas.empty()) << r.g.caixas.texts().join(u'|').toStdString();
}

TEST(NFeBatchResult, ReceiptAnswerBinding)
{
    xml::XmlDocument doc = xml::loadXml(resposta104({{u"3524"_s, 100}, {u"3525"_s, 204}}));
    const TXMLRetConsReciNFeType ret = GetRetConsReciNFeBinding(doc);
    EXPECT_EQ(ret.cStat(), 104);
    EXPECT_EQ(ret.xMotivo(), u"Lote processado"_s);
    ASSERT_EQ(ret.protNFe().count(), 2);
    const TXMLInfProtType inf = ret.protNFe().item(1).infProt();
    EXPECT_EQ(inf.chNFe(), u"3525"_s);
    EXPECT_EQ(inf.cStat(), 204);
    EXPECT_EQ(inf.nProt(), u"135190000000002"_s);
    EXPECT_EQ(inf.dhRecbto(), u"2019-05-06T10:11:12-03:00"_s);
    EXPECT_TRUE(inf.XML().startsWith(u"<infProt"_s) && inf.XML().contains(u">3525</chNFe>"_s))
        << inf.XML().toStdString();
    EXPECT_THROW(ret.protNFe().item(2), Error);

    for (const char *cStat : {"", "abc"}) {
        xml::XmlDocument vazio = xml::loadXml(
            QByteArray("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cStat>") +
            cStat + "</cStat></retConsReciNFe>");
        EXPECT_THROW(GetRetConsReciNFeBinding(vazio).cStat(), ConversionError) << cStat;
    }
    xml::XmlDocument outro =
        xml::loadXml(QByteArray("<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"));
    EXPECT_THROW(GetRetConsReciNFeBinding(outro), Error);
}

TEST(NFeBatchResult, ReceiptAnswerHeaderAndEmptyBatches)
{
    xml::XmlDocument doc = xml::loadXml(resposta104({{u"3524"_s, 100}}));
    const TXMLRetConsReciNFeType ret = GetRetConsReciNFeBinding(doc);
    EXPECT_EQ(ret.versao(), u"4.00"_s);
    EXPECT_EQ(ret.tpAmb(), 1);
    EXPECT_EQ(ret.verAplic(), u"SP_NFE_PL009_V4"_s);
    EXPECT_EQ(ret.nRec(), u"351000000000001"_s); // 15 digits, read back unchanged
    EXPECT_EQ(ret.cUF(), 35);
    const TXMLProtNFeType prot = ret.protNFe().item(0);
    EXPECT_EQ(prot.versao(), u"4.00"_s);
    EXPECT_EQ(prot.infProt().tpAmb(), 1);
    EXPECT_EQ(prot.infProt().digVal(), u"x"_s);

    // Not processed yet (105) or not found (106): no protocol at all.
    for (const char *cStat : {"105", "106"}) {
        xml::XmlDocument semLote = xml::loadXml(
            QByteArray("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                       "versao=\"4.00\"><nRec>351000000000002</nRec><cStat>") +
            cStat + "</cStat><xMotivo>Lote em processamento</xMotivo></retConsReciNFe>");
        const TXMLRetConsReciNFeType vazio = GetRetConsReciNFeBinding(semLote);
        EXPECT_EQ(vazio.protNFe().count(), 0) << cStat;
        EXPECT_EQ(vazio.cStat(), QByteArray(cStat).toInt());
    }
}

TEST(NFeBatchResult, ReceiptAnswerWrittenThroughSetters)
{
    xml::XmlDocument doc;
    const TXMLRetConsReciNFeType ret = GetRetConsReciNFeBinding(doc);
    ret.setVersao(u"4.00"_s);
    ret.setTpAmb(2);
    ret.setNRec(u"351000000000099"_s);
    ret.setCStat(104);
    ret.setXMotivo(u"Lote processado"_s);
    ret.setCUF(35);
    const TXMLProtNFeType segunda = ret.protNFe().add();
    segunda.infProt().setChNFe(u"B"_s);
    const TXMLProtNFeType primeira = ret.protNFe().insert(0);
    primeira.setVersao(u"4.00"_s);
    primeira.infProt().setChNFe(u"A"_s);
    primeira.infProt().setCStat(100);
    primeira.infProt().setNProt(u"135190000000001"_s);

    xml::XmlDocument relido = xml::loadXml(doc.serialize());
    const TXMLRetConsReciNFeType lido = GetRetConsReciNFeBinding(relido);
    EXPECT_EQ(lido.nRec(), u"351000000000099"_s);
    EXPECT_EQ(lido.tpAmb(), 2);
    EXPECT_EQ(lido.cStat(), 104);
    EXPECT_EQ(lido.cUF(), 35);
    ASSERT_EQ(lido.protNFe().count(), 2);
    EXPECT_EQ(lido.protNFe().item(0).infProt().chNFe(), u"A"_s);
    EXPECT_EQ(lido.protNFe().item(0).infProt().cStat(), 100);
    EXPECT_EQ(lido.protNFe().item(0).infProt().nProt(), u"135190000000001"_s);
    EXPECT_EQ(lido.protNFe().item(1).infProt().chNFe(), u"B"_s);
}

TEST(NFeBatchResult, DanfePrintedMeanwhileOnAnotherWorkstationIsKept)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two workstations need PostgreSQL";
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(1, &lancs);
    r.loteDe(u"0001"_s, lancs);
    r.responde(resposta104({{chaves[0], 100}}, r.digests));
    const int processo = r.g.f.db().scalar(u"SELECT pg_backend_pid()"_s).toInt();

    // The other workstation prints the DANFE and has not committed yet when the result comes;
    // it commits once the result run waits for its rows.
    std::atomic<bool> impressa{false};
    std::atomic<bool> esperou{false};
    std::thread impressao([&] {
        auto estacao = r.g.f.testDatabase().openAnother(u"impressao"_s);
        auto vigia = r.g.f.testDatabase().openAnother(u"vigia"_s);
        db::Transaction tx(*estacao);
        estacao->exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '7', NFE_DANFE_IMPRESSO = 'S' "
                      "WHERE NFE_CHAVEACESSO = ?"_s,
                      {chaves[0]});
        impressa = true;
        for (int i = 0; i < 6000 && !esperou; ++i) {
            esperou = vigia
                          ->scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? "
                                   "AND wait_event_type = 'Lock'"_s,
                                   {processo})
                          .toInt() > 0;
            if (!esperou)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        tx.commit();
    });
    while (!impressa)
        std::this_thread::yield();

    r.consulta();
    impressao.join();

    EXPECT_TRUE(esperou);
    EXPECT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), u"7"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_DANFE_IMPRESSO").toString(), u"S"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS").toString(), u"0"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS_RET").toString(), u"100"_s);
}

TEST(NFeBatchResult, ConsultarActionSetsTheStepFlagOnlyWhenTheRunEnds)
{
    Resultado r;
    r.instalaComponente();
    r.loteEnviado(u"0001"_s);
    RespostaRoteirizada resposta;
    resposta.cStat = 105;
    r.autoridade.roteiro(QLatin1String(kRetAutorizacao), resposta);
    ValoresNFe valores;
    {
        ResultadoLoteNFe resultado(r.g.dm, r.log);
        EXPECT_TRUE(ConsultaRetornoNFe(r.g.dm, valores, resultado, 1, 1));
    }
    EXPECT_EQ(valores.EtapaNFe, u"I"_s);
    EXPECT_EQ(r.log.linhas.size(), 3);

    valores.EtapaNFe.clear();
    r.g.caixas.clear();
    auto outra = r.g.f.testDatabase().openAnother(u"estacao2"_s);
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    ResultadoLoteNFe resultado(r.g.dm, r.log);
    EXPECT_FALSE(ConsultaRetornoNFe(r.g.dm, valores, resultado, 1, 1));
    EXPECT_TRUE(valores.EtapaNFe.isEmpty());
    ASSERT_EQ(r.g.caixas.count(), 1);
    EXPECT_EQ(r.g.caixas.last().icon, MessageIcon::Error);
}

TEST(NFeBatchResult, AnAuthorisedInvoiceKeepsItsProtocolWhenALaterBatchAnswersDuplicate)
{
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(1, &lancs);
    r.enviaLote(u"0001"_s, lancs);
    r.consulta();
    ASSERT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), u"5"_s);
    const QVariant protocolo = r.nota(chaves[0], "NFE_PROTOCOLO_NFE");
    const QVariant data = r.nota(chaves[0], "NFE_DATA_PROTOCOLO_NFE");

    // The same document answered 539 by a later batch.
    const QString recibo = r.enviaLote(u"0002"_s, lancs);
    RespostaRoteirizada duplicidade;
    duplicidade.veredictos = {{chaves[0], 539}};
    r.autoridade.roteiro(QLatin1String(kRetAutorizacao), duplicidade);
    r.log.linhas.clear();
    r.consulta();

    EXPECT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), u"5"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS").toString(), u"0"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS_RET").toString(), u"100"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_PROTOCOLO_NFE"), protocolo);
    EXPECT_EQ(r.nota(chaves[0], "NFE_DATA_PROTOCOLO_NFE"), data);
    EXPECT_TRUE(r.chavesConsultadas().isEmpty());
    EXPECT_EQ(r.log.textos()
                  .filter(u"ALERTA-NF-e já autorizada, retorno 539 ignorado : "_s + chaves[0])
                  .size(),
              1)
        << r.log.textos().join(u"|"_s).toStdString();
    EXPECT_EQ(r.g.dm.cdsLogConsRetorno.RecordCount(), 0);
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0002_"_s + recibo + u".xml"_s));
}

TEST(NFeBatchResult, ADuplicateIsAskedByKeyAndOnlyOneTheAuthorityLacksGoesBack)
{
    struct Caso {
        const char *nome;
        bool autoridadeTem; // the first sending was authorised, its answer lost
        const char *situacao, *status, *ret;
    };
    const Caso casos[] = {{"autorizada antes", true, "5", "0", "100"},
                          {"desconhecida", false, "6", "3", "204"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Resultado r;
        r.distribuicaoReal = true;
        QDir().mkpath(r.g.pasta.path() + u"/distribuicao"_s);
        QList<int> lancs;
        const QStringList chaves = r.notas(1, &lancs);
        QString nProt;
        if (c.autoridadeTem) {
            const QString primeiro = r.enviaLote(u"0001"_s, lancs);
            nProt = nProtDe(r.respostaDoRecibo(primeiro));
            ASSERT_FALSE(nProt.isEmpty());
            QFile::remove(r.pastaLote() + u"LOTENV0001_"_s + primeiro + u".xml"_s);
        } else {
            RespostaRoteirizada duplicidade;
            duplicidade.veredictos = {{chaves[0], 204}};
            r.autoridade.roteiro(QLatin1String(kRetAutorizacao), duplicidade);
        }
        // Sent again: the authority answers 204 when it holds the key.
        const QString recibo = r.enviaLote(u"0002"_s, lancs);

        r.consulta();

        EXPECT_EQ(r.chavesConsultadas(), QStringList{chaves[0]});
        EXPECT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), QLatin1String(c.situacao));
        EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS").toString(), QLatin1String(c.status));
        EXPECT_EQ(r.nota(chaves[0], "NFE_STATUS_RET").toString(), QLatin1String(c.ret));
        EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0002_"_s + recibo + u".xml"_s));
        const QString distribuicao =
            r.g.pasta.path() + u"/distribuicao/DISTR_NFE_"_s + chaves[0] + u".xml"_s;
        if (c.autoridadeTem) {
            EXPECT_EQ(r.nota(chaves[0], "NFE_PROTOCOLO_NFE").toString(), nProt);
            // The nfeProc carries the authorisation the query gave, not the 204.
            const QByteArray proc = le(distribuicao);
            EXPECT_TRUE(proc.contains("<nProt>" + nProt.toUtf8() + "</nProt>")) << proc.data();
            EXPECT_TRUE(proc.contains("<cStat>100</cStat>"));
            EXPECT_FALSE(proc.contains("<cStat>204</cStat>"));
            xml::XmlDocument doc = xml::loadXml(proc);
            const QList<SignatureCheck> assinaturas = checkSignatures(doc.handle());
            ASSERT_EQ(assinaturas.size(), 1);
            EXPECT_TRUE(assinaturas[0].valid) << assinaturas[0].problem.toStdString();
        } else {
            EXPECT_TRUE(r.nota(chaves[0], "NFE_PROTOCOLO_NFE").isNull());
            EXPECT_FALSE(QFile::exists(distribuicao));
            ASSERT_EQ(r.registros().size(), 1);
            EXPECT_EQ(r.registros()[0].tipo, u"E"_s);
        }
    }
}

TEST(NFeBatchResult, ADocumentMissingFromAProcessedBatchIsAskedByKey)
{
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(3, &lancs);
    const QString recibo = r.enviaLote(u"0001"_s, lancs);
    QString resposta = r.respostaDoRecibo(recibo);
    const QStringList protocolos = protocolosDe(resposta);
    ASSERT_EQ(protocolos.size(), 3);
    resposta.remove(protocolos[1]);
    r.responde(resposta.toUtf8());

    r.consulta();

    EXPECT_EQ(r.chavesConsultadas(), QStringList{chaves[1]});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.nota(chaves[i], "NFE_SITUACAO").toString(), u"5"_s);
        EXPECT_EQ(r.nota(chaves[i], "NFE_PROTOCOLO_NFE").toString(), nProtDe(protocolos[i]));
    }
    EXPECT_EQ(r.registros().size(), 3);
    EXPECT_EQ(r.distribuicoes.size(), 3);
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0001_"_s + recibo + u".xml"_s));
}

TEST(NFeBatchResult, ABadProtocolIsLoggedAndSkippedAndNeverStopsTheOthers)
{
    // What is done to the 2nd of three protocols of the first batch.
    struct Caso {
        const char *nome;
        std::function<QString(const QString &protocolo)> altera;
        const char *linha; // the start of the line that names it
        bool nomeiaChave;  // the line gives the document's key
    };
    const Caso casos[] = {
        {"sem cStat",
         [](QString p) { return p.remove(QRegularExpression(u"<cStat>[^<]*</cStat>"_s)); },
         "ALERTA-Protocolo 2 do lote 0001 ignorado, não pôde ser lido : ", true},
        {"cStat abc",
         [](QString p) {
             return p.replace(QRegularExpression(u"<cStat>[^<]*</cStat>"_s),
                              u"<cStat>abc</cStat>"_s);
         },
         "ALERTA-Protocolo 2 do lote 0001 ignorado, não pôde ser lido : ", true},
        {"sem infProt",
         [](QString p) { return p.remove(QRegularExpression(u"<infProt>.*</infProt>"_s)); },
         "ALERTA-Protocolo 2 do lote 0001 ignorado, não pôde ser lido : ", false},
        {"digVal diferente",
         [](QString p) {
             return p.replace(QRegularExpression(u"<digVal>[^<]*</digVal>"_s),
                              u"<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>"_s);
         },
         "ALERTA-Protocolo ignorado, o digVal difere do DigestValue da NF-e : ", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Resultado r;
        QList<int> lancs;
        const QStringList chaves = r.notas(4, &lancs);
        const QString recibo = r.enviaLote(u"0001"_s, lancs.mid(0, 3));
        const QString segundo = r.enviaLote(u"0002"_s, lancs.mid(3));
        QString resposta = r.respostaDoRecibo(recibo);
        const QStringList protocolos = protocolosDe(resposta);
        ASSERT_EQ(protocolos.size(), 3);
        // A protocol of a key outside the batch, too.
        QString alheio = protocolos[0];
        alheio.replace(chaves[0], kChaveAlheia);
        resposta.replace(protocolos[1], c.altera(protocolos[1]) + alheio);
        r.responde(resposta.toUtf8(), 1);

        r.consulta();

        const QStringList linhas = r.log.textos();
        EXPECT_EQ(linhas.filter(QString::fromUtf8(c.linha)).size(), 1)
            << linhas.join(u"|"_s).toStdString();
        if (c.nomeiaChave) {
            EXPECT_TRUE(linhas.filter(QString::fromUtf8(c.linha)).value(0).contains(chaves[1]));
        }
        EXPECT_TRUE(linhas.contains(u"ALERTA-Protocolo ignorado, a chave não é do lote 0001 : "_s +
                                    kChaveAlheia))
            << linhas.join(u"|"_s).toStdString();
        // The 1st and 3rd from the answer; the 2nd from the query by key.
        for (int i : {0, 2}) {
            EXPECT_EQ(r.nota(chaves[i], "NFE_SITUACAO").toString(), u"5"_s) << i;
            EXPECT_EQ(r.nota(chaves[i], "NFE_PROTOCOLO_NFE").toString(), nProtDe(protocolos[i]));
        }
        EXPECT_EQ(r.chavesConsultadas(), QStringList{chaves[1]});
        EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(), u"5"_s);
        EXPECT_EQ(r.nota(chaves[1], "NFE_PROTOCOLO_NFE").toString(), nProtDe(protocolos[1]));
        // The next batch is still asked.
        EXPECT_EQ(r.nota(chaves[3], "NFE_SITUACAO").toString(), u"5"_s);
        EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0001_"_s + recibo + u".xml"_s));
        EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0002_"_s + segundo + u".xml"_s));
        // Only the batches' documents reach the distribution.
        EXPECT_EQ(r.distribuicoes.size(), 4);
    }
}

TEST(NFeBatchResult, ADocumentTheQueryCannotSettleKeepsTheBatchForTheNextRun)
{
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(2, &lancs);
    const QString recibo = r.enviaLote(u"0001"_s, lancs);
    QString resposta = r.respostaDoRecibo(recibo);
    const QStringList protocolos = protocolosDe(resposta);
    resposta.remove(protocolos[1]);
    r.responde(resposta.toUtf8());
    RespostaRoteirizada foraDoAr;
    foraDoAr.tipo = RespostaRoteirizada::Tipo::HttpErro;
    foraDoAr.vezes = 1;
    r.autoridade.roteiro(QLatin1String(kConsultaProtocolo), foraDoAr);

    r.consulta();

    EXPECT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), u"5"_s);
    EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(), u"4"_s);
    const QStringList linhas = r.log.textos();
    EXPECT_EQ(linhas.filter(u"ERRO-Ao consultar o protocolo da NF-e "_s + chaves[1]).size(), 1)
        << linhas.join(u"|"_s).toStdString();
    EXPECT_TRUE(linhas.contains(
        u"ALERTA-Lote 0001 mantido para nova consulta, NF-e sem resultado : "_s + chaves[1]));
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTENV0001_"_s + recibo + u".xml"_s));

    // The next run asks again: the authorised one stays as it is, the other is settled.
    r.log.linhas.clear();
    r.consulta();
    EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(), u"5"_s);
    EXPECT_EQ(r.nota(chaves[0], "NFE_PROTOCOLO_NFE").toString(), nProtDe(protocolos[0]));
    EXPECT_TRUE(r.log.textos().filter(u"ALERTA-NF-e já"_s).isEmpty())
        << r.log.textos().join(u"|"_s).toStdString();
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0001_"_s + recibo + u".xml"_s));
}

TEST(NFeBatchResult, AnAnswerWithMoreProtocolsThanABatchHoldsIsRefused)
{
    Resultado r;
    QList<int> lancs;
    const QStringList chaves = r.notas(1, &lancs);
    r.loteDe(u"0001"_s, lancs);
    QList<QPair<QString, int>> documentos{{chaves[0], 100}};
    for (int i = 0; i < 50; ++i)
        documentos << qMakePair(kChaveAlheia, 100);
    r.responde(resposta104(documentos, r.digests));

    r.consulta();

    EXPECT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), u"4"_s);
    EXPECT_TRUE(r.nota(chaves[0], "NFE_STATUS_RET").isNull());
    EXPECT_TRUE(r.log.textos().contains(
        u"ERRO-Retorno malformado do lote 0001 : 51 protocolos, o lote tem no máximo 50"_s))
        << r.log.textos().join(u"|"_s).toStdString();
    EXPECT_EQ(r.g.dm.cdsLogConsRetorno.RecordCount(), 0);
    EXPECT_TRUE(r.chavesConsultadas().isEmpty());
    EXPECT_TRUE(r.arquivosLote().contains(u"LOTENV0001_"_s + kReciboQualquer + u".xml"_s));
}

TEST(NFeBatchResult, ADocumentWhoseResultCannotBeWrittenIsLoggedAndTheOthersAreRecorded)
{
    enum class Recusa { Linha, Arquivo };
    for (const Recusa recusa : {Recusa::Linha, Recusa::Arquivo}) {
        SCOPED_TRACE(recusa == Recusa::Linha ? "the invoice's row" : "the distribution file");
        Resultado r;
        QList<int> lancs;
        const QStringList chaves = r.notas(3, &lancs);
        const QString recibo = r.enviaLote(u"0042"_s, lancs);
        RespostaRoteirizada veredictos;
        veredictos.veredictos = {{chaves[0], 100}, {chaves[1], 100}, {chaves[2], 100}};
        r.autoridade.roteiro(QLatin1String(kRetAutorizacao), veredictos);
        db::Database &db = r.g.f.db();
        if (recusa == Recusa::Linha) {
            r.g.exec("UPDATE NF_LANC SET NFE_MOTIVO_RET = 'RECUSAR' WHERE COD_LANC = ?",
                     {lancs[1]});
            if (tarvo::testing::TestDatabase::onPostgres()) {
                db.exec(u"CREATE FUNCTION recusa_resultado() RETURNS trigger AS $$ BEGIN RAISE "
                        "EXCEPTION 'resultado recusado'; END $$ LANGUAGE plpgsql"_s);
                db.exec(u"CREATE TRIGGER recusa_resultado BEFORE UPDATE OF NFE_STATUS_RET ON "
                        "NF_LANC FOR EACH ROW WHEN (OLD.NFE_MOTIVO_RET = 'RECUSAR') EXECUTE "
                        "FUNCTION recusa_resultado()"_s);
            } else {
                db.exec(u"CREATE TRIGGER recusa_resultado BEFORE UPDATE OF NFE_STATUS_RET ON "
                        "NF_LANC WHEN OLD.NFE_MOTIVO_RET = 'RECUSAR' BEGIN SELECT "
                        "RAISE(ABORT, 'resultado recusado'); END"_s);
            }
        }
        QStringList distribuidas;
        const auto roda = [&] {
            CarregaParametrosNFe(r.g.dm, 1);
            ResultadoLoteNFe resultado(r.g.dm, r.log);
            resultado.geraDistribuicao = [&](TdmNFe &, int, const QString &chave, const QString &,
                                             const QString &, const QString &) {
                if (recusa == Recusa::Arquivo && chave == chaves[1])
                    throw Error(u"disco cheio"_s);
                distribuidas << chave;
            };
            ValoresNFe valores;
            const bool terminou = ConsultaRetornoNFe(r.g.dm, valores, resultado, 1, 1);
            EXPECT_EQ(terminou, resultado.falhas().isEmpty());
            return resultado.falhas();
        };
        r.g.caixas.clear();

        EXPECT_EQ(roda(), QStringList{chaves[1]});

        EXPECT_EQ(r.nota(chaves[0], "NFE_SITUACAO").toString(), u"5"_s);
        EXPECT_EQ(r.nota(chaves[2], "NFE_SITUACAO").toString(), u"5"_s);
        EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(),
                  recusa == Recusa::Linha ? u"4"_s : u"5"_s);
        EXPECT_EQ(distribuidas, (QStringList{chaves[0], chaves[2]}));
        const QStringList erros =
            r.log.textos().filter(u"ERRO-Não foi possível gravar o resultado da NF-e "_s +
                                  chaves[1] + u" do lote 0042 : "_s);
        ASSERT_EQ(erros.size(), 1) << r.log.textos().join(u'\n').toStdString();
        EXPECT_TRUE(
            erros[0].contains(recusa == Recusa::Linha ? u"resultado recusado"_s : u"disco cheio"_s))
            << erros[0].toStdString();
        // Shown as the run's failure, and the batch kept for the next run.
        ASSERT_EQ(r.g.caixas.count(), 1);
        EXPECT_EQ(r.g.caixas.last().icon, MessageIcon::Error);
        EXPECT_EQ(r.g.caixas.last().text, u"Não foi possível gravar o resultado da(s) NF-e "_s +
                                              chaves[1] +
                                              u". O lote fica para a próxima consulta."_s);
        EXPECT_TRUE(r.arquivosLote().contains(u"LOTENV0042_"_s + recibo + u".xml"_s));

        if (recusa == Recusa::Linha) {
            db.exec(u"DROP TRIGGER recusa_resultado"_s +
                    (tarvo::testing::TestDatabase::onPostgres() ? u" ON NF_LANC"_s : QString()));
            r.g.caixas.clear();
            distribuidas.clear();
            EXPECT_TRUE(roda().isEmpty());
            EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(), u"5"_s);
            EXPECT_EQ(distribuidas, QStringList{chaves[1]});
            EXPECT_TRUE(r.g.caixas.empty());
            EXPECT_TRUE(r.arquivosLote().contains(u"LOTPRO0042_"_s + recibo + u".xml"_s));
        }
    }
}

// An authorisation is kept by its number and moment, a denial by its moment: a protocol without
// them is logged naming the element and the invoice is not recorded as authorised or denied;
// the batch's other documents are.
TEST(NFeBatchResult, AVerdictWithoutItsProtocolNumberOrMomentIsNotRecorded)
{
    const auto sem = [](const char *elemento) {
        return [elemento](QString p) {
            return p.remove(QRegularExpression(u"<%1>[^<]*</%1>"_s.arg(QLatin1String(elemento))));
        };
    };
    const auto troca = [](const char *elemento, const char *texto) {
        return [elemento, texto](QString p) {
            const QString e = QLatin1String(elemento);
            return p.replace(QRegularExpression(u"<%1>[^<]*</%1>"_s.arg(e)),
                             u"<%1>%2</%1>"_s.arg(e, QString::fromUtf8(texto)));
        };
    };
    struct Caso {
        const char *nome;
        std::function<QString(const QString &protocolo)> altera;
        const char *motivo;
    };
    const Caso casos[] = {
        {"authorised without nProt", sem("nProt"),
         "o protocolo de autorização não tem o elemento nProt"},
        {"authorised with a blank nProt", troca("nProt", " "),
         "o protocolo de autorização não tem o elemento nProt"},
        {"authorised without dhRecbto", sem("dhRecbto"), "o protocolo não tem o elemento dhRecbto"},
        {"authorised at no moment", troca("dhRecbto", "2019-05-32T10:11:12-03:00"),
         "o elemento dhRecbto do protocolo não é uma data e hora: \"2019-05-32T10:11:12-03:00\""},
        {"denied without dhRecbto",
         [sem, troca](const QString &p) { return sem("dhRecbto")(troca("cStat", "110")(p)); },
         "o protocolo não tem o elemento dhRecbto"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Resultado r;
        QList<int> lancs;
        const QStringList chaves = r.notas(3, &lancs);
        const QString recibo = r.enviaLote(u"0001"_s, lancs);
        QString resposta = r.respostaDoRecibo(recibo);
        const QStringList protocolos = protocolosDe(resposta);
        ASSERT_EQ(protocolos.size(), 3);
        const QString situacaoAntes = r.nota(chaves[1], "NFE_SITUACAO").toString();
        resposta.replace(protocolos[1], c.altera(protocolos[1]));
        r.responde(resposta.toUtf8());

        // The run ends saying the batch stays for the next query.
        QString fim;
        try {
            r.consulta();
        } catch (const Error &e) {
            fim = e.message();
        }
        EXPECT_EQ(fim, u"Não foi possível gravar o resultado da(s) NF-e "_s + chaves[1] +
                           u". O lote fica para a próxima consulta."_s);
        const QStringList erros =
            r.log.textos().filter(u"ERRO-Não foi possível gravar o resultado da NF-e "_s +
                                  chaves[1] + u" do lote 0001 : "_s + QString::fromUtf8(c.motivo));
        EXPECT_EQ(erros.size(), 1) << r.log.textos().join(u'\n').toStdString();
        EXPECT_EQ(r.nota(chaves[1], "NFE_SITUACAO").toString(), situacaoAntes);
        EXPECT_TRUE(r.nota(chaves[1], "NFE_PROTOCOLO_NFE").toString().isEmpty());
        for (int i : {0, 2}) {
            EXPECT_EQ(r.nota(chaves[i], "NFE_SITUACAO").toString(), u"5"_s) << i;
            EXPECT_EQ(r.nota(chaves[i], "NFE_PROTOCOLO_NFE").toString(), nProtDe(protocolos[i]));
            EXPECT_FALSE(r.nota(chaves[i], "NFE_DATA_PROTOCOLO_NFE").isNull()) << i;
        }
    }
}
