#pragma once

// The step-progress page of the van-sales runs (a load's effectuation, its recharge, its
// closing): the run's step lines, each waiting, running, done or failed; the run's coloured
// log; "Imprimir" for the log report; "Cancelar" while it runs.
//
// The page presents the run's jobs::JobControl and keeps no progress of its own: the line at
// the control's position is running and those before it are done; when the run fails or is
// cancelled, the running line fails. The control's log lines join the log as they come (the
// headless engines log only there). The work reports through the control it is given:
//
//     pagina.definePassos({u"Iniciando carregamento"_s, …});
//     const jobs::JobOutcome fim = pagina.executa({.titulo = …, .banco = &db,
//         .trabalho = [&](db::Database &db, jobs::JobControl &c) {
//             c.setStatus(…); pagina.registra(u"Iniciando carregamento..."_s);
//             …; c.advance();          // line 0 done, line 1 running
//             pagina.pausa(2000);      // skipped while a transaction is open
//         }});
//
// Pauses go through ui::AguardaPasso (tests zero them) and never wait inside an open
// transaction of the run's connection: a pause there would keep its locks held.

#include "framework/app/job_runner.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

enum class MarcaPasso { Aguardando, Executando, Concluido, Falhou };

// What the log report prints above the log.
struct CabecalhoLogPassos {
    QString titulo; // "Pronta Entrega - Log de Carregamento"
    QString usuario;
    QString filial;
    QDate data;
    int codigo = 0;
    QString resumo; // printed above the log, two line breaks before it
};

class TPaginaPassos final : public QWidget, private jobs::JobObserver {
    Q_OBJECT
public:
    // `tituloLog`: the caption of the log box ("Log do Carregamento").
    explicit TPaginaPassos(const QString &tituloLog, QWidget *parent = nullptr);
    ~TPaginaPassos() override;

    // A new run's lines, all waiting; the log is cleared.
    void definePassos(const QStringList &linhas);
    QStringList passos() const;

    // Runs the job here on its connection after a first pause (1 second on screen): one line
    // per step of the control, "Cancelar" offered while the job is cancellable, "Imprimir"
    // after it ends. A job already running on the page is refused.
    jobs::JobOutcome executa(const jobs::Job &job, int pausaInicial = 1000);
    bool executando() const { return controle_ != nullptr; }

    // Appends a log line; kind "E" red, bold and underlined.
    void registra(const QString &texto, const QString &tipo = QString());
    // The pause a run makes after a step heading; none while its connection is in a
    // transaction.
    void pausa(int milissegundos);
    // A line whose work a rollback undid: failed, whatever the control says.
    void marcaFalha(int linha);

    MarcaPasso marca(int linha) const;
    // The log as plain text.
    QString textoLog() const;

    // The run's load (shown above the lines: "Código", "Data", "Filial") and the log report's
    // header ("Imprimir").
    void defineCabecalho(const CabecalhoLogPassos &cabecalho);
    report::Document relatorio() const;
    void imprime();

    QLabel *lblCarregamento = nullptr;
    QLabel *lblStatus = nullptr;
    QListWidget *lstPassos = nullptr;
    QTextEdit *wwrchLog = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void jobChanged(jobs::JobControl &control) override;
    void pinta();

    jobs::JobControl *controle_ = nullptr;
    db::Database *banco_ = nullptr;
    int posicao_ = 0;
    qsizetype logLido_ = 0; // lines of the control's log already shown
    std::optional<jobs::JobOutcome> fim_;
    QSet<int> falhas_;
    CabecalhoLogPassos cabecalho_;
};

} // namespace tarvo::retail
