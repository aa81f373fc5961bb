#pragma once

// The readings the NF-e reversal shares with the questions asked around it (the financial
// preconditions before it, the transfer question): what a CFOP carries, the invoice's boletos and
// the branch transfer's destination entry. They only read.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TUdm_CancelamentoNFe;
struct NotaCancelamentoNF;

namespace cnf {

// The whole number of a text column read as text (0 when it is none).
int inteiro(const QString &texto);

// The CFOP row's two marks: a CFOP with EST and ESTORNO "S" carries the supplier's payables.
bool cfopComContasPagar(db::Database &db, int empresa, const QString &cfop);

// The boletos of the invoice's receivable instalments, in instalment order.
QList<int> boletosDaNota(db::Database &db, int empresa, const QString &filial, const QString &nf,
                         const QString &serie);

struct SituacaoBoletoNota {
    bool encontrado = false;
    QString flag; // "1" settled, "2" cancelled
    QString ocoReg;
};
SituacaoBoletoNota situacaoBoleto(db::Database &db, int empresa, int bolId);

// "Cancelamento não permitido! Boleto … Liquidado."
QString msgBoletoLiquidado(int bolId);

// The destination entry of a transfer invoice, as the reversal names it.
struct EntradaTransferencia {
    int codLanc = 0;
    int filialDestino = 0;
    int cliente = 0;
    QString especie;
};
// The entry when the invoice is a branch transfer whose destination entry still stands.
std::optional<EntradaTransferencia>
entradaTransferencia(TUdm_CancelamentoNFe &dm, const NotaCancelamentoNF &nota, int empresa);

inline constexpr char kAbortaTransferencia[] =
    "Abortado processo de Cancelamento ao realizar estorno da transferência. Tente novamente!";

} // namespace cnf

} // namespace tarvo::nfe
