#pragma once

// Sellers' commissions on settled receivable instalments: the query behind the commission
// report, its totals, the amounts a seller and a supervisor are paid, and the mark of a
// seller's commissions as paid.
//
// Which instalments count: those of the company settled (DT_PAGTO) in the period whose
// instalment carries a commission share (CR_PARCELAS.VR_COMISSAO other than zero), the title's
// seller (CR_TITULO.COD_VEND) being the one asked (or any), under the supervisor asked (the
// seller's COD_SUP_VDA, or any); open ones have no DT_BX_COMISSAO, paid ones have it.
//
// Per instalment, with Com.Vend. = VR_COMISSAO / VR_PAR (the seller's share of the instalment):
//   gross commission   VR_COMISSAO_BRUTO = VR_COMISSAO
//   financial discount VR_DESCONTO = DESCONTO
//   net instalment     VR_PAR_LIQ = VR_PAR - (DESCONTO + JUROS)
//   net commission     VR_COMISSAO_LIQ = Bruto - ((Desconto Financeiro + Juros) x Com.Vend.),
//                      rounded to cents so that the rows add up to the printed total
//   % commission       VR_MED_COM = VR_COMISSAO / VR_PAR x 100
// The supervisor's percentage PERC_COM_SUP is the seller's own (VD_VENDEDOR.PERC_COM_SUP) when
// set, the supervisor's PERC_COM otherwise. No receivable title keeps its order, so the net
// weight (PESO) is 0 and no row carries the internal-service mark (ATEND_INT blank).

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct SP_ERP_CONSCOMISSAOCR_LIQUIDACAO_Args {
    int PCOD_EMP = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_VEND = 0;             // 0: every seller
    QString PTIPO_CONS = QStringLiteral("1"); // "1" open commissions, "2" paid ones
    int PORDENACAO = 1;            // 1 by issue date, 2 by settlement date
    int PTIPO_NOME = 0;            // the user's TIPO_EXIBICAO: 0 trade name, else corporate
    int PSUPERVISOR = 0;           // 0: every supervisor
    int PTIPO = 0;                 // 0 a row per instalment, 1 a row per seller
};

// The commission rows (columns in the report's order; the analytic set also carries COD_DIV,
// the instalment's branch, last). The synthetic set gives COD_VEND, NOME, PESO, VR_PAR,
// VR_DESCONTO, VR_PAR_LIQ and VR_COMISSAO_LIQ per seller, by seller code.
db::RowSet SP_ERP_CONSCOMISSAOCR_LIQUIDACAO(db::Database &db,
                                            const SP_ERP_CONSCOMISSAOCR_LIQUIDACAO_Args &args);

// One listed instalment, as the mark must find it again.
struct ComissaoListada {
    int COD_DIV = 0;
    int TITULO = 0;
    QString TIPO;
    QString SERIE;
    int PARCELA = 0;
    friend bool operator==(const ComissaoListada &, const ComissaoListada &) = default;
};
QList<ComissaoListada> ComissoesListadas(const db::RowSet &rows);

struct SP_ERP_BXCOMISSAOCR_LIQUIDACAO_Args {
    int PCOD_EMP = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QDateTime PDT_BX;
    int PCOD_VEND = 0;
    QString PNOME_USER;
    int PCOD_USER = 0;
    // The instalments the printed report listed: exactly these are marked.
    QList<ComissaoListada> listadas;
};

// The message of a mark refused because the seller's open commissions of the period are no
// longer those listed.
QString MensagemComissoesAlteradas();

// Marks the seller's open commissions of the period as paid on PDT_BX by the user. Inside its
// own transaction (joined when one is open) it locks the seller's open instalments of the
// period, reads them again and marks them only when they are exactly the listed ones, each
// still without DT_BX_COMISSAO; otherwise nothing is marked and Error(MensagemComissoesAlteradas)
// is thrown. Returns how many were marked.
int SP_ERP_BXCOMISSAOCR_LIQUIDACAO(db::Database &db, const SP_ERP_BXCOMISSAOCR_LIQUIDACAO_Args &args);

// The summary of an analytic report.
struct ResumoComissao {
    int registros = 0;
    double totalParcelasBruto = 0;   // VR_PAR
    double totalParcelasLiquido = 0; // VR_PAR_LIQ
    double totalComissaoBruta = 0;
    double totalComissaoLiquida = 0;
    double totalPeso = 0;
    double mediaComissaoLiquida = 0; // per row
    double mediaComissaoBruta = 0;
    double percMedioComissaoLiquida = 0; // sum of net commission / sum of net instalments x 100
    double percMedioComissaoBruta = 0;   // sum of gross commission / sum of gross x 100
};
ResumoComissao ResumoDasComissoes(const db::RowSet &rows);

// The supervisor's percentage: the first row's PERC_COM_SUP (0 without rows).
double PercentualSupervisor(const db::RowSet &rows);
// The supervisor's base: the sum of VR_PAR_LIQ, kept to 4 decimal places.
double BaseCalculoSupervisor(const db::RowSet &rows);
// The supervisor report's "Comissão Total": the base as shown (cents) x the percentage / 100.
double ComissaoTotalSupervisor(double base, double percentual);

// The seller's amount: the sum of VR_COMISSAO_LIQ less the deductions' net value (0 without
// rows). The supervisor's: the percentage / 100 x the base, less the deductions (0 without
// rows). Both in cents.
double CalculaComissaoVendedor(const db::RowSet &rows, double deducoes);
double CalculaComissaoSupervisor(const db::RowSet &rows, double base, double deducoes);

// The receipt's texts: " Títulos liquidados de dd/MM/yyyy a dd/MM/yyyy"; the city and the long
// date ("CIDADE, 05 de Janeiro de 2027"); the payee's name from a combo text ("003-ANA" gives
// "ANA").
QString ReferenciaRecibo(const QDate &ini, const QDate &fim);
QString LocalEDataRecibo(const QString &cidade, const QDate &data);
QString NomeDoCombo(const QString &textoCombo);

} // namespace tarvo::receivables
