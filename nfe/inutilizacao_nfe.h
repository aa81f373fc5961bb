#pragma once

// Voiding a range of NF-e numbers of a branch at the tax authority, as the voiding window runs
// it. The range is reserved under the lock of the branch's invoice-number counter before the
// request goes out, refused when it meets a stored range or an NF-e the authority has seen, and
// confirmed only by the authority's grant (102); any other outcome frees it. Questions and
// refusals come before or after the short transactions, never inside one.

#include "nfe/nfe_cancellation.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TdmNFe;

// What the window hands over, as typed.
struct EntradaInutilizacaoNFe {
    QString filial; // the branch lookup's key
    QString nomeFilial;
    QString cnpj;
    QString certificado;
    QString ano;
    QString serie;
    QString numeroInicial;
    QString numeroFinal;
    QString justificativa; // untrimmed: its length counts as typed
};

// Which control the window focuses after the run.
enum class FocoInutilizacao { Nenhum, Filial, Ano, Serie, NumeroInicial, NumeroFinal,
                              Justificativa };

struct ResultadoInutilizacao {
    bool concedida = false; // the authority answered 102
    FocoInutilizacao foco = FocoInutilizacao::Nenhum;
};

// The branch's invoice series (NF_CFG_P.SERIE), "0" when null or missing.
QString CarregaSerie(db::Database &db, int empresa, int filial);

// The justification's length check; empty when it passes.
QString RecusaJustificativaInutilizacao(const QString &justificativa);

// The numbers of the range held by invoices that never reached the authority's verdict
// (situation "0" numbered or "6" rejected, not in process): the ERP's voiding undoes those once
// the range is voided, so the question names them.
QList<int> NotasSemVereditoNaFaixa(db::Database &db, int empresa, int filial, const QString &serie,
                                   int inicio, int fim);

// Reserves the range in its own short transaction, under the lock of the branch's NF_CFG_P
// row, the allocator's: refused (the text given, nothing written) when it overlaps a stored or
// reserved range of the series, holds a number whose NF-e is in process, authorised, denied or
// cancelled, or holds one of an invoice not in `aceitas` (the numbers the user was shown): an
// invoice numbered meanwhile by the billing run is live and is never voided with the range.
QString ReservaFaixaInutilizacao(db::Database &db, int empresa, int filial, const QString &serie,
                                 int inicio, int fim, const QList<int> &aceitas = {});
// Frees a reservation that the authority did not grant.
void LiberaFaixaInutilizacao(db::Database &db, int empresa, int filial, const QString &serie,
                             int inicio);

// actInutilizarExecute: checks, confirmation, reservation, the authority's call, the stored
// range, the answer file and the portal posting. Throws Error when the user lacks the right.
ResultadoInutilizacao ExecutaInutilizacaoNFe(TdmNFe &dm, LogCancelamentoNFe &log,
                                             const EntradaInutilizacaoNFe &entrada);

struct PRC_ERP_INSERE_DADOS_INUTNFE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PDADOS_TITCERTIF;
    int PTIPO_AMBIENTE = 0;
    QString PUF;
    QString PCNPJ;
    QString PANO;
    QString PMODELO;
    QString PSERIE;
    QString PNUM_INICIAL;
    QString PNUM_FINAL;
    QString PJUSTIFICATIVA;
    QString PPROTOCOLO;
    QDateTime PDTHR_PROTOCOLO; // invalid: stored without a time
    QString PXML_RETORNO;
    int PCOD_USUARIO = 0;
    QString PNOME_USUARIO;
};

// Confirms the reserved range PNUM_INICIAL–PNUM_FINAL of the series with the authority's data
// (or stores it when there is no reservation); the key refuses a second copy.
void PRC_ERP_INSERE_DADOS_INUTNFE(db::Database &db, const PRC_ERP_INSERE_DADOS_INUTNFE_Args &a);

} // namespace tarvo::nfe
