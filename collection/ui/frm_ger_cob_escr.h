#pragma once

// ":: Central de Cobrança Escritural ::", the remittance and return centre of the ACBr and
// own-engine portfolios, as far as it exists yet: its pages and the choices the portfolio
// wizard presets for a test remittance or capture, with the handlers it drives. The searches,
// the remittance writing and the return capture are not here yet; the window says so.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo::collection {

class TfrmGerCobEscr : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGerCobEscr(QWidget *parent = nullptr);

    static QString Caption(); // ":: Central de Cobrança Escritural ::"

    // The page switch: the main action reads "Gerar" on the remittance page and "Capturar" on
    // the return page.
    void pgcPrincipalChange();
    void cxPesqClick();
    void cbbCarCobChange();

    QTabWidget *pgcPrincipal;
    QWidget *tbsRemessa, *tbsRetorno, *tbsAuditoria;
    QComboBox *dblckFilialRemessa, *cbbBanco, *cbbCarCob, *cbbBancoRet, *cbbCarCobRet;
    QLineEdit *edtPathArqInt;
    QDateEdit *wwdbdtDataIni, *wwdbdtDataFim;
    QCheckBox *chbBoletoEmitido;
    QPushButton *cxPesq, *btnAcao, *btnFechar;
    QLabel *lblIndisponivel;
};

} // namespace tarvo::collection
