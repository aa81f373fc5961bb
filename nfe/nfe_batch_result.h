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

    // The run for the branch, on the parameters CarregaParametrosNFe made current. Holds the
    // branch's NF-e step lock (throws Error when another workstation holds it). A failing
    // component call, an answer that cannot be written or read, a batch file that cannot be
    // moved or a failing invoice update ends the run with the error; the batches not yet
    // reached stay as they are.
    void ConsultaProcessamentoLoteNFe(int empresa, int filial);

private:
    void processaDocumento(int empresa, int filial, const QString &lote, const QString &recibo,
                           int cStat, const QString &chave, const QString &dhRecbto,
                           const QString &nProt, const QString &xMotivo);
    void registraTracking(int empresa, const QString &chave);

    TdmNFe &dm_;
    LogResultadoNFe &log_;
};

// The run with the default distribution and tracking.
void ConsultaProcessamentoLoteNFe(TdmNFe &dm, LogResultadoNFe &log, int empresa, int filial);

// Whether NF_LANC has the key with situation '7' and the DANFE printed ('S') (adoqrySelect).
bool VerificaDANFEImpresso(TdmNFe &dm, const QString &chave);

// The result window's log choice (rdgLogConsRetorno: 0 "Erros", 1 "Validados", 2 "Ambos") as the
// letter of Tipo it shows: "E", "O", or empty for all.
QString RetornaFiltroLogConsultaRetorno(int itemIndex);

// Shows only the rows of cdsLogConsRetorno (or a dataset like it) of that letter; all when empty.
void FiltraLogConsultaRetorno(db::Dataset &log, const QString &letra);

} // namespace tarvo::nfe
