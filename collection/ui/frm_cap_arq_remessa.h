#pragma once

// ":: Captura Liquidações ::": the return capture of a CobreBem collection portfolio. The bank,
// portfolio and return file chosen, "&Capturar" reads the file through the CobreBem account
// object and applies its occurrences (collection/captura_retorno.h), one line each in the
// result memo, the settled total optionally posted to a cash holder. The portfolio wizard embeds
// it (UsaNoAssistente).

#include "collection/ui/painel_integracao_caixa.h"
#include "collection/captura_retorno.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class ContaCobreBem;

class TfrmCapArqRemessa : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCapArqRemessa(QWidget *parent = nullptr);
    // `conta` null: the program's CobreBem account object.
    TfrmCapArqRemessa(db::Database &db, ContaCobreBem *conta, QWidget *parent = nullptr);

    static QString Caption(); // ":: Captura Liquidações ::"

    Q_INVOKABLE void UsaNoAssistente();
    void FormShow();
    void edtBanCobExit();
    Q_INVOKABLE void cbbCarCobExit();
    void btnCapturarClick();
    Q_INVOKABLE void btnIntegracaoClick();
    void sbtOkClick() { btnCapturarClick(); }
    void btnAjudaClick();
    void btnImprimirClick();
    // The report's order as chosen in "Ordenação".
    receivables::OrdemConferencia Ordem() const;
    // The last report's PDF, empty before any.
    const QString &UltimoPdf() const { return ultimoPdf_; }

    const receivables::ResultadoCaptura &Resultado() const { return resultado_; }

    QLineEdit *edtBanCob = nullptr, *edtHistorico = nullptr, *edtSenha = nullptr;
    QComboBox *cbbCarCob = nullptr, *cbbNomArq = nullptr, *cbbFormaPagto = nullptr,
              *cbbPortador = nullptr, *cbbConta = nullptr, *cbbPortadorCP = nullptr;
    QPlainTextEdit *mmResultado = nullptr;
    QGroupBox *rdgOrdenacao = nullptr;
    QRadioButton *rdbCaptura = nullptr, *rdbVendedor = nullptr, *rdbVencimento = nullptr;
    QPushButton *btnCapturar = nullptr, *btnIntegracao = nullptr, *sbtOk = nullptr,
                *btnImprimir = nullptr, *btnAjuda = nullptr, *btnFechar = nullptr;
    QWidget *pnlIntegracao = nullptr, *pnlSenha = nullptr;
    QStatusBar *stbCapArqRemessa = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    QWidget *montaIntegracao();
    void CarregaCombosIntegracao();
    void SelecionaIntegracaoCarteira(int codPort, const QString &codCta, int codPortCp);
    receivables::PedidoCaptura pedido() const;
    PainelIntegracaoCaixa painel() const;

    db::Database *db_;
    ContaCobreBem *conta_;
    receivables::ResultadoCaptura resultado_;
    bool mostrada_ = false;
    QString ultimoPdf_;
    QStringList capturado_; // bank, portfolio item and file of the last capture
    QLabel *lblPortadorCP_ = nullptr;
};

} // namespace tarvo::collection
