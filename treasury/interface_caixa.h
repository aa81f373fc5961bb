#pragma once

// The cash interface: the settled receipts (CR_RECEBIMENTO_PAGTO) and payments
// (CP_RECEBIMENTO_PAGTO) of a period and branch, listed from VW_ERP_LANCAMENTOCRXCXBCO and
// VW_ERP_LANCAMENTOCPXCXBCO with the holder and liquidation account the cash parameters give
// them, and carried into the cash movement (CX_MOVIMENTO) once each. A settlement is carried
// when its INT_CX is "1" (by this interface) or "S" (its settlement already wrote the
// movement): it is listed ticked and is never posted again.
//
// The posting runs in one transaction: each settlement's row is locked, marked only where it
// was not carried yet, and its movement appended only when the mark took, so two workstations
// posting the same settlement write one movement.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TdmCaixaeBancos;

enum class OrigemInterfaceCaixa { Receber, Pagar };

struct LancamentoInterfaceCaixa {
    OrigemInterfaceCaixa origem = OrigemInterfaceCaixa::Receber;
    int empresa = 0;
    int filial = 0;
    QString tipo;
    int lote = 0;
    int seq = 0;
    double valorPago = 0;
    QDate dataMovto;
    QString formaPagto; // DESCRICAO
    QString usuario;
    QVariant codPort;    // null when the parameters give none
    QString codCta;      // COD_CTA_LIQREC or COD_CTA_LIQPAG
    bool integrado = false; // carried when it was listed (REG_SELEC 1)
    bool marcado = false;   // ticked (INT_CX "1" in the list)
    QString historico;

    bool completo() const { return !codPort.isNull() && !codCta.trimmed().isEmpty(); }
};

struct FiltroInterfaceCaixa {
    int empresa = 0;
    int filial = 0;
    QDate inicio;
    QDate fim;
    bool somenteNaoIntegrados = true;
};

// "Data inicial maior que a data final!" when the period is reversed; empty otherwise.
QString ValidaPeriodoInterfaceCaixa(const QDate &inicio, const QDate &fim);

// The settlements of the period and branch, by LOTE and SEQ.
QList<LancamentoInterfaceCaixa> ListaInterfaceCaixa(db::Database &db,
                                                    const FiltroInterfaceCaixa &filtro,
                                                    OrigemInterfaceCaixa origem);

struct TotaisInterfaceCaixa {
    double geral = 0;
    double selecionado = 0; // ticked and not carried before
};
TotaisInterfaceCaixa SomaTotais(const QList<LancamentoInterfaceCaixa> &lancamentos);

// Unticking a carried row: "Este item já foi integrado e não pode ser removido!"; empty when
// the row may be unticked.
QString RecusaDesmarcarInterfaceCaixa(const LancamentoInterfaceCaixa &lancamento);

// The movement date must be after the holder's last closing; the message otherwise.
QString ValidaDataMovimentoInterfaceCaixa(TdmCaixaeBancos &caixa,
                                          const LancamentoInterfaceCaixa &lancamento);

// The holder and account of the completing dialog must exist together in one branch of the
// company ("Dados não encontrados!" otherwise); the account's standard history.
bool PortadorContaExistem(db::Database &db, int empresa, int codPort, const QString &codCta);
QString HistoricoPadraoConta(db::Database &db, int empresa, const QString &codCta);

struct ResultadoIntegracaoCaixa {
    QString recusa;     // the first movement date refused; nothing was posted
    int integrados = 0; // movements written
    int jaIntegrados = 0; // ticked rows another workstation had carried meanwhile
};

// Posts the ticked rows not carried before, receivables then payables. Checks the user's right
// to the interface again (throws Error without it); the dates are checked before anything is
// written.
ResultadoIntegracaoCaixa IntegraLancamentosCaixa(db::Database &db,
                                                 const QList<LancamentoInterfaceCaixa> &receber,
                                                 const QList<LancamentoInterfaceCaixa> &pagar);

// The main tree's row of the interface (its right).
constexpr int kMenuInterfaceCaixa = 6;
constexpr int kItemInterfaceCaixa = 5;

} // namespace tarvo::treasury
