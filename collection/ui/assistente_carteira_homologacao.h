#pragma once

// The homologation pages of the portfolio wizard, each a page of its own for the wizard to host:
// the test boletos (page 10), the test remittance (11), the e-mail to the bank (12) and the
// return (13). Each is made for one portfolio (company, bank, wallet code); podeAvancar says
// whether Next may leave it, and a signal tells when the page's work is done. The CobreBem
// windows are embedded in their pages; ACBr and own-engine portfolios open the collection centre
// modally.

#include "collection/boletos_teste.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class Tdm_crp;

// What the later pages take from page 10 and page 3.
struct DadosHomologacao {
    QString textoFilial; // the branch as page 10 lists it: "00" + code + "-" + corporate name
    QDate dataTeste;     // DATA of the first test row
    QString nomeBanco;   // the bank name page 3 shows
    QString pastaBoletos;
    QString nomeArquivoBoletos; // without ".pdf"
    bool preview = false;
};

// "Emitir Boletos Homologação".
class PaginaBoletosHomologacao : public QWidget {
    Q_OBJECT
public:
    PaginaBoletosHomologacao(db::Database &db, CarteiraTeste carteira, QWidget *parent = nullptr);
    ~PaginaBoletosHomologacao() override;

    // Entering the page: the list emptied, branches and conditions loaded, the portfolio's
    // boleto folder.
    void entra();
    // Next: a list with a boleto on every row (the message and the focus otherwise).
    bool podeAvancar();
    DadosHomologacao dados() const;
    BoletosTeste &boletos() { return *boletos_; }
    // Back to the configuration pages.
    void sai();

    void btnPesqCliClick();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnGerarBoletosClick();
    void btnDiretorioClick();
    void btnAjustarLayoutClick();

    QLineEdit *edtCodCli = nullptr, *edtNomeCli = nullptr, *edtQuantidade = nullptr,
              *edtDiretorio = nullptr;
    QComboBox *cbbFilial = nullptr, *cbbCondPagto = nullptr;
    QCheckBox *chbPreview = nullptr, *chbDigitoGeral = nullptr, *chbDigitoCampoLivre = nullptr;
    QPushButton *btnPesqCli = nullptr, *btnDiretorio = nullptr, *btnAdicionar = nullptr,
                *btnRemover = nullptr, *btnGerarBoletos = nullptr, *btnAjustarLayout = nullptr;
    QProgressBar *pbBoletos = nullptr;
    QTableWidget *grdBoletos = nullptr;

Q_SIGNALS:
    void boletosGerados();
    // The text of the wizard's status line.
    void mensagemStatus(const QString &texto);

private:
    void monta();
    void carregaCondicoes();
    void mostraLinhas();
    void linhaEditada(int linha, int coluna);
    void opcaoDigitos(QCheckBox *caixa, bool marcada);
    void foco(CampoBoletosTeste campo);
    PedidoBoletosTeste pedido() const;

    db::Database &db_;
    CarteiraTeste carteira_;
    std::unique_ptr<collection::TdmCobranca> cobrancaPropria_;
    collection::TdmCobranca *cobranca_ = nullptr;
    std::unique_ptr<Tdm_crp> crp_;
    std::unique_ptr<db::Dataset> filiais_;
    std::unique_ptr<BoletosTeste> boletos_;
    bool mostrando_ = false;
};

// The page's windows for one portfolio: embedded CobreBem windows or the modal collection
// centre. Shared by pages 11 and 13.
class PaginaJanelasHomologacao : public QWidget {
    Q_OBJECT
public:
    bool podeAvancar() const { return true; }
    // The embedded windows of the last entry (empty for ACBr and own-engine portfolios).
    QList<QWidget *> janelas() const;
    // The collection centre of the last entry, while it lives (opened by class name, preset by
    // the names of its controls).
    QWidget *central() const { return central_; }

Q_SIGNALS:
    // The collection centre was closed: the wizard goes on to the next page by itself.
    void concluida();

protected:
    PaginaJanelasHomologacao(db::Database &db, CarteiraTeste carteira, QWidget *parent);
    // The earlier instances released.
    void limpa();
    // The window of that class without border, filling the page, shown.
    QWidget *embute(const QString &classe, const QStringList &escondidos);
    QWidget *abreCentral(int aba);
    void mostraCentral();
    QString itemCarteira() const;
    QString itemBanco(const DadosHomologacao &d) const;

    db::Database &db_;
    CarteiraTeste carteira_;
    QWidget *conteudo_ = nullptr; // inside the page's scroll area
    QVBoxLayout *layout_ = nullptr;
    QList<QPointer<QWidget>> janelas_;
    QPointer<QWidget> central_;
};

// "Gerar Arquivo de Remessa".
class PaginaRemessaHomologacao : public PaginaJanelasHomologacao {
    Q_OBJECT
public:
    PaginaRemessaHomologacao(db::Database &db, CarteiraTeste carteira, QWidget *parent = nullptr);
    void entra(const DadosHomologacao &dados);

private:
    void PreencheGeracaoRemessa(QWidget *remessa, const DadosHomologacao &d);
    void PreencheComposicaoCobranca(QWidget *composicao, const DadosHomologacao &d);
    void PreencheCentralRemessa(QWidget *central, const DadosHomologacao &d);
};

// "Integrar Arquivo de Retorno".
class PaginaRetornoHomologacao : public PaginaJanelasHomologacao {
    Q_OBJECT
public:
    PaginaRetornoHomologacao(db::Database &db, CarteiraTeste carteira, QWidget *parent = nullptr);
    void entra(const DadosHomologacao &dados);

private:
    void PreencheCapturaRetorno(QWidget *captura);
};

// "Enviar E-mail".
class PaginaEmailHomologacao : public QWidget {
    Q_OBJECT
public:
    PaginaEmailHomologacao(db::Database &db, CarteiraTeste carteira, QWidget *parent = nullptr);

    void entra(const DadosHomologacao &dados);
    bool podeAvancar() const { return true; }
    void btnEnviarEmailClick();
    void btnArqBoletoClick();
    void btnArqRemessaClick();
    const QString &status() const { return status_; }

    QLineEdit *edtDe = nullptr, *edtPara = nullptr, *edtAssunto = nullptr, *edtArqBoleto = nullptr,
              *edtArqRemessa = nullptr;
    QPlainTextEdit *mmoMensagem = nullptr;
    QCheckBox *chbEnviaBoletos = nullptr, *chbEnviaRemessa = nullptr;
    QPushButton *btnArqBoleto = nullptr, *btnArqRemessa = nullptr, *btnEnviarEmail = nullptr;
    QLabel *lblStatus = nullptr;

Q_SIGNALS:
    void emailEnviado();
    // The text of the wizard's status line.
    void mensagemStatus(const QString &texto);

private:
    void defineStatus(const QString &texto);

    db::Database &db_;
    CarteiraTeste carteira_;
    QString status_;
};

} // namespace tarvo::receivables
