#pragma once

// "::Impressão de Etiquetas ::": price and bar-code labels of the stock's products, all of the
// classes that print labels or only of the checked classes, products, locations or makers, with
// the product's price or a chosen list's. Six kinds: price labels ("Descrição"), a sheet of
// bar codes ("Cód. Barras"), and on the label printer ("Argox") the 8 x 3 cm and four-column
// sizes, custom labels and shelf labels of the label layouts. The rules are
// logistics/regras/etiquetas_estoque.h.

#include "framework/ui/frm_temp_rel.h"
#include "logistics/impressao_etiquetas.h"
#include "logistics/regras/etiquetas_estoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmrptrelEtiquetas : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrptrelEtiquetas(QWidget *parent = nullptr);
    TfrmrptrelEtiquetas(db::Database &db, QWidget *parent);

    bool actImprimirExecute() override;
    // Refills the check list from the search text (every key released in the search box).
    void PreencheLista();

    // Where the labels go: the preview and the user's label printer by default.
    DestinosEtiqueta destinos;

    QComboBox *cbxListaPreco = nullptr;
    QRadioButton *rbGeral = nullptr;
    QRadioButton *rbSelecionaItem = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QListWidget *clbItens = nullptr;
    QRadioButton *rbClasse = nullptr;
    QRadioButton *rbProduto = nullptr;
    QRadioButton *rbSetor = nullptr;
    QRadioButton *rbFabricante = nullptr;
    QRadioButton *rbDescricao = nullptr;
    QRadioButton *rbCodBarras = nullptr;
    QRadioButton *rbArgox = nullptr;
    QListWidget *lstTamanho = nullptr;
    QComboBox *cbxFilial = nullptr;
    QWidget *pnlQuantidade = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QCheckBox *ckbValidade = nullptr;
    QDateEdit *dtpValidade = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaTela();
    void FormShow();
    void selecaoMudou();
    void filtroMudou();
    void tipoMudou();
    FiltroEtiquetas filtroAtual() const;
    QString nomeFiltro() const;
    int filialAtual() const;
    // The print of the kind chosen; false when nothing was handed on.
    bool imprime(const FiltroEtiquetaProduto &filtro);

    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
