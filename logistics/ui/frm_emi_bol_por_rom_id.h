#pragma once

// ":: Boletos por Romaneio ::": the boletos of a delivery load, opened by the composition
// window after the load's print with the load number in edtRomID. Per-title mode lists the
// bank-portfolio pairs of the load's boletos; chosen-bank mode takes one bank and portfolio
// (and, with DEF_BAN_CAR_BOLETOS "S", a branch) for all of them. "Imprimir" runs
// EmissaoBoletosRomaneio.

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {
class Tdm_crp;
}

namespace tarvo::logistics {

class TfrmEmiBolPorRomID : public QDialog {
    Q_OBJECT
public:
    // `cobranca`: the collection module to issue through; null takes the program's.
    explicit TfrmEmiBolPorRomID(db::Database &db, QWidget *parent = nullptr,
                                collection::TdmCobranca *cobranca = nullptr);
    ~TfrmEmiBolPorRomID() override;

    static QString Caption(); // ":: Boletos por Romaneio ::"

    void FormShow();
    void cbxFilialExit();
    void edtBancoExit();
    void btnImprimirClick();
    void AtualizaTotalBoletos();
    double TotalBoletos() const { return totalBoletos_; }
    int CodFilial() const { return codFilial_; }

    QLabel *Label3 = nullptr, *Label1 = nullptr, *lbfilial = nullptr, *Label2 = nullptr,
           *lblBanco = nullptr, *lblCarteira = nullptr, *lblTotal = nullptr, *lblValor = nullptr;
    QLineEdit *edtRomID = nullptr, *edtBanco = nullptr;
    QComboBox *cbxFilial = nullptr, *cbbBanCar = nullptr, *cbbCmpCarteira = nullptr;
    QPushButton *btnImprimir = nullptr, *btnFechar = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta();
    int romId() const;
    bool porTitulo();

    db::Database &db_;
    int empresa_ = 0;
    std::unique_ptr<collection::TdmCobranca> cobrancaPropria_;
    collection::TdmCobranca *cobranca_ = nullptr;
    std::unique_ptr<receivables::Tdm_crp> crp_;
    std::unique_ptr<db::Dataset> filiais_;
    int codFilial_ = 0;
    double totalBoletos_ = 0;
};

} // namespace tarvo::logistics
