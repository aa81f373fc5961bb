#pragma once

// The effectuation of a checked van load: the distribution centre's sales order to the
// embarkation customer, the van branch's stock entry from the embarkation supplier, the
// delivery load of the trip and the boarding invoice. It is resumable: each document is marked
// done in the load's rows, so a run on a load left in "N" skips what was done and retries only
// the invoice.
//
// Two transactions, each claimed by ReservaCarregamento and run through db::runWithRetries:
// the order, the entry, the delivery load, status "N" and the loaded quantities commit
// together (a failure leaves nothing of them and the status it had); then the invoice (under
// its own savepoint), its PE_CARREGTO_NFE link and status "T" commit together (a failure leaves
// "N"). Progress and log lines go through the job's control; nothing is shown here, and the
// pauses between steps are asked only between the transactions.

#include "retail/documentos_pronta_entrega.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::retail {

// The progress lines of a loading, indices 0 to 4.
QStringList PassosEfetivacaoCarregamento();

// An order of the linked pre-sale batch, as the delivery load lists it.
struct PedidoPreVenda {
    int COD_DIV = 0;
    int COD_PED = 0;
    int SEQ_ENTREGA = 0;
};

struct EfetivacaoCarregamento {
    int empresa = 0;
    int idCarregto = 0;
    UsuarioProntaEntrega usuario;
    // The linked batch's itinerary (its COD_ITN); 0: the parameters' default itinerary.
    int itinerarioLote = 0;
    // The pre-sale orders the vehicle delivers, in the list's order.
    QList<PedidoPreVenda> preVenda;
    // Asked for a pause of that many seconds: before the run (1) and before the invoice (2),
    // never with a transaction open. Empty: no pauses.
    std::function<void(int segundos)> pausa;
};

struct ResultadoEfetivacao {
    bool concluido = false;
    // The control's cancel was asked: the transaction then open rolled back, the load keeps the
    // status of the last commit and a later run resumes it.
    bool cancelado = false;
    QList<int> passosFalhos; // the progress lines to mark failed
    // The failure as the clerk is told it: the user's name, the warning and the step's text.
    QString mensagem;
    QString erro; // the step's own text
    int codPed = 0;
    int codLancMovim = 0;
    int codRom = 0;
    int codLancNF = 0;
};

// Runs the effectuation of the company's load. The control's position is the progress line
// running (lines below it are done), its status that line's text, and its log the run's log;
// a cancel is answered before each document's step.
ResultadoEfetivacao EfetivarCarregamento(db::Database &db, const EfetivacaoCarregamento &e,
                                         jobs::JobControl &control);

// The 'E' product rows of the load in product order, with the product's sale price, origin
// and purchase price (with HAB_CUSTOPORFILIAL "S" the distribution centre branch's, the
// product's when that branch has none).
QList<ProdutoCarregamento> LeProdutosCarregamento(db::Database &db, int empresa, int idCarregto,
                                                  int filialCD);

struct RomaneioCarga {
    int empresa = 0;
    int idCarregto = 0;
    int veiculo = 0;
    int motorista = 0;
    QString nomeMotorista; // the checker (CONFERENTE)
    int itinerario = 0;
    QString usuario; // NOME
    QList<PedidoPreVenda> pedidos;
};

// GerarRomaneioCarga: the delivery load (logistics::GravaCabecalhoNovo, in progress "1"), its
// pre-sale orders as 'PD' documents and the load's PE_CARREGTO_ROMANEIO link. False with the
// step's text; the caller rolls back.
bool GerarRomaneioCarga(db::Database &db, const RomaneioCarga &r, int &codRom, QString &erro);

// AtualizarQtdCarregadaAnterior: QTD_CARREG_ANT = QTD on every product row of the load where
// they differ.
void AtualizarQtdCarregadaAnterior(db::Database &db, int idCarregto);

} // namespace tarvo::retail
