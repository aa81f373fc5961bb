#pragma once

// The fiscal average-cost closing register (":: Fechamento Custo Médio ::"): the company's
// closings per branch and month with their runs. A closing is stored only by a complete run
// (invoicing::ProcessaFechamentoCustoMedio), which saves the record and its run row in the
// run's own transaction; the window never writes rows itself.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmExecucoesCustoMedio : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmExecucoesCustoMedio(db::Database &db, QWidget *parent = nullptr);
    ~TfrmExecucoesCustoMedio() override;

    static QString Caption();

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actCancelarExecute();
    void btnProcessarClick();
    void btnRelAnaliseSaldoClick();
    void btnRelRegistroMod3Click();
    void btnSemContaClick();
    void MontaFormulaCalculo();
    // The closings of the company for the search kind and text; all of them with `todos`.
    void PesquisaFechamentos(bool todos);
    void CarregaExecucoes();
    // Whether the last Processar ran a complete closing.
    bool processado() const { return processado_; }

    QTabWidget *pgcPrincipalRef() const { return pgcPrincipal; }
    QWidget *tbsAvancado = nullptr;
    QComboBox *dblckFilial = nullptr;
    QLineEdit *dbedtMes = nullptr;
    QLineEdit *dbedtAno = nullptr;
    QComboBox *dbcbbStatus = nullptr;
    QButtonGroup *rdgTipoData = nullptr;
    QTableView *dbgExecucoes = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnRelAnaliseSaldo = nullptr;
    QPushButton *btnRelRegistroMod3 = nullptr;
    QGroupBox *grbCalculo = nullptr;
    QCheckBox *ckbICMSST = nullptr;
    QCheckBox *ckbIPI = nullptr;
    QCheckBox *ckbPISCOFINS = nullptr;
    QCheckBox *ckbICMS = nullptr;
    QPlainTextEdit *mmFormula = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnSemConta = nullptr;
    QComboBox *cbbAno = nullptr;
    QComboBox *cbbMes = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaRegistro();
    void montaAvancado();
    void montaRodape();
    void carregaControles();
    void ajustaEdicao();
    void filialEscolhida();
    bool editando() const;
    bool inserindo() const;
    // The checks of Processar in the order of the routine; false stops.
    bool verificaProcessamento();
    bool confirmaConfiguracao();
    bool confirmaStatus();
    void preencheAnos();
    void abreRelatorio(const QString &classe, bool modelo3);
    QString apelido() const;

    db::Dataset adodtsCustoMedioFechto;
    QStandardItemModel *execucoes_ = nullptr;
    bool processado_ = false;
    bool calculoLiberado_ = false;
};

} // namespace tarvo::reports
