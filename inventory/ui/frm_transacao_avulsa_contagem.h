#pragma once

// The counting transaction window: the search of the company's counts (page 0) and one count
// (page 1) with its header, and either the plain item entry or, for an inventory run fed by
// the counting application, the inventory panel (status, counters, progress and the item,
// status, location and cycle buttons). Other windows open it on one count: search option
// "Código", the number in the search text, PesquisaTransacoes(true), page 1,
// pgcPrincipalChange, tool bar disabled.
//
// The count on screen is a stock::TRyTransacaoContagem: its backups of the counting
// application's counts and its location list are this window's own. Saving, deleting,
// advancing and processing are the stock rules' (stock/counting_rules.h); nothing is asked
// while a database transaction is open.

#include "stock/counting_transaction.h"
#include "stock/counting_rules.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolBar;
class QValidator;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::stock {
class TRyCustomProgressBar;
}

namespace tarvo::inventory {

class TfrmTransacaoAvulsaContagem : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTransacaoAvulsaContagem(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTransacaoAvulsaContagem() override;

    static QString Caption(); // ":: Transações Estoque - Contagem ::"
    // A decimal of at most `places` places, as the quantity and cost edits take it.
    static QValidator *decimalValidator(int places, QObject *parent);

    // With the condition: by the search option and text; without: every count of the company.
    // An error is shown as "ERRO ao pesquisar registros!" with the original message.
    Q_INVOKABLE void PesquisaTransacoes(bool comCondicao);
    // Page 1: the current row of the list on screen (its header, items and panel).
    Q_INVOKABLE void pgcPrincipalChange();

    db::Dataset &transacoes() const { return *header_; }
    stock::TRyTransacaoContagem &transacao() { return count_; }
    bool editando() const { return editing_; }
    bool processaAposGravar() const { return processAfterSave_.elevado(); }
    // The processing's own connection; TRyDbTools::NewConnection when unset.
    std::function<std::unique_ptr<db::Database>()> newConnection;

    void actNovoExecute();
    void actAlterarExecute();
    // True when saved (and processed, when the processing mark was raised).
    bool actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actImprimirExecute();
    void actProcessarExecute();
    void btnK280Click();
    void edtDataExit();

    // The search edit's key release: searches while it holds text; Enter, the page keys and
    // the vertical arrows move to the list instead when it has rows.
    void edtTxtPesquisaKeyUp(int key);

    // Plain item entry. Browse state: Adicionar, Editar, Excluir and Processar; entry state
    // (a new item, or a row whose quantity and cost are edited in the grid): Salvar, Cancelar.
    void btnAdicionarClick();
    void edtCodProdExit();
    void btnEditarItemClick();
    void btnSalvarItemClick();
    void btnCancelarItemClick();
    void btnExcluirItemClick();
    bool itemEmEntrada() const { return itemEntry_; }
    int linhaEmEdicao() const { return itemEdit_.row; }

    void AtualizaResumo();
    void btnAvancarCicloClick();
    void btnLocaisClick();
    void btnStatusContagemClick();
    // The partial inventory's item list, and the spreadsheet import of the items.
    void btnItensInventarioClick();
    void btnImportarPlanilhaClick();
    void chkImportacaoClick();

    QToolBar *tlbPrincipal = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisar = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QRadioButton *rdbOpc1 = nullptr; // "Código"
    QRadioButton *rdbOpc2 = nullptr; // "Filial"
    QCheckBox *chkSemelhanca = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QTableView *grdPesquisa = nullptr;

    QLineEdit *edtCodLanc = nullptr;
    QComboBox *cbxFilial = nullptr;
    QLineEdit *edtDtDoc = nullptr;
    QDateEdit *edtData = nullptr;
    QComboBox *cbxTipoEstoque = nullptr;
    QLineEdit *edtObservacao = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtResponsavel = nullptr;
    QLineEdit *edtDtProcesso = nullptr;
    QLineEdit *edtTipoFechto = nullptr;
    QComboBox *cbxTipoInventario = nullptr;
    QLineEdit *edtApelido = nullptr;
    TRyCheckCombo *cbxTipoMercadoria = nullptr;
    QCheckBox *chkImportacao = nullptr;
    QPushButton *btnK280 = nullptr;

    QStackedWidget *pgcItens = nullptr; // tsItensNormal, tsItensInventario, tsImportacao
    QWidget *tsItensNormal = nullptr;
    QWidget *tsItensInventario = nullptr;
    QWidget *tsImportacao = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtQtd = nullptr;
    QLineEdit *edtCusto = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditarItem = nullptr;
    QPushButton *btnSalvarItem = nullptr;
    QPushButton *btnCancelarItem = nullptr;
    QPushButton *btnExcluirItem = nullptr;
    QPushButton *btnProcessar = nullptr;
    QTableView *grdItens = nullptr;

    QLabel *lblStatus = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblModo = nullptr;
    QLabel *lblLabelStatus1 = nullptr;
    QLabel *lblLabelStatus2 = nullptr;
    QLabel *lblLabelStatus3 = nullptr;
    QLabel *lblStatus1 = nullptr;
    QLabel *lblStatus2 = nullptr;
    QLabel *lblStatus3 = nullptr;
    QWidget *pbProgress = nullptr;
    QPushButton *btnItensInventario = nullptr;
    QPushButton *btnStatusContagem = nullptr;
    QPushButton *btnProcessarInventario = nullptr;
    QPushButton *btnLocais = nullptr;
    QPushButton *btnAvancarCiclo = nullptr;
    QPushButton *btnImportarPlanilha = nullptr;
    QPushButton *btnProcessarImportacao = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The grid row whose quantity and cost are in edit, with the values typed so far.
    struct ItemEdit {
        int row = -1;
        double quantity = 0;
        double cost = 0;
    };

    QWidget *buildSearchPage();
    QWidget *buildDetailPage();
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildPlainItems(QWidget *parent);
    QWidget *buildPanel(QWidget *parent);
    void wireActions();
    void setupItemGrid();
    void loadCurrentRow();
    void showCount();
    void readHeaderControls();
    void fillItemGrid();
    void showItemRow(int row);
    void setItemEntry(bool entry);
    void applyItemButtons();
    void clearItemEdits();
    void itemGridCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void itemCellChanged(QStandardItem *cell);
    void beginItemEdit(int row, int column);
    void finishItemEdit(bool post);
    void closeItemEditor(bool commit);
    void setEditing(bool editing);
    void applyEnabling();
    void configureInventory(bool import);
    void reopenAfterChange();
    stock::TRyInventId inventoryId(bool validate);
    QList<int> products() const;
    bool validForSave();
    bool processStock();
    void showGoodsTypes();
    static int userCode();

    db::Database &db_;
    std::unique_ptr<db::Dataset> header_;
    db::DatasetModel *headerModel_ = nullptr;
    QStandardItemModel *itemsModel_ = nullptr;
    stock::TRyCustomProgressBar *progress_ = nullptr;
    stock::TRyTransacaoContagem count_;
    stock::ProcessamentoAposGravar processAfterSave_;
    bool editing_ = false;
    bool itemEntry_ = false;
    ItemEdit itemEdit_;
    bool loading_ = false;
    QDate rememberedDate_;
};

} // namespace tarvo::inventory
