#pragma once

// The settlement of payable instalments (GravaBaixaPagar), the one place where they are paid:
// one batch (LOTE) with its payment rows, the cheques given, the settled-instalment rows, the
// instalments paid, the remainder of a partial payment as a new instalment, the interest paid
// and discount obtained as generated titles, the titles that no longer owe anything closed and,
// when a cash holder is named, the cash-and-banks side. All of it or nothing: alone it runs as
// one transaction through db::runWithRetries; inside a caller's transaction it writes under a
// savepoint and the caller decides.
//
// Two clerks paying the same instalment: the instalment and title rows are locked before they
// are read, and an instalment is paid only while it has no payment date, so the second is
// refused with "Titulo já baixado" and writes nothing; a cheque likewise is given only while
// free ("Cheque já utilizado"). Failures raise tarvo::Error; the caller shows them once its
// transaction is over.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::payables {

inline constexpr char16_t kLiqTotal[] = u"LIQ.TOT";
inline constexpr char16_t kLiqParcialMais[] = u"LIQ.PAR+";
inline constexpr char16_t kLiqParcialMenos[] = u"LIQ.PAR-";

// One instalment being paid: a row of the settlement work table cds_TabTemp.
struct ParcelaBaixaPagar {
    int codEmp = 0;
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    int parcela = 0;
    int codForn = 0;
    QString fornDesp; // the title's FLAG: "F" supplier, "D" expense account
    double valorDocto = 0;
    double valorPago = 0;
    double juros = 0;
    double desconto = 0;
    QDate dataPagto;
    QString tipoLiq = QString::fromUtf16(kLiqTotal);
    std::optional<double> vrSaldo; // empty for a total settlement
    QDate dtVenctoTransp;          // the remainder's due date; empty for a total settlement
};

// One means of payment: a row of cds_Exibir_Rec_Parc. chequeId above 0 for a cheque given.
struct PagamentoBaixaPagar {
    int codFpg = 0;
    double valorPago = 0;
    QDate dtPagto;
    QDate dtMovto;
    QString cmc7;
    int chequeId = 0;
};

// Who pays: the company, the user's nickname (APELIDO, on the payment rows) and name (NOME, on
// the cash movement and the generated titles).
struct UsuarioBaixaPagar {
    int company = 0;
    QString apelido;
    QString nome;
};

struct OpcoesBaixaPagar {
    // "1" keyed in the settlement window: a holder gets a new cash movement. "2" made for an
    // existing cash entry (seqLancamentoCaixa): the batch is linked to it.
    QString modo = QStringLiteral("1");
    int portador = 0;      // cash holder, 0 none
    int contrapartida = 0; // counterpart holder, below 1 none
    QString conta;         // cash account (COD_CTA)
    QString historico;
    int seqLancamentoCaixa = 0;
};

struct ResultadoBaixaPagar {
    int lote = 0;
    QString codBaixa;     // "BXI" and the counter, empty without cash step
    int seqMovimento = 0; // the link number: the (first) cash movement, or the existing entry
    int seqContrapartida = 0;
};

// The message after a settlement was committed.
QString MensagemBaixaGravada();

// The first row that fails the checks, with its message (nullopt: every row passes). Total
// settlements are not checked. A partial row needs the remainder's due date and a remainder of
// the kind's sign, and must hold paid = document + interest − discount − remainder to the cent
// (the one identity the work table also posts with).
struct FalhaBaixaPagar {
    qsizetype linha = -1;
    QString mensagem;
};
std::optional<FalhaBaixaPagar> ValidaBaixaPagar(const QList<ParcelaBaixaPagar> &parcelas);

// Writes the settlement (see the top of this file). No payment line: "Não há forma de pagamento
// para efetuar baixa do documento" and nothing is written.
ResultadoBaixaPagar GravaBaixaPagar(db::Database &db, const UsuarioBaixaPagar &usuario,
                                    const QList<ParcelaBaixaPagar> &parcelas,
                                    const QList<PagamentoBaixaPagar> &pagamentos,
                                    const OpcoesBaixaPagar &opcoes);

// The rows of the module's work tables, in order.
QList<ParcelaBaixaPagar> ParcelasDaBaixaPagar(db::Dataset &cds_TabTemp);
QList<PagamentoBaixaPagar> PagamentosDaBaixaPagar(db::Dataset &cds_Exibir_Rec_Parc);

// The next settlement batch, unique in the database (SP_ERP_ALTPARAMETROLOTECP): a reserved
// counter above every batch already written. Inside the caller's transaction.
struct SP_ERP_ALTPARAMETROLOTECP_Result {
    int PLOTECP = 0;
};
SP_ERP_ALTPARAMETROLOTECP_Result SP_ERP_ALTPARAMETROLOTECP(db::Database &db);
int GeraLoteCP(db::Database &db);

// The company's next settlement code number (TPARAMETROS.COD_BAIXA_CB, the counter the
// receivables settlement advances too); reserved on the locked row inside the caller's
// transaction, never read and then written apart.
int ProximoCodBaixaCB(db::Database &db, int company);

// One payment row PSEQ of batch PLOTE.
struct SP_ERP_INCCP_RECEBIMENTO_PAGTO_Args {
    int PCOD_EMP = 0;
    int PLOTE = 0;
    int PSEQ = 0;
    int PCOD_FPG = 0;
    double PVALOR_PAGO = 0;
    QDate PDATA_PAGTO;
    QDate PDATA_MOVTO;
    QString PUSUARIO;
    QString PCMC7;
};
void SP_ERP_INCCP_RECEBIMENTO_PAGTO(db::Database &db,
                                    const SP_ERP_INCCP_RECEBIMENTO_PAGTO_Args &args);

// One settled-instalment row of batch PLOTE. An empty remainder date stays null.
struct SP_ERP_INCCP_RECEBIMENTO_PARCELAS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PTITULO = 0;
    QString PTIPO;
    int PLOTE = 0;
    int PPARCELA = 0;
    QString PFLAG;
    int PCOD_FORN = 0;
    QString PTIPOLIQ;
    double PVR_SALDO = 0;
    QDate PDT_VENCTO_TRANSP;
};
void SP_ERP_INCCP_RECEBIMENTO_PARCELAS(db::Database &db,
                                       const SP_ERP_INCCP_RECEBIMENTO_PARCELAS_Args &args);

// The batch rows of one payment line and of one instalment; a database failure becomes "Erro ao
// Incluir os pagamentos das parcelas! " + a line break + "Mensagem Original :" + its message.
void IncluiPagamentoLoteCP(db::Database &db, int company, int lote, int seq,
                           const PagamentoBaixaPagar &pagamento, const QString &apelido);
void IncluiParcelaLoteCP(db::Database &db, int company, int lote, const ParcelaBaixaPagar &parcela);

// The instalment's due date in the current company; null when there is none.
QDate RetornaVenctoParcelaCP(db::Database &db, int titulo, const QString &tipo, int parcela,
                             int fornecedor);
// The title's highest instalment number in the current company; 0 when it has none.
int RetornaUltimaParcelaCP(db::Database &db, int fornecedor, int titulo, const QString &tipo);

} // namespace tarvo::payables
