#pragma once

// The product register window: the product's registration, commercial and fiscal data on three
// pages, the per-state fiscal grid, and the new / alter / save / cancel / delete actions. What
// a save or a delete does to the database is stock/product_register.h.

#include "stock/product_register.h"

#include <QHash>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class Tdm_est;

class TF_Produtos : public QWidget {
    Q_OBJECT
public:
    explicit TF_Produtos(db::Database &db, QWidget *parent = nullptr);
    ~TF_Produtos() override;

    static QString Caption(); // ":: Produtos ::"

    enum class Estado { Navegacao, Insercao, Edicao };
    Estado estado() const { return estado_; }

    // Published methods.
    bool ValidarCamposObrigatorios();
    bool ExisteCodigoProduto(const QString &codigo);
    void PosicionarProduto(int empresa, int codigo);

    // Handlers.
    void FormShow();
    void novoExecute();
    void alterarExecute();
    void CancelarExecute();
    void salvarExecute();
    void excluirExecute();
    void PesquisaExecute();
    void ImprimirExecute();
    void DBEdit22Exit();        // purchase value
    void DBEdit24Exit();        // margin
    void DBEdit25Exit();        // sale value
    void DBEdit26Exit();        // discount percent
    void DBEdit27Exit();        // discount value
    void ComporDescricaoExit(); // group, type, packaging and brand combos
    void DBEdit3Enter();
    void DBCheckBox2Click();
    void DBEdit1Exit();
    void btnHelpClick();
    void btnAutPreClick();
    void dbgFiscalEditButtonClick(int row);
    void dbrdgTipoInfoFiscChange();
    void spbEstoqClick();
    // Opens a register (or another routine) by class name; "Rotina ainda não disponível" when
    // it is not built.
    void AbreJanela(const QString &className, int left, int top);

    // The record as the window holds it: the loaded row with the fields' values over it.
    QVariantMap registro() const;
    // The fiscal grid's rows.
    QList<QVariantMap> linhasFiscais() const;
    // Appends an empty fiscal row (while the product is being inserted or altered).
    void adicionaLinhaFiscal();
    // The field (edit, combo, check or the fiscal type) of a column; nullptr when none.
    QWidget *campo(const QString &column) const;
    // Sets a field from a value (tests and the handlers).
    void defineCampo(const QString &column, const QVariant &value);

    QToolBar *tlbAcoes = nullptr;
    QAction *novo = nullptr;
    QAction *alterar = nullptr;
    QAction *salvar = nullptr;
    QAction *Cancelar = nullptr;
    QAction *excluir = nullptr;
    QAction *Pesquisa = nullptr;
    QAction *Imprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QTabWidget *pgcProdutos = nullptr;
    QLineEdit *DBEdit1 = nullptr;  // code
    QLineEdit *DBEdit3 = nullptr;  // description
    QLineEdit *DBEdit22 = nullptr; // purchase value
    QLineEdit *DBEdit24 = nullptr; // margin
    QLineEdit *DBEdit25 = nullptr; // sale value
    QLineEdit *DBEdit26 = nullptr; // discount percent
    QLineEdit *DBEdit27 = nullptr; // discount value
    QComboBox *lcbgrupo = nullptr;
    QComboBox *lcbtipo = nullptr;
    QComboBox *lcbembalagem = nullptr;
    QComboBox *lcbmarca = nullptr;
    QCheckBox *DBCheckBox2 = nullptr; // "Produto Ativo"
    QLabel *lblLucro = nullptr;
    QLineEdit *dbeCodFiscal = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnAutPre = nullptr;
    QGroupBox *dbrdgTipoInfoFisc = nullptr;
    QRadioButton *rbResumido = nullptr;
    QRadioButton *rbDetalhado = nullptr;
    QTableWidget *dbgFiscal = nullptr;
    QPushButton *spbEstoq = nullptr; // "Empenho VDA"

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Tipo { Texto, Numero, Inteiro, Lookup, Marca };
    struct Campo {
        QString column;
        Tipo tipo;
        QWidget *widget;
        int casas;
    };

    void montaTela();
    void montaDadosCadastrais(QWidget *dados);
    void montaComercial(QWidget *comercial);
    void montaFiscal(QWidget *fiscal);
    void ligaSaidas();
    QLineEdit *edit(QWidget *page, const QString &objectName, const QString &column,
                    const QString &caption, Tipo tipo = Tipo::Texto);
    QComboBox *lookup(QWidget *page, const QString &objectName, const QString &column,
                      QWidget *caption, const QString &table, bool showCode = false);
    QCheckBox *marca(QWidget *page, const QString &objectName, const QString &column,
                     const QString &caption);
    QPushButton *legenda(QWidget *page, const QString &objectName, const QString &caption,
                         const QString &className);
    void carregaLookups();
    void mostraRegistro();
    void defineEstado(Estado estado);
    void HabilitaCamposFiscaisResumidos(bool enable);
    void AbreTributacaoProduto();
    void liberaBotoes();
    QString textoCombo(QComboBox *combo) const;
    double numero(const QString &column) const;
    void defineNumero(const QString &column, double value);
    void autoPreenche(int fiscalRow);
    // The fiscal text of the row's code, from the fiscal texts register.
    void mostraTextoFiscal(int row);
    bool dbgFiscalKeyPress(QKeyEvent *event);

    db::Database &db_;
    ParametrosCadastroProduto parametros_;
    int empresa_ = 0;
    Estado estado_ = Estado::Navegacao;
    bool mostrado_ = false;
    QVariantMap registro_;
    QVariantMap carregados_;
    int linhasCarregadas_ = 0;
    QList<Campo> campos_;
    QHash<QComboBox *, QString> tabelasLookup_;
    QHash<QComboBox *, bool> lookupMostraCodigo_;
    std::unique_ptr<Tdm_est> est_; // for the reservation window, made when first needed
};

} // namespace tarvo::stock
