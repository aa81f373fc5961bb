#pragma once

// The batch panel "Controle de Validade" of the stock movement window: the batches of the
// current item's product in a grid ("Sld.Inicial", "Saídas", "Dt.Fabric.", "Dt.Validade", dates
// typed dd/mm/yy), with "Adicionar", "Remover", "Salvar" (the row) and "Fechar". The panel only
// edits its rows; the window keeps what a close hands back and the save writes it. The checks
// and the negative-balance rule are the rules of receipt/entrada/lote_validade_movimento.h.

#include "receipt/entrada/lote_validade_movimento.h"

#include <QFrame>

#include <functional>

class QAction;
class QLabel;
class QTableWidget;
class QToolButton;

namespace tarvo::stock {

class TPainelLoteValidade : public QFrame {
    Q_OBJECT
public:
    explicit TPainelLoteValidade(QWidget *parent = nullptr);
    ~TPainelLoteValidade() override;

    // Shows the panel on the product's batches (CarregaLotesProduto) with the focus in the grid.
    void abre(const QList<receipt::LoteMovimento> &lotes);
    const QList<receipt::LoteMovimento> &grade() const { return grade_; }

    void actNovoLoteExecute();
    void actExcluiLoteExecute();
    void actSalvarLoteExecute();
    void actFecharLoteExecute();

    // What the window answers: whether the header / the item are being inserted or edited, the
    // new row for the item (its product and quantity), the item's quantity.
    std::function<bool()> cabecalhoEditando;
    std::function<bool()> itemEditando;
    std::function<receipt::LoteMovimento(int contadorNovosLotes)> novoLote;
    std::function<double()> quantidadeItem;
    // "Fechar" passed: the grid's rows to keep.
    std::function<void(const QList<receipt::LoteMovimento> &)> fechado;
    // The workstation's date the rows are checked against.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    int ContadorNovosLotes = 0;  // batches added since the last New, Alter, Cancel or save
    double SaldoLoteNegativo = 0; // the negative initial balance of the row last entered

    QLabel *lblTitulo = nullptr;
    QTableWidget *dbgValidade = nullptr;
    QAction *actNovoLote = nullptr, *actExcluiLote = nullptr, *actSalvarLote = nullptr,
            *actFecharLote = nullptr;

private:
    void mostraLinha(int linha);
    // The row as typed; false (told) when a number or a date cannot be read.
    bool leLinha(int linha, receipt::LoteMovimento &l);
    // An automatic post of the row being edited: the date rule; false (told) when refused.
    bool postaLinhaEditada();
    void entrouNaLinha(int linha);
    void recusa(const QString &mensagem);

    QList<receipt::LoteMovimento> grade_;
    int linhaEditada_ = -1; // the grid row being edited, -1 for none
    bool mostrando_ = false;
};

} // namespace tarvo::stock
