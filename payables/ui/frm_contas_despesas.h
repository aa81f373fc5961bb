#pragma once

// ":: Contas de Despesas ::": the expense accounts register of the payables menu (one instance),
// with the page of the users who may see a restricted account. Its writes are
// payables/contas_despesas.h; the user links are written at once, outside the account's save.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::payables {

class TfrmContasDespesas : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmContasDespesas(db::Database &db, QWidget *parent = nullptr);
    ~TfrmContasDespesas() override;
    static QString Caption(); // ":: Contas de Despesas ::"

    void FormShow() override;
    void FormClose() override;
    // Reopens the list on the search line (every account of the company with `todos`).
    void ListaContasDespesas(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // Both user lists of the current account.
    void AbreUsuariosConta();
    // The digit buffer of the "Cód. Reduzido" and history "Código" lookups: a digit or
    // Backspace changes it and picks the first code beginning with it.
    void BuscaContaResultadoDigitada(int key);
    void BuscaHistoricoDigitado(int key);
    void sbtIncluiClick();
    void sbtIncluiTodosClick();
    void sbtExcluiClick();
    void SbtExcluiTodosClick();

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *dblckGrupo = nullptr;
    QLineEdit *edtCodIntCtb = nullptr;
    QComboBox *dblckContaResultadoRed = nullptr;
    QComboBox *dblckContaResultadoConta = nullptr;
    QComboBox *dblckContaResultadoDesc = nullptr;
    QComboBox *dblckHistPadraoCod = nullptr;
    QComboBox *dblckHistPadraoApelido = nullptr;
    QComboBox *dblckHistPadraoDesc = nullptr;
    QComboBox *dblckRateioCusto = nullptr;
    QCheckBox *ckbHabVisulPorUsuario = nullptr;
    QWidget *tbsVisualizacao = nullptr;
    QTableWidget *dbgUsuariosDisponiveis = nullptr;
    QTableWidget *dbgUsuariosSelecionados = nullptr;
    QToolButton *sbtInclui = nullptr;
    QToolButton *sbtIncluiTodos = nullptr;
    QToolButton *sbtExclui = nullptr;
    QToolButton *SbtExcluiTodos = nullptr;

    db::Dataset adodtsContasDespesas;

protected:
    void Pesquisar() override { ListaContasDespesas(false); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhe();
    void montaVisualizacao();
    void carregaListas();
    void voltaLista(int codigo);
    bool editando() const;
    int contaAtual() const;
    // false (with the message) unless the account is being altered.
    bool emEdicao() const;
    void vinculo(const std::function<void(int conta)> &escrita, bool temLinhas);

    ui::DatasetEditorBinder *binder_ = nullptr;
    QString digitos_;
};

} // namespace tarvo::payables
