#pragma once

// The product lookup's panels over the product its grid stands on: the tabs "Listas de
// Preços", "Análises", "Imagem" and "Mix Ideal" of its page control, and the product panel
// below it (conversion factor, packing, note, picture and the stock per branch, collapsed at
// every showing). They read only (pricing/lookup_panels.h).

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTreeView;
class QTreeWidget;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::pricing {

class TF_tabProd;
struct ParametrosPesquisa;

class TabProdPaineis : public QWidget {
    Q_OBJECT
public:
    TabProdPaineis(TF_tabProd &janela, stock::Tdm_est &est, QTabWidget *pgc);

    // The showing steps of the panels: the branch panel collapsed, "Empenho VDA" by
    // HAB_EMPENHO, the reservation columns. False when the reservation set-up could not be
    // read (the message is shown; the showing stops there).
    bool PreparaEstoque(const ParametrosPesquisa &params, bool digitaNfAberto);
    // The movement types (the first two checked) and the ideal mix of the open order's
    // customer (0: none).
    void PreparaAnalisesEMix(int cliente);

    // The grid moved to another product (or the result opened again).
    void ProdutoMudou();
    void MudaAba(int index);
    void Expande(bool expandir);
    bool expandido() const { return expandido_; }

    void AbreListas();
    void AbreCompras();
    void AbreMeses();
    void AbreSemanas();
    // Expanding a row of the lists, months or weeks opens its detail grid under it (the
    // quantity ranges, the month or the week per branch); it is read once per result.
    void AbreFaixas(int listRow);
    void AbreMesFilial(int monthRow);
    void AbreSemanaFilial(int weekRow);
    // The detail grid opened under a master row; null while that row was never expanded.
    static QTableView *detalhe(QTreeView *master, int row);
    void AbreArvoreMix();
    void EscolheMix(int index);
    void AbreEmpenho();

    // Tab 1.
    QLabel *lblProdutoLista = nullptr;
    QTreeView *grdListas = nullptr;
    // Tab 2.
    QSpinBox *spnCompras = nullptr;
    QTableView *grdCompras = nullptr;
    QSpinBox *spnMeses = nullptr;
    TRyCheckCombo *cbxTipoMovto = nullptr;
    QTreeView *grdMeses = nullptr;
    QTreeView *grdSemanas = nullptr;
    // Tab 3.
    QTableView *grdImagem = nullptr;
    QLabel *imgGrande = nullptr;
    // Tab 4 and the mix selector.
    QLabel *lblMix = nullptr;
    QComboBox *cbxMix = nullptr;
    QTreeWidget *trvMix = nullptr;
    // Product panel.
    QLabel *lblFator = nullptr;
    QLabel *lblPadrao = nullptr;
    QLabel *lblObs = nullptr;
    QLabel *imgProduto = nullptr;
    QPushButton *btnExpande = nullptr;
    QPushButton *btnEmpenhoVda = nullptr;
    QLabel *lblEstoqueFiliais = nullptr;
    QTableView *grdEstoqueFiliais = nullptr;
    // The pictures' menu: copy to the clipboard, save the JPEG to a file.
    QAction *actCopiarImagem = nullptr;
    QAction *actSalvarImagem = nullptr;
    // The file to save the picture to: empty when the user gave up. The default asks with the
    // file dialog; tests replace it.
    std::function<QString()> escolheArquivoImagem;

    void CopiaImagem();
    void SalvaImagem();

    int clienteMix() const { return cliente_; }
    int atividadeMix() const { return atividade_; }

private:
    void montaAbaListas(QTabWidget *pgc);
    void montaAbaAnalises(QTabWidget *pgc);
    void montaAbaImagem(QTabWidget *pgc);
    void montaAbaMix(QTabWidget *pgc);
    void montaPainelProduto();
    void ligaAcoes();
    int produtoAtual() const;
    bool resultadoAberto() const;
    void carregaListaMix();
    void abreEstoqueFiliais();
    void mostraImagem();

    TF_tabProd &janela_;
    stock::Tdm_est &est_;
    QTabWidget *pgc_;
    QStandardItemModel *listas_, *compras_, *meses_, *semanas_, *filiais_;
    QByteArray imagem_; // the current product's JPEG as stored
    db::RowSet listasRows_, mesesRows_, semanasRows_;
    bool expandido_ = false;
    bool custoPorFilial_ = false;
    bool colunasEmpenho_ = true;
    bool digitaNf_ = false;
    int cliente_ = 0;
    int atividade_ = 0;
};

} // namespace tarvo::pricing
