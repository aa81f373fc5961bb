#pragma once

// ":: Gerenciamento Integração e-Commerce": the store integration of one branch, step by step.
// The first page shows the branch's store sales; then, for each of the five job kinds, a page
// that creates or changes the kind's job and a page with the schedule register of the job just
// saved; then the check of the whole set-up and the end. The jobs are run by the outside
// service; this window only writes jobs (integrations/gerenciamento_ecommerce.h) and their
// schedules (the schedule register placed in the page).

#include "framework/ui/painel_dashboard.h"
#include "framework/ui/wizard.h"
#include "integrations/gerenciamento_ecommerce.h"
#include "salesforce/jobs_integracao.h"

#include <QList>
#include <QPointer>

#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {
class TfrmCadAgendamentos;
}

namespace tarvo::integrations {

// The first page's figures: six summary boxes and the line of the last 30 days.
class PainelGerenciamentoEc : public ui::PainelDashboard {
    Q_OBJECT
public:
    explicit PainelGerenciamentoEc(QWidget *parent = nullptr);
    void mostra(const DadosVendasEcommerce &dados, const QList<VendaDiaEcommerce> &dias);
    // Empty boxes and chart (a failed read shows no earlier figures).
    void limpa();
    void mostraGraficos() { exibePainel(); }

    // "txtVolVda7dVlr", "txtVolVda30dVlr", "txtPrdPstv7dVlr", "txtPrdPstv30dVlr",
    // "txtCliPstv7dVlr", "txtCliPstv30dVlr".
    std::array<QLabel *, 6> valores{};
    QChartView *linha = nullptr; // "line-chart"

private:
    void mostraLinha(const QList<VendaDiaEcommerce> &dias);
};

class TfrmECGerenciamento : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmECGerenciamento(db::Database &db, QWidget *parent = nullptr);
    ~TfrmECGerenciamento() override;

    static QString Classe(); // "TfrmECGerenciamento"
    static QString Caption();

    // One job page and its schedule page.
    struct PaginaJob {
        QString tipo; // the kind word
        int pagina = 0;
        int agenda = 0;
        QRadioButton *rdbNovo = nullptr;
        QRadioButton *rdbAltera = nullptr;
        QRadioButton *rdbPular = nullptr;
        QComboBox *cbxJobs = nullptr;
        QGroupBox *grpJob = nullptr; // "Cadastro Job"
        QLineEdit *edtNome = nullptr;
        QComboBox *cbxSituacao = nullptr;
        QComboBox *cbxContingencia = nullptr;
        QComboBox *cbxIntegracao = nullptr;
        QList<ProcessoIntegracaoEcommerce> processos;
        QList<salesforce::JobCadastro> jobs;
        salesforce::JobCadastro job;
        bool editando = false; // a job is being inserted or changed
        // The check page's lines of the kind.
        QLineEdit *edtJobMsg = nullptr;
        QLineEdit *edtAgendMsg = nullptr;
        QLabel *imgJob = nullptr;
        QLabel *imgAgend = nullptr;
    };

    int jvwipGerenc = 0, jvwipValidAgend = 0, jvwipFinal = 0;
    std::array<PaginaJob, 5> paginas;
    QComboBox *cbbFilial = nullptr;
    QPushButton *btnAtualizar = nullptr;
    PainelGerenciamentoEc *wbDashboardGerEC = nullptr;
    QPushButton *btnVoltarInicio = nullptr;
    QPushButton *btnEncerrar = nullptr;
    QPointer<salesforce::TfrmCadAgendamentos> cadastroAgendamento;

    // The route's jump flags: at the start the first and the last page; the job and check
    // pages once "Próximo >" left the first page with a branch listed; a schedule page from its
    // job's save until it is entered. (The route list itself is not clickable.)
    bool PodeSaltar(int pagina) const;
    // The job saved by the last job page, until its schedule page is left (0: none).
    int JobSalvo() const { return jobSalvo_; }
    const std::optional<ParametroGerenciamento> &Parametro() const { return parametro_; }

    void PreencheFiliais();
    void MontaDashboard();
    void AplicaOpcaoJob(int k);
    bool GravaJob(int k);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *paginaInicio();
    QWidget *paginaJob(PaginaJob &p);
    QWidget *paginaValidacao();
    QWidget *paginaFim();
    void ligaPaginas();
    void entraInicio();
    void atualizaDados();
    bool leParametro();
    void entraJob(int k);
    void preparaJob(int k, bool novo);
    void escolheJob(int k, int indice);
    void mostraJob(int k);
    salesforce::JobCadastro jobDosCampos(int k) const;
    void entraAgenda(int k);
    bool saiAgenda();
    void entraValidacao();
    void saltavel(int pagina, bool pode);

    db::Database &db_;
    int empresa_ = 0;
    int usuario_ = 0;
    std::optional<ParametroGerenciamento> parametro_;
    int jobSalvo_ = 0;
    QList<bool> saltaveis_;
    bool preenchendo_ = false;
};

} // namespace tarvo::integrations
