#pragma once

// ":: Empenho por Filial ::": per branch of orders and invoices, the branches whose stock is
// searched for it. The header list is the template's; the stock branches are kept in the window
// (added, edited, removed with their own five buttons) and reach the database only with the
// header's save, in one transaction (purchasing/empenho_filial.h). A header's branch is its key:
// it is chosen for a new header and fixed afterwards.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::purchasing {

class TfrmEmpenhoFilial : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmEmpenhoFilial(db::Database &db, QWidget *parent = nullptr);
    ~TfrmEmpenhoFilial() override;

    enum class ModoLista { Navegando, Adicionando, Editando };

    db::Dataset &empenhos() { return empenhos_; }
    const QList<int> &origens() const { return origens_; }
    ModoLista modoLista() const { return modo_; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void ckbTodosRegistrosClick();
    void cxbtnAdicionarClick();
    void cxbtnEditarClick();
    void cxbtnSalvarClick();
    void cxbtnCancelarClick();
    void cxbtnRemoverClick();

    QComboBox *dblckFilial = nullptr;        // "Filial do Pedido/NF"
    QTableWidget *grdFiliais = nullptr;      // "Filiais para pesquisa do estoque"
    QComboBox *dblckFilialOrigem = nullptr;  // the current list row's branch
    QPushButton *cxbtnAdicionar = nullptr;
    QPushButton *cxbtnEditar = nullptr;
    QPushButton *cxbtnSalvar = nullptr;
    QPushButton *cxbtnCancelar = nullptr;
    QPushButton *cxbtnRemover = nullptr;
    QLineEdit *edtUsuarioCad = nullptr;
    QLineEdit *edtDataHoraCad = nullptr;
    QLineEdit *edtUsuarioAlt = nullptr;
    QLineEdit *edtDataHoraAlt = nullptr;

protected:
    void Pesquisar() override;

private:
    void buildDetail();
    void PesquisaEmpenhos(bool todos);
    void CarregaFiliais();
    void HabilitaBotoesFiliais();
    void mostraLista();
    void mostraCabecalho();
    void preencheFiliais(QComboBox *combo);
    bool editandoCabecalho() const;
    int filialDe(const QComboBox *combo) const;
    QString nomeFilial(int filial) const;

    db::Database &db_;
    db::Dataset empenhos_;
    QList<int> origens_;
    ModoLista modo_ = ModoLista::Navegando;
    int linha_ = -1;
    int filialLembrada_ = 0;
};

} // namespace tarvo::purchasing
