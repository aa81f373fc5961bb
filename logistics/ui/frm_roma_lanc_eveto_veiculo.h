#pragma once

// ":: Lançamento de Eventos dos Veículos ::": one vehicle event posting at a time, by branch,
// the vehicle typed by code or picked by model; the posting is written whole by its rule.

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRomaLancEvetoVeiculo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRomaLancEvetoVeiculo(QWidget *parent = nullptr);
    TfrmRomaLancEvetoVeiculo(db::Database &db, QWidget *parent);

    enum class Modo { Navegando, Inserindo, Alterando };
    Modo modo() const { return modo_; }
    int codigoMostrado() const { return codLanc_; }

    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actPesquisarExecute();
    // Leaving the vehicle code: its model and default driver, or "Código do Veículo inválido".
    void edtCodVeiExit();
    void cbxFilialChange();
    // Shows the company's posting of the chosen branch with that code.
    void MostraLancamento(int codLanc);

    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisar = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QComboBox *cbxFilial = nullptr;
    QLineEdit *edtCodVei = nullptr;
    QLineEdit *edtModelo = nullptr;
    QPushButton *btnPesqVeic = nullptr;
    QComboBox *cbxMotorista = nullptr;
    QComboBox *cbxEvento = nullptr;
    QLineEdit *edtKm = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtObs = nullptr;
    QLineEdit *edtDataHora = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaCampos();
    void defineModo(Modo modo);
    void carregaEventos();
    void limpaCampos();
    int filial() const;

    db::Database &db_;
    Modo modo_ = Modo::Navegando;
    int codLanc_ = 0;
};

} // namespace tarvo::logistics
