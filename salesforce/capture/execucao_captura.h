#pragma once

// The capture run of the capture monitor: for each selected handheld, kind after kind, the
// waiting documents are listed at the handheld web service, posted, and renamed ".CAP" once
// posted; every step is a line of the log, written at the end to the run's log file and, for
// an automatic run that went wrong, mailed to the user. Listed names pass the capture's file
// name check before any use.

#include "framework/core/ry_email.h"
#include "salesforce/capture/caixa_vendedor.h"
#include "salesforce/capture/captura_pedidos_pda.h"
#include "salesforce/capture/nome_arquivo_captura.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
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

// The run relays the postings' lines, so that they reach its log file too.
class ExecucaoCaptura : private SaidaCaptura {
public:
    ExecucaoCaptura(db::Database &db, SaidaCaptura &saida);

    // The run (its confirmation is the window's). Its job's control, when given, counts the
    // handhelds and names the current one.
    ResultadoCaptura executa(const OpcoesCaptura &opcoes, jobs::JobControl *controle = nullptr);

    const EstadoCaptura &estado() const { return estado_; }
    const QStringList &linhasLog() const { return log_; }

private:
    struct Tipo;
    void AdicionaLinhaLog(const QString &texto, const QString &tipo) override;
    void GravaLogCorte(const CorteCaptura &corte) override { saida_.GravaLogCorte(corte); }
    void MostraErroCaptura(const QString &erros) override { saida_.MostraErroCaptura(erros); }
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
    void progride();
    void inicioTipo(int arquivos, const QString &palavra);

    db::Database &db_;
    SaidaCaptura &saida_;
    EstadoCaptura estado_;
    QStringList log_;
    QString url_, idAutenticacao_, origemArquivo_;
    ContadoresCaixaVendedor caixa_;
    bool marcaErro_ = true;
    jobs::JobControl *controle_ = nullptr;
    ProgressoCaptura progresso_;
};

} // namespace tarvo::salesforce
