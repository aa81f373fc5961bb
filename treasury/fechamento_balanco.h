#pragma once

// The balance sheet's monthly closing (TS_FECHAMENTO_BALANCO): a branch's months close one at a
// time and in order, each keeping the accumulated balance the next month starts from; a closed
// month is never written again.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct MesAno {
    int mes = 0;
    int ano = 0;
    // December of the year before for January.
    MesAno anterior() const { return mes == 1 ? MesAno{12, ano - 1} : MesAno{mes - 1, ano}; }
    QString texto() const; // "03/2026"
};

// "Aberto", or "Fechado em dd/mm/yyyy, por <user>" for a closed month.
struct StatusPeriodoBalanco {
    bool fechado = false;
    QString texto;
};
StatusPeriodoBalanco StatusFechamentoBalanco(db::Database &db, int codEmp, int codDiv,
                                             MesAno periodo);

// The branch's latest closed month, none before the first closing.
std::optional<MesAno> UltimoFechamentoBalanco(db::Database &db, int codEmp, int codDiv);
// The balance the month closed with, none when it is open.
std::optional<double> SaldoFechamentoBalanco(db::Database &db, int codEmp, int codDiv,
                                             MesAno periodo);

// Whether the month may be printed: before any closing yes (without a previous balance),
// after one only when exactly the previous month is closed. The refusal names the user as the
// report does; empty when allowed.
QString RecusaImpressaoBalanco(db::Database &db, int codEmp, int codDiv, MesAno periodo,
                               const QString &usuario);

struct PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PMES = 0;
    int PANO = 0;
    double PSALDO = 0;
    QString PUSUARIO;
};
// Closes the month for good with its accumulated balance, under the lock of the branch's
// closings: refused when the month is closed already, or when the branch has closings and the
// previous month is not one of them. DATAHORA is the server's time. Throws tarvo::Error.
void PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO(db::Database &db,
                                          const PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO_Args &args);

// The opening dialog's save: the month before today's at the latest, a balance other than 0
// (negative accepted), then the closing above.
void GravaFechamentoInicialBalanco(db::Database &db, int codEmp, int codDiv, MesAno periodo,
                                   double saldo, const QString &usuario, const QDate &hoje);

} // namespace tarvo::treasury

namespace tarvo::treasury {

// A branch's month on the balance sheet: the balance the previous month closed with (0 when
// none), the month's result and the balance it carries. The result is closing stock −
// (entries + opening stock − exits), from the product classes' totals, minus the expenses paid
// (− (TOTAL_PAGO × −1), TOTAL_PAGO being negative).
struct BalancoMes {
    MesAno periodo;
    QDate inicio, fim;
    double estoqueInicial = 0, entradas = 0, saidas = 0, estoqueFinal = 0, totalPago = 0;
    double saldoAnterior = 0, resultado = 0, saldoAtual = 0;
};
// A failing read of the previous balance throws: the month is never closed on a balance
// counted as 0 by mistake. `tipoDataSaida` as the product classes' exits (0 order, 1 delivery).
BalancoMes CalculaBalancoMes(db::Database &db, int codEmp, int codDiv, MesAno periodo,
                             int tipoDataSaida = 1);

} // namespace tarvo::treasury
