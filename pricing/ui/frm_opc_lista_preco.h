#pragma once

// The options dialogs of the price-list window: ":: Opção de Criação ::" (TfrmOpcCriacao2),
// ":: Opção de Reajuste ::" (TfrmOpcReajuste2) and ":: Opção de Atualização ::"
// (TfrmOpcAtualizacao). Each shows only the commission fields of the list's commission type;
// Confirmar marks it confirmed and closes it, Cancelar closes it unconfirmed.

#include "pricing/price_list.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace tarvo::pricing {

class TfrmOpcLista : public QDialog {
    Q_OBJECT
public:
    bool Confirmado() const { return confirmado_; }
    // The values typed (an empty field is zero).
    ValoresOpcao Valores() const;
    // The field's text as typed ("0,00" when empty).
    QString Texto(QLineEdit *edit) const;

    QLineEdit *edtReajuste = nullptr;
    QLineEdit *edtComissao = nullptr;
    QLineEdit *edtDescMax = nullptr;
    QLineEdit *edtComissaoMin = nullptr;
    QLineEdit *edtComissaoMax = nullptr;

    virtual void btnConfirmarClick();
    void btnCancelarClick();

protected:
    TfrmOpcLista(const QString &titulo, const QString &nome, QWidget *parent);
    ~TfrmOpcLista() override;
    QLineEdit *campoValor(const char *nome);
    // Shows the commission fields of the type (0 fixed, 1 band).
    void AjustaLayoutComissao(int tipoComissao);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool confirmado_ = false;
};

class TfrmOpcCriacao2 : public TfrmOpcLista {
    Q_OBJECT
public:
    // With `padroes` the fields come filled with the list's defaults.
    TfrmOpcCriacao2(int tipoComissao, const ValoresOpcao *padroes, QWidget *parent = nullptr);
};

class TfrmOpcReajuste2 : public TfrmOpcLista {
    Q_OBJECT
public:
    TfrmOpcReajuste2(int tipoComissao, const QString &usuario, QWidget *parent = nullptr);
    void btnConfirmarClick() override;
    // The options the check boxes hold.
    OpcoesReajuste Opcoes() const;

    QCheckBox *ckbReajuste = nullptr;
    QCheckBox *ckbComissao = nullptr;
    QCheckBox *ckbComissaoMin = nullptr;
    QCheckBox *ckbComissaoMax = nullptr;
    QCheckBox *ckbDescMax = nullptr;

private:
    QString usuario_;
};

class TfrmOpcAtualizacao : public TfrmOpcLista {
    Q_OBJECT
public:
    TfrmOpcAtualizacao(int tipoComissao, const QList<ProdutoSelecionado> &produtos,
                       QWidget *parent = nullptr);
    ~TfrmOpcAtualizacao() override;
    // The products marked "S".
    QList<ProdutoSelecionado> Marcados() const;
    // Marks a product of the grid (row) with "S" or "N".
    void Marca(int row, const QString &valor);

    QTableWidget *grdProdutos = nullptr;

private:
    QList<ProdutoSelecionado> produtos_;
};

} // namespace tarvo::pricing
