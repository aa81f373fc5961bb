#pragma once

// The industrial cost analysis of one company, branch and month: the month's expense documents
// that feed a cost formation (CT_CUSTO_DOCUMENTO) and their spread over the products made
// (CT_CUSTO_APROP_DOC). Processar and Reprocessar are jobs, each one transaction with its two
// audit records ("PROCESSAR" / "REPROCESSAR"): a failure leaves the month as it was.

#include "framework/app/job_runner.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct MesCusto {
    int empresa = 0;
    int filial = 0;
    int mes = 0;
    int ano = 0;
    QString mesAno() const; // "MM/YYYY"
};

// One expense document of the month, as CT_CUSTO_DOCUMENTO keeps it.
struct DocumentoCusto {
    int titulo = 0;
    QString tipoTitulo;
    QDate emissao;
    QString flag; // "F" supplier title, "D" expense account (also the hand entries)
    int codForn = 0;
    int conta = 0; // result account, reduced code
    double vrTotal = 0;
    int rateioCusto = 1;
    double vrTotRat = 0;
    QString rateioCustoParc; // "k/n"
    int codApropCusto = 0;
    QString formCusto;
    QString usuarioCad;
    QDateTime dataHoraCad;
    QString usuarioAlt;
    QDateTime dataHoraAlt;
    QString nome; // read only: the supplier's trade name ("F") or the expense account's
};

// The month k of n that `mes`/`ano` is in the spread of a document issued on `emissao` over
// `meses` months: 1 for a document of the month itself, k above n when the spread is over.
int PosicaoNoRateio(const QDate &emissao, int mes, int ano);
// A document's row recomputed after its months changed: VR_TOT_RAT = VR_TOTAL ÷ months (to
// the cent), RATEIO_CUSTO_PARC keeping its part before "/" with the new months.
void RecalculaDocumento(DocumentoCusto &documento);
// The checks before a document's row is posted, in order: months of 0 or less ("Meses para
// Rateio deve ser maior que zero."), checked before anything is divided by them; then the
// monthly value rounded to a whole number (halves to even) and the title above 0 ("Preencha
// todas as informações antes de salvar."). Empty when the row may be posted.
QString RecusaDocumentoCusto(const DocumentoCusto &documento);
// A hand entry ("IM") of the expense account `conta` of the company, for the month and group.
DocumentoCusto DocumentoManual(db::Database &db, const MesCusto &mes, int conta, int titulo,
                               int codApropCusto, const QString &formCusto,
                               const QString &usuario);

// The routines, each inside the caller's transaction (current company only):
//
// PRC_ERP_PROCESSA_CUSTO_DOC fills the month's documents. A payable title of the company and
// branch belongs to a formation when its result account (the title's CONTA_RESULTADO_RED, else
// that of its expense account when FLAG is 'D') is linked to one (CT_CUSTO_CONTARESULTADO).
// Its value is VR_TOTAL adjusted by the link's PERC_REAJUSTE (value × (1 + % ÷ 100), to the
// cent); it is spread over the expense account's RATEIO_CUSTO months (1 for supplier titles or
// none set), counted from its issue month: the month is k of n ("k/n") and takes VR_TOTAL ÷ n.
// Titles whose spread does not reach the month are left out.
void PRC_ERP_PROCESSA_CUSTO_DOC(db::Database &db, const MesCusto &mes, const QString &usuario);
// PRC_ERP_PROCESSA_CUSTO_APROP_DOC computes each product made in the month: the records of
// the branch dated in the month (PCP_APONTAMENTO_PRODUCAO) give net quantity (QTD_PROD_LIQ)
// and gross (net + loss); hours are the gross quantity ÷ the post's hourly capacity
// (PCP_PROD_POSTO_TRAB; none → 0); materials are the inputs consumed (with their loss) at the
// month's fiscal average cost (NF_FECHTO_ESTOQUE, else the purchase price) and at the last
// purchase price (CE_PRODUTOS.VR_COMPRA). Each appropriation's monthly total is spread by the
// products' share of the hours (of the gross quantity when no hours were used), to the cent by
// RateiaCentavos: 1 MO_DIR, 2 MO_IND, 3 DESP_IND, 4 DESP_ADM, 5 DESP_COM, a user appropriation
// with the operational expenses (DESP_IND). The production's cost is materials plus the five;
// per unit over the gross quantity (PROD_BRUTA_…) and over the net one (PROD_LIQ_…, the losses
// carried by the good units).
void PRC_ERP_PROCESSA_CUSTO_APROP_DOC(db::Database &db, const MesCusto &mes);
// The same from the documents as they now stand, replacing the month's products.
void PRC_ERP_REPROCESSA_CUSTO_APROP_DOC(db::Database &db, const MesCusto &mes);

// The month's stored documents, by formation group and title.
QList<DocumentoCusto> DocumentosDoMes(db::Database &db, const MesCusto &mes);
bool MesProcessado(db::Database &db, const MesCusto &mes);
// The months of the company's documents with the current one, newest first, and the one chosen
// at opening: the second when there are several, else the first.
QStringList MesesDeCusto(db::Database &db, int empresa, const QDate &hoje);
QString MesEscolhidoAoAbrir(const QStringList &meses);

// Processar: the month's rows deleted, both routines, the documents stamped with the user and
// the time, two audit records "PROCESSAR". Reprocessar: the month's documents replaced by
// `documentos` (the edited list), the products recomputed, stamped as altered, "REPROCESSAR".
jobs::Job JobProcessaCustos(db::Database &db, const MesCusto &mes, const QString &usuario);
jobs::Job JobReprocessaCustos(db::Database &db, const MesCusto &mes,
                              const QList<DocumentoCusto> &documentos, const QString &usuario);

} // namespace tarvo::reports
