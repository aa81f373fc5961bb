#pragma once

// The windows that write the registers' files: ":: Geração de Arquivo de Dados para PDV ::"
// (one data file per picked register, run as a job), the release of prices to the on-line
// registers with its log, ":: Geração Arquivo Busca Preço PDV ::" and
// ":: Exporta Pré Venda Avance ::". Each reads its inputs, calls its rule and shows the result.

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"
#include "retail/gerador_arquivos_pdv.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

// Folder box with its chooser button.
QLineEdit *campoPasta(QWidget *pai, const QString &nome, QLayout *onde);

class TfrmGerArqTxt : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmGerArqTxt(QWidget *parent = nullptr);
    TfrmGerArqTxt(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Geração de Arquivo de Dados para PDV ::"

    void cbbFilialChange();
    void chkSelecionarTodosClick();
    void btnGerClick();
    void btnAPIClick();
    // The catalogue's fiscal consistency report, shown only while an NFC-e register is listed.
    void btnConsistenciaFiscalClick();
    // "Lay-Out": the table of the "PRO" line.
    void MnuGerArqProClick();
    // "Imprimir": the last run's log in a preview.
    void btnImprimirClick();
    report::Document RelatorioLog() const;

    // Opens the release window for the branch; replaceable by tests.
    std::function<void(int filial)> AbreLiberacao;

    QComboBox *cbbFilial = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    QTableWidget *grdCaixas = nullptr;
    QPushButton *btnGer = nullptr;
    QPushButton *btnAPI = nullptr;
    QPushButton *btnConsistenciaFiscal = nullptr;
    QPushButton *btnLayout = nullptr;
    QPushButton *btnImprimir = nullptr; // enabled after a run
    QPlainTextEdit *mmoLog = nullptr;

private:
    db::Database &db_;
    QList<CaixaGeracaoPdv> caixas_;
};

// "Lay-Out Gerar Arquivo": the first columns of the "PRO" line, read only.
class TfrmLayOutGerArqTxt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLayOutGerArqTxt(QWidget *parent = nullptr);

    QTableWidget *grdLayout = nullptr;
};

class TfrmValidoAPartirDe : public QDialog {
    Q_OBJECT
public:
    TfrmValidoAPartirDe(db::Database &db, QWidget *parent = nullptr);

    // Reads the branch's name for the label "Filial: code - name".
    void Prepara(int filial);
    void chkImediatoClick();
    void actAgendarExecute();
    void actLogsExecute();

    QLabel *lblFilial = nullptr;
    QDateTimeEdit *dtpValido = nullptr;
    QCheckBox *chkImediato = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnLogs = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    int filial_ = 0;
};

class TfrmLogEnvio : public QDialog {
    Q_OBJECT
public:
    TfrmLogEnvio(db::Database &db, int filial, QWidget *parent = nullptr);

    void actPesquisarExecute();
    void actCancelarExecute();

    QComboBox *cbFilial = nullptr;
    QComboBox *cbUsuario = nullptr;
    QComboBox *cbAcao = nullptr;
    QDateEdit *dtDe = nullptr;
    QDateEdit *dtAte = nullptr;
    QTableWidget *grdLogs = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    db::Database &db_;
};

class TfrmGerArqPrecoPDV : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmGerArqPrecoPDV(QWidget *parent = nullptr);
    TfrmGerArqPrecoPDV(db::Database &db, QWidget *parent);

    void brnExecutarClick();

    QComboBox *cbbLstPreco = nullptr;
    QComboBox *rdgModeloArq = nullptr;
    QLineEdit *edtPathArq = nullptr;
    QLineEdit *edtDiretorio = nullptr;
    QPushButton *brnExecutar = nullptr;
    QLabel *lblStatus = nullptr;

private:
    db::Database &db_;
};

class TfrmExportaPRVAvance : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmExportaPRVAvance(QWidget *parent = nullptr);
    TfrmExportaPRVAvance(db::Database &db, QWidget *parent);

    void actProcessarExecute();

    QSpinBox *edtCodPedIni = nullptr;
    QSpinBox *edtCodPedFim = nullptr;
    QCheckBox *chkIntervalo = nullptr;
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QCheckBox *chkPeriodo = nullptr;
    QLineEdit *edtDirArq = nullptr;
    QCheckBox *chkMensagem = nullptr;
    QCheckBox *chkVendedor = nullptr;
    QTextEdit *mmoLog = nullptr;
    QPushButton *btnGerar = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::retail
