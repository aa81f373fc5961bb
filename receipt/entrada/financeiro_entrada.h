#pragma once

// The financial side of a received NF-e: the title of the unprocessed entry (NF_TITULOS_NPROC)
// and its instalments (NF_PARCELAS_NPROC), built in memory before the save's transaction opens,
// shown in the financial window, then written by the save. The instalments come from the
// document's duplicates when every one is complete, otherwise from the party's payment term.

#include "receipt/entrada/nfe_entrada.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct ParcelaNProc {
    int PARCELA = 0;
    QDate DT_VENCTO;
    double VR_PARCELA = 0; // negative for a receivable
    QString OBS;
};

struct FinanceiroNProc {
    QString FINANC_TIPO; // "P" payable, "R" receivable
    double VR_TOTAL = 0; // negative for a receivable
    QDate DT_EMISSAO;
    int FPG = 0;
    std::optional<int> CONTA_RESULTADO_RED;
    std::optional<int> COD_CUSTOS;
    std::optional<int> COD_HIST_PADRAO;
    QString OBS;
    QList<ParcelaNProc> parcelas;
    // cdsdtsParcXML: the instalments as first built, for comparison in the window.
    QList<ParcelaNProc> parcelasXML;
};

// "P" or "R" by the CFOP's EST and ESTORNO.
QString TipoFinanceiroCFOP(const QString &est, const QString &estorno);

// Whether an item was returned against a sales order (Cod_PedVda set).
bool PossuiItemPedidoVenda(const NFeEntrada &r);

// The title and its instalments for the receipt, or nothing when none is due (the CFOP keeps
// no accounts, or an item is linked to a sales order). Reads the party's payment term of the
// company in PARCELA order; the last instalment takes what the others left.
std::optional<FinanceiroNProc> MontaFinanceiroNProc(NFeEntrada &r);

// The INTERVALO of each item of the payment term of the company's purchase order, in PARCELA
// order (empty when the order or its term is missing).
QList<int> IntervalosCondicaoPedido(db::Database &db, int empresa, int pedido);

// Whether the instalments agree with the order's term: as many instalments as term items, and,
// with a tolerance above 0, each running sum of days from the issue date within the tolerance
// of the item's INTERVALO.
bool ValidaFinanceiroPedido(const QList<int> &intervalos, const QDate &emissao,
                            const QList<ParcelaNProc> &parcelas, int toleranciaDias);

QString msgFinanceiroNaoCondizPedido();

// ValidaTotalParcelas: with HAB_VALIDA_TOTAL_FINANCXNF "S", the instalments' sum made positive
// against the document total, both to the cent; the message when they differ.
std::optional<QString> ValidaTotalParcelas(const QString &habValidaTotal,
                                           const QList<ParcelaNProc> &parcelas, double vrNF);

// VencimentosValidos: the first instalment due before `hoje`, if any.
bool VencimentosValidos(const QList<ParcelaNProc> &parcelas, const QDate &hoje);
QString msgVencimentoAnterior();

// SalvaParcela's checks: the message for an instalment without value or due date.
std::optional<QString> ValidaParcela(const ParcelaNProc &parcela);

// cxbtnConfPedVendaClick: a digitable line is complete with its 44 digits.
bool LinhaDigitavelCompleta(const QString &linha);
QString msgLinhaDigitavelInvalida(const QString &nomeUsuario);

} // namespace tarvo::receipt
