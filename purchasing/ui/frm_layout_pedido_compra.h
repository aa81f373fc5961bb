#pragma once

// ":: Layout do Pedido de Compra ::", TfrmLayoutPedidoCompra: the company's own print of its
// purchase orders (one layout per company, CC_LAYOUT_PEDIDOS). "Design" saves the row and
// opens the report designer on its stored template (or on the standard print's design);
// closing it with changes keeps them on request. "Preview" shows the stored template over the
// company's latest order not cancelled (purchasing/layout_pedido_compra.h).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;
class QPushButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmLayoutPedidoCompra : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmLayoutPedidoCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmLayoutPedidoCompra() override;

    static QString Caption();         // ":: Layout do Pedido de Compra ::"
    static QString CaptionDesigner(); // ":: Tarvo :: Layout de Pedidos - Designer"

    db::Dataset &layouts() { return layouts_; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    // false when a check refused the save (message shown).
    bool actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void cxbtnDesignClick();
    void cxbtnPreviewClick();

    QLineEdit *dbedtCodigo = nullptr;
    QLineEdit *dbedtDescricao = nullptr;
    QPushButton *cxbtnDesign = nullptr;
    QPushButton *cxbtnPreview = nullptr;

protected:
    QWidget *controlForField(const QString &fieldName) const override;

private:
    bool editando() const;
    void recarrega();
    void voltaAEditar();

    db::Database &db_;
    db::Dataset layouts_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::purchasing
