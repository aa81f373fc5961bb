#pragma once

// ":: Parâmetros - Pronta Entrega ::": the van-sales parameters of the current company in six
// pages — the CD branch and the codes of the loading's and the closing's documents, how
// pre-sales are conferred, the van branches with their vehicle and carrier, and which users may
// run the van routines. Nothing is written before the last page, which saves the three in one
// transaction. A company without a parameter row gets one when the window opens.

#include "framework/ui/wizard.h"
#include "retail/parametros_pronta_entrega.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TfrmPEParametros : public ui::Wizard {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TfrmPEParametros(QWidget *parent = nullptr);
    TfrmPEParametros(db::Database &db, QWidget *parent);
    ~TfrmPEParametros() override;

    static QString Caption(); // ":: Parâmetros - Pronta Entrega ::"

    // The customer and supplier searches, modal at the screen's centre: the code chosen, 0 for
    // none. The program sets them (registerRetailWindows); tests replace them.
    static std::function<int(QWidget *)> &PesquisaCliente();
    static std::function<int(QWidget *)> &PesquisaFornecedor();

    // The pages.
    int pgInicio = 0, pgDocumentos = 0, pgConferencia = 0, pgVeiculos = 0, pgAcessos = 0,
        pgFim = 0;

    // The codes as the pages hold them.
    ParametrosProntaEntrega Parametros() const;
    QList<VeiculoEmbarque> Veiculos() const;
    QList<AcessoProntaEntrega> Acessos() const;

    // "Documentos": the CD branch and, per tab, the codes of one direction.
    struct Direcao {
        QComboBox *cbTipoMovto = nullptr;
        QLineEdit *edtCodCli = nullptr;
        QLineEdit *edtNomeCli = nullptr;
        QToolButton *btnPesqCli = nullptr;
        QLineEdit *edtCodForn = nullptr;
        QLineEdit *edtNomeForn = nullptr;
        QToolButton *btnPesqForn = nullptr;
        QComboBox *cbTratFiscal = nullptr;
        QComboBox *cbTratFiscalDesc = nullptr;
        QComboBox *cbCfop = nullptr;
        QComboBox *cbCfopDesc = nullptr;
    };
    QComboBox *cbFilialCD = nullptr;
    QTabWidget *pgcDocumentos = nullptr;
    Direcao emb; // "Carregamento"
    Direcao ret; // "Encerramento"

    QRadioButton *rbPorLote = nullptr;
    QRadioButton *rbPorPedido = nullptr;
    QLabel *imgTipoConf = nullptr;
    QRadioButton *rbCodBarrasSim = nullptr;
    QRadioButton *rbCodBarrasNao = nullptr;

    QTableWidget *grdVeiculos = nullptr;
    QPushButton *btnAdicionarVeiculo = nullptr;
    QPushButton *btnRemoverVeiculo = nullptr;

    QTableWidget *grdAcessos = nullptr;

    QLabel *lblResultado = nullptr;
    QLabel *imgResultado = nullptr;

    // Handlers.
    void actPesqCliExecute();
    void actPesqFornExecute();
    void actAdicionarVeiculoExecute();
    void actRemoverVeiculoExecute();

protected:
    // Closing the window itself discards without asking: only "Fechar" asks.
    void closeEvent(QCloseEvent *event) override;

private:
    void monta();
    QWidget *montaInicio();
    QWidget *montaDocumentos();
    void montaDirecao(Direcao &d, QWidget *aba, const QString &nota, const QString &notaTrat);
    QWidget *montaConferencia();
    QWidget *montaVeiculos();
    QWidget *montaAcessos();
    QWidget *montaFim();
    void defineHooks();
    void montaAjuda();

    bool abre();
    void mostraParametros(const ParametrosProntaEntrega &p);
    void mostraParceiro(QLineEdit *codigo, QLineEdit *nome, int valor, bool cliente);
    void adicionaVeiculo(const VeiculoEmbarque &v);
    void mostraAcessos(const QList<AcessoProntaEntrega> &acessos);
    void mostraTipoConferencia();

    bool validaDocumentos();
    bool validaVeiculos();
    void grava();
    bool confirmaSaida();
    const Direcao &direcaoAtual() const;

    db::Database &db_;
    int empresa_ = 0;
    int usuario_ = 0;
    QString nomeUsuario_;
    ListasPE listas_;
    bool marcasVisiveis_ = false;
    bool fechandoJanela_ = false;
};

} // namespace tarvo::retail
