#pragma once

// The receipt of a returning delivery load (LG_ROMANEIO in "2" or "3"): whether it may be
// received, the documents still without occurrence, the collective occurrence, and the save of
// the arrival with its trackings, in one transaction under a lock of the load.

#include "logistics/documentos_composicao.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// Why the load cannot be received: settled ("3") or an MDF-e that is not closed (a number above
// 0 and a situation other than 8). Empty when it can.
QString MotivoSemRecebimento(const QString &situacao, const QVariant &mdfeNum,
                             const QVariant &mdfeSituacao);
// The same on the stored load of the company; empty also when the load is not found.
QString VerificaRecebimento(db::Database &db, int company, int romId);

// The receipt window's load when none was chosen: the company's highest (0 when none).
int UltimoRomaneioEmpresa(db::Database &db, int company);

// Documents of the load without occurrence (VW_ERP_IMPROMANEIO rows with COD_ORM null).
int DocumentosSemOcorrencia(db::Database &db, int company, int romId);

// The situation a received load takes: "2" while one of its documents has a receivable title
// without boleto (BOLETO empty or not "S"), else "3" (nothing left to settle by hand).
QString SituacaoRecebimento(db::Database &db, int company, int romId);

// The tracking the receipt records for the delivered orders; the window passes the sales
// area's routines. `ecommerce` records code 4 for an order whose document has the company's
// tracking occurrence; `integrador` records it for an order delivered to an integrator that
// asks for it. Either throws on failure.
struct RastreiosRecebimento {
    virtual ~RastreiosRecebimento() = default;
    virtual bool ecommerceAtivo(int company) = 0;
    virtual int ocorrenciaTracking(int company) = 0;
    virtual void ecommerce(int company, int order) = 0;
    virtual void integrador(int company, int order) = 0;
};

// The arrival as the receipt window holds it.
struct ChegadaRomaneio {
    QDateTime datHorChg;
    QVariant kmFim;
    QVariant qtdEngChg;
    QVariant vlrRetDsp;
    QString obsRetDsp;
    QString obsEnt;
    // The vehicle and driver of the trip (lookups of the receipt); null for none.
    QVariant codVei;
    QVariant codMot;
};

// The arrival stored on the company's load (empty when the load is not found).
ChegadaRomaneio LeChegadaRomaneio(db::Database &db, int company, int romId);

// The company asks for the crates brought back (ROM_QTD_ENG "S").
bool ExigeEngradadosChegada(db::Database &db, int company);

// A row of the receipt's document list: the composition's row with its occurrence.
struct DocumentoRecebimento {
    DocumentoComposicao documento;
    QVariant codOrm;
    QString ocorrencia; // the occurrence's DESCRICAO
};
// The company's documents of the load in sequence, with their occurrences.
QList<DocumentoRecebimento> ConsultaItensRecRomaneio(db::Database &db, int company, int romId);

// The sequence a document added now would take: the load's highest plus one, 0 without any.
int ProximaSequenciaRecebimento(db::Database &db, int company, int romId);

struct ResultadoRecebimento {
    QString recusa;       // nothing was written; kind `tipoRecusa`
    QString tipoRecusa;   // "I" or "E"
    QString situacao;     // "2" or "3" when written
    QStringList avisos;   // integrator trackings that failed (kind "E"), the rest was written
    explicit operator bool() const { return recusa.isEmpty(); }
};

// Saves the receipt: the load is taken with lockRows and written only while it may be received
// (else the refusal of MotivoSemRecebimento and nothing written); every document needs its
// occurrence ("Existem pedidos não conferidos"). In one transaction: the e-commerce trackings
// (a failure rolls all back), the integrator trackings each in a savepoint (a failure is
// returned among `avisos`), then the header with arrival, weights, situation and audit.
ResultadoRecebimento GravaRecebimentoRomaneio(db::Database &db, int company, int romId,
                                              const ChegadaRomaneio &chegada,
                                              const QString &usuario, const QDateTime &agora,
                                              RastreiosRecebimento *rastreios);

// Removes a document added during the receipt, in one transaction with the renumbering of the
// rest (1, 2, 3 …) and the load's QTDENT (its number of documents). A document of the
// composition (SEQ not above `fronteira`, the highest SEQ when the receipt began) stays: the
// message is returned.
QString ExcluiDocumentoRecebimento(db::Database &db, int company, int romId, int codPed,
                                   const QString &tipoDocto, const QString &serie,
                                   int fronteira);

// The collective occurrence: every document of the load without one gets `codOrm`
// (SP_ERP_ATRIBUIROCORR_ROMLG). Gives the documents changed.
int AtribuiOcorrenciaColetiva(db::Database &db, int company, int romId, int codOrm);

} // namespace tarvo::logistics
