#pragma once

// Cancelling ("estorno") a receivable settlement made by hand, and the small receivables
// helpers the settlement windows share.
//
// CancelaBaixaReceber undoes the settlement batch of an instalment in one transaction: the
// checks, the copies of the title, the instalment, the receipts and the payments under one
// ID_CANC_BX, then the receipts, payments, cheques with their links, the cash movement, the
// unpaid balance instalments and the interest and discount payables go, and every instalment of
// the batch reopens with its title and boleto. A refusal or a failure leaves everything as it
// was. The reason is asked by the caller before it calls (no question while the transaction is
// open).

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/core/errors.h"

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

// The copy routines of a settlement cancellation (SP_ERP_INSERE_BAIXA_CR_CANC,
// SP_ERP_INSERE_BAIXA_PARC_CR_CANC, SP_ERP_INSERE_CR_RECEBIMENTO_PARCELAS_CANC_BX,
// SP_ERP_INSERE_CR_RECEBIMENTO_PAGTO_CANC_BX). Each raises when it has nothing to copy.
void RegistraCancelamentoBaixaTitulo(db::Database &db, int company, int titulo, int idCanc,
                                     const QString &usuario, const QString &motivo,
                                     const QString &tipo, int codDiv, const QString &serie);
void RegistraCancelamentoBaixaParcela(db::Database &db, int company, int titulo, int idCanc,
                                      const QString &tipo, int codDiv, const QString &serie,
                                      int parcela);
void RegistraCancelamentoRecebimentoParcelas(db::Database &db, int company, const QString &lote,
                                             int idCanc);
void RegistraCancelamentoRecebimentoPagtos(db::Database &db, int company, const QString &lote,
                                           int idCanc);

// The instalment's BOLID in the company: -1 when there is no such instalment, 0 without boleto.
int ObtemBolIdParcela(db::Database &db, int company, int titulo, const QString &tipo, int parcela,
                      int codDiv, const QString &serie);

// "Cliente : <code>-<name> - " with the trade name (kind "N") or the company name; empty unless
// the switch is "S" or when the customer is not found.
QString RetornaDescricaoCliente(db::Database &db, const QString &chave, const QString &tipoNome,
                                int company, int codCli);

// A settlement cancellation that was refused: nothing was written. `reiniciaEntrada` when the
// window goes back to its entry state (a paid balance instalment).
class BaixaNaoCancelada : public Error {
public:
    explicit BaixaNaoCancelada(QString message, bool reiniciaEntrada = false)
        : Error(std::move(message)), reiniciaEntrada_(reiniciaEntrada)
    {
    }
    bool reiniciaEntrada() const { return reiniciaEntrada_; }

private:
    bool reiniciaEntrada_;
};

// The instalment typed in the settlement window, whose last batch is cancelled.
struct CancelamentoBaixa {
    int company = 0;
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    QString serie;
    int parcela = 0;
    QString usuario;       // who cancels (the reason dialog's user)
    QString justificativa; // 15 characters at least
};

struct ResultadoCancelamento {
    int lote = 0;   // the batch undone; 0 when the instalment was paid without one
    int idCanc = 0; // the copies' ID_CANC_BX; 0 without a batch
    QStringList avisos; // without a batch: rows left settled, with why
};

// Throws BaixaNaoCancelada for a refusal (nothing written), tarvo::Error for a failure (rolled
// back).
ResultadoCancelamento CancelaBaixaReceber(db::Database &db, const CancelamentoBaixa &c);

// Whether the user holds the settlement cancellation right ("Contas a Receber", menu 1, item 7).
bool TemDireitoCancelarBaixa(db::Database &db, int company, int user);

// The message of a cancellation asked without a reason.
QString MensagemSemJustificativa();

// The copy routines of a settlement cancellation PSEQ (PID_CANC_BX): the title, an instalment,
// and a batch's receipts (which must be there) and payments (which may be none). Each raises
// when it has nothing to copy that it needs.
struct SP_ERP_INSERE_BAIXA_CR_CANC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_TITULO = 0;
    QString PTITULO_SERIE;
    QString PTITULO_TIPO;
    int PSEQ = 0;
    QString PUSUARIO;
    QString PMOTIVO;
};
void SP_ERP_INSERE_BAIXA_CR_CANC(db::Database &db, const SP_ERP_INSERE_BAIXA_CR_CANC_Args &args);

struct SP_ERP_INSERE_BAIXA_PARC_CR_CANC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_TITULO = 0;
    QString PTITULO_SERIE;
    QString PTITULO_TIPO;
    int PSEQ = 0;
    int PTITULO_PARCELA = 0;
};
void SP_ERP_INSERE_BAIXA_PARC_CR_CANC(db::Database &db,
                                      const SP_ERP_INSERE_BAIXA_PARC_CR_CANC_Args &args);

void SP_ERP_INSERE_CR_RECEBIMENTO_PARCELAS_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                   int PID_CANC_BX);
void SP_ERP_INSERE_CR_RECEBIMENTO_PAGTO_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                int PID_CANC_BX);

} // namespace tarvo::receivables
