#pragma once

// The server routines of the WMS Via Express exchange, one body for both engines.
//
// Selection (PCOD_EMP company, PCOD_DIV branch; the master and item lists also take
// PFLAG_INTEGRADO, which keeps only rows of that state when not blank). They read the branch's
// LG_PARAM_WMS_VIA_EXPRESS row; without one only products and parties are listed. Each row
// carries what the warehouse tables take: the branch's CNPJ as CNPJFILIAL (and as CNPJCLIENTE,
// the depositor), USUARIO_LOG the current user, DATAOPERACAO the server's time, IPMAQUINA this
// machine, SIS_ORIGEM "ERP", SIS_DESTINO "WMS", SIS_STATUS 0, SIS_ERRO and the free columns
// empty, TIPO_OCORR 0.
//
// - PRC_ERP_PRODUTOS_WMS_VIAEXPRESS: the company's active products by code, ID the code,
//   BARCODE13 the bar code when the branch sends EAN codes (ENVIA_EAN 'S'), with their state
//   (LG_PARCEIROS_WMS_PRODUTOS). A product accepted ('S') and changed since (DT_ALTERA after
//   DATA_INTEGRACAO) comes back with an empty state, to be sent again. OPERACAO "INCLUSAO" for
//   one never sent, else "ALTERACAO".
// - PRC_ERP_ENTIDADES_WMS_VIAEXPRESS: the company's active customers (ID "C" and the code,
//   STATUSCLI and STATUSDEST "1", "Tipo" CLIENTE) and then suppliers ("F", STATUSFORN "1",
//   FORNECEDOR), each by code, with their state (LG_PARCEIROS_WMS_ENTIDADES); an accepted one
//   changed on a later day than its last synchronisation comes back empty, as products.
// - PRC_ERP_NFENT_MESTRE_WMS_VIAEXPRESS: the branch's unprocessed entries (CE_MOVIM_NPROC)
//   dated from the branch's DATA_INICIAL, never sent or refused ('N', then OPERACAO "REENVIO",
//   else "INCLUSAO"); ID as the receipt reads it ("1", or "2" with CPG 99, then company, branch
//   and LANC), LIVRE01 "CE_MOVIM_NPROC", LIVRE04 the LANC; the supplier (the customer of a
//   customer's entry) as CNPJFORNECEDOR, COD_EMITENTE and EMITENTE; by LANC.
// - PRC_ERP_NFENT_ITENS_WMS_VIAEXPRESS: the items of those entries, ID the master's and the
//   item number in three digits.
// - PRC_ERP_NFSAI_MESTRE_WMS_VIAEXPRESS: the branch's sales orders dated from DATA_INICIAL in a
//   situation the branch sends (PEDIDO_ABERTO 'A', PEDIDO_SEPARACAO 'S', PEDIDO_EMPROCESSO
//   'P'), never sent or refused as entries; ID company and order run together (as the order
//   finalisation reads it), LIVRE01 "PV_PEDIDO", LIVRE04 the order, PESOTOT the gross weight of
//   the live items, VALORTOT the order's value, the customer as destination; by order.
// - PRC_ERP_NFSAI_ITENS_WMS_VIAEXPRESS: the live items of those orders, ID as for entries.
//
// Log (PCOD_EMP, PID_INTEGRACAO, PINTEGRADO, PCOD_RETORNO_WMS, PRETORNO_WMS, and
// PUSUARIO): each writes the state of one id, stamped with the server's time, creating its row
// or replacing what it held; RETORNO_WMS keeps the first 300 characters of the partner's text.
//
// - PRC_ERP_PRODUTOS_LOGWMS: LG_PARCEIROS_WMS_PRODUTOS.
// - PRC_ERP_ENTIDADES_LOGWMS: LG_PARCEIROS_WMS_ENTIDADES, with PTAB_RELACAO.
// - PRC_ERP_NFENT_MESTRE_LOGWMS: LG_PARCEIROS_WMS_ENTRADA, with PTAB_RELACAO and PID_RELACAO.
// - PRC_ERP_SAIDAS_MESTRE_LOGWMS: LG_PARCEIROS_WMS_SAIDA, likewise.

#include "framework/db/row_set.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

db::RowSet PRC_ERP_PRODUTOS_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV);
db::RowSet PRC_ERP_ENTIDADES_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV);
db::RowSet PRC_ERP_NFENT_MESTRE_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QString &PFLAG_INTEGRADO);
db::RowSet PRC_ERP_NFENT_ITENS_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QString &PFLAG_INTEGRADO);
db::RowSet PRC_ERP_NFSAI_MESTRE_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QString &PFLAG_INTEGRADO);
db::RowSet PRC_ERP_NFSAI_ITENS_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QString &PFLAG_INTEGRADO);

// The partner's return code as a log keeps it: none for a missing or blank one.
std::optional<int> CodigoRetornoWMS(const QVariant &codigo);

// The logs' common fields: PCOD_RETORNO_WMS and PRETORNO_WMS none for an empty column.
struct PRC_ERP_PRODUTOS_LOGWMS_Args {
    int PCOD_EMP = 0;
    int PID_INTEGRACAO = 0; // the product's code
    QString PUSUARIO;
    std::optional<int> PCOD_RETORNO_WMS;
    std::optional<QString> PRETORNO_WMS;
    QString PINTEGRADO;
};
void PRC_ERP_PRODUTOS_LOGWMS(db::Database &db, const PRC_ERP_PRODUTOS_LOGWMS_Args &args);

struct PRC_ERP_ENTIDADES_LOGWMS_Args {
    int PCOD_EMP = 0;
    QString PID_INTEGRACAO; // "C" or "F" and the code
    QString PUSUARIO;
    std::optional<int> PCOD_RETORNO_WMS;
    std::optional<QString> PRETORNO_WMS;
    QString PINTEGRADO;
    QString PTAB_RELACAO;
};
void PRC_ERP_ENTIDADES_LOGWMS(db::Database &db, const PRC_ERP_ENTIDADES_LOGWMS_Args &args);

struct PRC_ERP_NFENT_MESTRE_LOGWMS_Args {
    int PCOD_EMP = 0;
    qint64 PID_INTEGRACAO = 0;
    QString PUSUARIO;
    std::optional<int> PCOD_RETORNO_WMS;
    std::optional<QString> PRETORNO_WMS;
    QString PINTEGRADO;
    QString PTAB_RELACAO;
    std::optional<int> PID_RELACAO;
};
void PRC_ERP_NFENT_MESTRE_LOGWMS(db::Database &db, const PRC_ERP_NFENT_MESTRE_LOGWMS_Args &args);

struct PRC_ERP_SAIDAS_MESTRE_LOGWMS_Args {
    int PCOD_EMP = 0;
    QString PID_INTEGRACAO;
    QString PUSUARIO;
    std::optional<int> PCOD_RETORNO_WMS;
    std::optional<QString> PRETORNO_WMS;
    QString PINTEGRADO;
    QString PTAB_RELACAO;
    QString PID_RELACAO;
};
void PRC_ERP_SAIDAS_MESTRE_LOGWMS(db::Database &db, const PRC_ERP_SAIDAS_MESTRE_LOGWMS_Args &args);

} // namespace tarvo::logistics
