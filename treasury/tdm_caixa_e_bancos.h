#pragma once

// The cash-and-banks data module as the settlements use it: the holders (CX_PORTADOR) a user
// may move, the accounts (CX_CONTAS with their group), the parameters row (CX_PARAMETROS), the
// append of a cash movement (CX_MOVIMENTO) that gives back its SEQ, and the holder's last
// closing date (the cash book, livro_caixa.h). Every statement is scoped to the company and
// joins the caller's transaction.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct PortadorCaixa {
    int codFil = 0;
    int codPort = 0;
    QString descricao;
    QVariant codBan;
    QString agencia;
    QString cc;
};

struct ContaCaixa {
    QString codCta;
    QString descricao;
    QString debCred; // "D" or "C"
    QString historicoPadrao;
};

struct ParametrosCaixa {
    bool partidaDobrada = false; // HAB_LANCPARTIDADOBRADA = 'S'
    int dtIntegracao = 0;        // 0: one posting per run; other: one per payment date
};

// One CX_MOVIMENTO row to append; SEQ is given by the append.
struct MovimentoCaixa {
    int codEmp = 0;
    int codFil = 0;
    int codPort = 0;
    QString codCta;
    QDateTime data;
    double vrMovim = 0;
    QString debCred;
    QString tipoMovto = QStringLiteral("A");
    QString usuarioCad;
    QDateTime dtHoraCad;
    QString historico;
    int tipoIntegracao = 0;
    QVariant loteIntegracao;
    QVariant codBaixa;
    QVariant codPortContpart;
    QVariant seqLancContpart;
    QVariant codCtaCp;
    QVariant idExtrato;
};

// The direction opposite to an account's: "D" unless the account's is "D", then "C".
QString DirecaoOposta(const QString &debCred);

class TdmCaixaeBancos {
public:
    explicit TdmCaixaeBancos(db::Database &db) : db_(db) {}

    // The company's holder (its first branch when several carry the code).
    std::optional<PortadorCaixa> Portador(int company, int codPort) const;
    // The company's holders linked to the user in CX_PORTADOR_USUARIO, by description.
    QList<PortadorCaixa> PortadoresDoUsuario(int company, int user) const;
    // The company's account with its group.
    std::optional<ContaCaixa> Conta(int company, const QString &codCta) const;
    // The company's credit accounts ("C"), by description.
    QList<ContaCaixa> ContasCredito(int company) const;
    // The parameters of the company's branch; the defaults when the branch has none.
    ParametrosCaixa Parametros(int company, int codFil) const;

    // Appends the movement through the cash book's writer (holder locked, date after the last
    // closing) and returns its SEQ (the database's counter CX_MOVIMENTO).
    int IncluiMovimento(const MovimentoCaixa &movimento);

    // The holder's last closing date; null when it was never closed.
    QDate UltimoFechamento(int company, int codFil, int codPort) const;

    // The movements a settlement batch wrote (TIPO_INTEGRACAO 1 receivables, 0 payables) with
    // their counterparts, and their removal when the settlement is reversed. The caller checks
    // each holder's closing first and holds the transaction.
    struct MovimentoLote {
        int seq = 0;
        int codFil = 0;
        int codPort = 0;
        QDate data;
    };
    QList<MovimentoLote> MovimentosLote(int company, int tipoIntegracao, int lote) const;
    void ExcluiMovimentosLote(int company, int tipoIntegracao, int lote);

private:
    db::Database &db_;
};

struct SP_ERP_CONSCXMOVIMSALDO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PORT = 0;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
    QString PFILTRO;
    int PTIPO = 0;
};

// The holder's balance under the cash book's balance rule (CalculaSaldoCaixa): type 0 one row
// per entry with its running balance, 1 one row per day, 2 the entries of PDT_INI's day, 3 the
// last closing (DT_ULTFECHTO null when never closed) with the opening and current balances, 4
// the statement with signed values, 5 the entry lists of the entry windows.
db::RowSet SP_ERP_CONSCXMOVIMSALDO(db::Database &db, const SP_ERP_CONSCXMOVIMSALDO_Args &args);

} // namespace tarvo::treasury
