#pragma once

// "Salvar" of a keyed stock movement (TF_movim_est) without a window: one transaction that, for
// an altered movement, takes its stored image under lock (refused when another user saved it
// since the window loaded it), reverses its stock and writes the new version, or, for a new
// one, numbers it from the company's reserved counter; then the items with their fiscal
// observations, their stock by the movement's stock table (an entry carrying its landed unit
// cost), the last purchase dates, the average taxes, the entry book and the marking for
// pricing; for a CFOP that generates accounts, a supplier's payable title split over the chosen
// term, or a customer's reversal sales order with its receivable title. A branch transfer exit
// with a receiving branch writes its copy for that branch (transferencia_movimento.h), which an
// alteration replaces while the receiving branch has not taken it in and is refused for once it
// has. The first failing step rolls everything back and writes its log in
// "Logs_Estoques_Entrada" of the home folder; the window shows the result after the rollback, or
// opens the payables or receivables window after the commit.
//
// The batches kept in the batch panel are written under the movement's number; the batches of
// items removed in an alteration are deleted, unless one of them already has outputs.
//
// A movement linked to purchase orders must have been conferred ("Valida Compras") when the
// purchasing parameters or its links ask for it; its earlier links are undone and the new
// ones recorded with their remainder orders inside the same transaction
// (vinculo_compras_movimento.h).

#include "receipt/entrada/conferencia_compras_movimento.h"
#include "receipt/entrada/escrita_movimento.h"
#include "receipt/entrada/lote_validade_movimento.h"
#include "receipt/entrada/nfe_entrada_dados.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct ItemMovimentoSalvar {
    QVariantMap item; // CE_MOVIM_ITEM columns
    QVariantMap obs;  // its CE_MOVIM_OBS row (VL_BC_ICMS, ALIQ_ICMS, VL_ICMS)
};

struct MovimentoSalvar {
    int empresa = 0;
    QString apelido;     // written into the records
    QString nomeUsuario; // written into the failure log
    bool insercao = true;
    QVariantMap cabecalho; // CE_MOVIM columns; LANC of an altered movement
    QList<ItemMovimentoSalvar> itens;
    QStringList produtosRemovidos;   // items removed in the window (edit)
    QDateTime dataAltCarregada;      // DATA_ALT the window loaded (edit)
    CFOPEntrada cfop;                // the header CFOP's row
    QString cfopContrapartida;       // the transfer counterpart, empty when none
    QString consVrCompraIgual = QStringLiteral("N"); // CE_PARAMETRO
    QString habCustoPorFilial = QStringLiteral("N");
    QString obgPedidoNoRecebto = QStringLiteral("N"); // CC_PARAMETROS
    bool haCondicaoPagamento = false; // any TCPG row of the company
    QList<LoteMovimento> lotes;       // the batch panel's kept batches
    bool haPedidosVinculados = false;
    ConferenciaComprasMovimento compras; // the purchase-order links and their conference
    QString validaFinancPedidoRecebto = QStringLiteral("N"); // CC_PARAMETROS
    OpcoesCabecalhoMovimento opcoes; // its `insercao` follows the movement's
};

struct ResultadoSalvarMovimento {
    bool gravado = false;
    int lanc = 0;
    // The financial title the save wrote, whose window opens after the commit.
    enum class Financeiro { Nenhum, Pagar, Receber };
    Financeiro financeiro = Financeiro::Nenhum;
    int pedidoEstorno = 0; // the reversal sales order, which numbers the receivable
    // "Gerado o lançamento número: n", or the failure; empty when a financial window follows.
    QString mensagem;
    QString tipo;     // "I" or "E"
    QString arquivoLog; // the failure log, empty when none was written
};

// The failure log's closing text, shown after the step's message.
QString TextoFalhaGravacaoEntrada();

ResultadoSalvarMovimento SalvaMovimentoEntrada(db::Database &db, const MovimentoSalvar &m);

// Writes the failure log of a movement (folder "Logs_Estoques_Entrada", asterisks, user,
// movement number and message) and returns its path.
QString GravaLogEntradaEstoque(const QString &mensagem, const QString &lanc,
                               const QString &nomeUsuario);

} // namespace tarvo::receipt
