#pragma once

// ":: Logs Execução / Auditoria ::": for one job (IdJob, NomeJob, set before it shows) the
// connector service's execution log by day of the chosen month, with each day's totals and,
// under a day, its log rows; and the audit rows of the job and of its schedules.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QDate>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::salesforce {

// A day of the log with its totals.
struct DiaLogJob {
    QDate dia;
    int TOT_REG = 0;
    int TOT_SUCESSO = 0;
    int TOT_ERRO = 0;
    int TOT_ALERTA = 0;
};

class TfrmLogAuditoria : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmLogAuditoria(QWidget *parent = nullptr);

    static QString Classe(); // "TfrmLogAuditoria"

    int IdJob = 0;
    QString NomeJob;

    void FormShow();
    void MesAnoAtual();
    void ConsultaDiasLog();
    void ConsultaAuditoria();
    void actPesqAgendaExecute();
    // The day's log rows as the grid under the day; nothing for an empty list.
    QWidget *detalheDoDia(int linha);

    const QList<DiaLogJob> &dias() const { return dias_; }
    const db::RowSet &auditoriaJob() const { return auditoriaJob_; }
    const db::RowSet &auditoriaAgendamentos() const { return auditoriaAgenda_; }

    QLineEdit *edtIdJob = nullptr;
    QLineEdit *edtNomeJob = nullptr;
    QTabWidget *pgcLogAuditoria = nullptr;
    QComboBox *cxcbbMes = nullptr;
    QComboBox *cxcbbAno = nullptr;
    QPushButton *btnRefresh = nullptr;
    QTableView *wwdbgrdLogRegistros = nullptr;
    ui::ExpandableRows *wwexpbtnLogRegistros = nullptr;
    QTableView *wwdbgrdAuditoriaJob = nullptr;
    QComboBox *cbxAgendamentos = nullptr;
    QPushButton *btnPesqAgenda = nullptr;
    QTableView *wwdbgrdAuditoriaAgenda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaPaginaLog();
    QWidget *montaPaginaAuditoria();
    void preencheDias();

    QList<DiaLogJob> dias_;
    db::RowSet auditoriaJob_;
    db::RowSet auditoriaAgenda_;
    QStandardItemModel *modeloDias_ = nullptr;
    QStandardItemModel *modeloAuditoriaJob_ = nullptr;
    QStandardItemModel *modeloAuditoriaAgenda_ = nullptr;
    bool mostrada_ = false;
};

} // namespace tarvo::salesforce
