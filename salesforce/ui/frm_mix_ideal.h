#pragma once

// ":: Mix Ideal por Atividade ::", ":: Mix Ideal por Cliente ::" and ":: Mix Ideal Livre ::":
// one family of registers of the ideal mixes. The list is the current company's mixes; the
// detail page keys the mix's subject (activity, customer, or name and validity) and its
// products, which live in the window until the save writes them with the header. The activity
// and customer windows fill the products from the sales history (":: Sugestão histórica ::").

#include "salesforce/mix_ideal.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::salesforce {

// The period prompt: "Dt. inicial", "Dt. final" and "Pesquisar" (which confirms).
class TfrmSugestaoHistorica : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSugestaoHistorica(QWidget *parent = nullptr);
    bool confirmado() const { return confirmado_; }
    QString dataInicial() const; // "yyyy-mm-dd"
    QString dataFinal() const;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *btnPesq = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool confirmado_ = false;
};

class TfrmMixIdeal : public TfrmCadastroComercial {
    Q_OBJECT
public:
    TfrmMixIdeal(TipoMixIdeal tipo, QWidget *parent);
    ~TfrmMixIdeal() override;

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The item sub-list.
    void btnAdicionarClick();
    void btnCancelarClick();
    void btnSalvarClick();
    void btnRemoverClick();
    void btnPesqProdutoClick();
    void wwdbedtCodProdExit();
    void btnSugestaoHistClick();
    void btnPesqCliClick();

    TipoMixIdeal tipo() const { return tipo_; }
    const QList<int> &produtos() const { return produtos_; }
    // The period prompt (created on first use); tests answer it.
    static std::function<bool(QWidget *pai, QString &ini, QString &fim)> &perguntaPeriodo();

    QComboBox *lckAtividade = nullptr;
    QComboBox *cbxSituacao = nullptr;
    QLineEdit *wwdbedtCodCli = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QLineEdit *edtNomeFantasia = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QDateEdit *dtpInicioVigencia = nullptr;
    QDateEdit *dtpFimVigencia = nullptr;
    QLineEdit *wwdbedtCodProd = nullptr;
    QPushButton *btnPesqProduto = nullptr;
    QLineEdit *edtDescProduto = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnSugestaoHist = nullptr;
    QLabel *imgHintSugestao = nullptr;
    QTableWidget *grdItens = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    QWidget *montaAssunto();
    QWidget *montaItens();
    void preencheAtividades();
    void mostraMix(const MixIdeal &mix);
    void mostraItens();
    void modoDigitacao(bool digitando);
    void assuntoEditavel(bool editavel);
    void limpaProduto();
    bool mostraProduto(int codigo);
    MixIdeal mixDaTela() const;
    int codigoAtual() const;
    bool editandoMix() const { return !browseMode(); }

    TipoMixIdeal tipo_;
    db::Dataset lista_;
    QList<int> produtos_;
    QMap<int, QString> descricoes_;
    MixIdeal gravado_;
};

class TfrmMixIdealAtividade : public TfrmMixIdeal {
    Q_OBJECT
public:
    explicit TfrmMixIdealAtividade(QWidget *parent = nullptr);
};

class TfrmMixIdealCliente : public TfrmMixIdeal {
    Q_OBJECT
public:
    explicit TfrmMixIdealCliente(QWidget *parent = nullptr);
};

class TfrmMixIdealLivre : public TfrmMixIdeal {
    Q_OBJECT
public:
    explicit TfrmMixIdealLivre(QWidget *parent = nullptr);
};

} // namespace tarvo::salesforce
