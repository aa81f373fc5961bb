#pragma once

// ":: Parâmetros dos Boletos ::": per payment condition, branch and document type of the
// current company, the bank and portfolio boletos are issued in and what a small boleto costs
// the customer (TCPG_COBRANCA). Bank and portfolio narrow each other's list; edits and deletes
// are audited.

#include "collection/parametros_boleto.h"
#include "commercial/ui/frm_registro_comercial.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::collection {

class TfrmParametrosBoleto : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmParametrosBoleto(QWidget *parent = nullptr);
    TfrmParametrosBoleto(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Parâmetros dos Boletos ::"

    void FormShow() override;
    void actSalvarExecute() override;

    // Lookup lists: all of them, as after a save.
    void CarregaLookups();
    // Entering the bank lookup keeps the banks that have the chosen portfolio code; entering
    // the portfolio lookup keeps the chosen bank's portfolios. "Limpar Filtros" reloads both
    // whole, and the next entry into either does not narrow it until one is left.
    void dblcbBancoEnter();
    void dblcbCarteiraEnter();
    void dblcbLookupExit();
    void btnLimparFiltrosClick();

    QComboBox *dblcbCondPagto = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QComboBox *cbbTipo = nullptr;
    QComboBox *dblcbBanco = nullptr;
    QComboBox *dblcbCarteira = nullptr;
    QLineEdit *dbedtVlrMinEmi = nullptr;
    QLineEdit *dbedtVlrMinCusEmi = nullptr;
    QLineEdit *dbedtVlrCusEmiBol = nullptr;
    QLineEdit *dbedtVlrDespNF = nullptr;
    QLineEdit *dbedtParcelaCusto = nullptr;
    QPushButton *btnLimparFiltros = nullptr;

protected:
    void novoRegistro() override;
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void antesDeExcluir() override;
    void aoExcluir() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhe();
    QLineEdit *valor(const char *name, const char *field, const QString &label,
                     const QString &sufixo, int decimals);
    QString valorCombo(QComboBox *combo, const char *field);
    void gravaAuditoria(const QString &acao, const QString &anterior, const QString &atual);

    bool semFiltro_ = false; // after "Limpar Filtros", until a lookup is left
    QString imagemAnterior_;
    QString imagemExcluida_;
};

} // namespace tarvo::collection
