#pragma once

// A Windows handheld's order document turned into the two capture tables the posting reads,
// as a Palm handheld's tables would hold them: the customer's payment term, the delivery date
// after the handheld's cut-off time, the product's registered unit, the discount by the
// installation's discount mode and the bonus carried in a record of its own.

#include "salesforce/capture/configuracao_captura.h"
#include "salesforce/capture/documento_pedidos_xml.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// PRC_AFVC_GETCORTE_DT_ENTREGA: when the handheld PID_PDA of company PCOD_EMP has its delivery
// cut-off on (PDAS_PDA.HAB_CORTE_DT_ENTREGA "S", HORARIO_CORTE_DT_ENTREGA "HH:MM") and `agora`
// is past that time, the delivery date sent moves to its next working day (Monday to
// Saturday). No date (no row) leaves the date sent.
struct PRC_AFVC_GETCORTE_DT_ENTREGA_Result {
    std::optional<QDate> DT_ENTREGA;
};
PRC_AFVC_GETCORTE_DT_ENTREGA_Result PRC_AFVC_GETCORTE_DT_ENTREGA(db::Database &db, int PCOD_EMP,
                                                                 const QString &PID_PDA,
                                                                 QDate PDT_ENTREGA,
                                                                 const QDateTime &agora);

QDate DataEntregaCorte(db::Database &db, int empresa, const QString &idPda, QDate entrega,
                       const QDateTime &agora);

// CE_PRODUTOS.UNID of the company's product; empty when the product does not exist.
QString UnidadeProduto(db::Database &db, int empresa, int codProd);

// Completes the headers read from the document (delivery date and its text, payment term).
void CarregaPedidosXML(db::Database &db, const ConfiguracaoCaptura &config, const QString &idPda,
                       QList<LinhaCaptura> &pedidos, const QDateTime &agora);

// The item table from the document's items: per item a bonus record first when the bonus
// travels apart, then the main record. `modeloCaptaPd` "0" is the model without discount
// detail. An item of quantity 0 with a discount value is refused.
QList<LinhaCaptura> CarregaItensPedidoXML(db::Database &db, const ConfiguracaoCaptura &config,
                                          const QList<LinhaCaptura> &itensDocumento,
                                          const QString &modeloCaptaPd);

// The file read and loaded; any failure is "Arquivo de pedido <origem> com erro. Msg Org: …".
DocumentoPedidos CarregaDocumentoPedidos(db::Database &db, const ConfiguracaoCaptura &config,
                                         const QByteArray &bytes, const QString &origem,
                                         int filialJanela, const QString &idPda,
                                         const QString &modeloCaptaPd, const QDateTime &agora);

} // namespace tarvo::salesforce
