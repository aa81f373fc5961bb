#pragma once

// The rules of the purchase requisition without its window: the status texts, the unit
// conversion of a line, the line checks and its cancellation stamp, the alteration check, and
// the save and deletion, each one transaction.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "purchasing/pedido_compra_regras.h"
#include "receipt/requisicao_textos.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// CC_REQUISICAO.STATUS
enum StatusRequisicao {
    AguardandoAprovacao = 0,
    EmAprovacao = 1,
    EmNaoAprovacao = 2,
    NaoAprovada = 3,
    Aprovada = 4,
    EmCancelamento = 5,
    Cancelada = 6,
};

// The texts of the codes, kept with the purchasing module's calculated fields.
using receipt::TextoFinalidade;
using receipt::TextoPrioridade;
using receipt::TextoSimNao;
using receipt::TextoStatusCotacao;
using receipt::TextoStatusRequisicao;
using receipt::TextoTipoRequisicao;

// One line of CC_REQ_ITEM as typed.
struct ItemRequisicao {
    int item = 0;
    int codProd = 0;
    QString unid;
    QVariant qtd;         // null while not typed
    QVariant diasEntrega; // null while not typed
    QString qualidade = QStringLiteral("N");
    QString prioridade = QStringLiteral("1");
    QString finalidade = QStringLiteral("1");
    int centroCusto = 0;
    QString cotacao = QStringLiteral("S");
    QString cancelado = QStringLiteral("N");
    QString motivoCancelamento;
    QVariant dataCancelamento;
    QString usuarioCancelamento;
    QVariant codUserCanc;
    QString obs;
};

// One header of CC_REQUISICAO as typed; codReq 0 while new.
struct Requisicao {
    int empresa = 0;
    int codReq = 0;
    int filial = 0;
    QString obs;
    int codUser = 0;
    QString usuario;
};

// The product's three units (CE_PRODUTOS).
UnidadesProduto LeUnidadesProduto(db::Database &db, int empresa, int codProd);

// Turns a quantity in the alternative or packaging unit into the base unit (units compared
// trimmed), rounded to the column's 3 decimals.
void ConverteUnidadeItem(const UnidadesProduto &produto, QString &unid, double &qtd);

enum class CampoItem { Nenhum, Produto, Unidade, Quantidade, CentroCusto, Dias, Motivo };
struct RecusaRequisicao {
    QString mensagem;
    CampoItem campo = CampoItem::Nenhum;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// The checks of a line before it is kept, in the window's order.
RecusaRequisicao ValidaItemRequisicao(const ItemRequisicao &item);
// A cancelled line gets the user and `agora`; any other line loses the stamp.
void CarimbaCancelamentoItem(ItemRequisicao &item, int codUser, const QString &usuario,
                             const QDateTime &agora);

// Empty when the requisition may be altered (STATUS 0, read now); else the message naming the
// current status.
QString VerificaStatusRequisicao(db::Database &db, int empresa, int codReq);

// Writes the header and its lines in one transaction: a new requisition takes its number
// (table-wide), DATA and DATA_CADASTRO from the server clock; an existing one must still be at
// 0 (refused otherwise). Every line must charge an existing cost centre of the company. Returns
// the refusal; throws on a database failure (nothing written).
RecusaRequisicao GravaRequisicao(db::Database &db, Requisicao &cabecalho,
                                 QList<ItemRequisicao> &itens);

// Deletes the requisition and its lines while its STATUS, read inside the transaction, is still
// 0; returns the refusal.
QString ExcluiRequisicao(db::Database &db, int empresa, int codReq);

// The lines stored for a requisition, in ITEM order.
QList<ItemRequisicao> LeItensRequisicao(db::Database &db, int empresa, int codReq);

} // namespace tarvo::purchasing
