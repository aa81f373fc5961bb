#pragma once

// ":: Layout do Pedido de Venda ::": the printed form of the sales order, one layout per
// company and branch. The layout's design is kept as a stored report template, edited in the
// report designer ("Design do Layout"), previewed on the company's latest finalised order
// ("Preview do Layout") and copied to a new layout of another branch ("Copiar").

#include "commercial/ui/frm_registro_comercial.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace tarvo::commercial {

class TfrmLayoutPedidoVenda : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmLayoutPedidoVenda(QWidget *parent = nullptr);
    TfrmLayoutPedidoVenda(db::Database &db, QWidget *parent);
    ~TfrmLayoutPedidoVenda() override;

    void FormShow() override;
    void FormClose() override;
    void actSalvarExecute() override;
    void actCancelarExecute() override;
    void actCopiarExecute();
    void btnDesignClick();
    void btnPreviewClick();
    // Leaving the branch while inserting or editing runs the branch checks.
    void dblckFilialExit();

    QComboBox *dblckFilial = nullptr;
    QLineEdit *dbedtCodigo = nullptr;
    QLineEdit *dbedtNome = nullptr;
    QComboBox *dbcbxDevolucao = nullptr;
    QComboBox *dbcbxMeiaPagina = nullptr;
    QPushButton *btnDesign = nullptr;
    QPushButton *btnPreview = nullptr;
    QGroupBox *grbParametros = nullptr;
    QList<QLineEdit *> edtParametros;
    QAction *actCopiar = nullptr;

protected:
    void Pesquisar() override;
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void registroMudou() override;

private:
    int codigo() const;
    int filial() const;
    bool meiaPagina() const;
    void preencheParametros();
    // Validates; false (message shown, focus set) when refused.
    bool valida();
    void voltaAEditar();

    // The layout a copy came from (its template goes with the copy's save).
    int copiaDe_ = 0;
};

} // namespace tarvo::commercial
