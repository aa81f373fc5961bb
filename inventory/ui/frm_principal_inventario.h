#pragma once

// The collector inventory management window: a header (date, name, identifier, responsible,
// operator, branch), the readings of the collector's files in "Itens do Inventário" and the
// chosen ones in "Alterações para a efetivação do estoque", moved between the two and applied
// to the stock on "Salvar". Every write is a rule of stock/inventario_coletor.h; the window
// asks before and shows after.

#include "stock/inventario_coletor.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::nfe {
class TDataModuleDados;
}

namespace tarvo::inventory {

class TfrmPrinc : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPrinc(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPrinc() override;

    enum class Modo { Nenhum, Novo, Alteracao };
    Modo modo() const { return modo_; }
    int inventario() const { return invId_; }

    void btnNovoClick();
    void btnCarArqTxtClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnLocalizarClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnAtuIteInvClick();
    void move(const QString &kind);
    // Loads a located inventory ("L"): header, snapshot, both lists.
    void carregaInventario(int invId);

    QDateEdit *dtpData = nullptr;
    QLineEdit *edtNome = nullptr, *edtID = nullptr, *edtResponsavel = nullptr,
              *edtOperador = nullptr;
    QComboBox *cbxFilial = nullptr;
    QPushButton *btnNovo = nullptr, *btnLocalizar = nullptr, *btnAlterar = nullptr,
                *btnExcluir = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr,
                *btnSair = nullptr, *btnImp = nullptr, *btnCarArqTxt = nullptr,
                *btnAtuIteInv = nullptr, *btnAjuda = nullptr, *btnBUm = nullptr,
                *btnCUm = nullptr, *btnBTodos = nullptr, *btnCTodos = nullptr;
    QTableView *dbgInv = nullptr, *dbgEfeEtq = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Estado { Ocioso, Novo, Localizado, Alteracao, Salvo };
    void buildHeader();
    void buildLists();
    void entra(Estado estado, bool arquivoCarregado = false);
    void limpaCampos();
    void abreListas();
    void fechaListas();
    int filial() const;
    bool consiDadosGravar();

    db::Database &db_;
    int company_;
    std::unique_ptr<nfe::TDataModuleDados> dm_;
    db::DatasetModel *modelInv_ = nullptr;
    db::DatasetModel *modelEfe_ = nullptr;
    Modo modo_ = Modo::Nenhum;
    int invId_ = 0;
    bool cabecalhoGravado_ = false;
    bool cargaTentada_ = false;
    QList<stock::ItemInventario> fotografia_;
};

} // namespace tarvo::inventory
