#pragma once

// ":: Configuração de Balanças ::": the company's scales with their serial settings, the
// routines and workstations each serves, and a test reading. The scale and its routine list
// are saved together through `SalvaBalanca`; the test connects through `ConfiguraBalanca`.
// Novo, Alterar and Excluir follow the rights of the menu row the window was opened from.

#include "barcode/cadastro_balancas.h"
#include "framework/ui/chave_menu.h"
#include "framework/ui/frm_temp_new_form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TfrmBalancas : public TfrmTempNewForm, public ui::RecebeChaveMenu {
    Q_OBJECT
public:
    explicit TfrmBalancas(QWidget *parent = nullptr);
    TfrmBalancas(db::Database &db, QWidget *parent);
    ~TfrmBalancas() override;

    static QString Caption();
    // How the test scale's driver is made; tests give a simulated scale.
    static barcode::FabricaBalancaSerial &Fabrica();
    void defineChaveMenu(const ui::ChaveMenu &chave) override { direitos_ = chave; }
    const ui::ChaveMenu &ChaveDireitos() const { return direitos_; }

    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void Ativa();
    void Desativa();
    void CapturaPeso();
    // The routine rows, edited in the routine and workstation edits and kept on Salvar.
    void AdicionaRotina();
    void EditaRotina();
    void SalvaRotina();
    void CancelaRotina();
    void RemoveRotina();
    bool RotinaEmEdicao() const { return rotinaEditada_ != -2; }

    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *cbOpcao = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodos = nullptr;
    QTableWidget *grdBalancas = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cbModelo = nullptr;
    QComboBox *cbPorta = nullptr;
    QComboBox *cbParidade = nullptr;
    QComboBox *cbBaud = nullptr;
    QComboBox *cbDataBits = nullptr;
    QComboBox *cbHandshake = nullptr;
    QComboBox *cbStopBits = nullptr;
    QLineEdit *edtTimeOut = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QLineEdit *edtMultiplicador = nullptr;
    QLineEdit *edtUltimoPeso = nullptr;
    QPlainTextEdit *memLog = nullptr;
    QPushButton *btnAtivar = nullptr;
    QPushButton *btnDesativar = nullptr;
    QPushButton *btnCapturar = nullptr;
    QPushButton *btnLimparLog = nullptr;
    QComboBox *cbRotina = nullptr;
    QLineEdit *edtEstacao = nullptr;
    QPushButton *btnObterEstacao = nullptr;
    QPushButton *btnAdicionarRotina = nullptr;
    QPushButton *btnEditarRotina = nullptr;
    QPushButton *btnSalvarRotina = nullptr;
    QPushButton *btnCancelarRotina = nullptr;
    QPushButton *btnRemoverRotina = nullptr;
    QTableWidget *grdRotinas = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaLista(QWidget *pagina);
    void montaDetalhe(QWidget *pagina);
    void montaRotinas(QWidget *pagina);
    void mostra(const barcode::BalancaEdicao &b);
    barcode::BalancaEdicao lida() const;
    void mostraRotinas();
    void editando(bool sim);
    void estadoTeste();
    void modoRotina(bool edicao);
    void mostraRotinaAtual();

    db::Database &db_;
    ui::ChaveMenu direitos_;
    barcode::BalancaEdicao balanca_;
    std::unique_ptr<ScaleDriver> teste_;
    bool direitosAplicados_ = false;
    bool emEdicao_ = false;
    int rotinaEditada_ = -2; // -1 a new row, -2 none
    barcode::RotinaBalanca rotinaOriginal_;
};

} // namespace tarvo::retail
