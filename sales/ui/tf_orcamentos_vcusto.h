#pragma once

// ":: Manutenção de Movimentos ::": the open internal movements of the current company, from
// which a movement is started ("Novo"), altered or reopened ("Alterar") and printed. The list
// keeps its own rows; the entry window keys in the sales data module's buffers.

#include "framework/db/dataset.h"
#include "sales/ui/tf_pedido_vcusto.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTableView;
class QTimer;
class QToolButton;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class TF_orcamentos_vcusto : public QWidget, public ListaMovimentos {
    Q_OBJECT
public:
    explicit TF_orcamentos_vcusto(Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TF_orcamentos_vcusto() override;

    static QString Caption(); // ":: Manutenção de Movimentos ::"

    void RadioButton2Click(); // reads the list again
    void tbnovoClick();
    void tbalteraClick();
    // Opens the row at once for alteration (the list holds open movements only).
    void grdMovimentosDblClick();
    void mnuPedidoClick();
    void Timer1Timer();
    void Impr_pedido(int numero);

    // ListaMovimentos
    bool NovoMovimento() const override;
    void MovimentoFechado() override;

    TF_pedido_vcusto *Entrada() const { return entrada_.data(); }
    Tdm_venda &Venda() const { return *dm_; }

    // The movement's reopening and print; the entry window's finalisation.
    std::function<bool(int numero)> reabreMovimento;
    std::function<void(int numero)> imprimeMovimento;
    std::function<void(TF_pedido_vcusto &)> preparaEntrada;

    db::Dataset adodtsMovimentos;
    QToolButton *tbnovo = nullptr;
    QToolButton *tbaltera = nullptr;
    QToolButton *tbimprime = nullptr;
    QMenu *mnuImprime = nullptr;
    QTableView *grdMovimentos = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "&Finaliza" of the entry window: the checks, the save and the next movement.
    void finaliza(TF_pedido_vcusto &janela);
    QString caminhoImpressora() const;
    void abreEntrada(const QString &caption);
    bool carregaMovimento(int numero);
    void aplicaDireitos();

    std::unique_ptr<Tdm_venda> own_;
    Tdm_venda *dm_;
    db::DatasetModel *model_ = nullptr;
    QPointer<TF_pedido_vcusto> entrada_;
};

} // namespace tarvo::sales
