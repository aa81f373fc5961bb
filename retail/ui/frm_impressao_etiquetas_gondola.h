#pragma once

// ":: Impressão de Etiquetas de Gôndola ::": two tabs, one per label source (the conference
// app's reads, the price-change batches). The window holds no rules: on every show it makes
// the two controllers afresh, fills its controls from them and drives the monitor's timer.
// A window opened again starts stopped with fresh lists. While monitoring it refuses to close
// or change tabs, and it takes the focus back when deactivated unless a modal box is up.

#include "framework/ui/frm_temp_new_form.h"
#include "retail/etiquetas_gondola.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TfrmImpressaoEtiquetasGondola : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmImpressaoEtiquetasGondola(QWidget *parent = nullptr);
    TfrmImpressaoEtiquetasGondola(db::Database &db, QWidget *parent);
    ~TfrmImpressaoEtiquetasGondola() override;

    static QString Caption();
    // Where the labels go: the named label printer by default; tests install a recorder.
    static SaidaEtiquetasGondola &Saida();

    ControladorEtiquetasAppConferencia *app() const { return app_.get(); }
    ControladorEtiquetasAlteracaoPreco *preco() const { return preco_.get(); }

    QTabWidget *pcImpressaoEtiquetas = nullptr;
    QComboBox *cbUsuario = nullptr;
    QComboBox *cbFilial = nullptr;
    QComboBox *cbListaPreco = nullptr;
    QComboBox *cbLayout = nullptr;
    QCheckBox *chkAutomatico = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnMonitor = nullptr;
    QTableWidget *grdProdutos = nullptr;
    QPushButton *btnMarcarTodos = nullptr;
    QPushButton *btnDesmarcarTodos = nullptr;
    QPushButton *btnInverter = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnRemover = nullptr;
    QTimer *tmrMonitor = nullptr;

    QComboBox *cbFilialPreco = nullptr;
    QComboBox *cbData = nullptr;
    QComboBox *cbLote = nullptr;
    QComboBox *cbTipo = nullptr;
    QLineEdit *edtItemDe = nullptr;
    QLineEdit *edtItemAte = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QComboBox *cbLayoutPreco = nullptr;
    QPushButton *btnImprimirPreco = nullptr;
    QTableWidget *grdItens = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void montaApp(QWidget *pagina);
    void montaPreco(QWidget *pagina);
    void criaControladores();
    void ligaApp();
    void ligaPreco();
    void mostraApp();
    void mostraPreco();
    void estadoApp();
    void marcas(int modo);

    db::Database &db_;
    std::unique_ptr<ControladorEtiquetasAppConferencia> app_;
    std::unique_ptr<ControladorEtiquetasAlteracaoPreco> preco_;
    bool fechando_ = false;
    bool preenchendo_ = false;
    int abaAtual_ = 0;
};

} // namespace tarvo::retail
