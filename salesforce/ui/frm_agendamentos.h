#pragma once

// ":: Agendamentos ::": the schedules with their jobs, filtered by job, name, kind, situation or
// schedule; opens the schedule register for a new, changed, deleted or copied schedule, blocks
// and unblocks the job of the current schedule, runs it now and opens its job's log window.
// The buttons follow the user's rights to the schedules' routine ('ZERUZIVAZ IZORODU', 5, 5),
// none without a rights row; block, unblock and run now are checked again by their rules.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::app {
enum class Direito;
}

namespace tarvo::salesforce {

class TdmServAuto;

class TfrmAgendamentos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmAgendamentos(QWidget *parent = nullptr);
    ~TfrmAgendamentos() override;

    static QString ClasseCadastro(); // "TfrmCadAgendamentos"

    void FormShow();
    void AjustaFiltros();
    void PesquisaAgendamentos();
    void AtualizaBotaoBloqueio();
    void OrdenaPorCampo(int coluna);
    void btnAgendaNovoClick();
    void btnAgendaAlteraClick();
    void btnAgendaExcluiClick();
    void btnAgendaCopiaClick();
    void btnAgendaBloqClick();
    void btnAgendaExecClick();
    void btnAgendaLogClick();

    const db::RowSet &lista() const { return lista_; }
    int linhaAtual() const;
    void posiciona(int linha);

    QCheckBox *ckbTodosRegistros = nullptr;
    QRadioButton *rdbIDJob = nullptr;
    QRadioButton *rdbNomeJob = nullptr;
    QRadioButton *rdbTipoJob = nullptr;
    QRadioButton *rdbSituacaoJob = nullptr;
    QRadioButton *rdbIDAgendamento = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QGroupBox *wwrdgTipoJob = nullptr;
    QGroupBox *wwrdgSituacaoJob = nullptr;
    QButtonGroup *tiposJob = nullptr;
    QButtonGroup *situacoesJob = nullptr;
    QTableView *wwdbgrdAgenda = nullptr;
    QPushButton *btnAgendaNovo = nullptr;
    QPushButton *btnAgendaAltera = nullptr;
    QPushButton *btnAgendaExclui = nullptr;
    QPushButton *btnAgendaCopia = nullptr;
    QPushButton *btnAgendaBloq = nullptr;
    QPushButton *btnAgendaExec = nullptr;
    QPushButton *btnAgendaLog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaFiltros();
    void montaBotoes();
    void aplicaDireitos();
    void preencheGrade();
    void abreCadastro(const QString &operacao, int id);
    int valorDaLinha(const char *coluna) const;
    QString textoDaLinha(const char *coluna) const;
    void exigeDireitoCadastro(app::Direito direito);

    std::unique_ptr<TdmServAuto> propria_;
    TdmServAuto &dm_;
    db::RowSet lista_;
    QStandardItemModel *modelo_ = nullptr;
    int colunaOrdenada_ = -1;
    bool mostrada_ = false;
};

} // namespace tarvo::salesforce
