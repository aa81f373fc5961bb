#pragma once

// The treasury data module: the cash flow periods (TS_FLUXO_CAIXA planned, and
// TS_FLUXO_CAIXA_REALIZADO realised, seven of each per company) with their checks, the treasury
// parameters (TS_PARAMETROS) and the company's current accounts (TS_CONTACORRENTE). The cheque
// register is cheques.h. The checks are pure functions over the period rows in PERIODO order,
// "today" given by the caller (the module reads it from the server clock, which tests fix); they
// return the first failure's message, shown by the caller.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

inline constexpr int kPeriodosFluxoCaixa = 7;

enum class TipoFluxoCaixa { Previsto, Realizado };

struct PeriodoFluxoCaixa {
    int periodo = 0;
    QDate dtIni, dtFim; // invalid: not set
    bool usado() const { return dtIni.isValid() && dtFim.isValid(); }
};

// The highest PERIODO whose two dates are set; 0 for none.
int UltimoPeriodoUsado(const QList<PeriodoFluxoCaixa> &periodos);
// The unset periods below the last used one.
std::optional<QString> VerificaPeriodosNaoInformados(const QList<PeriodoFluxoCaixa> &periodos);
// Each row's two dates, then each used period's against today and its own end.
std::optional<QString> VerificaDatasDosPeriodos(const QList<PeriodoFluxoCaixa> &periodos,
                                                TipoFluxoCaixa tipo, const QDate &hoje);
// Every later period starts after every earlier one ends.
std::optional<QString> VerificaSequenciaDosPeriodos(const QList<PeriodoFluxoCaixa> &periodos);
// The three checks in order, stopping at the first failure.
std::optional<QString> ValidaPeriodos(const QList<PeriodoFluxoCaixa> &periodos,
                                      TipoFluxoCaixa tipo, const QDate &hoje);
// The check made when leaving a row being edited.
std::optional<QString> VerificaPeriodoEditado(const PeriodoFluxoCaixa &periodo,
                                              TipoFluxoCaixa tipo, const QDate &hoje);

// The seven period rows of each kind and the parameters row ("N") of the company, those missing.
void SemeiaTesourariaEmpresa(db::Database &db, int company);

struct ContaCorrente {
    int codCc = 0;
    int codFil = 0;
    QString codBan, agencia, contaCorrente;
    QString texto() const; // bank | agency | account
};

class TdmTesouraria {
public:
    explicit TdmTesouraria(db::Database &db) : db_(db) {}

    // The company's periods of that kind in PERIODO order (the seven rows made when missing).
    QList<PeriodoFluxoCaixa> Periodos(int company, TipoFluxoCaixa tipo) const;
    // ValidaPeriodosFluxoCaixa / …Realizado: the checks over the stored rows, "today" from the
    // server clock.
    std::optional<QString> ValidaPeriodosFluxoCaixa(int company, TipoFluxoCaixa tipo) const;
    // Writes one period's dates. With IgnoraValidacaoPeriodos set, no check runs and the flag is
    // cleared; otherwise the whole check runs after the write and its failure is returned (the
    // row stays written).
    std::optional<QString> GravaPeriodo(int company, TipoFluxoCaixa tipo,
                                        const PeriodoFluxoCaixa &periodo);
    bool IgnoraValidacaoPeriodos = false;

    // HAB_ALTER_STATUS_CHEQ of the company: "S" lets a linked cheque be changed by hand.
    bool PermiteAlterarStatusCheque(int company) const;

    // The company's current accounts by code; a code or none.
    QList<ContaCorrente> ContasCorrentes(int company) const;
    std::optional<ContaCorrente> ContaCorrentePorCodigo(int company, int codCc) const;

private:
    db::Database &db_;
};

} // namespace tarvo::treasury
