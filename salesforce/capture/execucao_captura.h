#pragma once

// The capture run of the capture monitor: for each selected handheld, kind after kind, the
// waiting documents are listed at the handheld web service, posted, and renamed ".CAP" once
// posted; every step is a line of the log, written at the end to the run's log file and, for
// an automatic run that went wrong, mailed to the user. The kinds other than orders are
// posted by routines handed in (PostagensCaptura); a kind without one is not captured.

#include "framework/core/ry_email.h"
#include "salesforce/capture/captura_pedidos_pda.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// One handheld of the run, as SelecionaPDAs reads it.
struct PdaCaptura {
    QString idPda, modelo, pastaPdb, ftpSincron, habProntaEntrega, tipoSo, habCxVdr;
    QString modeloCaptaPd;
    int filProntaEntrega = 0, tratFiscEstado = 0, tratFiscForaEstado = 0;
};

// The company's active handhelds that have a seller the user may see (his HABVISSUPER rule),
// by ID_PDA; only `filtro` when it is not blank.
QList<PdaCaptura> SelecionaPDAs(db::Database &db, int empresa, int usuario,
                                const QString &filtro);
// The names of a listing answer: split at ";" and blanks, trimmed, empty ones dropped.
QStringList SeparaListaArquivos(const QString &lista);
// The address without a "user:password@" part, for the log, its file and the mail.
QString EnderecoSemCredenciais(const QString &url);

// A posting of one document of a kind other than orders: true when posted. A failure throws
// tarvo::Error with its text.
using PostagemDocumento = std::function<bool(db::Database &, const PdaCaptura &,
                                             const QString &pasta, const QString &arquivo)>;
struct PostagensCaptura {
    PostagemDocumento caixaVendedor, preClientes, naoVenda;
};
// Whether a listed name may be used as the kind's file; false with the reason in `motivo`.
using VerificacaoNomeArquivo =
    std::function<bool(const QString &nome, const QString &tipo, QString &motivo)>;

struct OpcoesCaptura {
    int empresa = 0;
    int codUsuario = 0;
    QString usuario;        // the user's name, for the log file
    QString textoPda;       // the handheld box as shown ("Todos", "P1 - WIN")
    QString tipo;           // "Todos", "Pedidos", "Caixa-Vendedor", "Não Venda", "Pré-Clientes"
    int filial = 0;         // the branch chosen; 0: none
    bool automatica = false;
    QDateTime quando;       // the run's moment (now when invalid)
    EmailOptions opcoesEmail;
};

struct ResultadoCaptura {
    bool executada = false;    // passed the branch and right checks
    bool erro = false;         // ErroNaCaptura
    bool emailEnviado = false;
    QString arquivoLog;
    QString mensagem;          // a message to show instead of running ("Informe a Filial")
};

class ExecucaoCaptura {
public:
    ExecucaoCaptura(db::Database &db, SaidaCaptura &saida);

    PostagensCaptura postagens;
    VerificacaoNomeArquivo verificaNome;

    // The run (its confirmation is the window's).
    ResultadoCaptura executa(const OpcoesCaptura &opcoes);

    const EstadoCaptura &estado() const { return estado_; }
    const QStringList &linhasLog() const { return log_; }

private:
    struct Tipo;
    void linha(const QString &tipo, const QString &texto);
    void capturaPda(const OpcoesCaptura &o, const PdaCaptura &pda);
    QStringList lista(const PdaCaptura &pda, const Tipo &tipo);
    void capturaDocumentos(const OpcoesCaptura &o, const PdaCaptura &pda, const Tipo &tipo);
    void capturaPedidos(const OpcoesCaptura &o, const PdaCaptura &pda);
    bool nomeAceito(const QString &nome, const Tipo &tipo);
    void renomeia(const PdaCaptura &pda, const QString &arquivo, const QString &palavra,
                  bool ignoraErro);
    QStringList relatorio(const OpcoesCaptura &o, const QDateTime &quando) const;
    void fecha(const OpcoesCaptura &o, ResultadoCaptura &r, const QDateTime &quando);

    db::Database &db_;
    SaidaCaptura &saida_;
    EstadoCaptura estado_;
    QStringList log_;
    QString url_, idAutenticacao_, origemArquivo_;
    int qtdTitulosArquivo_ = 0, qtdTitulosCapturados_ = 0;
};

} // namespace tarvo::salesforce
