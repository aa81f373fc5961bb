#pragma once

// ":: Geração SPED FISCAL ::": the branch, accountant, kind, purpose, period, inventory month
// and records of one SPED Fiscal (EFD ICMS/IPI) file, its checks and the run as a job. The
// rules live in taxbooks/efd/sped_fiscal_run.h.

#include "taxbooks/efd/sped_fiscal_run.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmGeracaoSPEDFISCAL : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeracaoSPEDFISCAL(QWidget *parent = nullptr);
    explicit TfrmGeracaoSPEDFISCAL(db::Database &db, QWidget *parent = nullptr);
    ~TfrmGeracaoSPEDFISCAL() override;

    static QString Caption(); // ":: Geração SPED FISCAL ::"

    void FormShow();
    void cbbFilialChange();
    void cbbContabilistaChange();
    void chklstRegistrosClickCheck(const QString &codigo);
    void btnGerarClick();
    void btnGerarBlocoKClick();

    bool marcado(const QString &codigo) const;
    void marca(const QString &codigo, bool valor);

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbContabilista = nullptr;
    QButtonGroup *wwrdgGeracao = nullptr;
    QButtonGroup *wwrdgFinalidade = nullptr;
    QLineEdit *edtPathArqSaida = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QLabel *lblInv = nullptr;
    QLineEdit *mskedtInv = nullptr;
    QListWidget *chklstRegistros = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnGerarBlocoK = nullptr;
    QProgressBar *cxpgbGerar = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CarregaContabilista();
    bool ValidaGeracao(const efd::TParamGeracao &param);
    efd::TParamGeracao CriaParamGeracao(bool completo) const;
    void GeraArquivo(bool completo);
    void reportaDesfecho(const efd::DesfechoSped &d, const efd::TParamGeracao &param);
    void mostraEstado(const QMap<QString, bool> &estado);
    QMap<QString, bool> estado() const;
    void itemChanged(QListWidgetItem *item);
    int filial() const;
    QString usuario() const;

    db::Database &db_;
    efd::ParametrosListaSped parametros_;
    bool mostrada_ = false;
    bool aplicando_ = false;
};

} // namespace tarvo::taxbooks
