#pragma once

// ":: Mercadorias para Carregamento ::": the goods of a delivery batch to pick and load, in the
// text forms on the screen preview or the text printer.

#include "logistics/regras/mercadorias_carregamento.h"
#include "logistics/regras/mercadorias_carregamento_relatorios.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRelMercCarreg : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelMercCarreg(QWidget *parent = nullptr);
    TfrmRelMercCarreg(db::Database &db, QWidget *parent);
    ~TfrmRelMercCarreg() override;

    // Opened from another routine's window (the automatic composition III, the van loading):
    // the window, made when none is open, centred and modal, with the batch in its field. The
    // composition loads the batch header first (its message when the batch is missing); the van
    // loading fills the itinerary and vehicle texts. As at every showing, the header is cleared
    // when the window shows: the batch stays in its field until it is left again.
    static void AbreComLote(db::Database &db, int lote, bool carregaCabecalho,
                            const QString &itinerario = QString(),
                            const QString &veiculo = QString());

    // Leaving the batch field with a number loads the batch header.
    void edtCodLoteExit();
    void btnPesqClick();
    // Shows and hides the option groups the chosen type uses.
    void wwrdgTipoClick();
    void rdbItemClick();
    void rdbGeralClick();
    void chkSelTodosClick();
    // The print in the current mode (printer unless "&Tela" was chosen); back to printer after.
    void actImprimirExecute();
    void imprimeTela();

    // The sector list the print sends: "0", the ticked codes, or nothing when the list is empty.
    QString SetoresSelecionados(bool &vazia) const;
    int CodLote() const { return codLote_; }

    QLineEdit *edtCodLote = nullptr;
    QPushButton *btnPesq = nullptr;
    QLineEdit *dbeItn = nullptr;
    QLineEdit *dbeVei = nullptr;
    QRadioButton *rdbGeral = nullptr;
    QRadioButton *rdbItem = nullptr;
    QListWidget *clbItens = nullptr;
    QCheckBox *chkSelTodos = nullptr;
    QButtonGroup *wwrdgTipo = nullptr;
    QComboBox *cbbSitPed = nullptr;
    QGroupBox *grpImpCodAux = nullptr;
    QButtonGroup *wwrdgImpCodAux = nullptr; // 0 "Sim", 1 "Não"
    QGroupBox *grpImpVolumes = nullptr;
    QButtonGroup *wwrdgImpVolumes = nullptr;
    QGroupBox *grpOrigemVolumes = nullptr;
    QButtonGroup *wrdgrpOrigemVolumes = nullptr;
    QGroupBox *grpOrdem = nullptr;
    QButtonGroup *wwrdgOrdem = nullptr;
    QGroupBox *grpOrdem2 = nullptr;
    QGroupBox *grpSelecao = nullptr;
    QToolButton *btnImprimir = nullptr;
    QLabel *lblStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaLote();
    void montaSelecao();
    void montaTipo();
    void montaOpcoes();
    void carregaCabecalho();
    void imprime(bool tela);
    // The band layouts' types: their routine, message and preview; false for the text forms.
    bool imprimeFaixas(TipoMercCarreg t, const QString &letra, const QString &setores,
                       int ordenacao);
    DadosFaixasMercCarreg dadosFaixas() const;

    db::Database &db_;
    int codLote_ = 0;
    bool modoTela_ = false;
};

} // namespace tarvo::logistics
