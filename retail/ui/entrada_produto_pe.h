#pragma once

// The product entry of the van conferences (loading and closing): "Código de Barras",
// "Código" with its search, "Descrição", "Unidade", "Quantidade", "Fator Conversão" and
// "Padrão Encaixotamento", "Adicionar" and the page's key hints. The code takes digits only and
// the quantity digits and the comma. It remembers whether the last entry came through the bar
// code, where the focus returns after a product is added.

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct ProdutoLocalizado;

class TEntradaProdutoPE : public QWidget {
    Q_OBJECT
public:
    TEntradaProdutoPE(const QStringList &dicas, QWidget *parent);

    QLineEdit *edtCodBarras = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    QLineEdit *edtQtd = nullptr;
    QLineEdit *edtFator = nullptr;     // "Fator Conversão"
    QLineEdit *edtPadraoEnc = nullptr; // "Padrão Encaixotamento"
    QPushButton *btnAdicionar = nullptr;

    // Fills the entry with the product and its proposed quantity; a product found by its code
    // takes its unit bar code into the bar-code field.
    void mostra(const ProdutoLocalizado &p);
    // Empties the product's fields but the code.
    void limpaProduto();
    // Empties every field.
    void limpa();
    bool porCodBarras() const { return porCodBarras_; }
    // After an add: back to the bar code when the entry came through it, else to the code.
    void focaEntrada();

private:
    bool porCodBarras_ = false;
};

// The product lookup of the van conferences (TF_tabProd, ":: Consulta de Produtos ::") shown
// modally; without the program's stock module, the stock module's product lookup. The code
// chosen, 0 for none.
int PesquisaProdutoProntaEntrega(db::Database &db, QWidget *pai);

// The van grids' colours: the current row sky blue, a fully checked row money green.
inline const QColor kCorLinhaAtual{0xA6, 0xCA, 0xF0};
inline const QColor kCorConferido{0xC0, 0xDC, 0xC0};
// Paints the grid's current row in kCorLinhaAtual.
void CorLinhaAtual(QTableWidget &grade);

} // namespace tarvo::retail
