#pragma once

// The closing of a van load: what came back in the vehicle is counted ('R' rows of
// PE_CARREGTO_CONF_PRODUTOS), then six resumable steps write the van branch's order to the
// distribution centre with the return order, the centre's stock entry, the return invoice, the
// next load that takes what stays in the vehicle, and the closing stamp.
//
// Three transactions, each claimed by ReservaCarregamento and run through db::runWithRetries:
// the order, the return order, the entry and status "R" commit together (a failure leaves none
// of them and the status it had); the invoice, its PE_CARREGTO_NFE link and status "P" commit
// together, so a rerun never issues a second invoice; the next load, USUARIO_ENC, DATAHORA_ENC
// and status "F" commit together, so a rerun never makes a second next load. The date of the
// next load is asked before its transaction begins; nothing is shown here.

#include "retail/documentos_pronta_entrega.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::retail {

// The progress lines of a closing, indices 0 to 5.
QStringList PassosEncerramentoCarregamento();

struct EncerramentoCarregamento {
    int empresa = 0;
    int idCarregto = 0;
    UsuarioProntaEntrega usuario;
    // The next load's date, asked only when a counted row keeps a quantity in the vehicle;
    // nothing: the closing stops at step 4 and may be run again.
    std::function<std::optional<QDate>()> dataNovoCarregamento;
    // Asked for a pause of that many seconds, never with a transaction open. Empty: none.
    std::function<void(int segundos)> pausa;
};

struct ResultadoEncerramento {
    bool concluido = false;
    bool cancelado = false;
    QList<int> passosFalhos;
    QString mensagem; // as the clerk is told it
    QString erro;     // the step's own text
    int codPed = 0;
    int codPedNF = 0;
    int codLancMovim = 0;
    int codLancNF = 0;
    int idCarregtoNovo = 0; // 0 when no next load was needed
};

// Runs the closing of the company's load (in "T", or "R"/"P" when resumed). The control's
// position is the progress line running, its log the run's log.
ResultadoEncerramento EncerrarCarregamento(db::Database &db, const EncerramentoCarregamento &e,
                                           jobs::JobControl &control);

// The sold quantity of every product of the load (see TdmProntaEntrega's QTD_VENDIDA), read in
// one grouped query; a product with no sale is absent.
QHash<int, double> QuantidadesVendidasCarregamento(db::Database &db, int empresa,
                                                   int idCarregto);

// The return order's rows: every counted product of the closing with a quantity above zero, the
// whole count (what goes back to the centre's stock and what stays in the vehicle, which the
// next load's own boarding invoice sends out again), at the product's sale price and the
// centre's purchase price (as the loading reads them). Product order.
QList<ProdutoRetorno> PRC_ERP_PE_CONS_PRODUTOS_NFE_RETORNO(db::Database &db, int PID_CARREGTO);

// Creates the load that carries over what stays in the vehicle: status "E", the closed load as
// ID_CARREGTO_ORIGINAL, date PDATA, one 'E' row per counted product with QTD_VEICULO above zero
// (QTD and QTD_ORIGEM that quantity). Returns the new load, 0 when nothing stays in the vehicle;
// a load already created from the closed one is returned instead of a second. Joins the
// caller's transaction.
int PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(db::Database &db, int PID_CARREGTO, const QDate &PDATA);

// --- The closing's conference (the counting page), each call its own transaction.

// Adds `qtd` counted of a product to the closing's rows (QTD and QTD_VEICULO grow, the reason
// is cleared). Empty when done; otherwise why not: "Produto não faz parte do carregamento …",
// "Quantidade conferida ultrapassa a quantidade carregada!", or the load's closing begun.
QString AdicionaConferenciaEncerramento(db::Database &db, int idCarregto, int produto,
                                        const QString &unid, double qtd, const QString &usuario);

// A counted row as the checks of "Próximo" see it.
struct ConferenciaEncerramento {
    int COD_PROD = 0;
    QString DESCRICAO;
    double QTD = 0;
    double QTD_CARREGTO = 0;
    double QTD_VENDIDA = 0;
    double QTD_ESTOQUE = 0;
    double QTD_VEICULO = 0;
    QString MOTIVO_DIVERGENCIA;
    // The count differs from what was loaded less what was sold.
    bool divergente() const;
    bool somaConfere() const;
};

struct VerificacaoEncerramento {
    QList<ConferenciaEncerramento> linhas; // the counted rows, product order
    // Loaded products neither counted nor sold out: "code - description" each.
    QStringList naoConferidos;
};

VerificacaoEncerramento VerificaConferenciaEncerramento(db::Database &db, int empresa,
                                                        int idCarregto);

// Each change of the count below is refused (the refusal returned, nothing written) once the
// load is no longer in transit: a closing begun ("R", "P") made its documents from the count.

// Sets the part of a counted row that goes back to stock (QTD_ESTOQUE) or stays in the vehicle
// (QTD_VEICULO).
QString GravaQuantidadeEncerramento(db::Database &db, int idCarregto, int produto, bool estoque,
                                    double qtd);

// Stores the trimmed reason of a divergent row; a reason longer than the column is refused.
QString GravaMotivoDivergencia(db::Database &db, int idCarregto, int produto,
                               const QString &motivo);

// The grid keys of the count: F4 takes the product's counted row away; Ctrl+D keeps the whole
// count in the vehicle (QTD_VEICULO = QTD, QTD_ESTOQUE 0).
QString RemoveConferenciaEncerramento(db::Database &db, int idCarregto, int produto);
QString TudoNoVeiculoEncerramento(db::Database &db, int idCarregto, int produto);

// Whether the user may reach the delivery-load receipt page: a rights row of
// "LOGÍSTICA" 2/2. A read that fails refuses the page and gives the message to show.
struct AcessoRomaneio {
    bool permitido = false;
    QString erro;
};
AcessoRomaneio AcessoRecebimentoRomaneio(db::Database &db, int empresa, int usuario);

} // namespace tarvo::retail
