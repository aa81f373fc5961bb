#pragma once

// ":: Dados do Contabilista ::": the company's accountants, their record 0100 data and the
// folders of the two SPED files. The checks and writes live in taxbooks/efd/dados_contabilista.h.

#include "taxbooks/efd/dados_contabilista.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmDadosContabilista : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDadosContabilista(QWidget *parent = nullptr);
    explicit TfrmDadosContabilista(db::Database &db, QWidget *parent = nullptr);
    ~TfrmDadosContabilista() override;

    static QString Caption(); // ":: Dados do Contabilista ::"

    void FormShow();
    void actNovoExecute();
    void actAlterarExecute();
    bool actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    bool DBECNPJCONTABILIDADEExit();
    bool DBECPFExit();

    bool editando() const { return editando_; }
    const QList<efd::DadosContabilista> &lista() const { return lista_; }

    QTabWidget *pgcPrincipal = nullptr;
    QTableWidget *grdDados = nullptr;
    QLineEdit *DBENOME = nullptr;
    QLineEdit *DBECPF = nullptr;
    QLineEdit *DBECNPJCONTABILIDADE = nullptr;
    QLineEdit *DBECRC = nullptr;
    QLineEdit *DBEENDERECO = nullptr;
    QLineEdit *DBENUMERO = nullptr;
    QLineEdit *DBECOMPLEMENTO = nullptr;
    QLineEdit *DBEBAIRRO = nullptr;
    QComboBox *dblckcbbCidade = nullptr;
    QLineEdit *edtUF = nullptr;
    QLineEdit *DBECEP = nullptr;
    QLineEdit *DBETELEFONE = nullptr;
    QLineEdit *DBEFAX = nullptr;
    QLineEdit *DBEEMAIL = nullptr;
    QLineEdit *DBEPATH_ARQUIVO = nullptr;
    QLineEdit *DBEPATH_ARQUIVO_SPED_FISCAL = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *criaDetalhe();
    void carregaLista();
    void mostra(const efd::DadosContabilista &d);
    efd::DadosContabilista leCampos() const;
    void habilita(bool edicao);
    void mostraUF();
    QLineEdit *campo(QWidget *parent, const QString &nome, int maximo);
    void escolhePasta(QLineEdit *edit);

    db::Database &db_;
    QList<efd::DadosContabilista> lista_;
    QString crcAnterior_;
    bool editando_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
