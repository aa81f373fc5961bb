#pragma once

// ":: ZodeZev - Personalização de Etiquetas ::": the company's label layouts, each a design over
// the fixed label data sets, drawn in the report designer and previewed on the company's latest
// label. The save goes through the layout rules (one default per kind, the right checked again).

#include "barcode/recebimento/layout_etiquetas_codebar.h"
#include "framework/db/row_set.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::barcode {

class TfrmCodeBarLayoutEtiquetas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCodeBarLayoutEtiquetas(QWidget *parent = nullptr);
    static QString Caption();

    void Pesquisa();
    void Novo();
    void Salvar();
    void Excluir();
    void Design();
    void Preview();

    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QTableWidget *grdLayouts = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cbModelo = nullptr;
    QComboBox *cbPadrao = nullptr;
    QComboBox *cbPersonalizado = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnDesign = nullptr;
    QPushButton *btnPreview = nullptr;

private:
    void mostraLinha(int linha);
    ModeloLayoutCodeBar modelo() const;

    db::Database &db_;
    db::RowSet layouts_;
    std::optional<int> codLayout_;
    QString design_;
};

} // namespace tarvo::barcode
