#pragma once

// The commercial allowance (verba comercial) rules: the company's parameter row and events, the
// salesperson's balance since his last closing, the automatic postings of orders, returns,
// deductions and stock movements, the closing and the registers of events and deductions.
//
// Statement entries (VD_VBEXTRATO) carry the type of their event: "E" a credit stored
// positive, "S" a debit stored negative, "F" a closing whose amount the next period starts
// from. A balance is the plain sum of VLR_MOVTO from the salesperson's last "F" entry (greatest
// SEQ) on; entries of STATUS "C" (cancelled before these rules) count for nothing.
//
// Automatic postings (ORIGEM "0"). Each document keeps its entries per item equal to what the
// document earns now; a routine deletes its own pair's entries that are still open (after the
// seller's last closing) and posts, under its pair, the difference between that and what the
// document's remaining entries add up to. Posting twice therefore leaves one set of entries,
// and a closed period keeps what it showed. Per document:
//   - order (items, COD_MOV null): each item not cancelled with VR_VENDA_ORIG set and not 0
//     earns ArredondaValor((VR_UNIT − VR_VENDA_ORIG) × QTD, 2); nothing when the order is
//     cancelled or has no seller. Pairs: COD_EVTO_COMP/EST_PEDVDA (SP_ERP_INC/EXCVBEXTRATO_PEDVDA)
//     and COD_EVTO_COMP/EST_DEVOL_PEDVDA (SP_ERP_INC/EXCVBEXTRATO_DEVOLPEDVDA, the return
//     recorded on the order reduces its items).
//   - deduction (ITEM null): −ArredondaValor(VR_PEDIDO × PERC_DEDUCAO / 100, 2) from the active
//     VD_PARAM_VERBAXTPMOVTO row of branch, movement type and seller; pair COD_EVTO_COMP/EST_DED.
//   - stock movement returning goods (COD_MOV, COD_FIL_MOVTO): per movement item naming the
//     order item, −ArredondaValor((VR_UNIT − VR_VENDA_ORIG) × returned QTD, 2); pair DEVOL.
//   The withdrawing routines (EXC_PEDVDA, EXC_DEVOLPEDVDA, INC_DEDTPMOVPEDVDA, EXC_MOVIM) bring
//   the document to 0. Of a pair, a credit takes the event of type "E" and a debit the one of
//   type "S" (the first of the pair when both are); a company without a parameter row posts
//   nothing, one whose pair lacks the event a posting needs is refused.
//   With TIPO_COMP_VERBA 1 each difference is shared among the accounts "E", "I", "R", "V" by
//   the seller's PERC_RETORNO_EMPRESA, _INADIMPL, _VENDEDOR, _VENDAS through RateiaCentavos
//   (the shares add up to the difference; "V" takes the remainder); with VB_NEG_CONTAB_CTA_VB
//   "S" a negative difference goes whole to "V".
// Every posting locks the seller's VD_VENDEDOR row first, as the closing does, so a closing
// never slips between an entry's reading and writing.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <QList>
#include <QPair>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

// The company's VD_VBPARAM row (its absence reads as TIPO_COMP_VERBA 0).
struct ParametrosVerba {
    bool existe = false;
    QVariant COD_EVTO_COMP_PEDVDA, COD_EVTO_EST_COMP_PEDVDA;
    QVariant COD_EVTO_COMP_DEVOL_PEDVDA, COD_EVTO_EST_COMP_DEVOL_PEDVDA;
    QVariant COD_EVTO_COMP_DED_TP_MOVTO, COD_EVTO_EST_DED_TP_MOVTO;
    QVariant COD_FECHTO_VBCOMERCIAL, COD_REAB_FECHTO_VBCOMERCIAL;
    QDate DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL;
    QString VLRVENDA_VLRMINIMO;
    int TIPO_COMP_VERBA = 0;
    QString VB_NEG_CONTAB_CTA_VB;
};
ParametrosVerba LeParametrosVerba(db::Database &db, int company);
// Saves the company's row (made when it has none). TIPO_COMP_VERBA 0 stores
// VB_NEG_CONTAB_CTA_VB "N"; a stored 1 is never set back to 0.
void GravaParametrosVerba(db::Database &db, int company, const ParametrosVerba &p);

// A company without allowance events and parameters gets the three events a working
// allowance needs (1 credit "E", 2 debit "S", 3 closing "F") and a parameter row posting every
// pair under 1/2 (credit/debit), closing with 3, one total per salesperson. A company that has
// either keeps what it has.
void CadastraVerbaBasica(db::Database &db, int company);

// TIPO of the company's event ("E", "S", "F"); empty when there is none.
QString TipoEventoVerba(db::Database &db, int company, int event);

// SEQ of the seller's last closing entry; 0 before any.
int UltimoFechamentoVerba(db::Database &db, int company, int seller);
// The seller's greatest SEQ; 0 without entries.
int UltimoLancamentoVerba(db::Database &db, int company, int seller);

// The day rows since the last closing, by date: VLR_SALDO (the closing's amount on the first
// row, 0 on the others), VLR_ENTRADA (credits), VLR_SAIDA (debits, negative) and DATA. A seller
// without entries gives none.
db::RowSet SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db::Database &db, int PCOD_EMP, int PCOD_VEND);
// The balance: the last closing's amount plus every entry since, to the cent.
double SaldoVerbaVendedor(db::Database &db, int company, int seller);

// One closing occurrence: an entry of the event's type for the seller. A "F" event stores the
// amount as given, "E" the amount, "S" its opposite; an unknown event is refused. Joins the
// caller's transaction.
void SP_ERP_VBFECHTO_FINALIZACAO(db::Database &db, int PCOD_EMP, int PCOD_EVTO, int PCOD_VEND,
                                 double PVLR_MOVTO);

// The entries of one day since the seller's last closing, by SEQ: TIPO_NAME ("Entrada",
// "Saída", "Fechto"), STATUS_NAME ("Aberto", "Utilizado"), ORIGEM_NAME ("Automático",
// "Manual"), VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA, COD_FIL_MOVTO, COD_MOV, ITEM, COD_PROD.
db::RowSet LancamentosDiaVerba(db::Database &db, int company, int seller, const QDate &dia);

// The closing's shares, in the order the save posts them.
enum class ParcelaFechamento { Empresa, Vendedor, Inadimplencia, Verba };
inline constexpr int kParcelasFechamento = 4;

// What the closing window's search shows.
struct PesquisaFechamento {
    std::array<double, kParcelasFechamento> percentuais{};
    std::array<double, kParcelasFechamento> valores{};
    double saldoAnterior = 0;
    double saldoAtual = 0;
    int ultimoSeq = 0; // the save refuses when the seller's last SEQ moved on
    db::RowSet dias;   // SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO
};
// Raises the three-line refusal when the company splits the allowance into accounts.
PesquisaFechamento PesquisaFechamentoVerba(db::Database &db, int company, int seller);

// The occurrence dialog's check: "" when the event type may be given to the share.
QString ValidaOcorrenciaFechamento(ParcelaFechamento parcela, const QString &tipoEvento);

struct OcorrenciaFechamento {
    int evento = 0; // 0: none
    double valor = 0;
};
// Posts the chosen occurrences (Empresa, Vendedor, Inadimplencia, Verba) in one transaction,
// with retries. Refuses with "É obrigatório informar a ocorrência da Verba" when none is given
// and, under the seller's lock, when an entry was posted since the search (`ultimoSeq`).
void GravaFechamentoVerba(db::Database &db, int company, int seller, int ultimoSeq,
                          const std::array<OcorrenciaFechamento, kParcelasFechamento> &ocorrencias);

// The allowance's place in the rights catalogue (system "Verba Comercial"): events 1/1,
// statement 2/1, closing 2/2, statement report 3/1, parameters 5/1, deductions 5/2.
QString SistemaVerbaComercial(); // "Verba Comercial"
inline constexpr int kMenuVerbaCadastros = 1, kItemVerbaEventos = 1;
inline constexpr int kMenuVerbaMovimentos = 2, kItemVerbaExtrato = 1, kItemVerbaFechamento = 2;
inline constexpr int kMenuVerbaRelatorios = 3, kItemVerbaRelExtrato = 1;
inline constexpr int kMenuVerbaParametros = 5, kItemVerbaParametros = 1, kItemVerbaDeducoes = 2;

// A manual statement entry (ORIGEM "1") typed in the statement window.
struct LancamentoManualVerba {
    std::optional<int> seq; // none: a new entry
    int evento = 0;
    int vendedor = 0;
    QDate data;
    std::optional<double> valor; // stored as typed
    QVariant numDoc;
    QString obs;
    QString status = QStringLiteral("0"); // "0" Aberto, "1" Utilizado
};
// The refusal of altering ("Alteração …") or deleting ("Exclusão …") an entry of ORIGEM "0";
// empty for a manual one.
QString RecusaLancamentoAutomatico(const QString &origem, bool exclusao);
// Saves the entry under the user's right on the statement (inclusion or alteration), its type
// from its event, the user's name and the server's time as the inclusion or alteration stamp.
// Refuses a missing field with "<label> deve ser preenchido(a) !" and an automatic entry.
int GravaLancamentoManualVerba(db::Database &db, int company, int user, const QString &userName,
                               const LancamentoManualVerba &l);
// Deletes a manual entry under the user's right of deletion; an automatic one is refused.
void ExcluiLancamentoManualVerba(db::Database &db, int company, int user, int seq);

// The statement window's search: the company's entries by SEQ, narrowed by what is given (both
// dates or none).
struct FiltroExtratoVerba {
    std::optional<int> vendedor;
    std::optional<int> evento;
    QString conta; // empty: every account
    QDate inicio, fim;
    // The salespeople a restricted user may see; nullopt: no restriction.
    std::optional<QList<int>> vendedoresVisiveis;
};
QPair<QString, QVariantList> ConsultaExtratoVerba(int company, const FiltroExtratoVerba &f);

// Events of the allowance (VD_VBEVENTO), per company.
struct EventoVerba {
    std::optional<int> codigo; // none: a new event, numbered by ProximoCodigoEmpresa
    QString descricao;
    QString tipo; // "E", "S", "F"
    QString historico;
};
int GravaEventoVerba(db::Database &db, int company, const EventoVerba &evento);
// Refused while an entry or the company's parameters name the event.
void ExcluiEventoVerba(db::Database &db, int company, int codigo);

// A deduction by movement type (VD_PARAM_VERBAXTPMOVTO).
struct DeducaoVerba {
    std::optional<int> codigo; // none: new, numbered by ProximoCodigo
    int filial = 0;
    int tipoMovto = 0;
    int vendedor = 0;
    double percentual = 0;
    bool ativo = true;
    QString listaPrecoAfv;
};
// "" when 0 < percentual ≤ 100, else the message.
QString ValidaPercentualDeducao(double percentual);
// Saves the row; a second row of the same branch, movement type and seller is refused by the
// table's unique key with "Já existe uma dedução cadastrada com estas informações!…".
int GravaDeducaoVerba(db::Database &db, int company, const DeducaoVerba &deducao);
void ExcluiDeducaoVerba(db::Database &db, int company, int codigo);

} // namespace tarvo::payables
