#pragma once

// Titles and settlements from the bank: the receivable or payable title a reconciled entry or
// statement line stands for, and its settlement, the entry's link and the reconciliation batch
// written together.

#include "treasury/reconciliation/conciliacao.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace tarvo::app {
class ReleasePasswordCheck;
}

namespace tarvo::treasury {

// What a holder reconciled by statement gives its titles and settlements.
struct TitulosPortador {
    int fpgPad = 0;    // CX_PORTADOR.FPG_PAD, 0 none
    QString serie;     // TIT_SERIE
    bool integraCR = false;
    bool integraCP = false;
    // The holder's first posting parameters (CX_PARAMLANCTO): document type and payment form.
    bool temParametros = false;
    QString tipoDocto;
    int codFpg = 0;
};
TitulosPortador TitulosDoPortador(db::Database &db, int company, int codFil, int codPort);

// The branch's settlement events (CX_PARAMETROS), none without a row.
struct ContasLiquidacao {
    QString receber; // COD_CTA_LIQREC
    QString pagar;   // COD_CTA_LIQPAG
};
std::optional<ContasLiquidacao> ContasLiquidacaoFilial(db::Database &db, int company, int codFil);

// The title number of a statement line: its identifier when of at most 10 characters, else its
// 5th to 14th; only digits within an integer, else none.
std::optional<int> NumeroTituloTransacao(const QString &idTrans);

struct TituloConciliacao {
    bool credito = true; // CR_TITULO, else CP_TITULOS
    int codFil = 0;
    int titulo = 0;
    QString serie;
    QString tipo;
    QString situacao; // "A" open, "F" settled
    QDate data;       // DATA, DT_EMISSAO
    int codForn = 0;  // payables
    QString flag;     // payables: "F" supplier, "D" expense account
};

// A title the cash window asks the titles windows to create.
struct NovoTituloConciliacao {
    int codFil = 0;
    int codPort = 0;
    int titulo = 0;
    QString tipoDocto;
    QString serie;
    double valor = 0;
    QDate data;
    int fpgPad = 0;
    int seq = 0; // the entry it comes from, 0 for a statement line
};

// The title of that number, series, document type and whole value (ten-thousandths) in the
// branch; for payables the newest by issue date.
std::optional<TituloConciliacao> ProcuraTituloConciliacao(db::Database &db, int company,
                                                          int codFil, bool credito, int titulo,
                                                          const QString &serie,
                                                          const QString &tipoDocto,
                                                          std::int64_t valor);

// One title settled from the bank: from an entry (`seq`, linked to the settlement) or from a
// statement line (`seqExt`: the settlement writes the entry on the branch's settlement event,
// and the line is reconciled with it).
struct BaixaBanco {
    TituloConciliacao titulo;
    std::int64_t valor = 0;
    int seq = 0;
    qint64 seqExt = 0;
};

// An entry written for a statement line on the branch's settlement event, kind "N".
struct LancamentoLiquidacao {
    qint64 seqExt = 0;
    bool credito = true;
    std::int64_t valor = 0;
    QDate data;
};

struct UsuarioConciliacao {
    int codUser = 0;
    QString apelido;
    QString nome;
};

struct PedidoConciliacaoBanco {
    int company = 0;
    int codFil = 0;
    int codPort = 0;
    QList<BaixaBanco> baixas;
    std::optional<LancamentoLiquidacao> lancamento;
    // The batch recorded after the settlements (the statement lines' new entries join it);
    // nothing recorded when it stays empty.
    QList<qint64> lancamentos;
    QList<qint64> transacoes;
    // A batch of entries kept only when its last entry ends integrated, its direction is not
    // bound to titles, or that entry's title is settled.
    bool conferirTituloDoUltimo = false;
    bool credito = true;
    UsuarioConciliacao usuario;
    QString senha; // the holder's password as typed
};

enum class VerificacaoBanco {
    Aceita,
    Recusada,  // with its message, or the receivables settlement showed it
    PedeSenha, // the holder's password is missing or wrong
};
struct ResultadoVerificacaoBanco {
    VerificacaoBanco estado = VerificacaoBanco::Aceita;
    QString mensagem; // to show, for Recusada
};

// The settlements' own checks (payments, password, last closing), before anything is written.
ResultadoVerificacaoBanco VerificaConciliacaoBanco(db::Database &db,
                                                   const PedidoConciliacaoBanco &p);

struct ResultadoConciliacaoBanco {
    qint64 idConc = 0; // 0 when no batch was recorded
    QList<int> lancamentosGravados; // the entries the statement lines got
    bool tituloNaoEncontrado = false; // the batch's title check found no title
};

// Settlements, links, the line's entry and the batch in one transaction: any refusal writes
// nothing (tarvo::Error).
ResultadoConciliacaoBanco GravaConciliacaoBanco(db::Database &db,
                                                const PedidoConciliacaoBanco &p);

} // namespace tarvo::treasury
