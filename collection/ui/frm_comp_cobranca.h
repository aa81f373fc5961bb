#pragma once

// ":: Composição Carteira Cobrança ::": moves open instalments into a CobreBem collection
// portfolio (bank, portfolio and composition date written at once) and back. The upper grid
// lists the available instalments, the lower one those composed into the destination portfolio.
// The portfolio wizard embeds it in a page (UsaNoAssistente).

#include "collection/composicao_carteira.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class TfrmCompCobranca : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCompCobranca(QWidget *parent = nullptr);
    TfrmCompCobranca(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Composição Carteira Cobrança ::"

    // Inside the wizard's page: no border, no status bar, no "Fechar", no bevels; the wizard
    // fills the search itself and the lower list shows every type.
    Q_INVOKABLE void UsaNoAssistente();

    void FormShow();
    void edtCmpBancoExit();
    void cbbCmpCarteiraExit();
    void chbBoletoEmitidoClick();
    Q_INVOKABLE void btnCmpPesquisarClick();
    void wwrdgOrdenacaoChange();
    void edtEnvBancoEnter();
    void edtEnvBancoExit();
    void cbbEnvCarteiraChange();
    void btnSeqBaixoClick();
    void btnSeqCimaClick();
    void btnTdsAbaixoClick();
    void btnTdsAcimaClick();
    void btnAjudaClick();

    const QList<receivables::ParcelaComposicao> &disponiveis() const { return disponiveis_; }
    const QList<receivables::ParcelaComposicao> &cobranca() const { return cobranca_; }

    QComboBox *cbbCmpFilial = nullptr, *cbbCmpCarteira = nullptr, *cbbEnvCarteira = nullptr;
    QLineEdit *edtCmpBanco = nullptr, *edtEnvBanco = nullptr;
    QLineEdit *mskCmpDatIni = nullptr, *mskCmpDatFnl = nullptr;
    QCheckBox *chbBoletoEmitido = nullptr;
    QRadioButton *rdbVencimento = nullptr, *rdbTitulos = nullptr, *rdbBoletos = nullptr;
    QPushButton *btnCmpPesquisar = nullptr;
    QPushButton *btnSeqBaixo = nullptr, *btnSeqCima = nullptr, *btnTdsAbaixo = nullptr,
                *btnTdsAcima = nullptr;
    QTableWidget *dbgParDisp = nullptr, *dbgParCob = nullptr;
    QLabel *sttQtdTit = nullptr, *sttVlrTotTit = nullptr;
    QPushButton *bbSalvar = nullptr, *btnAjuda = nullptr, *btnFechar = nullptr;
    QStatusBar *stbCompCob = nullptr;
    QFrame *bvlPesquisa = nullptr, *bvlEnvio = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    QWidget *montaPesquisa();
    QWidget *montaEnvio();
    bool verificaBanco(QLineEdit *banco);
    bool fechandoComFoco() const;
    bool destinoPronto(bool avisa);
    void pesquisa();
    void CarregaParcelasCobranca();
    void mostraLista(QTableWidget *grade, const QList<receivables::ParcelaComposicao> &linhas);
    void atualizaTotais();
    void recarrega(QTableWidget *grade, int linha);
    void moveTodas(bool abaixo);
    QString codigoCombo(const QComboBox *combo) const;

    db::Database *db_;
    bool assistente_ = false;
    bool pesquisado_ = false;
    receivables::FiltroComposicao filtro_;
    receivables::ParametrosComposicao parametros_;
    QList<receivables::ParcelaComposicao> disponiveis_, cobranca_;
};

} // namespace tarvo::collection
