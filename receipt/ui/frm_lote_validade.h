#pragma once

// TfrmLoteValidade "Controle de Validade": the batches of one received item in an editable
// grid ("Sld.Inicial", "Saídas", "Dt.Fabric.", "Dt.Validade", "Lote no Fornecedor") with
// "Adicionar", "Remover" and "Fechar"; it closes only when the batches pass their checks.

#include "receipt/entrada/lote_validade_entrada.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace tarvo::receipt {

class TfrmLoteValidade : public QDialog {
    Q_OBJECT

public:
    TfrmLoteValidade(NFeEntrada &recebimento, int indiceItem, QWidget *parent = nullptr);
    ~TfrmLoteValidade() override;

    QTableWidget *dbgridValidade = nullptr;
    QPushButton *btnAdicionar = nullptr, *btnRemover = nullptr, *btnFechar = nullptr;
    LotesValidadeItem &lotes() { return lotes_; }
    // The workstation's date the checks use (today unless a test sets another).
    QDate hoje = QDate::currentDate();

protected:
    void reject() override; // no close box: only "Fechar" closes

private:
    void mostra();
    void celulaEditada(int linha, int coluna);
    void fecha();

    LotesValidadeItem lotes_;
    bool mostrando_ = false;
};

} // namespace tarvo::receipt
