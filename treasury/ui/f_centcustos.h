#pragma once

// ":: Cto. Custos ::": the payables menu's older cost centre register: code (numbered by the
// register) and description of the current company's cost centres.

#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class Tf_centcustos : public QWidget {
    Q_OBJECT
public:
    explicit Tf_centcustos(QWidget *parent = nullptr);
    explicit Tf_centcustos(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Cto. Custos ::"

    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The company's rows, the one of `codigo` current when given.
    void AbreCustos(int codigo = 0);
    bool adicionando() const { return novo_; }
    bool alterando() const { return alterando_; }

    QToolBar *tb_botoes = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisar = nullptr;
    QAction *actImprimir = nullptr;
    QLineEdit *dbeCod = nullptr;
    QLineEdit *dbeDes = nullptr;
    QTableWidget *dbgCustos = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void estadoBotoes();
    void mostraLinha();
    int codigoAtual() const;

    db::Database &db_;
    bool novo_ = false;
    bool alterando_ = false;
};

} // namespace tarvo::treasury
