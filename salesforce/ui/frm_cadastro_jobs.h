#pragma once

// ":: Cadastro de Jobs ::": the automatic jobs the executor runs, with one page of fields per
// job type, the job's schedules (through the schedule register) and the block done within the
// edit. A running job is neither altered, saved nor deleted.

#include "framework/ui/frm_temp_new_form.h"
#include "salesforce/cadastro_jobs.h"
#include "salesforce/parametros_job.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TdmServAuto;

class TfrmCadastroJobs : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCadastroJobs(QWidget *parent = nullptr, db::Database *db = nullptr);
    ~TfrmCadastroJobs() override;

    static QString Classe(); // "TfrmCadastroJobs"

    void Pesquisa();
    void Novo();
    void Altera();
    bool Salva();
    void Cancela();
    void Exclui();
    void Bloqueia();
    void AgendamentoClick(const QString &operacao);
    void TipoMudou();
    // The load and integration pages follow the chosen process's external dataset.
    void AtualizaCarga();
    void AtualizaIntegracao();
    void IncluiParametro(const QString &tipo);
    void ExcluiParametro(const QString &tipo);
    void ListaParametrosTabela();
    int jobAtual() const;
    bool editando() const { return editando_; }

    QLineEdit *edtPesquisa = nullptr;
    QTableView *grdJobs = nullptr;
    QLineEdit *edtIdJob = nullptr;
    QLineEdit *edtNome = nullptr;
    QRadioButton *rdbAtivo = nullptr;
    QRadioButton *rdbInativo = nullptr;
    QLabel *lblStatus = nullptr;
    QComboBox *cbxContingencia = nullptr;
    QComboBox *cbxTipo = nullptr;
    QStackedWidget *pgcTipos = nullptr;
    QComboBox *cbxProcessoGet = nullptr;
    QComboBox *cbxFilialCarga = nullptr;
    QComboBox *cbxSegmento = nullptr;
    QComboBox *cbxEstrutura = nullptr;
    QComboBox *cbxPdaSuperior = nullptr;
    QComboBox *cbxProcessoPut = nullptr;
    QSpinBox *edtQuebra = nullptr;
    QComboBox *cbxIntegracao = nullptr;
    QComboBox *cbxFilialInteg = nullptr;
    QComboBox *cbxLojaInteg = nullptr;
    QTabWidget *pgcParametros = nullptr;
    QComboBox *cbxParamValor = nullptr;
    QLineEdit *edtParamValor = nullptr;
    QTableView *grdParamValor = nullptr;
    QComboBox *cbxParamTabela = nullptr;
    QLineEdit *edtParamTabela = nullptr;
    QTableView *grdParamTabela = nullptr;
    QTableView *grdAgendamentos = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnBloquear = nullptr;

private:
    QWidget *montaLista();
    QWidget *montaDetalhe();
    QWidget *montaTipos();
    QWidget *montaAgendamentos();
    QWidget *montaParametros();
    QWidget *montaParametro(const QString &tipo, QComboBox *&nome, QLineEdit *&valor,
                            QTableView *&grade);
    void mostraParametros(const QString &tipo);
    void carregaLookups();
    void mostra(const JobCadastro &j);
    JobCadastro doFormulario() const;
    void listaAgendamentos();
    void aplicaEstado();

    db::Database &db_;
    std::unique_ptr<TdmServAuto> dm_;
    JobCadastro job_;
    bool editando_ = false;
    QStandardItemModel *modeloJobs_ = nullptr;
    QStandardItemModel *modeloAgenda_ = nullptr;
    std::optional<DatasetExterno> carga_;
    QList<ValorParametro> valores_[2]; // single values, the chosen table parameter's values
    int filialLojas_ = -1;             // the branch whose stores the store list holds
};

} // namespace tarvo::salesforce
