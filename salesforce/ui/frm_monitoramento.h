#pragma once

// ":: Monitoramento ::": the schedules of one day (by next or last run) with their jobs, read
// again every TIMER_REFRESH_AUTO + 1 seconds (every second at 0) by a one-second clock; the
// connector service's status; under a row, its schedule's or its job's detail; block, unblock
// and run now of the current schedule's job (checked by their rules against the schedules'
// ALTERAR right), and its job's log window.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"
#include "salesforce/servico_automacao.h"

#include <QDate>

#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::salesforce {

class TdmServAuto;

class TfrmMonitoramento : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmMonitoramento(QWidget *parent = nullptr);
    ~TfrmMonitoramento() override;

    // Starts the window's one-second clock, calling `tique` at each second; by default a
    // QTimer of the window. Tests put a clock of their own here and drive its seconds.
    using IniciaRelogio = std::function<void(QObject &dono, std::function<void()> tique)>;
    static IniciaRelogio &Relogio();

    // The grid's columns that open the details.
    static constexpr int kColunaDetalheAgenda = 2;
    static constexpr int kColunaDetalheJob = 5;

    void FormShow();
    void Timer1Timer();
    void ConsultaMonitoramento();
    void AtualizaBotoes();
    static QDate DiaAdjacente(QDate dia, int dias);
    void btnDiaAntClick();
    void btnDiaPostClick();
    void btnExecutarClick();
    void btnBloquearClick();
    void btnLogClick();
    void imgStatusServClick();
    QWidget *detalheDoJob(int linha);
    QWidget *detalheDoAgendamento(int linha);

    const db::RowSet &lista() const { return lista_; }
    int linhaAtual() const;
    void posiciona(int linha);
    int posicaoRefresh() const { return posicao_; }

    QDateEdit *dtpckDtAgenda = nullptr;
    QPushButton *btnDiaAnt = nullptr;
    QPushButton *btnDiaPost = nullptr;
    QRadioButton *rdbNextRun = nullptr;
    QRadioButton *rdbLastRun = nullptr;
    QPushButton *imgOk = nullptr;
    QPushButton *btnExecutar = nullptr;
    QPushButton *btnBloquear = nullptr;
    QPushButton *btnLog = nullptr;
    QProgressBar *pgbRefresh = nullptr;
    QLabel *lblUltExec = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *lblStatus = nullptr;
    QToolButton *imgStatusServ = nullptr;
    QTableView *wwdbgrdConsMonitoramento = nullptr;
    ui::ExpandableRows *wwexpbtnAgenda = nullptr;
    ui::ExpandableRows *wwexpbtnJob = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaPainelEsquerdo();
    QWidget *montaPainelStatus();
    void preencheGrade();
    void mostraStatusServico();
    void voltaAoAgendamento(int idAgendamento);
    int valorDaLinha(const char *coluna) const;
    QString textoDaLinha(const char *coluna) const;

    std::unique_ptr<TdmServAuto> propria_;
    TdmServAuto &dm_;
    db::RowSet lista_;
    PRC_ERP_VALIDA_VOVIZAZEVU_Result status_;
    QStandardItemModel *modelo_ = nullptr;
    int maximo_ = 0;
    int posicao_ = 0;
    bool alterar_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::salesforce
