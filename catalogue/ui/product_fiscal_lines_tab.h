#pragma once

// The page "...Detalhado..." of the product window's taxation tab: the grid of the product's
// fiscal lines with "Adicionar Registro", "Excluir Registro" and "Calcular Imposto". The product
// window embeds it and tells it the product's state and fiscal model; the lines stay in the
// product's cached dataset (catalogue/product_fiscal_lines.h) until the product's save or cancel.

#include <QWidget>

#include <functional>

class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::catalogue {

class ProductFiscalLinesTab : public QWidget {
    Q_OBJECT
public:
    // `linhas` set up by preparaLinhasFiscais; `textosFiscais` is the fiscal text list the
    // lookups read (reopened after the register closes). Both must outlive the widget.
    ProductFiscalLinesTab(db::Database &db, db::Dataset &linhas, db::Dataset *textosFiscais,
                          QWidget *parent = nullptr);
    ~ProductFiscalLinesTab() override;

    // The product is being inserted or altered; its model is detailed (TIPO_INF_FISC 1) or
    // summary (0 or empty). The grid is enabled only in the detailed model.
    void setProdutoEditando(bool editando);
    void setModelo(bool detalhado, bool resumido);

    // Whose right opens the fiscal text register.
    int empresa = 0;
    int usuario = 0;
    // Shows the fiscal text register modally (the product window's); unset: nothing opens.
    std::function<void()> abreJanelaTextosFiscais;
    // The fiscal auto-fill of the current line (the product window's btnAutPreClick).
    std::function<void()> preenchimentoAutomatico;
    // Shows the tax calculator modally, on the product when the code is above 0; unset: the
    // routine is not available yet ("Rotina ainda não disponível").
    std::function<void(int codigo)> abreCalculadoraImpostos;
    // The product's code (0 while a new product has none).
    int codProduto = 0;

    void btnAdicionarRegistroFiscalClick();
    void btnExcluirRegistroFiscalClick();
    // "Calcular Imposto", whatever the product's state.
    void SpeedButton1Click();
    void wwdbgFiscalDblClick();
    // The hint and cursor of the grid, by its selected column.
    void wwdbgFiscalMouseMove();
    void AbreTextosFiscais();

    // The selected column's field name (empty when none).
    QString colunaSelecionada() const;

    QTableView *wwdbgFiscal = nullptr;
    QPushButton *btnAdicionarRegistroFiscal = nullptr;
    QPushButton *btnExcluirRegistroFiscal = nullptr;
    QPushButton *SpeedButton1 = nullptr;

private:
    db::Database &db_;
    db::Dataset &linhas_;
    db::Dataset *textosFiscais_;
    db::DatasetModel *model_ = nullptr;
    bool editando_ = false;
    bool detalhado_ = false;
    bool resumido_ = true;
};

} // namespace tarvo::catalogue
