#pragma once

// ":: Cadastro Cuca Fresca ::": the current account's history codes per branch for the Cuca
// Fresca accounting file (taxbooks/cuca_fresca_register.h holds the rules).

#include "taxbooks/cuca_fresca_register.h"

#include <QDateTime>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmCadCucaFresca : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCadCucaFresca(QWidget *parent = nullptr);
    explicit TfrmCadCucaFresca(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Cadastro Cuca Fresca ::"

    void FormShow();
    void actNovoExecute();
    void actAlterarExecute();
    bool actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void PesquisaCadastro(bool comFiltro);
    int linhas() const;

    QTabWidget *pgcPrincipal = nullptr;
    QRadioButton *rdbOpc1 = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QComboBox *dblckFilial = nullptr;
    QLineEdit *dbedtCodPagto = nullptr;
    QLineEdit *dbedtCodReceb = nullptr;
    QLineEdit *dbedtUsuCriacao = nullptr;
    QLineEdit *dbedtDataCriacao = nullptr;
    QLineEdit *dbedtUsuAlteracao = nullptr;
    QLineEdit *dbedtDataAlteracao = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Linha {
        CadastroCucaFresca dados;
        QString usuCriacao, usuAlteracao;
        QDateTime dataCriacao, dataAlteracao;
    };
    QWidget *criaPesquisa();
    QWidget *criaDetalhe();
    void mostra(const Linha &l);
    void habilita(bool edicao);

    db::Database &db_;
    QList<Linha> lista_;
    bool novo_ = false;
    bool editando_ = false;
    int filialOriginal_ = 0;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
