#pragma once

// ":: Conferência de Peso - Produto X Pedido ::": the products of an open order batch, then for
// the chosen product the orders holding it; each weighing of the current order's item is a box
// recorded through the shared conference rules, and a completed item prints one weight label
// per recorded label ("1/n" … "n/n") before the next order.

#include "framework/db/row_set.h"

#include <QDialog>

#include <functional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmCodeBarConfPesoProdPed : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCodeBarConfPesoProdPed(QWidget *parent = nullptr);
    static QString Caption(); // ":: Conferência de Peso - Produto X Pedido ::"

    void PesquisaLote();
    // Enter in the products grid, or "Iniciar": the orders of the current product.
    void Iniciar();
    // Enter in the reading box.
    void Pesa();
    // F12 in the orders grid.
    void LimpaPeso();
    // F8: the tare on or off.
    void AlternaTara();
    // F10 / F11.
    void SelecionaBalanca(int balanca);
    void QtdImpressoesAlterada();

    // Seams: the scale's weight (kg; 0 after its own message), the weight label of an item and
    // the release password prompt (empty: cancelled).
    std::function<double(int balanca)> pesaBalanca;
    std::function<void(int filial, int pedido, double peso, int item)> imprimeEtiqueta;
    std::function<QString(const QString &caption, const QString &motivo)> pedeSenha;

    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QTableWidget *grdProdutos = nullptr;
    QLabel *lblProdutoSelecionado = nullptr;
    QPushButton *btnIniciar = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QLineEdit *edtLeitura = nullptr;
    QDoubleSpinBox *edtTara = nullptr;
    QSpinBox *edtQtdImpressoes = nullptr;
    QDoubleSpinBox *edtPesoLiquido = nullptr;
    QDoubleSpinBox *edtUltimoPeso = nullptr;
    QLabel *lblTara = nullptr;
    QLabel *lblBalanca1 = nullptr;
    QLabel *lblBalanca2 = nullptr;
    QLabel *lblPesoLiquido = nullptr;

    bool taraLigada() const { return tara_; }
    int balanca() const { return balanca_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carregaProdutos();
    void carregaPedidos();
    void recalculaTara();
    void atualiza();
    QString produto(const QString &campo) const;
    QVariant pedido(const QString &campo) const;

    db::Database &db_;
    int lote_ = 0;
    db::RowSet produtos_;
    db::RowSet pedidos_;
    bool tara_ = true;
    int balanca_ = 1;
};

} // namespace tarvo::barcode
