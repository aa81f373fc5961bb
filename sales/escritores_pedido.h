#pragma once

// The single-record writers of the order save: header insert, delivery address, instalments,
// item insert with its volumes, medicine batches, tax row and batch links, the item branch, the
// removal of manual batch links, the tax data of the order, the closing of price negotiations,
// the audit row and the payable for a discount. Each joins the caller's transaction and raises
// the database's error to it (tarvo::Error with the text; db::AbortError where the writer has
// already reported itself).
//
// The rows themselves are written by the invoicing's writers (invoicing/insercoes_pedido_venda.h),
// which the customer returns share.

#include "invoicing/order_item_taxes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

struct TipoMovimentoPedido;

// A PV_PEDIDO field of the in-memory header as the writers pass it: trimmed text or null,
// numbers and dates as they are, null when the field is null or missing.
QVariant ValorCampoPedido(const db::Dataset &dataset, const QString &campo);

// Inserts the header of `pedido` (the in-memory tbPedido row) and returns the new number.
// A null or non-positive number is refused.
int InjetaPedido(db::Database &db, const db::Dataset &pedido, int numeroAnterior);

// The delivery address from the positioned customer address.
void InjetaEnderecoPedido(db::Database &db, const db::Dataset &pedido, const db::Dataset &endereco,
                          int numero);
// Rewrites the order's address row from the positioned customer address ("," become blanks);
// an order without an address row gets none.
void AtualizaEnderecoPedido(db::Database &db, int company, int numero, const db::Dataset &endereco);

// Replaces the order's instalments by the rows of `parcelas`.
void InjetaParcelasPedido(db::Database &db, int company, db::Dataset &parcelas, int numero);

// Inserts the current item of `item` for the order; returns what it stored of the values the
// item's taxes read.
invoicing::ValoresItemPedido InjetaItemPedido(db::Database &db, const db::Dataset &item,
                                              int numero);
// The current item's volumes (`volumes` follows it): inserted, their weights summed.
double InjetaVolumesItem(db::Database &db, db::Dataset &volumes, int numero);
// The current item's medicine batches.
void InjetaLotesMedicamentoItem(db::Database &db, db::Dataset &lotes, int numero);

// Every item of the order gets that stock branch.
void AtualizaFilialItensPedido(db::Database &db, int company, int numero, int filial);
// The order's item gets that stock branch (by its key: each item as it is written).
void AtualizaFilialItemPedido(db::Database &db, int company, int numero, int item, int filial);

// Deletes the order's manual batch links; false with the message when it cannot.
bool RemoveLotesManuaisPedido(db::Database &db, int company, int numero, QString &mensagem);

// The order's tax data: customer state, small-company flag and the sale's fiscal treatment.
struct DadosFiscaisPedido {
    QString UF;
    QString EPP_ME;
    int tratamento = 0;
};
DadosFiscaisPedido CarregaDadosFiscaisPedido(db::Database &db, const db::Dataset &pedido);

// The customer's first open negotiation of the product is closed ('F') when it was for one
// purchase ('P') or its validity ('D') ended before the server's day.
void EncerraNegociacaoPreco(db::Database &db, int company, int customer, int product);

// EncerraNegociacaoPreco for the items of one order: the customer's open negotiations of the
// order's products are read in one statement at the first item, and each item then closes its
// product's first open one as EncerraNegociacaoPreco would.
class NegociacoesPrecoPedido {
public:
    NegociacoesPrecoPedido(db::Database &db, int company, int customer, QList<int> products);
    void Encerra(int product);

private:
    struct Aberta {
        int sequencia = 0;
        QString tipo;
        QDate fim;
    };
    void le();

    db::Database &db_;
    int company_;
    int customer_;
    QList<int> products_;
    bool lidas_ = false;
    QDate hoje_;
    QHash<int, QList<Aberta>> abertas_;
};

// CONTROLA_TRANSACAO_MOV_EST of the sales parameters; "N" when it cannot be read.
QString ControlaTransacaoMovEstoque(db::Database &db);

// The save's audit row of the order: "FINALIZADO" or "SALVO" by SITUACAO; TIPO_MOVTO_ANT the
// type stored for the order when it has one; the batch columns follow the order's batch.
void GravaAuditoriaPedido(db::Database &db, const db::Dataset &pedido, int numero,
                          int quantidadeItens, const TipoMovimentoPedido &movto,
                          bool projetoBroker);

// The discount payable of an order: title `titulo` of type "PV" for the supplier `fornecedor`
// (situation "F", flag "D", "DESCONTO EM ORÇAMENTO") and its instalment 0, born settled on the
// order date. Both finalisations write it through these two.
struct DespesaDescontoPedido {
    int company = 0;
    QVariant fornecedor;
    int titulo = 0;
    int divisao = 0;
    QDateTime data;
    double total = 0; // to the cent
};
void InsereTituloDespesaDesconto(db::Database &db, const DespesaDescontoPedido &despesa);
void InsereParcelaDespesaDesconto(db::Database &db, const DespesaDescontoPedido &despesa);

// The discount of the order as a payable born settled on the order date: title `numero` of
// type "PV" for the supplier DESPESAS_EXTRAS, with its instalment 0. A payable the order had
// from an earlier save is replaced.
void Cria_despesa(db::Database &db, const db::Dataset &pedido, int numero, double desconto);

} // namespace tarvo::sales
