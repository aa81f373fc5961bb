#pragma once

// ":: Integração Contábil ::": the branch, layout, entry mode, kind and period of an
// accounting integration file, its preview and the history of the Folhamatic runs. The run
// itself is taxbooks/integracao_contabil/geracao_integracao.h.

#include "taxbooks/integracao_contabil/geracao_integracao.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmIntegracaoContabil : public QWidget {
    Q_OBJECT
public:
    explicit TfrmIntegracaoContabil(QWidget *parent = nullptr);
    explicit TfrmIntegracaoContabil(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Integração Contábil ::"

    void FormShow();
    void CarregaFiliais(int empresa);
    void wwdbcbLayoutIntegracaoChange();
    // false when a date is empty (its message shown, the focus on it).
    bool ValidaDatas();
    void btnGerarClick();
    void btnPreviewClick();
    void btnHistoricoGeracaoClick();
    // The run's choices; empty (the message shown) when a date or the branch is not right.
    std::optional<PedidoIntegracao> pedido();

    QComboBox *cbbFilial;
    QComboBox *wwdbcbLayoutIntegracao;
    QGroupBox *grbTipoLancto;
    QRadioButton *rdbPartidaSimples;
    QRadioButton *rdbPartidaDobrada;
    QGroupBox *grpLanc;
    QGroupBox *rdgTipo;
    QRadioButton *rdbLiquidacaoCR;
    QRadioButton *rdbLiquidacaoCP;
    QLineEdit *mskDtIni;
    QLineEdit *mskDtfim;
    QLineEdit *edtHisPdrForn;
    QLineEdit *edtHisPdrDesp;
    QPushButton *btnPreview;
    QPushButton *btnHistoricoGeracao;
    QPushButton *btnGerar;
    QProgressBar *pgbProgresso;
    QPushButton *btnAjuda;
    QPushButton *btnFechar;
    QStatusBar *stbPrincipal;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaTela();
    void fimDaGeracao(const QString &status);

    db::Database &db_;
    bool mostrada_ = false;
};

// "dd/mm/yy" (the year in this century) as a date; invalid when it is none.
QDate ConverteData(const QString &texto);

} // namespace tarvo::taxbooks
