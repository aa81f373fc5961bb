#pragma once

// ":: Agendamentos ::": one schedule of a job, opened for one operation by the schedules window
// and the job register (modal) or placed without border in a page of the alert wizard. The
// caller sets the properties FormChamador (or FormOrigem), Operacao ("Novo", "Alterar",
// "Excluir", "Copiar"), Codigo (the job of a new schedule, otherwise the schedule), IdJob and
// CodAlerta before it shows.

#include "framework/ui/frm_temp_new_form.h"
#include "salesforce/agendamento_job.h"
#include "salesforce/cadastro_agendamento.h"

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimeEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TfrmCadAgendamentos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCadAgendamentos(QWidget *parent = nullptr, db::Database *db = nullptr);

    static QString Classe(); // "TfrmCadAgendamentos"

    // Opens the operation the properties name (done on the first show).
    void Inicia();
    // The schedule as the fields hold it.
    AgendamentoJob Agendamento() const;
    // True when stored (or nothing to store); the wizard calls it on its Next.
    bool Salva();
    void Cancela();
    // Whether a schedule is being inserted or changed.
    bool EmEdicao() const { return editando_; }
    // The fields for a periodicity and time choice.
    void AplicaPeriodicidade();

    QComboBox *cbxJob = nullptr;
    QLineEdit *edtIdAgendamento = nullptr;
    QRadioButton *rdbUnico = nullptr;
    QRadioButton *rdbDiario = nullptr;
    QRadioButton *rdbSemanal = nullptr;
    QSpinBox *edtFreqExecucao = nullptr;
    QRadioButton *rdbFreqHorario = nullptr;
    QRadioButton *rdbHorarioFixo = nullptr;
    QSpinBox *edtFreqHorario = nullptr;
    QComboBox *cbxTipoFreq = nullptr;
    QTimeEdit *edtHorarioFixo = nullptr;
    QCheckBox *ckbDias[7] = {};
    QLineEdit *edtLastRun = nullptr;
    QDateTimeEdit *dtpNextRun = nullptr;
    QLineEdit *edtNextRun = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The list page ("Lista") beside the schedule ("Detalhe"), and its search.
    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbxPesquisa = nullptr; // "ID Agendamento", "ID Job", "Nome Job"
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QCheckBox *ckbTodos = nullptr;
    QTableView *grdLista = nullptr;
    // Rereads the list from the search fields.
    void Pesquisa();
    // Opens the list's current schedule for change.
    void AbreSelecionado();
    const std::vector<LinhaCadAgendamento> &Lista() const { return lista_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaPeriodicidade();
    QWidget *montaHorario();
    QWidget *montaDias();
    QWidget *montaLista();
    void mostraLista();
    void carregaJobs();
    void mostra(const AgendamentoJob &a, bool novo);
    void focaCampo(const QString &coluna);
    bool embutido() const;
    bool semOrigem() const;
    void encerra();

    db::Database &db_;
    AgendamentoJob atual_;
    bool novo_ = false;
    bool editando_ = false;
    bool iniciado_ = false;
    QButtonGroup *periodicidade_ = nullptr;
    QStandardItemModel *modeloLista_ = nullptr;
    std::vector<LinhaCadAgendamento> lista_;
};

} // namespace tarvo::salesforce
