#pragma once

// ":: Central de Cobrança Escritural ::", the remittance and return window of the ACBr and
// own-engine portfolios. Until its routines are built it stands as a placeholder carrying the
// controls the portfolio wizard presets: the remittance and return tabs, the audit tab, the
// branch, bank and portfolio choices, the file and the period.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo::receivables {

class TfrmGerCobEscr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGerCobEscr(QWidget *parent = nullptr);

    static QString Caption(); // ":: Central de Cobrança Escritural ::"

    void pgcPrincipalChange();
    void cbbCarCobChange();
    void cxPesqClick();

    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsRemessa = nullptr, *tbsRetorno = nullptr, *tbsAuditoria = nullptr;
    QComboBox *dblckFilialRemessa = nullptr, *cbbBanco = nullptr, *cbbCarCob = nullptr,
              *cbbBancoRet = nullptr, *cbbCarCobRet = nullptr;
    QLineEdit *edtPathArqInt = nullptr;
    QDateEdit *wwdbdtDataIni = nullptr, *wwdbdtDataFim = nullptr;
    QCheckBox *chbBoletoEmitido = nullptr;
    QPushButton *cxPesq = nullptr, *btnFechar = nullptr;
};

} // namespace tarvo::receivables
