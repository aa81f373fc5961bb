#pragma once

// ":: Movimentos ::": one internal movement keyed at cost for a pseudo-customer, in the sales
// data module's buffers (header tbPedido, items tbPed_item). The movement list opens it for a
// new movement (its "Novo" button down) or on a movement it put in edit; "&Finaliza" saves and
// finalises it. Nothing is written before the save.

#include "framework/db/dataset.h"
#include "sales/movimento_interno_entrada.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace tarvo::db {
class DatasetModel;
}
namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::sales {

class Tdm_venda;

// What the entry window asks of the list that opened it.
class ListaMovimentos {
public:
    virtual ~ListaMovimentos() = default;
    // The list's "Novo" button is down: the window keys a new movement.
    virtual bool NovoMovimento() const = 0;
    // The window closed: the list reads its rows again, raises its buttons, restarts its timer.
    virtual void MovimentoFechado() = 0;
};

class TF_pedido_vcusto : public QWidget {
    Q_OBJECT
public:
    TF_pedido_vcusto(Tdm_venda &dm, ListaMovimentos &lista, QWidget *parent = nullptr);
    ~TF_pedido_vcusto() override;

    static QString Caption(); // ":: Movimentos ::"

    // Handlers.
    void dbcod_cliEnter();
    void dbcod_cliExit();
    void DBEdit8Enter(); // header completion
    bool DBEdit3Enter();
    void DBEdit3Exit();
    void DBEdit3Esc();
    void DBEdit4Enter();
    bool DBEdit5Exit();
    void BitBtn1Click();
    void bbI_prodClick();
    void bbE_prodClick();
    void btnExportlancEntrClick();
    void bbFinalizaClick();
    void fCellClick();

    // The customer and product searches when no code was typed; tests replace them. They
    // return the chosen code, 0 (or empty) for none.
    std::function<int()> escolheCliente;
    std::function<QString()> escolheProduto;
    // The save and finalisation of the movement; unset: "Rotina ainda não disponível".
    std::function<void()> finalizaMovimento;
    // After the save: a new movement's window starts the next one, an altered one closes.
    void MovimentoGravado(bool novo);

    Tdm_venda &Dados() const { return dm_; }
    bool Novo() const;
    const std::optional<ProdutoMovimento> &ProdutoAtual() const { return produto_; }
    int DigitandoItem = 0;
    int QtdItensMovimento = 0;
    int ClienteAnterior = 0;

    // Header.
    QComboBox *dblckFilial = nullptr;
    QLineEdit *dbcod_cli = nullptr; // "Movimento"
    QLineEdit *dbnome_cli = nullptr;
    QLineEdit *DBEdit1 = nullptr; // COD_PED
    QLineEdit *DBEdit2 = nullptr; // DATA
    QComboBox *dblckTipoMovto = nullptr;
    QLineEdit *DBEdit8 = nullptr; // OBS
    QLabel *lblAutorizacao = nullptr;
    QGroupBox *grbImportar = nullptr;
    QLineEdit *edtNumLanc = nullptr;
    QPushButton *btnExportlancEntr = nullptr;
    // Items.
    QGroupBox *grbProdutos = nullptr;
    QLineEdit *DBEdit3 = nullptr; // COD_PROD
    QComboBox *dblckFilEst = nullptr;
    QLabel *lblFilEst = nullptr;
    QLineEdit *DBEdit4 = nullptr; // DESCRICAO
    QComboBox *lcbunid = nullptr;
    QLineEdit *DBEdit5 = nullptr; // QTD
    QLineEdit *DBEdit6 = nullptr; // VR_UNIT
    QPushButton *BitBtn1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    // Footer.
    QLabel *lblTotalBruto = nullptr;
    QLabel *lblDesconto = nullptr;
    QLabel *lblTotalLiquido = nullptr;
    QPushButton *bbI_prod = nullptr;
    QPushButton *bbE_prod = nullptr;
    QPushButton *bbFinaliza = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cliente {
        bool existe = false;
        QString NOME, CLIGERVDA, CLIGERCR;
        int CPG = 0, VENDEDOR = 0;
        double DESCONTO = 0;
    };
    Cliente cliente(int codigo) const;
    void build();
    void montaCabecalho(QVBoxLayout *layout);
    void montaProdutos(QVBoxLayout *layout);
    void montaGrade(QVBoxLayout *layout);
    void montaRodape(QVBoxLayout *layout);
    void ligaCampos();
    void carregaListas();
    void novoMovimento();
    bool editandoItem() const;
    bool editandoCabecalho() const;
    void aplicaVencimento(const Cliente &c);
    void mostraTotais();
    void itemDigitado(const QString &codigo);
    TotaisMovimento totais() const;
    void poeTotais(const TotaisMovimento &t);
    TotaisMovimento::Item parcela() const;

    Tdm_venda &dm_;
    ListaMovimentos &lista_;
    db::DatasetModel *itemModel_ = nullptr;
    db::Dataset::Handler itemAfterOpen_;
    ui::DatasetEditorBinder *cabecalho_ = nullptr;
    ui::DatasetEditorBinder *item_ = nullptr;
    std::optional<ProdutoMovimento> produto_;
    std::optional<TotaisMovimento::Item> parcelaAntes_;
    bool incluindo_ = false; // "&Inclui Produto" pressed, not yet confirmed
    bool tratando_ = false;
    bool filialEstoque_ = false;
};

} // namespace tarvo::sales
