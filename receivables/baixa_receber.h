#pragma once

// The settlement writers: GravaBaixaReceber settles a set of instalments with a set of payments
// in one of three modes ("1" by hand, "2" by the receipt batches of a delivery load or a
// collection route, "3" from a cash-and-banks entry that already exists), with the settlement
// batches, the receipts, the cheques, the payables entries of interest and discount and, in mode
// "1", the cash movement. Everything runs in one transaction (the caller's when one is open):
// either the whole settlement is written or nothing is.
//
// A failing step raises tarvo::Error with its message ("Erro ao Baixar o Título no Contas a
// Receber ! \nMensagem Original :…" and the like); the caller shows it.

#include "receivables/baixa_lote_romaneio.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receivables {

// One instalment to settle (a row of the settlement work rows).
struct ParcelaBaixa {
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    QString serie;
    int parcela = 0;
    int lote = 0; // mode "2": the trip's receipt batch of the row
    QDate dataPagto;
    double juros = 0;
    double desconto = 0;
    double valorPago = 0;
    QString tipoLiq;
    double vrSaldo = 0;
    QDate dtVenctoTransp;
    int parcTransp = 0;
};

// One payment of the settlement (a payment line of the work rows).
struct PagamentoBaixa {
    int codFpg = 0;
    double valorPago = 0;
    QDate dtPagto;
    QDate dtMovto;
    QString usuario;
    QString cmc7;
    QVariant codBan;
    QString agencia;
    QString contaCorrente;
    QString numCheq;
    QString nomeCheque;
    QString cpfCnpjCheque;
};

// Who settles: the company, the user's nickname (APELIDO) and name (NOME).
struct UsuarioBaixa {
    int company = 0;
    QString apelido;
    QString nome;
};

struct OpcoesBaixa {
    QString modo = QStringLiteral("1");
    int romId = 0;
    QString origem = QStringLiteral("Null"); // "0" load, "1" route, "Null" none
    QDate dataMovto;                         // null: no movement date
    int portador = 0;                        // cash holder, 0 none
    int contrapartida = 0;                   // counterpart holder, below 1 none
    QString conta;                           // cash account
    QString historico;
    // The commission payment assistant settles without cheques: it says so here.
    bool registraCheques = true;
};

struct ResultadoBaixa {
    QList<int> lotes;     // settlement batches taken, in order
    int seqMovimento = 0; // mode "1": the holder's movement, 0 none
    int seqContrapartida = 0;
    QString codBaixa; // the code stamped ("BXI…"), empty when none
};

ResultadoBaixa GravaBaixaReceber(db::Database &db, const UsuarioBaixa &usuario,
                                 const QList<ParcelaBaixa> &parcelas,
                                 const QList<PagamentoBaixa> &pagamentos,
                                 const OpcoesBaixa &opcoes);

// The rows of a window's settlement work rows (cds_TabTemp, cds_Exibir_Rec_Parc) in order.
QList<ParcelaBaixa> ParcelasDaBaixa(db::Dataset &cds_TabTemp);
QList<PagamentoBaixa> PagamentosDaBaixa(db::Dataset &cds_Exibir_Rec_Parc);

// Where the interest and discount of a settlement are booked: the expense supplier
// (TPARAMETROS DESPESAS_EXTRAS) and the result accounts of CR_PARAMETROS with their types.
struct ParametrosJurosDesconto {
    int despesasExtras = 0;
    int contaJuros = 0;
    QString contaJurosTipo;
    int contaDesconto = 0;
    QString contaDescontoTipo;
};
ParametrosJurosDesconto LeParametrosJurosDesconto(db::Database &db, int company);

// The next settlement batch of the company (SP_ERP_ALTPARAMETROLOTECR).
int ObtemLoteRecebimento(db::Database &db, int company);
// SP_ERP_BAIXARTITULOCR for the row.
void BaixaTituloReceber(db::Database &db, int company, const ParcelaBaixa &p,
                        const QVariant &formaPagto, const QString &usuario);
// SP_ERP_INCCR_RECEBIMENTO_PARCELAS for the row in the batch.
void IncluiParcelaRecebimento(db::Database &db, int company, const ParcelaBaixa &p, int lote,
                              int romId, const QString &origem);
// SP_ERP_INCCR_RECEBIMENTO_PAGTO for the payment.
void IncluiPagamentoRecebimento(db::Database &db, int company, int lote, int seq,
                                const PagamentoBaixa &p, int romId, const QString &origem);
// SP_ERP_INCRECEBTO_ROMCARGA ("0") or SP_ERP_INCRECEBTO_ROMCOB ("1"); other origins nothing.
void IncluiPagamentosRomaneio(db::Database &db, int company, const QString &origem, int loteRom,
                              int loteCr, const QDate &dataMovto, int romId,
                              const QString &usuario);
// The cheques of the batch of `p`, linked to every instalment of that batch.
void RegistraChequesRecebimento(db::Database &db, int company, const ParcelaBaixa &p, int lote,
                                const QDate &dataMovto);

// The server routines of the writers. A field left out (std::nullopt) is written as null; a
// PCOD_EMP left out is the signed-in company.

// The instalment PPRCNUM of title PTITNUM (type PTITTIP, series PSERIE, branch PFILIAL) settled
// with the paid values; a partial settlement (PTIPOLIQ other than "LIQ.TOT" with a balance
// PVR_SALDO) carries its balance to a new instalment PPARC_TRANSP due on PDT_VENCTO_TRANSP with
// its share of the commission. When a "PD" or "NF" title has no open instalment left, its order
// (PV_PEDIDO by order number, or by invoice number and branch; with the series) gets the payment
// date as DT_PG, unless it has one. PFRMPAG and PUSUARIO are not read.
struct SP_ERP_BAIXARTITULOCR_Args {
    int PEMPCOD = 0;
    int PTITNUM = 0;
    QString PTITTIP;
    int PPRCNUM = 0;
    QDateTime PPRCDATPAG;
    double PPRCVLRJUR = 0;
    double PPRCVLRDSC = 0;
    double PPRCVLRPAG = 0;
    int PFRMPAG = 0;
    QString PUSUARIO;
    QString PTIPOLIQ;
    double PVR_SALDO = 0;
    QDateTime PDT_VENCTO_TRANSP;
    int PPARC_TRANSP = 0;
    QString PSERIE;
    int PFILIAL = 0;
};
void SP_ERP_BAIXARTITULOCR(db::Database &db, const SP_ERP_BAIXARTITULOCR_Args &args);

// The instalment's row in the settlement batch PLOTE.
struct SP_ERP_INCCR_RECEBIMENTO_PARCELAS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PTITULO = 0;
    QString PTIPO;
    int PLOTE = 0;
    std::optional<int> PROMID;
    std::optional<QString> PROMORIG;
    int PPRCNUM = 0;
    std::optional<QString> PTIPOLIQ;
    std::optional<double> PVR_SALDO;
    std::optional<QDateTime> DT_VENCTO_TRANSP;
    std::optional<int> PARC_TRANSP;
    QString PSERIE;
};
void SP_ERP_INCCR_RECEBIMENTO_PARCELAS(db::Database &db,
                                       const SP_ERP_INCCR_RECEBIMENTO_PARCELAS_Args &args);

// One payment PSEQ of the settlement batch PLOTE. PCOD_BAN stays a QVariant: the bank of a
// cheque, null for other forms, goes to the column as the caller has it.
struct SP_ERP_INCCR_RECEBIMENTO_PAGTO_Args {
    std::optional<int> PCOD_EMP;
    int PLOTE = 0;
    int PSEQ = 0;
    int PCOD_FPG = 0;
    double PVALOR_PAGO = 0;
    std::optional<QDate> PDATA_PAGTO;
    std::optional<QDate> PDATA_MOVTO;
    QString PUSUARIO;
    QString PCMC7;
    QVariant PCOD_BAN;
    QString PAGENCIA;
    QString PCONTA_CORRENTE;
    QString PNUM_CHEQ;
    std::optional<int> PROMID;
    std::optional<QString> PROMORIG;
    std::optional<QString> PNOME_CHEQUE;
    std::optional<QString> PCPF_CNPJ_CHEQUE;
};
void SP_ERP_INCCR_RECEBIMENTO_PAGTO(db::Database &db, const SP_ERP_INCCR_RECEBIMENTO_PAGTO_Args &args);

// The payments of a delivery load's receipt batch PLOTE_LG (or a collection route's PLOTE_CB)
// become the settlement batch PLOTE_CR's, carrying the trip PROMID and the movement date.
struct SP_ERP_INCRECEBTO_ROMCARGA_Args {
    std::optional<int> PCOD_EMP;
    int PLOTE_CR = 0;
    QString PUSUARIO;
    int PROMID = 0;
    std::optional<QDate> PDT_MOVTO;
    int PLOTE_LG = 0;
};
void SP_ERP_INCRECEBTO_ROMCARGA(db::Database &db, const SP_ERP_INCRECEBTO_ROMCARGA_Args &args);
struct SP_ERP_INCRECEBTO_ROMCOB_Args {
    std::optional<int> PCOD_EMP;
    int PLOTE_CR = 0;
    QString PUSUARIO;
    int PROMID = 0;
    std::optional<QDate> PDT_MOVTO;
    int PLOTE_CB = 0;
};
void SP_ERP_INCRECEBTO_ROMCOB(db::Database &db, const SP_ERP_INCRECEBTO_ROMCOB_Args &args);

} // namespace tarvo::receivables
