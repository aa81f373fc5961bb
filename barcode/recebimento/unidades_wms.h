#pragma once

// Storage units in the warehouse: merging a product's open units into one master unit, and
// putting units away at the registered addresses (WMS_WAREHOUSE). Nothing here shows a message.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The company's open storage units of the product with a quantity (SITUACAO 'A', 'UA', QTD > 0),
// by quantity or by validity: COD_EMP, COD_LOTE, SEQ_ETIQUETA (the lot's item), ITEM_ETIQUETA
// (the label's number in the item), COD_ETIQUETA, QTD, PESO, DT_FABRIC, DT_VALIDADE; item and
// number from the label's record.
db::RowSet UAsAbertasProduto(db::Database &db, int empresa, int codProd, bool porValidade);

// The open unit labels of a storage unit, by code: COD_EMP, COD_ETIQUETA, QTD, PESO, DT_FABRIC,
// DT_VALIDADE.
db::RowSet ConteudoUA(db::Database &db, int empresa, const QString &unidade);

// Moves the origin unit into the destination: both locked in code order, both open storage
// units of the company and of one product, and different; the origin's unit labels are linked
// to the destination (the link keeps the unit they first belonged to, who moved them and when),
// its quantity and weight added to the destination's, which takes the earlier validity and its
// fabrication; the origin is left with nothing. A refusal throws tarvo::Error.
void PRC_ERP_CODEBAR_UNIFICA_ETIQUETAS_UA(db::Database &db, int PCOD_EMP, const QString &PCOD_ETIQUETA_UA_ORIGEM,
                                          const QString &PCOD_ETIQUETA_UA_DESTINO, const QString &PUSUARIO);

// Every unit into the master in one transaction: all merged or none. Empty when done, else
// "ERRO ao unificar etiqueta UA <code> ! Processo abortado!!!\nMsg.Original: …".
QString UnificaUAs(db::Database &db, int empresa, const QString &mestre, const QStringList &unidades,
                   const QString &apelido);

// The storage units of a lot's item, not cancelled, by SEQ: SEQ, COD_PROD, PRODUTO, UNID, QTD,
// PESO, DT_FABRIC, DT_VALIDADE, ENDERECO, COD_ETIQUETA, USUARIO_CAD, DT_HR_CAD, TIPO_ETIQUETA,
// COD_EMP, COD_DIV, COD_LOTE, SITUACAO, IMPRESSA, USUARIO_FAT, DT_HR_FAT, USUARIO_CANC,
// DT_HR_CANC, TARA_EMBALAGEM, TARA_EMBALAGEM_INT.
db::RowSet PRC_ERP_CB_PESQUISA_UA(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QString &PCOD_LOTE, int PITEM);

// The lot's receiving items for putting away: ITEM, COD_PROD, DESCRICAO, UNID, QTD (QTD_ACUM),
// PESO_BRUTO (PESO_ACUM), COD_LOTE.
db::RowSet ItensLoteEnderecamento(db::Database &db, int empresa, int filial, const QString &lote);

// Whether the company has exactly this address.
bool EnderecoCadastrado(db::Database &db, int empresa, const QString &endereco);

struct PRC_ERP_GRAVA_ENDERECO_WMS_Args {
    int PCOD_EMP = 0;
    QString PCOD_ETIQUETA;
    QString PENDERECO;
    QDateTime PDATA;
    QString PATIVO = QStringLiteral("S");
    QString PUSUARIO;
};
// The unit's current address: refused ("Endereço não cadastrado") unless the company has it;
// the new address marked occupied, the old one free again when no other open unit is there.
void PRC_ERP_GRAVA_ENDERECO_WMS(db::Database &db, const PRC_ERP_GRAVA_ENDERECO_WMS_Args &args);

struct EnderecoUA {
    QString codigo;
    QString de;   // the current address ("ENDEREÇAR": none)
    QString para; // typed
};
struct ResultadoEnderecamento {
    int gravados = 0;
    QString erro; // the first failure; the units before it stay written
};
// Writes every unit whose new address, trimmed, is given and differs from its current one; each
// unit on its own.
ResultadoEnderecamento EnderecaUAs(db::Database &db, int empresa, const QList<EnderecoUA> &unidades,
                                   const QString &usuario);

// Where to pick an open order batch's goods (SITUACAO '0'): for each product its orders ask
// for (orders and items not cancelled), the open storage units at an address, earliest validity
// first, until the quantity is covered (a product without addressed units gives one row with no
// address): COD_PROD, DESCRICAO, QTD (asked), UNID, QTD_FORMATADA, ENDERECO, COD_LOTE (the
// receiving lot), QTD_TOT (the unit's quantity), DT_VALIDADE_UA, SETOR; by sector and product
// name. On PostgreSQL its statements are bounded to 180 seconds.
db::RowSet PRC_ERP_WMS_CONS_SUG_ENDERECO_LOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE);

} // namespace tarvo::barcode
