#pragma once

// ":: Itens :: ", the delivery-load receipt's dialog that adds documents to the load one after
// the other: type, branch, number and series name the document, the dialog shows whose it is,
// and "Adicionar" writes it as an item of the load with what is to be done with it.

#include "receivables/titulos_abertos_cliente.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmRecRomaItens : public QDialog {
    Q_OBJECT
public:
    // `romId`: the load shown by the receipt window; `atualizaItens`: the receipt window's
    // ConsultaItensRecRomaneio, run after every item written; `sequencia`: the next item
    // sequence, shared with the receipt window (0 becomes 1; after each item, the one taken + 1).
    TfrmRecRomaItens(db::Database &db, int romId, int &sequencia,
                     std::function<void(const QString &romId)> atualizaItens,
                     QWidget *parent = nullptr);
    ~TfrmRecRomaItens() override;

    // Leaving "Série": the document check.
    void ConfereDocumento();
    void btnAdicionarClick();
    void LimpaCampos();
    // "Títulos Abertos do Cliente": the customer's open-titles window, modal, with its "Tag"
    // property 1; the title it hands back (its "Resultado" property) fills number and series
    // and selects branch and type by their codes; then, whatever was chosen, the document check
    // and focus on "Adicionar".
    void ConsultaTitulosAbertosCliente();
    // The title chosen in the open-titles window: number, series, branch and type (the
    // instalment is not asked here). Nothing when none was chosen.
    void RecebeTituloAberto(const receivables::ResultadoTitulosAbertos &resultado);
    // Position of a document type in "Tipo", of a branch in "Filial"; 0 when missing.
    int IndiceTipoDocto(const QString &tipo) const;
    int IndiceFilial(int codigo) const;

    QComboBox *cbbTipo = nullptr;
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtTipoMovto = nullptr;
    QButtonGroup *rgTipo = nullptr;
    QLineEdit *edtObs = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnTitulosAbertos = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int filialAtual() const;
    void selecionaFilial(int codigo);
    void serieDoTipo();

    db::Database &db_;
    int romId_;
    int &sequencia_;
    std::function<void(const QString &)> atualizaItens_;
    bool preenchido_ = false; // "Filial" and "Tipo" are filled at the first activation only
};

} // namespace tarvo::sales
