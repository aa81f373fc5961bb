#pragma once

// ":: Emissão Interna de Boletos  ::": lists the boletos the open instalments without boleto
// would make (one row per group of a customer's instalments), lets the clerk tick boletos and
// untick instalments, and issues the ticked ones bank by bank and wallet by wallet
// (emissao_boleto.h). Opened from the sales menu row "Emissão".

#include "collection/emissao_boleto.h"
#include "receivables/ui/frm_bol_sel_cart.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class Tdm_crp;

class TfrmEmiBoleto : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEmiBoleto(QWidget *parent = nullptr);
    // `cobranca`: the collection module to issue through; null takes the program's.
    TfrmEmiBoleto(db::Database &db, collection::TdmCobranca *cobranca = nullptr,
                  QWidget *parent = nullptr);
    ~TfrmEmiBoleto() override;

    static QString Caption(); // ":: Emissão Interna de Boletos  ::"

    // How the run asks its one bank and wallet (TfrmBolSelCart, modal); tests replace it.
    using EscolhaBancoCarteira =
        std::function<std::optional<BancoCarteiraEscolhidos>(TfrmBolSelCart &)>;
    static void DefineEscolhaBancoCarteira(EscolhaBancoCarteira escolha);

    void edtCod_CliExit();
    void rdgAgrupamentoClick();
    void chkVenctParcClick();
    void btnPesquisarClick();
    void btnImprimirClick();
    void btnLimparClienteClick();
    void btnPesqClienteClick();

    const QList<BoletoEmissao> &Boletos() const { return lista_; }
    // Ticks or unticks an instalment of the current boleto row, as its tick box does.
    void MarcaParcela(int parcela, bool marcada);

    QLineEdit *edtCod_Cli = nullptr;
    QLineEdit *dbeNome_Fantasia = nullptr;
    QPushButton *btnPesqCliente = nullptr, *btnLimparCliente = nullptr;
    QGroupBox *rdgAgrupamento = nullptr;
    QRadioButton *rbCliente = nullptr, *rbVencimento = nullptr, *rbNenhum = nullptr;
    QLabel *lblAgrupamento = nullptr;
    QCheckBox *chkVenctParc = nullptr;
    QDateEdit *dtpVencIni = nullptr, *dtpVencFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr, *chkSelecionarTodas = nullptr;
    QTableWidget *grdBoletos = nullptr;
    QWidget *pnlParcelas = nullptr;
    QTableWidget *grdParcelas = nullptr;
    QPushButton *btnImprimir = nullptr, *btnFechar = nullptr, *btnAjuda = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int agrupamento() const;
    void mostraBoletos();
    void mostraBoleto(int linha);
    void mostraParcelas();
    void boletoMarcado(int linha, bool marcado);
    void selecionaTodos(bool marcado);
    void selecionaTodas(bool marcado);
    void status(const QString &texto);

    db::Database &db_;
    int empresa_ = 0;
    std::unique_ptr<collection::TdmCobranca> cobrancaPropria_;
    collection::TdmCobranca *cobranca_ = nullptr;
    std::unique_ptr<Tdm_crp> crp_;
    std::unique_ptr<db::Dataset> filiais_;
    QList<BoletoEmissao> lista_;
    bool carregando_ = false;
    int clienteCarregado_ = 0; // the customer the name box shows
};

} // namespace tarvo::receivables
