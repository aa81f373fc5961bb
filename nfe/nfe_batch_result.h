#pragma once

// The result of the batches the tax authority received: for every "LOTENV" batch of the branch
// the processing result is asked by its receipt, kept as "RETLOTPRO" + batch + "_" + receipt +
// ".xml", and each document's outcome written to its invoice (authorised, denied or rejected)
// and to the result log cdsLogConsRetorno; a processed batch (104) becomes "LOTPRO". Authorised
// and denied documents go to the distribution file, authorised ones also to the order tracking
// of the e-commerce integrations.

#include "nfe/nfe_distribution.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::nfe {

class LogResultadoNFe;
class TdmNFe;

// The distribution file of one document (branch, key, batch, receipt, situation "0" authorised
// or "2" denied).
using GeraDistribuicaoNFeFn =
    std::function<void(TdmNFe &dm, int filial, const QString &chave, const QString &lote,
                       const QString &recibo, const QString &situacao)>;

struct ChamadaDistribuicaoNFe {
    int filial = 0;
    QString chave, lote, recibo, situacao;
};

// The order tracking an authorised document records; replaceable so a caller can run the step
// without the integrations.
struct TrackingPedidoNFe {
    std::function<bool(int empresa)> integracaoUnileverAtiva;
    std::function<bool(int empresa, int pedido)> existePedidoInfracommerce;
    std::function<void(int empresa, int pedido, int codTracking)> gravaPedidoTracking;
    std::function<void(int empresa, int pedido, QString &flag)> pedidoPossuiIntegrador;
    std::function<bool(int empresa, int pedido, int &integrador)> verificaSolicitacaoTracking;
    std::function<void(int empresa, int pedido, int integrador, int codTracking)>
        gravaTrackingIntegrador;
};

class ResultadoLoteNFe {
public:
    // The tracking starts as the sales order routines and the integrators' module on the
    // module's connection, the distribution as GeraDistribuicaoNFe with `opcoesDistribuicao`.
    ResultadoLoteNFe(TdmNFe &dm, LogResultadoNFe &log);
    // The default distribution refers to this run's options.
    ResultadoLoteNFe(const ResultadoLoteNFe &) = delete;
    ResultadoLoteNFe &operator=(const ResultadoLoteNFe &) = delete;

    // The distribution file of a document. When emptied, each call is kept in `distribuicoes`
    // instead.
    GeraDistribuicaoNFeFn geraDistribuicao;
    QList<ChamadaDistribuicaoNFe> distribuicoes;
    // What the default distribution is told: the batch return window sets janelaRetorno (and
    // the session's contingency time) for the runs it starts.
    OpcoesDistribuicaoNFe opcoesDistribuicao;

    TrackingPedidoNFe tracking;

    // What the run has to tell (a denied invoice to be cancelled, kind "I"; a tracking row that
    // could not be written, kind "E"), in order, for the window to show once the run is over.
    struct Aviso {
        QString texto;
        QString tipo;
    };
    QList<Aviso> avisos;

    // The run for the branch, on the parameters CarregaParametrosNFe made current. Holds the
    // branch's NF-e step lock (throws Error when another workstation holds it). A failing
    // component call, an answer that cannot be written or read or a batch file that cannot be
    // moved ends the run with the error; the batches not yet reached stay as they are. A
    // document whose result cannot be written (its invoice's row or its distribution file) is
    // logged with its key and the run goes on with the others; its batch stays "LOTENV", and
    // once every batch is done the run throws Error naming those keys (kept in falhas()).
    //
    // In a processed batch (104) a protocol is taken only for a key of the batch file whose
    // digVal is the DigestValue of the signed document stored for it ("NFEL" + batch + "_" +
    // key + ".xml"); any other, or one that cannot be read, is logged and skipped. An answer
    // with more protocols than a batch holds is refused whole. An invoice already authorised
    // (5 or 7 with its protocol) or denied (8) is never changed: a later answer for it is
    // logged and skipped. A duplicate (204, 539), a document with no protocol taken and one
    // whose code gives no verdict are asked by key (NFeConsultaProtocolo4): the authority's
    // authorisation or denial is recorded, and only a document it does not hold (217) goes
    // back to be generated, as a rejection. While a document of the batch is left without a
    // verdict the batch file stays "LOTENV" and the next run asks again. An authorisation
    // without its nProt or a readable dhRecbto, or a denial without a readable dhRecbto, is not
    // recorded: it is logged naming the element and counts as a document not written.
    void ConsultaProcessamentoLoteNFe(int empresa, int filial);

    // One protocol as the answer gives it; infProt is kept only when it came from the query
    // by key (the distribution reads the others from the batch answer).
    struct ProtocoloNFe {
        QString chave, dhRecbto, nProt, xMotivo, digVal;
        int cStat = 0;
        QByteArray infProt;
    };

    // Whether an invoice of the key is already final, and how.
    enum class Final { Nao, Autorizada, Denegada };

    // The keys whose result the last run could not write.
    const QStringList &falhas() const { return falhas_; }

private:
    struct ServicoConsulta;
    Final estadoDaNota(const QString &chave);
    void logIgnorado(const ProtocoloNFe &p, Final estado);
    // False when the run must go on to the next batch without moving this one.
    bool processaLoteProcessado(int empresa, int filial, const QString &lote, const QString &recibo,
                                const QString &arquivoLote, const ServicoConsulta &servico,
                                const QList<ProtocoloNFe> &lidos);
    bool consultaChave(int empresa, int filial, const QString &lote, const QString &recibo,
                       const ServicoConsulta &servico, const QString &chave, const QString &digest,
                       const ProtocoloNFe *recusa);
    // False, with the failure logged and the key kept, when the result could not be written.
    bool processaDocumento(int empresa, int filial, const QString &lote, const QString &recibo,
                           const ProtocoloNFe &p);
    void gravaDocumento(int empresa, int filial, const QString &lote, const QString &recibo,
                        const ProtocoloNFe &p);
    void registraTracking(int empresa, const QString &chave);

    TdmNFe &dm_;
    LogResultadoNFe &log_;
    // The protocol from the query by key that the distribution being written takes.
    const ProtocoloNFe *protocoloConsulta_ = nullptr;
    QStringList falhas_;
};

// The run with the default distribution and tracking; what it has to tell, for the caller to
// show.
QList<ResultadoLoteNFe::Aviso> ConsultaProcessamentoLoteNFe(TdmNFe &dm, LogResultadoNFe &log,
                                                            int empresa, int filial);

// Whether NF_LANC has the key with situation '7' and the DANFE printed ('S') (adoqrySelect).
bool VerificaDANFEImpresso(TdmNFe &dm, const QString &chave);

// The result window's log choice (rdgLogConsRetorno: 0 "Erros", 1 "Validados", 2 "Ambos") as the
// letter of Tipo it shows: "E", "O", or empty for all.
QString RetornaFiltroLogConsultaRetorno(int itemIndex);

// Shows only the rows of cdsLogConsRetorno (or a dataset like it) of that letter; all when empty.
void FiltraLogConsultaRetorno(db::Dataset &log, const QString &letra);

} // namespace tarvo::nfe
