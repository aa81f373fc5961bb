#pragma once

// ":: Carta de Correção ::": the correction letters of the company's authorised NF-e. A new
// letter takes its invoice and number from the search dialog; saving writes it and sends it to
// the authority; a registered letter is printed and e-mailed, never changed or deleted.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "nfe/carta_correcao.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::nfe {

class TdmNFe;

class TfrmCartaCorrecao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCartaCorrecao(TdmNFe &dm, QWidget *parent = nullptr);
    ~TfrmCartaCorrecao() override;

    static QString Caption(); // ":: Carta de Correção ::"

    void FormShow() override;
    void actNovoExecute();
    void actPesquisarNFeExecute(); // the NF-e group's search button
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actEmailExecute();
    void actImprimirExecute();
    void abreInformacoesCCe(); // the vendor's guide, in the external browser

    db::Dataset adodtsCartaCorrecao;

    QLineEdit *edtNFIni = nullptr;
    QLineEdit *edtNFFim = nullptr;
    QLineEdit *edtSerieFiltro = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QPushButton *btnPesq = nullptr;

    QLineEdit *dbeNF = nullptr;
    QLineEdit *dbeChave = nullptr;
    QLineEdit *dbeCodCli = nullptr;
    QLineEdit *dbeNome = nullptr;
    QLineEdit *dbeValor = nullptr;
    QLineEdit *dbeEmissao = nullptr;
    QLineEdit *dbeSerie = nullptr;
    QLineEdit *dbeFilial = nullptr;
    QPushButton *btnPesqNFe = nullptr;
    QLineEdit *dbeNroCorrecao = nullptr;
    QLineEdit *dbeDataCorrecao = nullptr;
    QPlainTextEdit *dbeCCeTextoCorrecao = nullptr;
    QLineEdit *dbeProtocolo = nullptr;
    QLineEdit *dbeDhProtocolo = nullptr;
    QLineEdit *dbeMsgResultado = nullptr;
    QLineEdit *dbeStatus = nullptr;
    QAction *actEmail = nullptr;
    QAction *actImprimir = nullptr;

    // The letter on the detail page.
    const CartaCorrecao &cartaAtual() const { return carta_; }

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhe();
    void mostraDetalhe();
    void montaFiltros();
    void mostraNota(const InfNFeCCe &nota);
    // The list's current letter into carta_ and the detail page; false when the list is empty.
    bool cartaDaLista();
    int statusDaLista() const;
    void voltaParaLista(const QString &status);

    TdmNFe &dm_;
    CartaCorrecao carta_;
    bool editando_ = false;
    bool nova_ = false;
};

} // namespace tarvo::nfe
